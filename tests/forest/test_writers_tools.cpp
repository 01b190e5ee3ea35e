// The equation writers judged by the real tools of their targets: the C,
// C#, VHDL and SystemC texts compile and compute, over every input
// combination, what the forest computes; LaTeX compiles; BLIF is proved
// equivalent by abc to a cover written from the truth tables.

#include <gtest/gtest.h>

#include <sstream>

#include "../bdd/outside_tools/tool_check.h"
#include "writer_forests.h"

namespace {

using toolcheck::TempDir;
using toolcheck::tool_present;

// Equation e5 is a constant picked by the parity of the seed: 1 and 7 make it one, 2 makes it
// zero, so both constants go through each writer.
const unsigned seeds[] = {1, 2, 7};

// The parameter is the seed. Each test builds its own forest from it, and the same seed gives the
// same forest again, so a failure can be repeated.
class WriterTools : public testing::TestWithParam<unsigned> {};

// Takes variable indices, not names. The separator goes before each name but the first, and an
// empty list gives an empty string.
std::string join_names(const writer_forest& f, const std::vector<long>& vars,
                       const std::string& sep)
{
    std::string s;
    for (size_t k = 0; k < vars.size(); k++) s += (k ? sep : "") + f.name(vars[k]);
    return s;
}

TEST_P(WriterTools, CCompilesWithWarningsAsErrorsAndComputesTheForest)
{
    if (!tool_present("gcc")) GTEST_SKIP() << "gcc is not installed";
    writer_forest f(GetParam());
    // The last output is written through a pointer.
    long ptr = f.outputs.back();
    // An equation reads only inputs and earlier equations, so the last one has no reader. That
    // keeps outputs from being empty, and back() is e8 here.
    std::list<std::string> pointers = {f.name(ptr)};
    std::ostringstream code;
    f.wood->Put_c(code, "node", pointers);
    // Looked for in the text first, so a missing dereference shows up as such and not as a
    // compiler message about the whole program.
    ASSERT_NE(code.str().find("  *" + f.name(ptr) + "= "), std::string::npos) << code.str();

    std::ostringstream prog;
    prog << "#include <stdio.h>\nint main(void)\n{\n";
    // node_count() is the next free node id plus one, so every id given out so far is a valid
    // subscript.
    prog << "  int node[" << f.node_count() << "];\n";
    for (size_t i = 0; i < f.inputs.size(); i++) prog << "  int " << f.inputs[i] << ";\n";
    for (long e : f.equations)
        if (e != ptr) prog << "  int " << f.name(e) << ";\n";
    // The pointer needs storage of its own. One int serves all rounds, since each round prints it
    // before the next overwrites it.
    prog << "  int out_store;\n  int *" << f.name(ptr) << " = &out_store;\n";
    // Four inputs give 16 rounds, m from 0 to 15. Bit i of m is input i, as in
    // writer_forest::values: m = 5 sets in0 and in2. The rows therefore come out in the order of
    // table().
    prog << "  for (unsigned m = 0; m < " << (1u << f.inputs.size()) << "u; m++) {\n";
    for (size_t i = 0; i < f.inputs.size(); i++)
        prog << "    " << f.inputs[i] << " = (m >> " << i << ") & 1;\n";
    prog << code.str();
    // The layout must be that of table(), one blank between values and a newline after each row,
    // because the two texts are compared whole.
    prog << "    printf(\"";
    for (size_t k = 0; k < f.equations.size(); k++) prog << (k ? " %d" : "%d");
    prog << "\\n\"";
    for (long e : f.equations) prog << ", " << (e == ptr ? "*" : "") << f.name(e);
    prog << ");\n  }\n  return 0;\n}\n";

    TempDir d;
    ASSERT_TRUE(d.ok());
    d.write("f.c", prog.str());
    std::string out;
    ASSERT_EQ(d.run("gcc -std=c99 -Wall -Wextra -Werror -o f f.c", &out), 0)
        << out << prog.str();
    ASSERT_EQ(d.run("./f", &out), 0);
    EXPECT_EQ(out, f.table(f.equations)) << prog.str();
}

TEST_P(WriterTools, CSharpCompilesAndComputesTheForest)
{
    if (!tool_present("mcs") || !tool_present("mono"))
        GTEST_SKIP() << "mcs is not installed";
    writer_forest f(GetParam());
    std::ostringstream code;
    f.wood->Put_csharp(code, "node", 6);
    std::ostringstream prog;
    prog << "using System;\nclass Forest {\n  static void Main() {\n";
    prog << "    bool[] node = new bool[" << f.node_count() << "];\n";
    for (const auto& in : f.inputs) prog << "    bool " << in << ";\n";
    // Declared without a value: C# refuses to read a local that may be unassigned, so compiling
    // also checks that each equation comes after those it reads.
    for (long e : f.equations) prog << "    bool " << f.name(e) << ";\n";
    prog << "    for (int m = 0; m < " << (1u << f.inputs.size()) << "; m++) {\n";
    // C# does not convert an int to bool, hence the comparison with 1.
    for (size_t i = 0; i < f.inputs.size(); i++)
        prog << "      " << f.inputs[i] << " = ((m >> " << i << ") & 1) == 1;\n";
    prog << code.str();
    prog << "      Console.WriteLine(";
    // Printed as 1 or 0, since a C# bool would print as True or False and not match table().
    for (size_t k = 0; k < f.equations.size(); k++)
        prog << (k ? " + \" \" + " : "") << "(" << f.name(f.equations[k]) << " ? 1 : 0)";
    prog << ");\n    }\n  }\n}\n";
    TempDir d;
    ASSERT_TRUE(d.ok());
    d.write("f.cs", prog.str());
    std::string out;
    ASSERT_EQ(d.run("mcs -langversion:7 -out:f.exe f.cs", &out), 0) << out << prog.str();
    ASSERT_EQ(d.run("mono f.exe", &out), 0) << out;
    EXPECT_EQ(out, f.table(f.equations)) << prog.str();
}

TEST_P(WriterTools, VhdlElaboratesAndItsTestbenchSeesTheForestValues)
{
    if (!tool_present("ghdl")) GTEST_SKIP() << "ghdl is not installed";
    writer_forest f(GetParam());
    std::list<std::string> inputs(f.inputs.begin(), f.inputs.end());
    std::list<std::string> outputs;
    for (long o : f.outputs) outputs.push_back(f.name(o));
    std::list<std::string> none;
    std::ostringstream code;
    f.wood->Put_vhdl(code, "node", inputs, outputs, none, none);

    std::ostringstream tb;
    tb << "library ieee;\nuse ieee.std_logic_1164.all;\nuse std.textio.all;\n";
    tb << "entity tb is\nend tb;\n\narchitecture sim of tb is\n";
    tb << "  signal clk, reset : std_logic := '0';\n";
    tb << "  signal node : std_logic_vector(0 to " << f.node_count() << ");\n";
    tb << "  signal " << join_names(f, {}, "") ;
    for (size_t i = 0; i < f.inputs.size(); i++) tb << (i ? ", " : "") << f.inputs[i];
    tb << " : std_logic := '0';\n";
    tb << "  signal " << join_names(f, f.equations, ", ") << " : std_logic := '0';\n";
    tb << "begin\n" << code.str();
    tb << "  stim : process\n    variable l : line;\n  begin\n";
    tb << "    reset <= '0';\n    wait for 1 ns;\n    reset <= '1';\n    wait for 1 ns;\n";
    // A VHDL range includes its end, hence the minus one: four inputs give 0 to 15.
    tb << "    for m in 0 to " << (1u << f.inputs.size()) - 1 << " loop\n";
    // The bit is taken by arithmetic, as the integer m has no shift: for m = 6 and input 1, 6 / 2
    // = 3 and 3 mod 2 = 1, so in1 is '1'.
    for (size_t i = 0; i < f.inputs.size(); i++)
        tb << "      if (m / " << (1u << i) << ") mod 2 = 1 then " << f.inputs[i] << " <= '1'; else "
           << f.inputs[i] << " <= '0'; end if;\n";
    // A signal changes only once the process waits. The inputs settle for 1 ns before the rising
    // edge, and the outputs are read 2 ns after it.
    tb << "      wait for 1 ns;\n      clk <= '1';\n      wait for 1 ns;\n      clk <= '0';\n"
          "      wait for 1 ns;\n";
    // The string'( ) qualifier is needed: a bare literal could be a string or a bit_vector, and
    // the call to write would be ambiguous.
    for (size_t k = 0; k < f.outputs.size(); k++)
        tb << "      if " << f.name(f.outputs[k]) << " = '1' then write(l, string'(\""
           << (k ? " " : "") << "1\")); else write(l, string'(\"" << (k ? " " : "")
           << "0\")); end if;\n";
    // The last wait has no end, so the process stops there; with no event left, the simulation
    // finishes by itself.
    tb << "      writeline(output, l);\n    end loop;\n    wait;\n  end process;\nend sim;\n";

    TempDir d;
    ASSERT_TRUE(d.ok());
    d.write("tb.vhd", tb.str());
    std::string out;
    ASSERT_EQ(d.run("ghdl -a --std=93 tb.vhd && ghdl -e --std=93 tb", &out), 0)
        << out << tb.str();
    ASSERT_EQ(d.run("ghdl -r --std=93 tb", &out), 0) << out;
    EXPECT_EQ(out, f.table(f.outputs)) << tb.str();
}

TEST_P(WriterTools, SystemCCompilesAndAssignsInEvaluationOrder)
{
    if (!tool_present("g++") || std::system("test -e /usr/include/systemc.h") != 0)
        GTEST_SKIP() << "libsystemc-dev is not installed";
    writer_forest f(GetParam());
    std::ostringstream code;
    f.wood->Put_systemc(code, 1);
    std::ostringstream prog;
    prog << "#include <systemc>\n#include <iostream>\nusing namespace sc_core;\n";
    prog << "SC_MODULE(forest) {\n";
    for (const auto& in : f.inputs) prog << "  sc_in<bool> " << in << ";\n";
    // An output can be a port written inside eval because no equation reads it back; a port would
    // still give its old value in the same run.
    for (long o : f.outputs) prog << "  sc_out<bool> " << f.name(o) << ";\n";
    prog << "  void eval() {\n";
    // Locals are plain variables: a signal written here would be read back
    // with its old value by the equations that follow.
    for (long e : f.equations)
        if (std::find(f.outputs.begin(), f.outputs.end(), e) == f.outputs.end())
            prog << "    bool " << f.name(e) << ";\n";
    prog << code.str() << "  }\n";
    // The first round writes false to signals that are already false, so nothing triggers eval. It
    // still runs then, because an SC_METHOD runs once when the simulation starts.
    prog << "  SC_CTOR(forest) {\n    SC_METHOD(eval);\n    sensitive";
    for (const auto& in : f.inputs) prog << " << " << in;
    prog << ";\n  }\n};\n\n";
    prog << "int sc_main(int, char*[]) {\n";
    for (const auto& in : f.inputs) prog << "  sc_signal<bool> s_" << in << ";\n";
    for (long o : f.outputs) prog << "  sc_signal<bool> s_" << f.name(o) << ";\n";
    prog << "  forest f(\"f\");\n";
    // Every port must be bound to a signal before the first sc_start, or SystemC stops with an
    // error.
    for (const auto& in : f.inputs) prog << "  f." << in << "(s_" << in << ");\n";
    for (long o : f.outputs) prog << "  f." << f.name(o) << "(s_" << f.name(o) << ");\n";
    prog << "  for (unsigned m = 0; m < " << (1u << f.inputs.size()) << "u; m++) {\n";
    for (size_t i = 0; i < f.inputs.size(); i++)
        prog << "    s_" << f.inputs[i] << ".write((m >> " << i << ") & 1);\n";
    // Written signals take their values only when the kernel runs, so time must advance before the
    // outputs are read.
    prog << "    sc_start(1, SC_NS);\n    std::cout";
    for (size_t k = 0; k < f.outputs.size(); k++)
        prog << (k ? " << \" \"" : "") << " << (s_" << f.name(f.outputs[k]) << ".read() ? 1 : 0)";
    prog << " << std::endl;\n  }\n  return 0;\n}\n";

    TempDir d;
    ASSERT_TRUE(d.ok());
    d.write("f.cpp", prog.str());
    std::string out;
    ASSERT_EQ(d.run("g++ -std=c++17 -o f f.cpp -lsystemc", &out), 0) << out << prog.str();
    // The variable keeps the library's banner out of the output, which is compared whole.
    ASSERT_EQ(d.run("SYSTEMC_DISABLE_COPYRIGHT_MESSAGE=1 ./f", &out), 0);
    EXPECT_EQ(out, f.table(f.outputs)) << prog.str();
}

TEST_P(WriterTools, BlifIsEquivalentToTheForestForAbc)
{
    if (!tool_present("berkeley-abc")) GTEST_SKIP() << "berkeley-abc is not installed";
    writer_forest f(GetParam());
    // Both networks get this same header, so their inputs and outputs agree in name and order when
    // abc compares them.
    std::string head = ".model forest\n.inputs " + [&] {
        std::string s;
        for (size_t i = 0; i < f.inputs.size(); i++) s += (i ? " " : "") + f.inputs[i];
        return s;
    }() + "\n.outputs " + join_names(f, f.equations, " ") + "\n";
    std::ostringstream body;
    f.wood->Put_blif(body, "n");
    // The reference: one cover per equation over the inputs, from the truth
    // table that the forest computes.
    std::ostringstream ref;
    ref << head;
    unsigned rows = 1u << f.inputs.size();
    for (long e : f.equations) {
        std::string cover;
        for (unsigned m = 0; m < rows; m++) {
            // Only the rows where the equation is 1 are listed; a cover leaves the others at 0.
            if (f.values(m)[static_cast<size_t>(e)] != 1) continue;
            // Columns follow the order of the .names inputs, in0 first: m = 5 gives the row "1010
            // 1".
            for (size_t i = 0; i < f.inputs.size(); i++) cover += std::to_string((m >> i) & 1);
            cover += " 1\n";
        }
        // abc takes an empty cover only without inputs: constant 0.
        ref << ".names";
        if (!cover.empty())
            for (const auto& in : f.inputs) ref << " " << in;
        ref << " " << f.name(e) << "\n" << cover;
    }
    ref << ".end\n";
    TempDir d;
    ASSERT_TRUE(d.ok());
    d.write("w.blif", head + body.str() + ".end\n");
    d.write("r.blif", ref.str());
    std::string out;
    // The exit status is not used; the verdict is read from the text that abc prints.
    d.run("berkeley-abc -c \"cec w.blif r.blif\"", &out);
    EXPECT_NE(out.find("Networks are equivalent"), std::string::npos)
        << out << head << body.str();
}

INSTANTIATE_TEST_SUITE_P(Seeds, WriterTools, testing::ValuesIn(seeds));

TEST(WriterToolsLatex, LatexCompilesWithUnderscoresAndAtSigns)
{
    if (!tool_present("pdflatex")) GTEST_SKIP() << "pdflatex is not installed";
    // The prefix gives names such as out_@0. A bare underscore outside math mode is an error in
    // LaTeX, so the writer has to escape it.
    writer_forest f(3, 3, 9, "out_@");
    std::ostringstream code;
    f.wood->Put_latex(code, 1);
    ASSERT_NE(code.str().find("out\\_@"), std::string::npos) << code.str();
    std::string doc = "\\documentclass{article}\n\\begin{document}\n" + code.str() +
                      "\\end{document}\n";
    TempDir d;
    ASSERT_TRUE(d.ok());
    d.write("f.tex", doc);
    std::string out;
    // nonstopmode keeps pdflatex from waiting at a prompt, and halt-on-error turns the first error
    // into a failing exit status.
    EXPECT_EQ(d.run("pdflatex -halt-on-error -interaction=nonstopmode f.tex", &out), 0)
        << out << doc;
    EXPECT_EQ(std::system(("test -s " + d.file("f.pdf")).c_str()), 0);
}

}  // namespace
