// The automaton's writers judged by their targets: the C, C#, SystemC and
// VHDL texts are compiled and run cycle by cycle against the simulator's
// own step on random inputs; BLIF is read back and proven equivalent by
// ABC; LaTeX and the Arduino sketch are compiled; the rest are compared
// with expected texts. One circuit has names that BLIF takes and the
// targets do not: the harnesses read the writers' renamings from their
// report.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "automaton_builder.h"
#include "read_blif_text.h"
#include "writer_test_tools.h"

namespace {

// Our example circuits.
circuit_text shift_register()
{
    // Registered outputs and a latch chain: each latch fed by the one before.
    circuit_text c;
    // Each pair names the value a latch loads, then the register it drives, and init gives the
    // starting values in the same order, so s3 alone starts at 1. A first step with d = 1 takes
    // s1, s2, s3 from 0, 0, 1 to 1, 0, 0.
    c.latches = {{"d", "s1"}, {"s1", "s2"}, {"s2", "s3"}};
    c.init = {0, 0, 1};
    c.inputs = {"d"};
    c.outputs = {"any", "s1", "s2", "s3"};
    // d is an input and s1 to s3 come from latches, so "any" is the one name that needs an
    // equation.
    c.equations = {{"any", "s1 | s2 | s3"}};
    return c;
}

circuit_text clearable_counter()
{
    // A local read by another local, and outputs read by nothing else.
    circuit_text c;
    // Read as the number q1 q0, the counter starts at 2, so it reaches its wrap after one counted
    // step instead of three.
    c.latches = {{"n0", "q0"}, {"n1", "q1"}};
    c.init = {0, 1};
    c.inputs = {"en", "clr"};
    c.outputs = {"carry", "zero"};
    c.locals = {"t", "u"};
    // With en = 1 and clr = 0, state 2 gives t = 0 and loads q0 = 1, q1 = 1. The next such step
    // has t = 1 and u = 1, raises carry and loads 0, 0. Because u masks t with clr, a step that
    // clears never raises carry.
    c.equations = {{"t", "en & q0"},
                   {"u", "t & !clr"},
                   {"n0", "(q0 xor en) & !clr"},
                   {"n1", "(q1 xor t) & !clr"},
                   {"carry", "u & q1"},
                   {"zero", "!q0 & !q1"}};
    return c;
}

circuit_text constants()
{
    // Constant equations, a latch loading a constant, a swap of two latches
    // (each fed by the other's output) and an output equal to an input.
    circuit_text c;
    // The registers r, a, b start at 1, 1, 0. Since k is 0, r falls after the first step and stays
    // there, while a and b trade values at each step: 1, 0 then 0, 1. A writer that assigned the
    // registers one after the other without keeping the old value would make both equal.
    c.latches = {{"k", "r"}, {"b", "a"}, {"a", "b"}};
    c.init = {1, 1, 0};
    c.inputs = {"x"};
    c.outputs = {"one", "y", "zero"};
    c.equations = {{"one", "1"}, {"zero", "0"}, {"k", "0"}, {"y", "x & a"}};
    return c;
}

circuit_text read_back()
{
    // An output read by another equation and by a latch.
    circuit_text c;
    // With s starting at 0 and loading o, the output o is the running parity of a: for a = 1, 1, 0
    // it gives 1, 0, 0. Both the register and p depend on the value o takes in this same step, not
    // on the one before.
    c.latches = {{"o", "s"}};
    c.init = {0};
    c.inputs = {"a", "b"};
    c.outputs = {"o", "p"};
    c.equations = {{"o", "a xor s"}, {"p", "o & b"}};
    return c;
}

circuit_text feedback()
{
    // Outputs read by equations and feeding latches, a registered output
    // read by an equation, and a local whose name is the one an internal
    // signal would take but for its case.
    circuit_text c;
    // r is driven by a latch and listed as an output, so it has no equation of its own.
    c.latches = {{"o", "s"}, {"p", "r"}};
    c.init = {0, 1};
    c.inputs = {"a", "b"};
    c.outputs = {"o", "p", "r"};
    c.locals = {"O_SIG"};
    // O_SIG must be computed after o and before p. With a = 1, b = 0 and s = 0, o is 1 but O_SIG
    // is 0 and p is 0, which clears r. With a = 0, the term r & !a keeps r at 1 once it is there.
    c.equations = {{"o", "a xor s"}, {"O_SIG", "o & b"}, {"p", "O_SIG | r & !a"}};
    return c;
}

circuit_text mix()
{
    // examples/mix.blif: a local read by a local, constants, an output read
    // by another equation, two latches that swap and one loading a constant.
    circuit_text c;
    // k starts at 1 and loads the constant 0, so o, whose two terms both need k, can be 1 in the
    // first step alone, and p with it. A writer that lost the initial values would differ from the
    // simulator right there.
    c.latches = {{"q", "r"}, {"r", "q"}, {"zero", "k"}};
    c.init = {1, 0, 1};
    c.inputs = {"a", "b"};
    c.outputs = {"o", "one", "p"};
    c.locals = {"t", "u"};
    c.equations = {{"t", "a & b"},     {"u", "t | r"}, {"o", "u & k | !b & k"},
                   {"p", "o & a"},     {"one", "1"},   {"zero", "0"}};
    return c;
}

circuit_text bare()
{
    // No input and no latch: a constant output.
    circuit_text c;
    // The harnesses must cope with this circuit's empty lists: no input column, no argument before
    // the outputs and no register digit.
    c.outputs = {"k"};
    c.equations = {{"k", "1"}};
    return c;
}

// Names that BLIF takes: "_" or "@" first, "_" last, "__", "@",
// keywords of the targets, names of the generated code ("clk"), two names
// equal but for case; an output read by a latch and an equation ("for"), an
// output equal to a register ("process").
const char* const names_blif = R"(.model names
.inputs a_ _b in @x clk
.outputs signal Ab process for
.latch n@1 b__c 1
.latch for out 0
.names a_ _b int
11 1
.names in @x x@y
1- 1
-1 1
.names int b__c aB
10 1
01 1
.names a_ clk next
1- 1
-1 1
.names next _b tel
11 1
.names aB out tel Ab
10- 1
--1 1
.names x@y aB next signal
11- 1
--1 1
.names b__c process
1 1
.names signal in n@1
10 1
01 1
.names x@y Ab for
1- 1
-1 1
.end
)";

