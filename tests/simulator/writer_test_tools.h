#ifndef TESTS_SIMULATOR_WRITER_TEST_TOOLS_H
#define TESTS_SIMULATOR_WRITER_TEST_TOOLS_H

// For the tests of the automaton's writers: files and commands of the
// tools that read their texts, and the names the writers give, read from
// their report on the standard error stream ("... variable "x" is named y").

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "b_automaton.h"

inline bool have(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string slurp(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void spit(const std::string& path, const std::string& text)
{
    std::ofstream out(path.c_str(), std::ios::binary);
    out << text;
}

// Runs cmd in dir; its exit status, with stdout and stderr in out.
inline int run(const std::string& dir, const std::string& cmd, std::string& out)
{
    std::string log = dir + "/cmd.log";
    int r = std::system(("cd " + dir + " && (" + cmd + ") >" + log + " 2>&1").c_str());
    out = slurp(log);
    return r;
}

// The LaTeX writer's text without the packages that this machine lacks
// (babel's French, float, times): they leave the preamble, the rest of the
// document stands as written.
inline std::string latex_this_machine_reads(const std::string& dir, std::string text)
{
    std::string out;
    if (run(dir, "kpsewhich francais.ldf", out) != 0)
        text.replace(text.find("\\usepackage[francais]{babel}\n"), 29, "");
    if (run(dir, "kpsewhich float.sty", out) != 0)
        text.replace(text.find("\\usepackage{float}\n"), 19, "");
    if (run(dir, "kpsewhich ptmr7t.tfm", out) != 0)
        text.replace(text.find("\\usepackage{times}\n"), 19, "");
    return text;
}

// Every variable name of the automaton, by group.
inline std::vector<std::string> names_of(b_automaton& a)
{
    std::vector<std::string> v;
    for (int i = 0; i < a.nb_state_vars(); i++) v.push_back(a.nom_state_var(i));
    for (int i = 0; i < a.nb_state_vars(); i++) v.push_back(a.nom_next_state_var(i));
    for (int k = 0; k < a.nb_inputs(); k++) v.push_back(a.nom_input(k));
    for (int k = 0; k < a.nb_outputs(); k++) v.push_back(a.nom_output(k));
    for (int k = 0; k < a.nb_locals(); k++) v.push_back(a.nom_local(k));
    return v;
}

// A name the writer kept maps to itself.
struct written_names {
    std::map<std::string, std::string> renamed;
    std::string operator()(const std::string& s) const
    {
        auto it = renamed.find(s);
        return it == renamed.end() ? s : it->second;
    }
};

inline written_names report_of(const std::string& err)
{
    written_names w;
    static const std::regex line("variable \"([^\"]*)\" is named (\\S+)");
    for (std::sregex_iterator it(err.begin(), err.end(), line), end; it != end; ++it)
        EXPECT_TRUE(w.renamed.emplace((*it)[1], (*it)[2]).second) << "reported twice: " << (*it)[1];
    return w;
}

// Runs write with the standard error stream captured; the renamings.
template <class F>
written_names writing(F write)
{
    testing::internal::CaptureStderr();
    write();
    return report_of(testing::internal::GetCapturedStderr());
}

#endif
