// Keywords of VHDL, Lustre, Esterel and NuSMV as the names of a forest:
// each writer of those targets gives them names that are no keyword of its
// language (the references' lists); the VHDL process is read and
// elaborated by ghdl under VHDL-93 and VHDL-2008.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <list>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../bdd/outside_tools/tool_check.h"
#include "forest_fixture.h"
#include "language_keywords.h"

namespace {

using namespace language_keywords;

class KeywordForest : public ForestTest {
protected:
    std::vector<std::string> inputs, defined;

    // The first third of names are read only; each other name is defined
    // from one of those and the name defined before it.
    void build(const std::vector<std::string>& names)
    {
        declare(names);
        size_t n_in = std::max<size_t>(1, names.size() / 3);
        inputs.assign(names.begin(), names.begin() + static_cast<long>(n_in));
        defined.assign(names.begin() + static_cast<long>(n_in), names.end());
        long before = 0;
        for (size_t k = n_in; k < names.size(); k++) {
            long i = static_cast<long>(k);
            bdd in = v(static_cast<long>(k % n_in));
            bdd f = k % 2 ? AND(in, NOT(v(before))) : OR(NOT(in), v(before));
            new Bddexpression(names[k], wood, v(i), f, 0, 0);
            before = i;
        }
        wood->nb_level = 0;
        wood->compute_dates();
    }

    // The names the writer gave, from its report; the text in *out.
    template <class F>
    std::map<std::string, std::string> written(F write, std::string* out)
    {
        std::ostringstream os;
        testing::internal::CaptureStderr();
        write(os);
        std::string err = testing::internal::GetCapturedStderr();
        *out = os.str();
        std::map<std::string, std::string> w;
        static const std::regex line("variable \"([^\"]*)\" is named (\\S+)");
        for (std::sregex_iterator it(err.begin(), err.end(), line), end; it != end; ++it)
            EXPECT_TRUE(w.emplace((*it)[1], (*it)[2]).second) << "reported twice: " << (*it)[1];
        for (long i = 0; i < man->Nb_bdd_vars(); i++) w.emplace(man->Name_var_by_index(i), man->Name_var_by_index(i));
        return w;
    }
};

TEST_F(KeywordForest, LustreEsterelAndNuSMVTextsTakeNoKeywordAsAName)
{
    const struct {
        const char* who;
        const std::vector<std::string>& keywords;
        std::set<std::string> own;  // the keywords the writer writes itself
        bool no_case;
        void (*write)(Bddexpressionwood*, std::ostream&);
    } cases[] = {
        {"Put_lustre", lustre_words, {"and", "or", "not", "false"}, false,
         [](Bddexpressionwood* x, std::ostream& os) { x->Put_lustre(os, "nd"); }},
        {"Put_lustre_arrayless", lustre_words, {"and", "or", "not", "false"}, false,
         [](Bddexpressionwood* x, std::ostream& os) { x->Put_lustre_arrayless(os, "n"); }},
        {"Put_esterel", esterel_words,
         {"present", "then", "emit", "end", "and", "or", "not", "tick"}, true,
         [](Bddexpressionwood* x, std::ostream& os) { x->Put_esterel(os, 1); }},
        {"Put_doc", nusmv_words, {"TRUE"}, false,
         [](Bddexpressionwood* x, std::ostream& os) { x->Put_doc(os, "n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        TearDown();
        SetUp();
        build(c.keywords);
        std::string text;
        auto w = written([&](std::ostream& os) { c.write(wood, os); }, &text);
        check_keywords(text, {w.begin(), w.end()}, c.keywords, c.own, c.no_case);
        // The manager has its names back.
        for (size_t k = 0; k < c.keywords.size(); k++)
            EXPECT_EQ(man->Name_var_by_index(static_cast<long>(k)), c.keywords[k]);
    }
}

// The reserved words of VHDL-2008 and the names of the libraries and types
// of the design: the process stands in a testbench that ghdl reads and
// elaborates under both standards.
TEST_F(KeywordForest, VhdlProcessOfReservedWordsIsReadUnderVhdl93And2008)
{
    std::vector<std::string> names = vhdl_2008_words;
    for (const char* s : {"bit", "std_logic", "IEEE", "std", "work", "std_logic_1164"})
        names.push_back(s);
    build(names);
    std::list<std::string> ins(inputs.begin(), inputs.end());
    std::list<std::string> outs(defined.end() - 10, defined.end());
    std::list<std::string> none;
    std::string text;
    auto w = written(
        [&](std::ostream& os) { wood->Put_vhdl(os, "node", ins, outs, none, none); }, &text);
    // Words of the comments aside.
    std::string code = std::regex_replace(text, std::regex("--[^\n]*"), "");
    check_keywords(code, {w.begin(), w.end()}, names, {"process", "begin", "if", "then", "elsif", "end", "not",
                                    "and", "or"},
                   true);
    if (!toolcheck::tool_present("ghdl")) GTEST_SKIP() << "ghdl is not installed";
    std::ostringstream tb;
    tb << "library ieee;\nuse ieee.std_logic_1164.all;\n";
    tb << "entity tb is\nend tb;\n\narchitecture sim of tb is\n";
    tb << "  signal clk, reset : std_logic := '0';\n";
    tb << "  signal node : std_logic_vector(0 to " << man->Bdd_total_size() << ");\n";
    for (const std::string& n : names) tb << "  signal " << w[n] << " : std_logic := '0';\n";
    tb << "begin\n" << text << "end sim;\n";
    toolcheck::TempDir d;
    ASSERT_TRUE(d.ok());
    d.write("tb.vhd", tb.str());
    for (const char* s : {"93", "08"}) {
        std::string g = std::string(" --std=") + s + " ";
        std::string out;
        EXPECT_EQ(d.run("rm -f *.cf && ghdl -a" + g + "tb.vhd && ghdl -e" + g + "tb", &out), 0)
            << "--std=" << s << "\n"
            << out << tb.str();
    }
}

}  // namespace