// The check is an EXPECT because gtest's ASSERT macros return without a value and so cannot be
// used in a function that returns one. A failed read therefore still hands back a null pointer,
// which tests that call this directly assert against.
std::unique_ptr<b_automaton> odd_names()
{
    std::unique_ptr<b_automaton> a(read_blif_text(names_blif, 0));
    EXPECT_NE(a, nullptr);
    return a;
}

// Holds a way to make the circuit, not the circuit itself, so each test gets a fresh automaton
// that no earlier writer has touched.
struct named_circuit {
    // Also serves as module name, file stem and prefix of harness variables, so it must be a plain
    // identifier that the targets accept, and be unique in the table: the SystemC test puts the
    // modules into one program.
    const char* name;
    std::unique_ptr<b_automaton> (*make)();
};

// Takes the circuit function as a template argument, so that each instance is an ordinary function
// without parameters whose address fits named_circuit::make.
template <circuit_text (*C)()>
std::unique_ptr<b_automaton> built()
{
    return build_automaton(C());
}

// The position in this array matters to the VHDL test, which chooses the language standard from
// the parity of the index.
const named_circuit circuits[] = {
    {"shift", built<shift_register>}, {"counter", built<clearable_counter>},
    {"constants", built<constants>},  {"readout", built<read_back>},
    {"feedback", built<feedback>},    {"mix", built<mix>},
    {"bare", built<bare>},            {"names", odd_names}};

// The simulator's trace: one line per step, the outputs of the step then
// the registers after it, as 0/1 digits.
struct trace {
    // One row per step, one 0 or 1 per input, in the order of index_input. The harnesses replay
    // these rows, so they drive the generated code with exactly what the simulator saw.
    std::vector<std::vector<int>> inputs;
    // For read_back, a first step with a = 1 and b = 1 gives o = 1, p = 1 and s = 1, hence the
    // line "11 1". A circuit without registers still has the space before the line end.
    std::string text;
    std::string outputs;  // outputs of each step alone
};

// The same seed and step count give the same input rows for a given circuit, so a failure can be
// reproduced. Checks here are EXPECTs, as the function returns a value.
trace simulate(b_automaton& a, int steps, unsigned seed)
{
    trace t;
    std::mt19937 rng(seed);
    long n = a.nb_variables();
    std::vector<int> cur(static_cast<size_t>(n)), next(static_cast<size_t>(n));
    a.etat_init(cur.data());
    for (int s = 0; s < steps; s++) {
        std::vector<int> in;
        // Inputs are drawn anew at each step and overwrite whatever the swap at the end of the
        // previous step left in their places.
        for (int k = 0; k < a.nb_inputs(); k++) {
            in.push_back(static_cast<int>(rng() % 2));
            cur[static_cast<size_t>(a.index_input(k))] = in.back();
        }
        t.inputs.push_back(in);
        // The result must be 1: inputs and registers are all known here, so no equation may come
        // out as unknown.
        EXPECT_EQ(a.evaluation_etat_suivant(cur.data(), 0, next.data()), 1);
        std::string o;
        // An output is read from the states before and after the step together, so this has to
        // come before the swap.
        for (int j = 0; j < a.nb_outputs(); j++)
            o += std::to_string(a.output_of_step(j, cur.data(), next.data()));
        t.text += o;
        t.outputs += o + "\n";
        t.text += " ";
        for (int i = 0; i < a.nb_state_vars(); i++)
            t.text += std::to_string(next[static_cast<size_t>(a.index_state_var(i))]);
        t.text += "\n";
        // The registers loaded by this step become the current ones of the next. The old vector is
        // reused as the next destination.
        cur.swap(next);
    }
    return t;
}

// Gives each test its own temporary directory, so generated sources, programs and library files of
// one test cannot be picked up by another.
class AutomatonWriters : public testing::Test {
 protected:
    std::string dir;
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/kelvane_writers_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        // After a failure the directory stays, with the generated texts and harnesses in it for
        // inspection.
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }
};

// ---------------------------------------------------------------------------
// C, cycle by cycle

