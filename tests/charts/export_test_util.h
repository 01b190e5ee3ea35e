#ifndef TESTS_CHARTS_EXPORT_TEST_UTIL_H
#define TESTS_CHARTS_EXPORT_TEST_UTIL_H

// Small builders for the check and export tests: charts are made through
// the model's own operations, files go to a private temporary directory.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "chart_test_util.h"
#include "cvl_tpen_fichier.h"

namespace export_test {

inline void add_signal(cvl_tpen_fichier& c, char which, std::string const& name,
                       std::string const& type = "pure")
{
    cvl_declaration_variables v(type, name);
    if (which == 'i') c.add_fin_input(v);
    if (which == 'o') c.add_fin_output(v);
    if (which == 'l') c.add_fin_local(v);
}

inline int add_state(cvl_tpen_fichier& c, std::string name, double x = 0, double y = 0,
                     int type = 1, std::list<int> actions = {}, cvl_run_instance run = {})
{
    cvl_tpen_etat e(type, &name, x, y, run, &actions);
    c.add_fin_etat(e);
    return c.nbr_etats() - 1;
}

inline int add_trans(cvl_tpen_fichier& c, int from, int to, std::string const& trigger,
                     int kind = 1, std::list<int> actions = {}, double lx = 0, double ly = 0)
{
    cvl_tpen_transition t(from, to, kind, lx, ly, trigger, actions);
    c.add_fin_transition(t);
    return c.nbr_transitions() - 1;
}

inline int add_action(cvl_tpen_fichier& c, std::string text)
{
    return c.add_fin_action(text);
}

// A chart of the given kind with the inputs a and b.
inline cvl_tpen_fichier chart_ab(int kind, std::string const& module = "M")
{
    cvl_tpen_fichier c;
    c.def_modele(kind);
    c.def_nom_module(module);
    add_signal(c, 'i', "a");
    add_signal(c, 'i', "b");
    return c;
}

using charttest::read_file;

inline std::vector<std::string> lines_of(std::string const& text)
{
    std::vector<std::string> l;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) l.push_back(line);
    return l;
}

// A fresh directory under /tmp, removed by the destructor.
using temp_dir = charttest::TempDir;

// Runs a command; its exit status, with the standard error stream read back.
inline int run_command(std::string const& cmd, std::string* err)
{
    temp_dir d;
    std::string errfile = d.file("stderr.txt");
    int rc = std::system((cmd + " 2>'" + errfile + "'").c_str());
    if (err) *err = read_file(errfile);
    return rc;
}

// The example charts of the source tree, read from a copy (the reader
// writes its trace beside the file). Null when the reader refuses one.
inline const std::vector<std::string>& example_charts()
{
    static const std::vector<std::string> names = {"blink", "relay", "legacy_actions",
                                                   "legacy_v0", "encapsulated", "traffic"};
    return names;
}

inline cvl_tpen_fichier* read_example(temp_dir const& d, std::string const& name)
{
    std::string copy = d.file(name + ".cvl");
    std::ofstream(copy) << read_file(std::string(CHARTS_EXAMPLES_DIR) + "/" + name + ".cvl");
    return parse(copy);
}

}  // namespace export_test

#endif
