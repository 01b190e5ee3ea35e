// The automaton's writers judged by their targets: the C, C#, SystemC and
// VHDL texts are compiled and run cycle by cycle against the simulator's
// own step on random inputs; BLIF is read back and proven equivalent by
// ABC; LaTeX and the Arduino sketch are compiled; the rest are compared
// with expected texts.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "automaton_builder.h"

namespace {

bool have(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void spit(const std::string& path, const std::string& text)
{
    std::ofstream out(path.c_str(), std::ios::binary);
    out << text;
}

// Runs cmd in dir; its exit status, with stdout and stderr in out.
int run(const std::string& dir, const std::string& cmd, std::string& out)
{
    std::string log = dir + "/cmd.log";
    int r = std::system(("cd " + dir + " && (" + cmd + ") >" + log + " 2>&1").c_str());
    out = slurp(log);
    return r;
}

// Our example circuits.
circuit_text shift_register()
{
    // Registered outputs and a latch chain: each latch fed by the one before.
    circuit_text c;
    c.latches = {{"d", "s1"}, {"s1", "s2"}, {"s2", "s3"}};
    c.init = {0, 0, 1};
    c.inputs = {"d"};
    c.outputs = {"any", "s1", "s2", "s3"};
    c.equations = {{"any", "s1 | s2 | s3"}};
    return c;
}

circuit_text clearable_counter()
{
    // A local read by another local, and outputs read by nothing else.
    circuit_text c;
    c.latches = {{"n0", "q0"}, {"n1", "q1"}};
    c.init = {0, 1};
    c.inputs = {"en", "clr"};
    c.outputs = {"carry", "zero"};
    c.locals = {"t", "u"};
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
    c.latches = {{"o", "s"}, {"p", "r"}};
    c.init = {0, 1};
    c.inputs = {"a", "b"};
    c.outputs = {"o", "p", "r"};
    c.locals = {"O_SIG"};
    c.equations = {{"o", "a xor s"}, {"O_SIG", "o & b"}, {"p", "O_SIG | r & !a"}};
    return c;
}

circuit_text mix()
{
    // examples/mix.blif: a local read by a local, constants, an output read
    // by another equation, two latches that swap and one loading a constant.
    circuit_text c;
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
    c.outputs = {"k"};
    c.equations = {{"k", "1"}};
    return c;
}

struct named_circuit {
    const char* name;
    circuit_text (*make)();
};

const named_circuit circuits[] = {{"shift", shift_register}, {"counter", clearable_counter},
                                  {"constants", constants},  {"readout", read_back},
                                  {"feedback", feedback},    {"mix", mix},
                                  {"bare", bare}};

// The simulator's trace: one line per step, the outputs of the step then
// the registers after it, as 0/1 digits.
struct trace {
    std::vector<std::vector<int>> inputs;
    std::string text;
    std::string outputs;  // outputs of each step alone
};

trace simulate(b_automaton& a, int steps, unsigned seed)
{
    trace t;
    std::mt19937 rng(seed);
    long n = a.nb_variables();
    std::vector<int> cur(static_cast<size_t>(n)), next(static_cast<size_t>(n));
    a.etat_init(cur.data());
    for (int s = 0; s < steps; s++) {
        std::vector<int> in;
        for (int k = 0; k < a.nb_inputs(); k++) {
            in.push_back(static_cast<int>(rng() % 2));
            cur[static_cast<size_t>(a.index_input(k))] = in.back();
        }
        t.inputs.push_back(in);
        EXPECT_EQ(a.evaluation_etat_suivant(cur.data(), 0, next.data()), 1);
        std::string o;
        for (int j = 0; j < a.nb_outputs(); j++)
            o += std::to_string(a.output_of_step(j, cur.data(), next.data()));
        t.text += o;
        t.outputs += o + "\n";
        t.text += " ";
        for (int i = 0; i < a.nb_state_vars(); i++)
            t.text += std::to_string(next[static_cast<size_t>(a.index_state_var(i))]);
        t.text += "\n";
        cur.swap(next);
    }
    return t;
}

class AutomatonWriters : public testing::Test {
 protected:
    std::string dir;
    void SetUp() override
    {
        char tmpl[] = "/tmp/kelvane_writers_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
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
        auto a = build_automaton(nc.make());
        std::string M = nc.name;
        std::ofstream c((dir + "/" + M + ".c").c_str()), h((dir + "/" + M + ".h").c_str());
        a->C_put(c, h, 0, M);
        c.close();
        h.close();
        trace t = simulate(*a, 64, 7);
        std::ostringstream m;
        m << "#include <stdio.h>\n#include \"" << M << ".h\"\n";
        for (int i = 0; i < a->nb_state_vars(); i++) m << "extern int " << M << "_" << a->nom_state_var(i) << ";\n";
        m << "static const int in[" << t.inputs.size() << "][" << a->nb_inputs() + 1 << "] = {";
        for (auto& row : t.inputs) {
            m << "{";
            for (int v : row) m << v << ",";
            m << "0},";
        }
        m << "};\nint main(void)\n{\n  (void)in;\n";
        for (int j = 0; j < a->nb_outputs(); j++) m << "  int o" << j << " = 0;\n";
        std::string args;
        for (int k = 0; k < a->nb_inputs(); k++) args += (k ? ", " : "") + ("in[s][" + std::to_string(k) + "]");
        for (int j = 0; j < a->nb_outputs(); j++) args += (args.empty() ? "" : ", ") + ("&o" + std::to_string(j));
        m << "  " << M << "_reset_automaton(" << args.substr(0, 0);
        // The reset takes the same parameters; give it the first row.
        m << ")" << ";\n";
        m << "  for (int s = 0; s < " << t.inputs.size() << "; s++) {\n";
        m << "    " << M << "_automaton(" << args << ");\n";
        for (int j = 0; j < a->nb_outputs(); j++) m << "    printf(\"%d\", o" << j << " != 0);\n";
        m << "    printf(\" \");\n";
        for (int i = 0; i < a->nb_state_vars(); i++)
            m << "    printf(\"%d\", " << M << "_" << a->nom_state_var(i) << " != 0);\n";
        m << "    printf(\"\\n\");\n  }\n  return 0;\n}\n";
        std::string main_text = m.str();
        // The reset's arguments: the first row's inputs and the outputs.
        std::string reset_args;
        for (int k = 0; k < a->nb_inputs(); k++) reset_args += (k ? ", " : "") + std::string("0");
        for (int j = 0; j < a->nb_outputs(); j++)
            reset_args += (reset_args.empty() ? "" : ", ") + ("&o" + std::to_string(j));
        size_t p = main_text.find("_reset_automaton(");
        main_text.insert(p + 17, reset_args);
        spit(dir + "/main.c", main_text);
        std::string out;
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
        auto a = build_automaton(nc.make());
        std::string M = nc.name;
        std::ofstream cs((dir + "/" + M + ".cs").c_str());
        a->CSHARP_put(cs, 0, M);
        cs.close();
        trace t = simulate(*a, 48, 11);
        std::ostringstream m;
        m << "using System;\npublic class Harness {\n public static void Main() {\n";
        m << "  " << M << " x = new " << M << "();\n";
        for (auto& row : t.inputs) {
            for (int k = 0; k < a->nb_inputs(); k++)
                m << "  x.P_" << a->nom_input(k) << " = " << (row[static_cast<size_t>(k)] ? "true" : "false") << ";\n";
            m << "  x.Automaton();\n";
            for (int j = 0; j < a->nb_outputs(); j++)
                m << "  Console.Write(x.GS_" << a->nom_output(j) << " ? \"1\" : \"0\");\n";
            m << "  Console.Write(\"\\n\");\n";
        }
        m << " }\n}\n";
        spit(dir + "/main_" + M + ".cs", m.str());
        std::string out;
        ASSERT_EQ(run(dir, "mcs -langversion:7 -warnaserror- -out:" + M + ".exe main_" + M + ".cs " + M + ".cs", out), 0)
            << out << slurp(dir + "/" + M + ".cs");
        ASSERT_EQ(run(dir, "mono " + M + ".exe", out), 0) << out;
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
    std::ostringstream body, loop, print;
    body << "int sc_main(int, char**) {\n  sc_signal<bool> reset, clk;\n";
    // The module's "sensitive(x)" is the older form of the standard.
    body << "  sc_core::sc_report_handler::set_actions(\"/IEEE_Std_1666/deprecated\", sc_core::SC_DO_NOTHING);\n";
    std::vector<trace> traces;
    for (const named_circuit& nc : circuits) {
        auto a = build_automaton(nc.make());
        std::string M = nc.name;
        std::ofstream cpp((dir + "/" + M + ".cpp").c_str()), h((dir + "/" + M + ".h").c_str());
        a->SYSTEMC_put(cpp, h, 0, M);
        cpp.close();
        h.close();
        m << "#include \"" << M << ".cpp\"\n";
        traces.push_back(simulate(*a, steps, 5));
        const trace& t = traces.back();
        expected << M << "\n" << t.outputs;
        body << "  std::string out_" << M << ";\n";
        for (int k = 0; k < a->nb_inputs(); k++) body << "  sc_signal<bool> " << M << "_i" << k << ";\n";
        for (int j = 0; j < a->nb_outputs(); j++) body << "  sc_signal<bool> " << M << "_o" << j << ";\n";
        body << "  " << M << " dut_" << M << "(\"" << M << "\");\n  dut_" << M << ".reset(reset);\n  dut_" << M
             << ".clk(clk);\n";
        for (int k = 0; k < a->nb_inputs(); k++) body << "  dut_" << M << "." << a->nom_input(k) << "(" << M << "_i" << k << ");\n";
        for (int j = 0; j < a->nb_outputs(); j++) body << "  dut_" << M << "." << a->nom_output(j) << "(" << M << "_o" << j << ");\n";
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
    body << "  reset = true;\n  sc_start(1, SC_NS);\n  reset = false;\n  sc_start(1, SC_NS);\n";
    body << "  for (int s = 0; s < " << steps << "; s++) {\n" << loop.str();
    body << "    clk = false;\n    sc_start(1, SC_NS);\n    clk = true;\n    sc_start(1, SC_NS);\n" << print.str() << "  }\n";
    for (const named_circuit& nc : circuits)
        body << "  std::printf(\"%s\\n%s\", \"" << nc.name << "\", out_" << nc.name << ".c_str());\n";
    body << "  return 0;\n}\n";
    m << body.str();
    spit(dir + "/main.cpp", m.str());
    std::string out;
    ASSERT_EQ(run(dir, "g++ -std=c++17 -o sc_all main.cpp -lsystemc", out), 0) << out;
    ASSERT_EQ(run(dir, "SC_COPYRIGHT_MESSAGE=DISABLE ./sc_all", out), 0);
    EXPECT_EQ(out, expected.str());
}

// ---------------------------------------------------------------------------
// VHDL, cycle by cycle under ghdl: inputs sampled on the rising edge,
// outputs and registers loaded on the falling edge.

TEST_F(AutomatonWriters, VhdlRunsLikeTheSimulator)
{
    if (!have("ghdl")) GTEST_SKIP() << "ghdl is not installed";
    for (int flag : {0, 1})
        for (const named_circuit& nc : circuits) {
            SCOPED_TRACE(std::string(nc.name) + (flag ? " std_logic" : " bit"));
            auto a = build_automaton(nc.make());
            std::string M = nc.name;
            std::string T = flag ? "std_logic" : "bit";
            std::ofstream v((dir + "/" + M + ".vhd").c_str());
            a->VHDL_put(v, flag, M);
            v.close();
            trace t = simulate(*a, 32, 3);
            std::ostringstream m;
            if (flag) m << "library ieee;\nuse ieee.std_logic_1164.all;\n";
            m << "use std.textio.all;\nentity tb is\nend tb;\narchitecture t of tb is\n";
            m << "  signal reset, clk : " << T << " := '0';\n";
            for (int k = 0; k < a->nb_inputs(); k++) m << "  signal i" << k << " : " << T << " := '0';\n";
            for (int j = 0; j < a->nb_outputs(); j++) m << "  signal o" << j << " : " << T << ";\n";
            m << "begin\n  dut: entity work." << M << " port map(";
            for (int k = 0; k < a->nb_inputs(); k++) m << a->nom_input(k) << " => i" << k << ", ";
            m << "reset => reset, clk => clk";
            for (int j = 0; j < a->nb_outputs(); j++) m << ", " << a->nom_output(j) << " => o" << j;
            m << ");\n  process\n    variable l : line;\n  begin\n";
            m << "    reset <= '0';\n    wait for 1 ns;\n    reset <= '1';\n    wait for 1 ns;\n";
            for (auto& row : t.inputs) {
                for (int k = 0; k < a->nb_inputs(); k++)
                    m << "    i" << k << " <= '" << row[static_cast<size_t>(k)] << "';\n";
                m << "    wait for 1 ns;\n    clk <= '1';\n    wait for 1 ns;\n    clk <= '0';\n    wait for 1 ns;\n";
                for (int j = 0; j < a->nb_outputs(); j++)
                    m << "    if o" << j << " = '1' then write(l, string'(\"1\")); else write(l, string'(\"0\")); end if;\n";
                m << "    writeline(output, l);\n";
            }
            m << "    wait;\n  end process;\nend t;\n";
            spit(dir + "/tb.vhd", m.str());
            std::string out;
            std::string g = "ghdl -a --std=93 --workdir=" + dir + " ";
            ASSERT_EQ(run(dir, "rm -f work-obj93.cf && " + g + M + ".vhd && " + g + "tb.vhd && ghdl -e --std=93 tb", out), 0)
                << out << slurp(dir + "/" + M + ".vhd");
            ASSERT_EQ(run(dir, "ghdl -r --std=93 tb", out), 0) << out;
            EXPECT_EQ(out, t.outputs) << slurp(dir + "/" + M + ".vhd");
        }
}

TEST_F(AutomatonWriters, VhdlWithoutOutputsIsAccepted)
{
    if (!have("ghdl")) GTEST_SKIP() << "ghdl is not installed";
    circuit_text c;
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
    // points are called by the core's main.
    spit(dir + "/Arduino.h", "#ifndef ARDUINO_H\n#define ARDUINO_H\nvoid setup();\nvoid loop();\n#endif\n");
    spit(dir + "/core.cpp", "#include \"Arduino.h\"\nint main() { setup(); for (int i = 0; i < 3; i++) loop(); return 0; }\n");
    for (const named_circuit& nc : circuits) {
        SCOPED_TRACE(nc.name);
        auto a = build_automaton(nc.make());
        std::ostringstream ino;
        a->INO_put(ino, 0, nc.name);
        EXPECT_NE(ino.str().find("/* HERE"), std::string::npos);
        spit(dir + "/sketch.cpp", "#include \"Arduino.h\"\n" + ino.str());
        std::string out;
        EXPECT_EQ(run(dir, "g++ -Wall -Werror -o sketch sketch.cpp core.cpp && ./sketch", out), 0)
            << out << ino.str();
    }
}

TEST_F(AutomatonWriters, LatexCompiles)
{
    if (!have("pdflatex")) GTEST_SKIP() << "pdflatex is not installed";
    for (const named_circuit& nc : circuits) {
        SCOPED_TRACE(nc.name);
        auto a = build_automaton(nc.make());
        std::ostringstream tex;
        a->LATEX_put(tex, 0, std::string(nc.name) + "_mod");
        std::string text = tex.str();
        EXPECT_NE(text.find(std::string(nc.name) + "\\_mod"), std::string::npos);
        // Packages that this machine lacks (babel's French, float) leave the
        // preamble; the rest of the document is compiled as written.
        std::string out;
        if (run(dir, "kpsewhich francais.ldf", out) != 0)
            text.replace(text.find("\\usepackage[francais]{babel}\n"), 29, "");
        if (run(dir, "kpsewhich float.sty", out) != 0)
            text.replace(text.find("\\usepackage{float}\n"), 19, "");
        if (run(dir, "kpsewhich ptmr7t.tfm", out) != 0)
            text.replace(text.find("\\usepackage{times}\n"), 19, "");
        spit(dir + "/doc.tex", text);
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
    c.equations = {{"p", "q & x"}, {"q", "p | x"}, {"o", "p"}};
    auto a = build_automaton(c);
    using writer = void (*)(b_automaton&, std::ostream&);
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
        EXPECT_EQ(os.str(), "");
        EXPECT_NE(err.find("combinational loop"), std::string::npos) << err;
    }
}

TEST_F(AutomatonWriters, NamesTheTargetCannotTakeAreRefused)
{
    circuit_text c;
    c.inputs = {"int"};
    c.outputs = {"signal"};
    c.equations = {{"signal", "int"}};
    auto a = build_automaton(c);
    struct {
        const char* what;
        void (*write)(b_automaton&, std::ostream&);
    } cases[] = {
        {"C#", [](b_automaton& x, std::ostream& os) { x.CSHARP_put(os, 0, "m"); }},
        {"VHDL", [](b_automaton& x, std::ostream& os) { x.VHDL_put(os, 0, "m"); }},
        {"C++", [](b_automaton& x, std::ostream& os) { x.SYSTEMC_put(os, os, 0, "m"); }},
        {"C++", [](b_automaton& x, std::ostream& os) { x.INO_put(os, 0, "m"); }},
    };
    for (const auto& k : cases) {
        std::ostringstream os;
        testing::internal::CaptureStderr();
        k.write(*a, os);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(os.str(), "") << k.what;
        EXPECT_NE(err.find(k.what), std::string::npos) << err;
    }
    // C prefixes every name with the module's: "m_int" is a C name.
    std::ostringstream c_text, h_text;
    a->C_put(c_text, h_text, 0, "m");
    EXPECT_NE(c_text.str().find("m_int"), std::string::npos);
}
}  // namespace