TEST_F(AutomatonWriters, CRunsLikeTheSimulator)
{
    if (!have("gcc")) GTEST_SKIP() << "gcc is not installed";
    for (const named_circuit& nc : circuits) {
        SCOPED_TRACE(nc.name);
        auto a = nc.make();
        std::string M = nc.name;
        std::ofstream c((dir + "/" + M + ".c").c_str()), h((dir + "/" + M + ".h").c_str());
        // The writer runs inside writing(), which yields the names it reported. w(name) then gives
        // the name to use in the harness, the original one when it was not changed.
        written_names w = writing([&] { EXPECT_TRUE(a->C_put(c, h, 0, M)); });
        // Both files must be closed, and so flushed, before the compiler reads them.
        c.close();
        h.close();
        trace t = simulate(*a, 64, 7);
        std::ostringstream m;
        m << "#include <stdio.h>\n#include \"" << M << ".h\"\n";
        // The registers are globals of the generated C, prefixed with the module name. Declaring
        // them here lets main print the state after each step, which the outputs alone might not
        // reveal.
        for (int i = 0; i < a->nb_state_vars(); i++) m << "extern int " << M << "_" << w(a->nom_state_var(i)) << ";\n";
        // The array has one column more than there are inputs, filled with a 0, because C has no
        // arrays of zero width and a circuit without inputs would need one.
        m << "static const int in[" << t.inputs.size() << "][" << a->nb_inputs() + 1 << "] = {";
        for (auto& row : t.inputs) {
            m << "{";
            for (int v : row) m << v << ",";
            m << "0},";
        }
        // Mentioning the array once keeps -Wall -Werror from rejecting the harness when the
        // circuit has no input to read from it.
        m << "};\nint main(void)\n{\n  (void)in;\n";
        for (int j = 0; j < a->nb_outputs(); j++) m << "  int o" << j << " = 0;\n";
        std::string args;
        // Inputs go first by value, then the outputs by address. For the counter this gives
        // "in[s][0], in[s][1], &o0, &o1".
        for (int k = 0; k < a->nb_inputs(); k++) args += (k ? ", " : "") + ("in[s][" + std::to_string(k) + "]");
        for (int j = 0; j < a->nb_outputs(); j++) args += (args.empty() ? "" : ", ") + ("&o" + std::to_string(j));
        // substr(0, 0) is empty, so the call is first written with no arguments; they are inserted
        // further down. The list in args cannot serve here because it uses s, which exists only
        // inside the loop.
        m << "  " << M << "_reset_automaton(" << args.substr(0, 0);
        // The reset takes the same parameters; give it the first row.
        m << ")" << ";\n";
        m << "  for (int s = 0; s < " << t.inputs.size() << "; s++) {\n";
        m << "    " << M << "_automaton(" << args << ");\n";
        // Outputs first, a space, then registers: the layout of trace::text. Comparing with 0
        // reduces any nonzero value to the digit 1.
        for (int j = 0; j < a->nb_outputs(); j++) m << "    printf(\"%d\", o" << j << " != 0);\n";
        m << "    printf(\" \");\n";
        for (int i = 0; i < a->nb_state_vars(); i++)
            m << "    printf(\"%d\", " << M << "_" << w(a->nom_state_var(i)) << " != 0);\n";
        m << "    printf(\"\\n\");\n  }\n  return 0;\n}\n";
        std::string main_text = m.str();
        // The reset's arguments: the first row's inputs and the outputs.
        std::string reset_args;
        // The reset receives constant zeros for the inputs: "0, 0, &o0, &o1" for the counter, just
        // "&o0" for the circuit without inputs.
        for (int k = 0; k < a->nb_inputs(); k++) reset_args += (k ? ", " : "") + std::string("0");
        for (int j = 0; j < a->nb_outputs(); j++)
            reset_args += (reset_args.empty() ? "" : ", ") + ("&o" + std::to_string(j));
        // The searched text is 17 characters long, so p + 17 is the place just after the opening
        // parenthesis. Nothing written earlier in main contains it, so the first match is the
        // call.
        size_t p = main_text.find("_reset_automaton(");
        main_text.insert(p + 17, reset_args);
        spit(dir + "/main.c", main_text);
        std::string out;
        // Warnings count as errors, so the generated C has to compile cleanly under -Wall and not
        // merely run. main.c is overwritten for each circuit, which is why it is compiled and run
        // before the loop goes on.
        ASSERT_EQ(run(dir, "gcc -std=c99 -O2 -Wall -Werror -o run_" + M + " main.c " + M + ".c", out), 0)
            << out << slurp(dir + "/" + M + ".c");
        ASSERT_EQ(run(dir, "./run_" + M, out), 0);
        EXPECT_EQ(out, t.text) << slurp(dir + "/" + M + ".c");
    }
}

// ---------------------------------------------------------------------------
// C#, cycle by cycle (outputs; the registers are private)

TEST_F(AutomatonWriters, CSharpRunsLikeTheSimulator)
{
    if (!have("mcs") || !have("mono")) GTEST_SKIP() << "mcs is not installed";
    for (const named_circuit& nc : circuits) {
        SCOPED_TRACE(nc.name);
        auto a = nc.make();
        std::string M = nc.name;
        std::ofstream cs((dir + "/" + M + ".cs").c_str());
        written_names w = writing([&] { EXPECT_TRUE(a->CSHARP_put(cs, 0, M)); });
        cs.close();
        trace t = simulate(*a, 48, 11);
        std::ostringstream m;
        m << "using System;\npublic class Harness {\n public static void Main() {\n";
        // No reset is called, so the constructor alone has to put the registers at their initial
        // values. A wrong one shows in the outputs that depend on it.
        m << "  " << M << " x = new " << M << "();\n";
        // The steps are written out one after the other rather than looped over a table: set the
        // inputs, call Automaton once, print the outputs. The order matters, since the outputs are
        // to be those of the step just made.
        for (auto& row : t.inputs) {
            for (int k = 0; k < a->nb_inputs(); k++)
                m << "  x.P_" << w(a->nom_input(k)) << " = " << (row[static_cast<size_t>(k)] ? "true" : "false") << ";\n";
            m << "  x.Automaton();\n";
            for (int j = 0; j < a->nb_outputs(); j++)
                m << "  Console.Write(x.GS_" << w(a->nom_output(j)) << " ? \"1\" : \"0\");\n";
            m << "  Console.Write(\"\\n\");\n";
        }
        m << " }\n}\n";
        spit(dir + "/main_" + M + ".cs", m.str());
        std::string out;
        // With -warnaserror- warnings do not fail the build here, unlike in the C test.
        ASSERT_EQ(run(dir, "mcs -langversion:7 -warnaserror- -out:" + M + ".exe main_" + M + ".cs " + M + ".cs", out), 0)
            << out << slurp(dir + "/" + M + ".cs");
        ASSERT_EQ(run(dir, "mono " + M + ".exe", out), 0) << out;
        // Only the outputs are compared, hence t.outputs instead of t.text.
        EXPECT_EQ(out, t.outputs) << slurp(dir + "/" + M + ".cs");
    }
}

// ---------------------------------------------------------------------------
// SystemC, cycle by cycle: after each rising edge every output, registered
// or not, holds the step's value. The inputs of a cycle are written in the
// same delta as the falling edge before it, which must not step. All the
// circuits share one clock in one program, built once.

