// Names that VHDL, Lustre, Esterel and NuSMV cannot take, through the
// automaton's writers: the VHDL texts are read by ghdl under VHDL-93 and
// VHDL-2008 and run against the simulator; the other texts, which no tool
// here reads, are checked against the keyword lists of the languages'
// references, written out below.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../bdd/outside_tools/tool_check.h"
#include "../forest/language_keywords.h"
#include "b_automaton.h"
#include "read_blif_text.h"
#include "writer_test_tools.h"

namespace {

using toolcheck::TempDir;
using toolcheck::tool_present;
using namespace language_keywords;

// A circuit by groups; every defined name gets an equation that reads an
// input or register and the name defined before it, so that locals read
// locals and outputs read locals.
struct groups {
    std::vector<std::string> inputs, outputs, locals;
    std::vector<std::pair<std::string, std::string>> latches;  // next, state
    std::vector<int> init;
};

std::string blif_of(const groups& g)
{
    std::ostringstream b;
    b << ".model c\n";
    if (!g.inputs.empty()) {
        b << ".inputs";
        for (const std::string& s : g.inputs) b << " " << s;
        b << "\n";
    }
    b << ".outputs";
    for (const std::string& s : g.outputs) b << " " << s;
    b << "\n";
    for (size_t i = 0; i < g.latches.size(); i++)
        b << ".latch " << g.latches[i].first << " " << g.latches[i].second << " "
          << (i < g.init.size() ? g.init[i] : 0) << "\n";
    std::vector<std::string> sources = g.inputs;
    for (const auto& l : g.latches) sources.push_back(l.second);
    std::vector<std::string> defined = g.locals;
    std::set<std::string> done;
    for (const std::string& s : g.outputs) defined.push_back(s);
    for (const auto& l : g.latches) defined.push_back(l.first);
    std::string before = sources.empty() ? "" : sources[0];
    size_t k = 0;
    for (const std::string& d : defined) {
        if (!done.insert(d).second) continue;
        const std::string& s = sources[k++ % sources.size()];
        if (s == before)
            b << ".names " << s << " " << d << "\n0 1\n";
        else
            b << ".names " << s << " " << before << " " << d << "\n10 1\n01 1\n";
        before = d;
    }
    b << ".end\n";
    return b.str();
}

// Every name of words in one circuit: inputs, registers (state and next),
// outputs (one of them also a register's input) and locals in turn.
groups named_with(const std::vector<std::string>& words)
{
    groups g;
    std::vector<std::string> w = words;
    while (w.size() % 5 != 0) w.push_back("pad" + std::to_string(w.size()));
    for (size_t k = 0; k < w.size(); k += 5) {
        g.inputs.push_back(w[k]);
        g.outputs.push_back(w[k + 1]);
        g.locals.push_back(w[k + 2]);
        g.latches.push_back({w[k + 3], w[k + 4]});
        g.init.push_back(static_cast<int>((k / 5) % 2));
    }
    // An output that feeds a register.
    g.latches.push_back({g.outputs[0], "pad_reg"});
    g.init.push_back(1);
    return g;
}

std::unique_ptr<b_automaton> read_circuit(const groups& g)
{
    std::unique_ptr<b_automaton> a(read_blif_text(blif_of(g), 0));
    EXPECT_NE(a, nullptr) << blif_of(g);
    return a;
}

// The names of the report's circuit, each a word that some target takes
// for its own (module M).
groups reported_circuit()
{
    groups g;
    g.inputs = {"EOF", "NULL", "errno", "linux", "unix", "SC_VERSION", "sensitive_pos",
                "__arglist"};
    g.latches = {{"MOSI", "M_H"}, {"PORTB", "DEC"}, {"abort", "HEX"}, {"await", "OCT"}};
    g.init = {1, 0, 1, 0};
    g.outputs = {"SS", "await", "default", "context"};
    g.locals = {"mod", "div", "timeout", "copymodule", "MDEFINE", "SIMPWFF"};
    return g;
}

// ---------------------------------------------------------------------------
// VHDL under ghdl

const char* const standards[] = {"93", "08"};

// The outputs of each step as 0/1 digits, one line per step, on random
// inputs.
std::string simulate(b_automaton& a, std::vector<std::vector<int>>& inputs, int steps)
{
    a.sort();  // the step goes in the order of the dates
    std::mt19937 rng(5);
    std::vector<int> cur(static_cast<size_t>(a.nb_variables())), next(cur.size());
    a.etat_init(cur.data());
    std::string out;
    for (int s = 0; s < steps; s++) {
        std::vector<int> in;
        for (int k = 0; k < a.nb_inputs(); k++) {
            in.push_back(static_cast<int>(rng() % 2));
            cur[static_cast<size_t>(a.index_input(k))] = in.back();
        }
        inputs.push_back(in);
        EXPECT_EQ(a.evaluation_etat_suivant(cur.data(), 0, next.data()), 1);
        for (int j = 0; j < a.nb_outputs(); j++)
            out += std::to_string(a.output_of_step(j, cur.data(), next.data()));
        out += "\n";
        cur.swap(next);
    }
    return out;
}

// A testbench that drives entity M with the inputs, a clock cycle per step,
// and prints the outputs after each.
std::string testbench(b_automaton& a, const std::string& M, const written_names& w, int flag,
                      const std::vector<std::vector<int>>& inputs)
{
    std::string T = flag ? "std_logic" : "bit";
    std::ostringstream m;
    if (flag) m << "library ieee;\nuse ieee.std_logic_1164.all;\n";
    m << "use std.textio.all;\nentity tb is\nend tb;\narchitecture t of tb is\n";
    m << "  signal reset, clk : " << T << " := '0';\n";
    for (int k = 0; k < a.nb_inputs(); k++) m << "  signal i" << k << " : " << T << " := '0';\n";
    for (int j = 0; j < a.nb_outputs(); j++) m << "  signal o" << j << " : " << T << ";\n";
    m << "begin\n  dut: entity work." << M << " port map(";
    for (int k = 0; k < a.nb_inputs(); k++) m << w(a.nom_input(k)) << " => i" << k << ", ";
    m << "reset => reset, clk => clk";
    for (int j = 0; j < a.nb_outputs(); j++) m << ", " << w(a.nom_output(j)) << " => o" << j;
    m << ");\n  process\n    variable l : line;\n  begin\n";
    m << "    reset <= '0';\n    wait for 1 ns;\n    reset <= '1';\n    wait for 1 ns;\n";
    for (const auto& row : inputs) {
        for (int k = 0; k < a.nb_inputs(); k++)
            m << "    i" << k << " <= '" << row[static_cast<size_t>(k)] << "';\n";
        m << "    wait for 1 ns;\n    clk <= '1';\n    wait for 1 ns;\n    clk <= '0';\n"
             "    wait for 1 ns;\n";
        for (int j = 0; j < a.nb_outputs(); j++)
            m << "    if o" << j << " = '1' then write(l, string'(\"1\")); "
                 "else write(l, string'(\"0\")); end if;\n";
        m << "    writeline(output, l);\n";
    }
    m << "    wait;\n  end process;\nend t;\n";
    return m.str();
}

// The circuit of the report through VHDL of both types: ghdl reads and
// elaborates the text under VHDL-93 and VHDL-2008 and it runs like the
// simulator.
TEST(HdlWriterNames, ReportedNamesGiveVhdlThatGhdlReadsAndRunsUnderBothStandards)
{
    if (!tool_present("ghdl")) GTEST_SKIP() << "ghdl is not installed";
    auto a = read_circuit(reported_circuit());
    ASSERT_NE(a, nullptr);
    std::vector<std::vector<int>> inputs;
    std::string expected = simulate(*a, inputs, 24);
    TempDir d;
    ASSERT_TRUE(d.ok());
    for (int flag : {0, 1}) {
        std::ostringstream v;
        bool ok = true;
        written_names w = writing([&] { ok = a->VHDL_put(v, flag, "M"); });
        ASSERT_TRUE(ok);
        d.write("M.vhd", v.str());
        d.write("tb.vhd", testbench(*a, "M", w, flag, inputs));
        for (const char* s : standards) {
            SCOPED_TRACE(std::string(flag ? "std_logic" : "bit") + " --std=" + s);
            std::string g = std::string(" --std=") + s + " ";
            std::string out;
            ASSERT_EQ(d.run("rm -f *.cf && ghdl -a" + g + "M.vhd tb.vhd && ghdl -e" + g + "tb", &out), 0)
                << out << v.str();
            ASSERT_EQ(d.run("ghdl -r" + g + "tb", &out), 0) << out;
            EXPECT_EQ(out, expected) << v.str();
        }
    }
}

// Every reserved word of VHDL-2008 as a name of one circuit: renamed to a
// name that is no reserved word, and the text is read and elaborated under
// both standards.
TEST(HdlWriterNames, EveryVhdl2008ReservedWordIsRenamed)
{
    auto a = read_circuit(named_with(vhdl_2008_words));
    ASSERT_NE(a, nullptr);
    const std::set<std::string> words(vhdl_2008_words.begin(), vhdl_2008_words.end());
    std::ostringstream bit, logic;
    written_names w = writing([&] { EXPECT_TRUE(a->VHDL_put(bit, 0, "words")); });
    written_names w1 = writing([&] { EXPECT_TRUE(a->VHDL_put(logic, 1, "words1")); });
    EXPECT_EQ(w.renamed, w1.renamed);
    for (const std::string& n : names_of(*a)) {
        EXPECT_EQ(words.count(lower(w(n))), 0u) << n << " is written " << w(n);
        EXPECT_NE(bit.str().find(w(n)), std::string::npos) << w(n);
    }
    if (!tool_present("ghdl")) GTEST_SKIP() << "ghdl is not installed";
    TempDir d;
    ASSERT_TRUE(d.ok());
    d.write("words.vhd", bit.str());
    d.write("words1.vhd", logic.str());
    for (const char* s : standards) {
        std::string g = std::string(" --std=") + s + " ";
        std::string out;
        EXPECT_EQ(d.run("rm -f *.cf && ghdl -a" + g + "words.vhd words1.vhd && ghdl -e" + g +
                            "words && ghdl -e" + g + "words1",
                        &out),
                  0)
            << "--std=" << s << "\n"
            << out;
    }
}

// Names that the text's own context takes: the libraries and types it
// uses, and what VHDL-2008 declares with the node array's type. The entity
// name cannot be a library or type that the text sees: refused, with the
// message and nothing written; where the text does not see it, the name is
// written and ghdl takes it.
TEST(HdlWriterNames, VhdlKeepsClearOfTheNamesOfItsContext)
{
    groups g = named_with({"bit", "std_logic", "ieee", "std", "work", "std_logic_1164",
                           "maximum", "minimum", "to_string", "Default"});
    auto a = read_circuit(g);
    ASSERT_NE(a, nullptr);
    const struct {
        int flag;
        const char* module;
    } refused[] = {{0, "bit"}, {0, "BIT"}, {0, "std"}, {0, "work"}, {0, "default"},
                   {1, "std_logic"}, {1, "ieee"}, {1, "Std"}, {1, "work"}, {1, "context"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.module);
        std::ostringstream os;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(a->VHDL_put(os, c.flag, c.module));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(os.str(), "");
        EXPECT_EQ(err, std::string("VHDL_put: module name \"") + c.module +
                           "\" is not a name in the target language; nothing written\n");
    }
    std::ostringstream bit, logic;
    written_names w = writing([&] { EXPECT_TRUE(a->VHDL_put(bit, 0, "ieee")); });
    writing([&] { EXPECT_TRUE(a->VHDL_put(logic, 1, "bit")); });
    for (const char* n : {"bit", "std_logic", "ieee", "std", "work", "std_logic_1164",
                          "maximum", "minimum", "to_string", "Default"})
        EXPECT_NE(w(n), n);
    if (!tool_present("ghdl")) GTEST_SKIP() << "ghdl is not installed";
    TempDir d;
    ASSERT_TRUE(d.ok());
    d.write("a.vhd", bit.str());
    d.write("b.vhd", logic.str());
    for (const char* s : standards) {
        std::string g = std::string(" --std=") + s + " ";
        std::string out;
        EXPECT_EQ(d.run("rm -f *.cf && ghdl -a" + g + "a.vhd b.vhd && ghdl -e" + g +
                            "ieee && ghdl -e" + g + "bit",
                        &out),
                  0)
            << "--std=" << s << "\n"
            << out << bit.str() << logic.str();
    }
}

// ---------------------------------------------------------------------------
// Lustre, Esterel, NuSMV: no tool here

// Module names that are keywords, or that the text itself takes (Esterel's
// registers run my_pre), are refused with the message and nothing written.
TEST(HdlWriterNames, ModuleNamesTheTextCannotTakeAreRefused)
{
    auto a = read_circuit(reported_circuit());
    ASSERT_NE(a, nullptr);
    using writer = bool (*)(b_automaton&, std::ostream&, const std::string&);
    const writer lustre = [](b_automaton& x, std::ostream& os, const std::string& m) {
        return x.LUSTRE_put(os, 0, m);
    };
    const writer esterel = [](b_automaton& x, std::ostream& os, const std::string& m) {
        return x.ESTEREL_put(os, 0, m);
    };
    const struct {
        const char* who;
        writer write;
        const char* module;
    } cases[] = {{"LUSTRE_put", lustre, "div"},     {"LUSTRE_put", lustre, "mod"},
                 {"LUSTRE_put", lustre, "package"}, {"ESTEREL_put", esterel, "timeout"},
                 {"ESTEREL_put", esterel, "copymodule"}, {"ESTEREL_put", esterel, "Mod"},
                 {"ESTEREL_put", esterel, "my_pre"}, {"ESTEREL_put", esterel, "My_Pre"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " " + c.module);
        std::ostringstream os;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.write(*a, os, c.module));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(os.str(), "");
        EXPECT_EQ(err, std::string(c.who) + ": module name \"" + c.module +
                           "\" is not a name in the target language; nothing written\n");
    }
    // A Lustre node without inputs takes a parameter of its own: never the
    // node's name.
    groups g;
    g.outputs = {"k"};
    g.latches = {{"k", "s"}};
    auto b = read_circuit(g);
    ASSERT_NE(b, nullptr);
    std::ostringstream os;
    writing([&] { EXPECT_TRUE(b->LUSTRE_put(os, 0, "useless")); });
    EXPECT_EQ(os.str().rfind("node useless(useless_ : bool)\n", 0), 0u) << os.str();
}


