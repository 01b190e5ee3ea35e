// Module names made of "_", starting or ending with it or holding "__",
// through every writer of the automaton, each under a time limit: every
// writer returns at once and either writes the name or refuses it with its
// line. What is written is read by the tools that read it: BLIF by our own
// reader, C by gcc, SystemC by g++, C# by mcs, the sketch on its core,
// VHDL by ghdl, LaTeX by pdflatex.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../time_limit.h"
#include "arduino_sketches.h"
#include "automaton_builder.h"
#include "read_blif_text.h"
#include "writer_test_tools.h"

namespace writer_module_names {

const char* const module_names[] = {"_",       "__",         "x_",   "_x", "foo_",
                                    "Serial_", "USBDevice_", "a__b", "_1", "a_b"};

// Inputs, a register, an output and a local, so that every kind of name
// is written after the module's prefix.
circuit_text small_circuit()
{
    circuit_text c;
    c.inputs = {"a", "b"};
    c.latches = {{"n", "s"}};
    c.init = {1};
    c.outputs = {"o"};
    c.locals = {"t"};
    c.equations = {{"t", "a & s"}, {"n", "t | b"}, {"o", "t xor b"}};
    return c;
}

// The texts of one writing, by file name.
using texts = std::map<std::string, std::string>;

struct writer {
    const char* who;
    // The module names of the table that it refuses.
    std::set<std::string> refused;
    std::function<bool(b_automaton&, const std::string& M, texts&)> write;
};

// A writer of one text, named after the module with suffix.
using one_text_put = bool (b_automaton::*)(std::ostream&, int, const std::string&);
std::function<bool(b_automaton&, const std::string&, texts&)> one_text(one_text_put put, int opt,
                                                                         const char* suffix)
{
    return [=](b_automaton& a, const std::string& M, texts& t) {
        std::ostringstream os;
        bool ok = (a.*put)(os, opt, M);
        t[M + suffix] = os.str();
        return ok;
    };
}

const std::set<std::string> all_but_a_b = {"_",       "__",         "x_",   "_x", "foo_",
                                           "Serial_", "USBDevice_", "a__b", "_1"};

// Lustre, Esterel and Quillet names begin with a letter; C++ names hold no
// "__" either. A sketch names everything "M_...", which after a module
// ending in "_" holds "__"; VHDL takes no "_" at either end, nor "__".
const writer writers[] = {
    {"dump", {},
     [](b_automaton& a, const std::string&, texts& t) {
         std::ostringstream os;
         os << a;
         t["dump.txt"] = os.str();
         return true;
     }},
    {"BLIF_put", {}, one_text(&b_automaton::BLIF_put, 0, ".blif")},
    {"BLIF_restrict_put", {},
     [](b_automaton& a, const std::string& M, texts& t) {
         std::ostringstream os;
         std::vector<int> all(static_cast<size_t>(a.nb_variables()), 1);
         bool ok = a.BLIF_restrict_put(os, 0, M, all.data());
         t[M + ".restricted.blif"] = os.str();
         return ok;
     }},
    {"LUSTRE_put", {"_", "__", "_x", "_1"}, one_text(&b_automaton::LUSTRE_put, 0, ".lus")},
    {"SYSTEMC_put", {"_", "__", "_x", "_1", "a__b"},
     [](b_automaton& a, const std::string& M, texts& t) {
         std::ostringstream cpp, h;
         bool ok = a.SYSTEMC_put(cpp, h, 0, M);
         t[M + ".cpp"] = cpp.str();
         t[M + ".h"] = h.str();
         return ok;
     }},
    {"DOC_put", {}, one_text(&b_automaton::DOC_put, 0, ".txt")},
    {"LATEX_put", {}, one_text(&b_automaton::LATEX_put, 0, ".tex")},
    {"ESTEREL_put", {"_", "__", "_x", "_1"}, one_text(&b_automaton::ESTEREL_put, 0, ".strl")},
    {"QL_put", {"_", "__", "_x", "_1"}, one_text(&b_automaton::QL_put, 0, ".ql")},
    {"C_put", {},
     [](b_automaton& a, const std::string& M, texts& t) {
         std::ostringstream c, h;
         bool ok = a.C_put(c, h, 0, M);
         t[M + ".c"] = c.str();
         t[M + ".h"] = h.str();
         return ok;
     }},
    {"INO_put", all_but_a_b,
     one_text(&b_automaton::INO_put, 0, ".ino")},
    {"CSHARP_put", {}, one_text(&b_automaton::CSHARP_put, 0, ".cs")},
    {"VHDL_put", all_but_a_b,
     one_text(&b_automaton::VHDL_put, 1, ".vhd")},
};

// Writes under module M once the writer is known to return; what it said
// on the standard error stream in err.
testing::AssertionResult write_in_time(const writer& w, b_automaton& a, const std::string& M,
                                       texts& t, bool& ok, std::string& err)
{
    testing::AssertionResult in_time = returns_within(20, [&] {
        texts ignored;
        w.write(a, M, ignored);
    });
    if (!in_time) return in_time;
    testing::internal::CaptureStderr();
    ok = w.write(a, M, t);
    err = testing::internal::GetCapturedStderr();
    return in_time;
}

class WriterModuleNames : public testing::Test {
 protected:
    std::string dir;
    std::unique_ptr<b_automaton> a = build_automaton(small_circuit());
    void SetUp() override
    {
        char tmpl[] = "/tmp/kelvane_modules_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }
    // Writes every module name of the table through the writer named who,
    // its texts also into files of dir; the names it wrote, with the texts.
    std::vector<std::pair<std::string, texts>> write_all(const std::string& who)
    {
        std::vector<std::pair<std::string, texts>> done;
        for (const writer& w : writers) {
            if (who != w.who) continue;
            for (const char* M : module_names) {
                SCOPED_TRACE(who + " \"" + M + "\"");
                texts t;
                bool ok = false;
                std::string err;
                EXPECT_TRUE(write_in_time(w, *a, M, t, ok, err));
                if (!ok) continue;
                for (const auto& f : t) spit(dir + "/" + f.first, f.second);
                done.emplace_back(M, t);
            }
        }
        return done;
    }
    std::vector<std::string> modules(const std::vector<std::pair<std::string, texts>>& done)
    {
        std::vector<std::string> v;
        for (const auto& d : done) v.push_back(d.first);
        return v;
    }
};

TEST_F(WriterModuleNames, EveryWriterReturnsAtOnceAndWritesOrRefusesEachName)
{
    const std::vector<std::string> before = names_of(*a);
    for (const writer& w : writers)
        for (const char* M : module_names) {
            SCOPED_TRACE(std::string(w.who) + " \"" + M + "\"");
            texts t;
            bool ok = false;
            std::string err;
            EXPECT_TRUE(write_in_time(w, *a, M, t, ok, err));
            if (t.empty()) continue;  // it did not return
            if (w.refused.count(M) != 0) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(err, std::string(w.who) + ": module name \"" + M +
                                   "\" is not a name in the target language; nothing written\n");
                for (const auto& f : t) EXPECT_EQ(f.second, "") << f.first;
            } else {
                EXPECT_TRUE(ok) << err;
                EXPECT_EQ(err.find("nothing written"), std::string::npos) << err;
                for (const auto& f : t) EXPECT_NE(f.second, "") << f.first;
            }
            EXPECT_EQ(names_of(*a), before);
        }
}

// After the module "P" an input's form "M_x" is the name of its property,
// after "GS" an output's: the C# class has no legal name for it.
TEST_F(WriterModuleNames, CSharpRefusesTheModulesOfItsPropertiesPrefixes)
{
    for (const writer& w : writers) {
        if (std::string(w.who) != "CSHARP_put") continue;
        for (const char* M : {"P", "GS"}) {
            SCOPED_TRACE(M);
            texts t;
            bool ok = true;
            std::string err;
            ASSERT_TRUE(write_in_time(w, *a, M, t, ok, err));
            EXPECT_FALSE(ok);
            EXPECT_EQ(err, std::string("CSHARP_put: module name \"") + M +
                               "\" is a name of the written code; nothing written\n");
            EXPECT_EQ(t.at(std::string(M) + ".cs"), "");
        }
    }
}

// Read back with the same registers, inputs and outputs (the nodes of the
// logic come back as locals).
TEST_F(WriterModuleNames, BlifTextsReadBack)
{
    auto interface = [](b_automaton& x) {
        std::vector<std::string> v = names_of(x);
        v.resize(v.size() - static_cast<size_t>(x.nb_locals()));
        return v;
    };
    for (const char* who : {"BLIF_put", "BLIF_restrict_put"})
        for (const auto& done : write_all(who))
            for (const auto& f : done.second) {
                SCOPED_TRACE(f.first);
                std::unique_ptr<b_automaton> back(read_blif_text(f.second, 0));
                ASSERT_NE(back, nullptr) << f.second;
                EXPECT_EQ(interface(*back), interface(*a));
            }
}

TEST_F(WriterModuleNames, CTextsCompileWithTheirHeaders)
{
    if (!have("gcc")) GTEST_SKIP() << "gcc is not installed";
    std::string cmd = "true";
    for (const std::string& M : modules(write_all("C_put")))
        cmd += " && gcc -std=c99 -Wall -Werror -c -include " + M + ".h " + M + ".c";
    std::string out;
    EXPECT_EQ(run(dir, cmd, out), 0) << out;
}

TEST_F(WriterModuleNames, SystemCModulesCompileTogether)
{
    if (!have("g++") || !std::filesystem::exists("/usr/include/systemc.h"))
        GTEST_SKIP() << "systemc is not installed";
    std::string main;
    for (const std::string& M : modules(write_all("SYSTEMC_put")))
        main += "#include \"" + M + ".cpp\"\n";
    spit(dir + "/main.cpp", main);
    std::string out;
    EXPECT_EQ(run(dir, "g++ -std=c++17 -Wall -fsyntax-only main.cpp", out), 0) << out << main;
}

TEST_F(WriterModuleNames, CSharpClassesCompileTogether)
{
    if (!have("mcs")) GTEST_SKIP() << "mcs is not installed";
    std::string files;
    for (const std::string& M : modules(write_all("CSHARP_put"))) files += " " + M + ".cs";
    std::string out;
    EXPECT_EQ(run(dir, "mcs -langversion:7 -target:library -out:names.dll" + files, out), 0) << out;
}

TEST_F(WriterModuleNames, TheSketchOfTheNameWrittenBuilds)
{
    std::vector<std::string> sketches;
    for (const auto& done : write_all("INO_put")) {
        spit(dir + "/" + done.first + ".cpp",
             "#include \"Arduino.h\"\n" + done.second.at(done.first + ".ino"));
        sketches.push_back(done.first);
    }
    ASSERT_EQ(sketches, std::vector<std::string>{"a_b"});
    arduino_sketches::build_sketches(dir, sketches);
}

TEST_F(WriterModuleNames, TheEntityOfTheNameWrittenIsElaborated)
{
    ASSERT_EQ(modules(write_all("VHDL_put")), std::vector<std::string>{"a_b"});
    if (!have("ghdl")) GTEST_SKIP() << "ghdl is not installed";
    for (const char* standard : {"93", "08"}) {
        std::string g = std::string(" --std=") + standard + " ";
        std::string out;
        EXPECT_EQ(run(dir, "rm -f *.cf && ghdl -a" + g + "a_b.vhd && ghdl -e" + g + "a_b", out), 0)
            << standard << "\n"
            << out;
    }
}

TEST_F(WriterModuleNames, LatexDocumentsCompile)
{
    if (!have("pdflatex")) GTEST_SKIP() << "pdflatex is not installed";
    for (const auto& done : write_all("LATEX_put")) {
        SCOPED_TRACE(done.first);
        std::string text = latex_this_machine_reads(dir, done.second.at(done.first + ".tex"));
        spit(dir + "/doc.tex", text);
        std::string out;
        EXPECT_EQ(run(dir, "pdflatex -interaction=nonstopmode -halt-on-error doc.tex", out), 0)
            << out << text;
    }
}

}  // namespace writer_module_names