TEST_F(AutomatonWriters, SystemCRunsLikeTheSimulator)
{
    if (!std::filesystem::exists("/usr/include/systemc.h")) GTEST_SKIP() << "systemc is not installed";
    const int steps = 32;
    std::ostringstream m, expected;
    m << "#include <systemc.h>\n#include <cstdio>\n#include <string>\n";
    // One pass over the circuits fills three pieces at once: declarations and bindings in body,
    // input writes in loop, output reads in print. They are joined afterwards because the last two
    // belong inside a single clock loop shared by the modules.
    std::ostringstream body, loop, print;
    body << "int sc_main(int, char**) {\n  sc_signal<bool> reset, clk;\n";
    // The module's "sensitive(x)" is the older form of the standard.
    body << "  sc_core::sc_report_handler::set_actions(\"/IEEE_Std_1666/deprecated\", sc_core::SC_DO_NOTHING);\n";
    std::vector<trace> traces;
    for (const named_circuit& nc : circuits) {
        auto a = nc.make();
        std::string M = nc.name;
        std::ofstream cpp((dir + "/" + M + ".cpp").c_str()), h((dir + "/" + M + ".h").c_str());
        written_names w = writing([&] { EXPECT_TRUE(a->SYSTEMC_put(cpp, h, 0, M)); });
        cpp.close();
        h.close();
        // The .cpp is included, not the header, so the whole set is one translation unit and one
        // compilation.
        m << "#include \"" << M << ".cpp\"\n";
        traces.push_back(simulate(*a, steps, 5));
        // This reference is valid only until the next push_back, which may move the vector's
        // elements. It is not used beyond this iteration.
        const trace& t = traces.back();
        expected << M << "\n" << t.outputs;
        body << "  std::string out_" << M << ";\n";
        for (int k = 0; k < a->nb_inputs(); k++) body << "  sc_signal<bool> " << M << "_i" << k << ";\n";
        for (int j = 0; j < a->nb_outputs(); j++) body << "  sc_signal<bool> " << M << "_o" << j << ";\n";
        body << "  " << M << " dut_" << M << "(\"" << M << "\");\n  dut_" << M << ".reset(reset);\n  dut_" << M
             << ".clk(clk);\n";
        // Ports carry the writer's names and are bound to signals named by number, so that the
        // harness's own names cannot clash with those of the circuit.
        for (int k = 0; k < a->nb_inputs(); k++) body << "  dut_" << M << "." << w(a->nom_input(k)) << "(" << M << "_i" << k << ");\n";
        for (int j = 0; j < a->nb_outputs(); j++) body << "  dut_" << M << "." << w(a->nom_output(j)) << "(" << M << "_o" << j << ");\n";
        std::ostringstream rows;
        rows << "  static const int in_" << M << "[" << steps << "][" << a->nb_inputs() + 1 << "] = {";
        for (auto& row : t.inputs) {
            rows << "{";
            for (int v : row) rows << v << ",";
            rows << "0},";
        }
        rows << "};\n  (void)in_" << M << ";\n";
        body << rows.str();
        for (int k = 0; k < a->nb_inputs(); k++) loop << "    " << M << "_i" << k << " = in_" << M << "[s][" << k << "] != 0;\n";
        for (int j = 0; j < a->nb_outputs(); j++) print << "    out_" << M << " += " << M << "_o" << j << ".read() ? '1' : '0';\n";
        print << "    out_" << M << " += '\\n';\n";
    }
    // Here reset is active when true. It is held for 1 ns and released for another before the
    // first clock edge, so that the registers start from their initial values.
    body << "  reset = true;\n  sc_start(1, SC_NS);\n  reset = false;\n  sc_start(1, SC_NS);\n";
    // Each circuit's inputs are written first, then the clock falls with them, and the outputs are
    // read 1 ns after the rise. In the first cycle the clock is already low, so the first falling
    // edge appears in the second.
    body << "  for (int s = 0; s < " << steps << "; s++) {\n" << loop.str();
    body << "    clk = false;\n    sc_start(1, SC_NS);\n    clk = true;\n    sc_start(1, SC_NS);\n" << print.str() << "  }\n";
    // Each module's text is printed under its name after the run, matching the way expected was
    // built, so the interleaved cycles come out as one block per circuit.
    for (const named_circuit& nc : circuits)
        body << "  std::printf(\"%s\\n%s\", \"" << nc.name << "\", out_" << nc.name << ".c_str());\n";
    body << "  return 0;\n}\n";
    m << body.str();
    spit(dir + "/main.cpp", m.str());
    std::string out;
    // The library follows the source on the command line because a linker may resolve symbols only
    // from libraries named after the code that needs them.
    ASSERT_EQ(run(dir, "g++ -std=c++17 -o sc_all main.cpp -lsystemc", out), 0) << out;
    // The variable silences the library's start-up banner, which is no part of the expected text.
    ASSERT_EQ(run(dir, "SC_COPYRIGHT_MESSAGE=DISABLE ./sc_all", out), 0);
    EXPECT_EQ(out, expected.str());
}

// ---------------------------------------------------------------------------
// VHDL, cycle by cycle under ghdl: inputs sampled on the rising edge,
// outputs and registers loaded on the falling edge.