TEST(HdlWriterNames, TextsOfKeywordNamesTakeNoKeywordAsAName)
{
    const struct {
        const char* who;
        const std::vector<std::string>& keywords;
        std::set<std::string> own;  // the keywords the writer writes itself
        bool no_case;
        bool (*write)(b_automaton&, std::ostream&);
    } cases[] = {
        {"Lustre", lustre_words,
         {"node", "returns", "bool", "var", "let", "tel", "true", "false", "pre", "and", "or",
          "not"},
         false,
         [](b_automaton& x, std::ostream& os) { return x.LUSTRE_put(os, 0, "m"); }},
        {"Esterel", esterel_words,
         {"module", "input", "output", "signal", "in", "run", "emit", "loop", "each", "tick",
          "present", "then", "end", "and", "or", "not"},
         true,
         [](b_automaton& x, std::ostream& os) { return x.ESTEREL_put(os, 0, "m"); }},
        {"NuSMV", nusmv_words, {}, false,
         [](b_automaton& x, std::ostream& os) {
             x.wood->Put_doc(os, "n");
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        // The keywords and the report's names together.
        std::vector<std::string> names = c.keywords;
        for (const char* s : {"mod", "div", "timeout", "copymodule", "MDEFINE", "SIMPWFF"})
            if (std::find(names.begin(), names.end(), s) == names.end()) names.push_back(s);
        auto a = read_circuit(named_with(names));
        ASSERT_NE(a, nullptr);
        std::ostringstream os;
        written_names w = writing([&] { EXPECT_TRUE(c.write(*a, os)); });
        std::vector<std::pair<std::string, std::string>> given;
        for (const std::string& n : names_of(*a)) given.emplace_back(n, w(n));
        check_keywords(os.str(), given, c.keywords, c.own, c.no_case);
    }
}

}  // namespace