TEST_F(AutomatonWriters, VhdlRunsLikeTheSimulator)
{
    if (!have("ghdl")) GTEST_SKIP() << "ghdl is not installed";
    // VHDL-93 and VHDL-2008 in turn: each circuit and each type meets both.
    for (int flag : {0, 1})
        for (const named_circuit& nc : circuits) {
            // The index plus the flag decides. The first circuit has index 0 and gets 93 with bit,
            // then 0 + 1 = 1 and 08 with std_logic; the second circuit gets the reverse.
            const std::string S = ((&nc - circuits) + flag) % 2 == 0 ? "93" : "08";
            SCOPED_TRACE(std::string(nc.name) + (flag ? " std_logic" : " bit") + " --std=" + S);
            auto a = nc.make();
            std::string M = nc.name;
            std::string T = flag ? "std_logic" : "bit";
            std::ofstream v((dir + "/" + M + ".vhd").c_str());
            written_names w = writing([&] { EXPECT_TRUE(a->VHDL_put(v, flag, M)); });
            v.close();
            trace t = simulate(*a, 32, 3);
            std::ostringstream m;
            if (flag) m << "library ieee;\nuse ieee.std_logic_1164.all;\n";
            m << "use std.textio.all;\nentity tb is\nend tb;\narchitecture t of tb is\n";
            // The initial '0' matters for std_logic, whose default is 'U': an undefined clock or
            // reset would otherwise reach the circuit at time zero.
            m << "  signal reset, clk : " << T << " := '0';\n";
            for (int k = 0; k < a->nb_inputs(); k++) m << "  signal i" << k << " : " << T << " := '0';\n";
            for (int j = 0; j < a->nb_outputs(); j++) m << "  signal o" << j << " : " << T << ";\n";
            m << "begin\n  dut: entity work." << M << " port map(";
            // Each input can be followed by a comma because reset and clk always come next. The
            // outputs put theirs in front for the same reason, so empty lists leave no stray
            // comma.
            for (int k = 0; k < a->nb_inputs(); k++) m << w(a->nom_input(k)) << " => i" << k << ", ";
            m << "reset => reset, clk => clk";
            for (int j = 0; j < a->nb_outputs(); j++) m << ", " << w(a->nom_output(j)) << " => o" << j;
            m << ");\n  process\n    variable l : line;\n  begin\n";
            // In the VHDL text reset is active low, the opposite of the SystemC module: '0' for 1
            // ns, then '1' for the rest of the run.
            m << "    reset <= '0';\n    wait for 1 ns;\n    reset <= '1';\n    wait for 1 ns;\n";
            for (auto& row : t.inputs) {
                for (int k = 0; k < a->nb_inputs(); k++)
                    m << "    i" << k << " <= '" << row[static_cast<size_t>(k)] << "';\n";
                // Inputs settle for 1 ns before the rising edge samples them, and the outputs are
                // read 1 ns after the falling edge loads them. Reading between the two edges would
                // show the previous step.
                m << "    wait for 1 ns;\n    clk <= '1';\n    wait for 1 ns;\n    clk <= '0';\n    wait for 1 ns;\n";
                // Anything other than '1' prints as 0, 'U' and 'X' included. The qualifier
                // string'(...) is needed because write is overloaded and a bare "1" could also be
                // a bit_vector.
                for (int j = 0; j < a->nb_outputs(); j++)
                    m << "    if o" << j << " = '1' then write(l, string'(\"1\")); else write(l, string'(\"0\")); end if;\n";
                m << "    writeline(output, l);\n";
            }
            // The final wait suspends the process for good. With no event left the simulation ends
            // by itself.
            m << "    wait;\n  end process;\nend t;\n";
            spit(dir + "/tb.vhd", m.str());
            std::string out;
            std::string g = "ghdl -a --std=" + S + " --workdir=" + dir + " ";
            // The library files are removed first because the same directory was used with the
            // other standard, and units analysed under one cannot be mixed with the other. The
            // circuit is analysed before the bench that instantiates it, and elaboration comes
            // last.
            ASSERT_EQ(run(dir, "rm -f work-obj*.cf && " + g + M + ".vhd && " + g + "tb.vhd && ghdl -e --std=" + S + " tb", out), 0)
                << out << slurp(dir + "/" + M + ".vhd");
            ASSERT_EQ(run(dir, "ghdl -r --std=" + S + " tb", out), 0) << out;
            EXPECT_EQ(out, t.outputs) << slurp(dir + "/" + M + ".vhd");
        }
}

TEST_F(AutomatonWriters, VhdlWithoutOutputsIsAccepted)
{
    if (!have("ghdl")) GTEST_SKIP() << "ghdl is not installed";
    circuit_text c;
    // The register is the whole circuit: its data is the input, so there is neither an equation
    // nor an output, and the port list has to end correctly after the inputs, reset and clk.
    c.latches = {{"a", "s"}};
    c.inputs = {"a"};
    auto a = build_automaton(c);
    for (int flag : {0, 1}) {
        std::ofstream v((dir + "/silent.vhd").c_str());
        a->VHDL_put(v, flag, "silent");
        v.close();
        std::string out;
        EXPECT_EQ(run(dir, "ghdl -a --std=93 silent.vhd", out), 0) << out << slurp(dir + "/silent.vhd");
    }
}

// ---------------------------------------------------------------------------
// Arduino sketch and LaTeX: accepted by their compilers

TEST_F(AutomatonWriters, ArduinoSketchCompiles)
{
    if (!have("g++")) GTEST_SKIP() << "g++ is not installed";
    // The little of the Arduino core that a sketch needs: its two entry
    // points are called by the core's main; and some of the names that
    // Arduino.h defines, macros among them.
    spit(dir + "/Arduino.h",
         "#ifndef ARDUINO_H\n#define ARDUINO_H\nvoid setup();\nvoid loop();\n"
         "#define HIGH 0x1\n#define B1 1\n#define bit(b) (1UL << (b))\n"
         "#define min(a, b) ((a) < (b) ? (a) : (b))\nstatic const int A0 = 14;\n#endif\n");
    // Stands in for the core: setup once, then three turns of loop instead of endless ones, so
    // that the program ends and its exit status can be checked.
    spit(dir + "/core.cpp", "#include \"Arduino.h\"\nint main() { setup(); for (int i = 0; i < 3; i++) loop(); return 0; }\n");
    circuit_text core_names;
    // These names collide with the header above. Left as it is, a variable HIGH would be replaced
    // by 0x1 in its own declaration, and B1 by 1, and the sketch would not compile.
    core_names.inputs = {"A0", "B1", "HIGH", "min"};
    core_names.outputs = {"bit"};
    core_names.equations = {{"bit", "B1 & A0 | min & HIGH"}};
    std::vector<std::pair<std::string, std::unique_ptr<b_automaton>>> all;
    // The circuits are built up front into a list of owners because the extra one is made from a
    // local description, which the plain function pointer of named_circuit cannot carry.
    for (const named_circuit& nc : circuits) all.emplace_back(nc.name, nc.make());
    all.emplace_back("core", build_automaton(core_names));
    for (auto& named : all) {
        SCOPED_TRACE(named.first);
        b_automaton* a = named.second.get();
        std::ostringstream ino;
        EXPECT_TRUE(a->INO_put(ino, 0, named.first));
        // Compiling would not notice that these marks are gone, as they are comments, so their
        // presence is checked in the text.
        EXPECT_NE(ino.str().find("/* HERE"), std::string::npos);
        spit(dir + "/sketch.cpp", "#include \"Arduino.h\"\n" + ino.str());
        std::string out;
        // The sketch is compiled without warnings and must end normally; its behaviour is not
        // compared with the simulator.
        EXPECT_EQ(run(dir, "g++ -Wall -Werror -o sketch sketch.cpp core.cpp && ./sketch", out), 0)
            << out << ino.str();
    }
}

TEST_F(AutomatonWriters, LatexCompiles)
{
    if (!have("pdflatex")) GTEST_SKIP() << "pdflatex is not installed";
    for (const named_circuit& nc : circuits) {
        SCOPED_TRACE(nc.name);
        auto a = nc.make();
        std::ostringstream tex;
        // The added "_mod" puts an underscore into the module name. TeX rejects a bare one outside
        // math, so the text must contain it escaped.
        a->LATEX_put(tex, 0, std::string(nc.name) + "_mod");
        EXPECT_NE(tex.str().find(std::string(nc.name) + "\\_mod"), std::string::npos);
        std::string text = latex_this_machine_reads(dir, tex.str());
        spit(dir + "/doc.tex", text);
        std::string out;
        // Without these two options pdflatex would stop at an error and wait for an answer on the
        // terminal. With them it ends with a failing status.
        EXPECT_EQ(run(dir, "pdflatex -interaction=nonstopmode -halt-on-error doc.tex", out), 0)
            << out << text;
    }
}

// ---------------------------------------------------------------------------
// Refusals

TEST_F(AutomatonWriters, LoopingAutomatonIsRefusedByEveryWriter)
{
    circuit_text c;
    c.inputs = {"x"};
    c.outputs = {"o"};
    c.locals = {"p", "q"};
    // p and q read each other with no latch between. The equations do have a solution for either
    // input, x = 0 giving p = q = 0 and x = 1 giving p = q = 1, but no order computes one before
    // the other, and that is what is refused.
    c.equations = {{"p", "q & x"}, {"q", "p | x"}, {"o", "p"}};
    auto a = build_automaton(c);
    using writer = void (*)(b_automaton&, std::ostream&);
    // The lambdas capture nothing, so they convert to plain function pointers. Writers with two
    // streams get the same one twice, so the check for empty output covers both of their texts.
    const writer writers[] = {
        [](b_automaton& x, std::ostream& os) { x.BLIF_put(os, 0, "m"); },
        [](b_automaton& x, std::ostream& os) { x.LUSTRE_put(os, 0, "m"); },
        [](b_automaton& x, std::ostream& os) { x.SYSTEMC_put(os, os, 0, "m"); },
        [](b_automaton& x, std::ostream& os) { x.DOC_put(os, 0, "m"); },
        [](b_automaton& x, std::ostream& os) { x.LATEX_put(os, 0, "m"); },
        [](b_automaton& x, std::ostream& os) { x.ESTEREL_put(os, 0, "m"); },
        [](b_automaton& x, std::ostream& os) { x.QL_put(os, 0, "m"); },
        [](b_automaton& x, std::ostream& os) { x.C_put(os, os, 0, "m"); },
        [](b_automaton& x, std::ostream& os) { x.INO_put(os, 0, "m"); },
        [](b_automaton& x, std::ostream& os) { x.CSHARP_put(os, 0, "m"); },
        [](b_automaton& x, std::ostream& os) { x.VHDL_put(os, 0, "m"); },
    };
    for (writer w : writers) {
        std::ostringstream os;
        testing::internal::CaptureStderr();
        w(*a, os);
        std::string err = testing::internal::GetCapturedStderr();
        // Refusal has to come before the first character: a partial text would fail here even with
        // the right message.
        EXPECT_EQ(os.str(), "");
        EXPECT_NE(err.find("combinational loop"), std::string::npos) << err;
    }
}

// ---------------------------------------------------------------------------
// Names the targets cannot take

TEST_F(AutomatonWriters, EachWriterRenamesWhatItsTargetCannotTakeAndReportsIt)
{
    auto a = odd_names();
    ASSERT_NE(a, nullptr);
    // Taken before any writer runs. The same automaton goes through the whole table, so a writer
    // that left a changed name behind would also disturb the cases after it.
    const std::vector<std::string> before = names_of(*a);
    using M = std::map<std::string, std::string>;
    struct {
        // The prefix with which this writer's report lines begin.
        const char* who;
        bool (*write)(b_automaton&, std::ostream&);
        // The expected names show the pattern: "@" becomes "_", underscores at the ends go, double
        // ones merge, then "_1" is added. So "n@1" gives n_1 and then n_1_1, and "_b" gives b_1.
        // In VHDL aB is renamed because Ab is the same name there without case; Ab keeps its own.
        M renamed;
    } cases[] = {
        {"VHDL export:", [](b_automaton& x, std::ostream& os) { return x.VHDL_put(os, 1, "names"); },
         M{{"a_", "a_1"}, {"_b", "b_1"}, {"@x", "x_1"}, {"b__c", "b_c_1"}, {"in", "in_1"},
           {"clk", "clk_1"}, {"signal", "signal_1"}, {"process", "process_1"}, {"for", "for_1"},
           {"out", "out_1"}, {"n@1", "n_1_1"}, {"x@y", "x_y_1"}, {"next", "next_1"},
           {"aB", "aB_1"}}},
        {"C export:", [](b_automaton& x, std::ostream& os) { return x.C_put(os, os, 0, "names"); },
         M{{"@x", "x_1"}, {"n@1", "n_1_1"}, {"x@y", "x_y_1"}}},
        {"Arduino export:", [](b_automaton& x, std::ostream& os) { return x.INO_put(os, 0, "names"); },
         M{{"_b", "b_1"}, {"@x", "x_1"}, {"b__c", "b_c_1"}, {"for", "for_1"}, {"n@1", "n_1_1"},
           {"x@y", "x_y_1"}}},
        {"C# export:", [](b_automaton& x, std::ostream& os) { return x.CSHARP_put(os, 0, "names"); },
         M{{"@x", "x_1"}, {"in", "in_1"}, {"for", "for_1"}, {"n@1", "n_1_1"}, {"x@y", "x_y_1"}}},
        {"SystemC export:", [](b_automaton& x, std::ostream& os) { return x.SYSTEMC_put(os, os, 0, "names"); },
         M{{"_b", "b_1"}, {"@x", "x_1"}, {"b__c", "b_c_1"}, {"clk", "clk_1"}, {"for", "for_1"},
           {"n@1", "n_1_1"}, {"x@y", "x_y_1"}, {"int", "int_1"}}},
        {"Lustre export:", [](b_automaton& x, std::ostream& os) { return x.LUSTRE_put(os, 0, "names"); },
         M{{"_b", "b_1"}, {"@x", "x_1"}, {"n@1", "n_1_1"}, {"x@y", "x_y_1"}, {"int", "int_1"},
           {"tel", "tel_1"}}},
        {"Esterel export:", [](b_automaton& x, std::ostream& os) { return x.ESTEREL_put(os, 0, "names"); },
         M{{"_b", "b_1"}, {"@x", "x_1"}, {"in", "in_1"}, {"signal", "signal_1"}, {"n@1", "n_1_1"},
           {"x@y", "x_y_1"}, {"aB", "aB_1"}}},
        {"Quillet export:", [](b_automaton& x, std::ostream& os) { return x.QL_put(os, 0, "names"); },
         M{{"_b", "b_1"}, {"@x", "x_1"}, {"n@1", "n_1_1"}, {"x@y", "x_y_1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        std::ostringstream os;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(c.write(*a, os));
        std::string err = testing::internal::GetCapturedStderr();
        written_names w = report_of(err);
        // The maps must be equal, so renaming a name the target could have taken is as much a
        // failure as missing one it could not.
        EXPECT_EQ(w.renamed, c.renamed) << err;
        // Beyond the parsed map, the exact wording of each report line is checked, with the right
        // writer's prefix.
        for (const auto& r : c.renamed)
            EXPECT_NE(err.find(std::string(c.who) + " variable \"" + r.first + "\" is named " +
                               r.second + "\n"),
                      std::string::npos)
                << err;
        EXPECT_NE(os.str(), "");
        // The automaton and its manager keep their names.
        EXPECT_EQ(names_of(*a), before);
        // The manager looks variables up by name, so its index is checked apart from the list of
        // names: a result of 0 or more means the name is still found.
        for (const std::string& n : before) EXPECT_GE(a->manager_associe()->Index_var_by_name(n), 0) << n;
    }
}

// A writer that cannot write says so and returns failure: a module name
// the target does not take (nothing written), a stream that fails.
TEST_F(AutomatonWriters, WritersThatCannotWriteSaySoAndFail)
{
    auto a = odd_names();
    ASSERT_NE(a, nullptr);
    using writer = bool (*)(b_automaton&, std::ostream&, const std::string&);
    const struct {
        // The text that begins the writer's error messages, so it has to match them to the letter.
        const char* name;
        writer write;
        // A name that breaks this target's rules, by being a keyword or by its characters. Null
        // where the refusal of a module name is not tested, in which case only the failing stream
        // is tried.
        const char* bad_module;
    } cases[] = {
        {"VHDL_put", [](b_automaton& x, std::ostream& os, const std::string& m) { return x.VHDL_put(os, 0, m); }, "signal"},
        {"C_put", [](b_automaton& x, std::ostream& os, const std::string& m) { return x.C_put(os, os, 0, m); }, "x@y"},
        {"INO_put", [](b_automaton& x, std::ostream& os, const std::string& m) { return x.INO_put(os, 0, m); }, "int"},
        {"CSHARP_put", [](b_automaton& x, std::ostream& os, const std::string& m) { return x.CSHARP_put(os, 0, m); }, "class"},
        {"SYSTEMC_put", [](b_automaton& x, std::ostream& os, const std::string& m) { return x.SYSTEMC_put(os, os, 0, m); }, "_m"},
        {"LUSTRE_put", [](b_automaton& x, std::ostream& os, const std::string& m) { return x.LUSTRE_put(os, 0, m); }, "node"},
        {"ESTEREL_put", [](b_automaton& x, std::ostream& os, const std::string& m) { return x.ESTEREL_put(os, 0, m); }, "loop"},
        {"QL_put", [](b_automaton& x, std::ostream& os, const std::string& m) { return x.QL_put(os, 0, m); }, "Register"},
        {"LATEX_put", [](b_automaton& x, std::ostream& os, const std::string& m) { return x.LATEX_put(os, 0, m); }, nullptr},
        {"BLIF_put", [](b_automaton& x, std::ostream& os, const std::string& m) { return x.BLIF_put(os, 0, m); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bad_module != nullptr) {
            std::ostringstream os;
            testing::internal::CaptureStderr();
            EXPECT_FALSE(c.write(*a, os, c.bad_module));
            std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(os.str(), "");
            // The whole of stderr is compared, not searched. This circuit has variables to rename,
            // so a writer that reported renamings before refusing the module name would fail here.
            EXPECT_EQ(err, std::string(c.name) + ": module name \"" + c.bad_module +
                               "\" is not a name in the target language; nothing written\n");
        }
        // The directories do not exist, so opening fails and the stream is in a failed state
        // before the writer touches it.
        std::ofstream bad((dir + "/no/such/dir/out.txt").c_str());
        testing::internal::CaptureStderr();
        // "names" is acceptable as a module name, so the failure can come only from the stream.
        EXPECT_FALSE(c.write(*a, bad, "names"));
        std::string err = testing::internal::GetCapturedStderr();
        // Searched rather than compared, since reports of renamed variables may stand before this
        // message.
        EXPECT_NE(err.find(std::string(c.name) + ": the text could not be written\n"), std::string::npos) << err;
    }
}

// No tool reads Lustre, Esterel, Quillet or NuSMV here: their texts for the
// circuit of odd names are checked against the languages' lexical rules.
// Every word is an identifier (a letter first, then letters, digits and
// "_"; NuSMV also takes "_" first) or a number, and the names the writer
// gave the variables are no keywords and are distinct (without case for
// Esterel).
struct lexical_rules {
    const char* who;
    // Matched against whole words of the text, so the pattern needs no anchors.
    std::regex identifier;
    // Where ignores_case is set, names are lowered before the lookup, so the entries must be in
    // lower case or they would never match.
    std::set<std::string> keywords;
    bool ignores_case;
};

// Works in two passes: first each word of the text by its form, then each variable by the name the
// writer gave it. The second uses the report in w, so w and text must come from the same call of
// the writer.
void check_lexically(const std::string& text, const written_names& w, b_automaton& a,
                     const lexical_rules& l)
{
    // "@" belongs to the word pattern although no identifier may hold it. A name left as "x@y" is
    // then one word and fails, where otherwise it would split into x and y and pass unnoticed.
    static const std::regex word("[A-Za-z0-9_@]+"), number("[0-9]+");
    for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it) {
        std::string t = it->str();
        EXPECT_TRUE(std::regex_match(t, l.identifier) || std::regex_match(t, number)) << t << "\n" << text;
    }
    std::set<std::string> seen;
    for (const std::string& n : names_of(a)) {
        // g is the name as written in the text, k the form in which names are compared. They
        // differ only for a language that ignores case.
        std::string g = w(n), k = g;
        if (l.ignores_case)
            for (char& ch : k) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(l.keywords.count(k), 0u) << n << " -> " << g;
        seen.insert(k);
        // A renamed variable must occur in the text as a whole word, which ties the report to what
        // was really written. Names that were kept are not looked for.
        if (n != g) {
            EXPECT_TRUE(std::regex_search(text, std::regex("\\b" + g + "\\b"))) << g << "\n" << text;
        }
    }
    const std::vector<std::string> names = names_of(a);
    // Two variables given the same name would leave seen one short. For Esterel, aB and Ab would
    // both become "ab"; with aB renamed they are "ab_1" and "ab". The right side is a set so that
    // a name listed twice counts once.
    EXPECT_EQ(seen.size(), std::set<std::string>(names.begin(), names.end()).size());
}

TEST_F(AutomatonWriters, TextsWithoutAToolFollowTheirLanguagesLexicalRules)
{
    auto a = odd_names();
    ASSERT_NE(a, nullptr);
    const std::regex letter_first("[A-Za-z][A-Za-z0-9_]*");
    const lexical_rules lustre{"Lustre", letter_first,
                               {"node", "returns", "var", "let", "tel", "and", "or", "not", "xor",
                                "if", "then", "else", "pre", "fby", "true", "false", "bool", "int",
                                "real", "when", "current", "const", "type", "function"},
                               false};
    // The keywords are in lower case throughout, as the comparison without case requires.
    const lexical_rules esterel{"Esterel", letter_first,
                                {"module", "end", "input", "output", "signal", "in", "loop", "each",
                                 "present", "then", "else", "abort", "weak", "when", "case", "do",
                                 "suspend", "immediate", "emit", "halt", "pause", "nothing", "run",
                                 "type", "function", "constant", "and", "or", "not", "tick", "pre"},
                                true};
    const lexical_rules quillet{"Quillet", letter_first,
                                {"module", "Input", "Output", "local", "Mealy", "Machine",
                                 "Register", "end", "and", "or", "not"},
                                false};
    // The one language here with its own pattern, since it admits an underscore at the start, so
    // "_b" may stay as it is.
    const lexical_rules nusmv{"NuSMV", std::regex("[A-Za-z_][A-Za-z0-9_]*"),
                              {"MODULE", "VAR", "IVAR", "DEFINE", "ASSIGN", "INIT", "TRANS",
                               "next", "init", "case", "esac", "TRUE", "FALSE", "in", "mod",
                               "xor", "xnor", "union", "self", "process", "array", "of",
                               "boolean", "word"},
                              false};
    // Shared by the blocks below and overwritten by each call of write, so each text is checked
    // before the next is produced.
    std::string text;
    // Returns the names and leaves the text in the variable above. The text is copied out after
    // writing() has returned, when f has finished filling the stream.
    auto write = [&](auto f) {
        std::ostringstream os;
        written_names w = writing([&] { f(os); });
        text = os.str();
        return w;
    };
    {
        SCOPED_TRACE("Lustre");
        written_names w = write([&](std::ostream& os) { EXPECT_TRUE(a->LUSTRE_put(os, 0, "names")); });
        check_lexically(text, w, *a, lustre);
    }
    {
        SCOPED_TRACE("Esterel");
        written_names w = write([&](std::ostream& os) { EXPECT_TRUE(a->ESTEREL_put(os, 0, "names")); });
        check_lexically(text, w, *a, esterel);
    }
    {
        SCOPED_TRACE("Quillet");
        written_names w = write([&](std::ostream& os) { EXPECT_TRUE(a->QL_put(os, 0, "names")); });
        check_lexically(text, w, *a, quillet);
    }
    {
        SCOPED_TRACE("NuSMV");
        // This text is written by the automaton's wood and not by the automaton, and no result is
        // checked.
        written_names w = write([&](std::ostream& os) { a->wood->Put_doc(os, "n"); });
        check_lexically(text, w, *a, nusmv);
        // "next" is a variable of the circuit and a NuSMV keyword. The check above would accept
        // any other free name; this one fixes which it is.
        EXPECT_EQ(w("next"), "next_1");
    }
}
}  // namespace
