// The C, SystemC, C# and Arduino writers given names that their outputs'
// own scope holds: macros of the compilers and of what the outputs include
// (listed by the preprocessor at test time), words C# refuses, the names an
// Arduino core makes visible to a sketch, a plain name equal to another's
// prefixed one, and module names the written code already uses. Every
// output is compiled by the real tool (one compile per tool); the Arduino
// sketches against the core's published names, and with avr-g++ on the
// real Uno core where it is installed.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "arduino_sketches.h"
#include "automaton_builder.h"
#include "writer_test_tools.h"

namespace cfamily_writer_names {

using arduino_sketches::build_sketches;

// The macro names of the preprocessor's -dM list for cmd, run in the
// test's own folder (tests run side by side).
std::vector<std::string> macros_of(const std::string& dir, const std::string& cmd)
{
    std::string out;
    if (run(dir, cmd, out) != 0) return {};
    std::vector<std::string> v;
    static const std::regex def("#define ([A-Za-z_][A-Za-z0-9_]*)");
    for (std::sregex_iterator it(out.begin(), out.end(), def), end; it != end; ++it)
        v.push_back((*it)[1]);
    return v;
}

// Names the C-family outputs see, in every group; module M.
circuit_text seen_names()
{
    circuit_text c;
    c.inputs = {"EOF", "NULL", "errno", "linux", "unix", "SC_VERSION", "DEC", "HEX"};
    c.latches = {{"__arglist", "abort"}, {"await", "PORTB"}, {"default", "SS"}, {"context", "MOSI"}};
    c.init = {0, 1, 0, 1};
    c.outputs = {"sensitive_pos", "M_H", "OCT"};
    c.locals = {"mod", "div", "timeout", "copymodule", "MDEFINE", "SIMPWFF"};
    c.equations = {{"mod", "EOF & NULL"},           {"div", "errno | linux"},
                   {"timeout", "mod xor div"},      {"copymodule", "unix & !SC_VERSION"},
                   {"MDEFINE", "DEC | abort"},      {"SIMPWFF", "HEX & PORTB"},
                   {"__arglist", "timeout | SS"},   {"await", "copymodule xor MOSI"},
                   {"default", "MDEFINE & !abort"}, {"context", "SIMPWFF | div"},
                   {"sensitive_pos", "timeout & abort"}, {"M_H", "PORTB | copymodule"},
                   {"OCT", "SS xor MOSI"}};
    return c;
}

// What g++ reserves in its default GNU mode and not under -std=c++17: the
// macros linux and unix (i386 with -m32) and the keyword typeof.
const char* const gnu_names[] = {"linux", "unix", "i386", "typeof"};

// The GNU names turned by k through the roles input, latch, output and
// node.
circuit_text gnu_roles(size_t k)
{
    auto n = [k](size_t i) { return std::string(gnu_names[(k + i) % 4]); };
    circuit_text c;
    c.inputs = {n(0)};
    c.latches = {{"next", n(1)}};
    c.init = {1};
    c.outputs = {n(2)};
    c.locals = {n(3)};
    c.equations = {{n(3), n(0) + " xor " + n(1)}, {"next", n(3)}, {n(2), n(1) + " | " + n(3)}};
    return c;
}

// Legal names only, where a plain name is another's under the prefix of
// module M: the input M_a beside the latch a, the output M_b beside the
// input b.
circuit_text shared_forms()
{
    circuit_text c;
    c.inputs = {"M_a", "b"};
    c.latches = {{"n", "a"}};
    c.init = {1};
    c.outputs = {"M_b", "o"};
    c.equations = {{"n", "M_a xor a"}, {"M_b", "b & a"}, {"o", "M_a | b"}};
    return c;
}

// Inputs named by names, and one output o that reads the first two.
circuit_text inputs_named(const std::vector<std::string>& names)
{
    circuit_text c;
    c.inputs = names;
    c.outputs = {"o"};
    c.equations = {{"o", names.at(0) + " | " + names.at(1)}};
    return c;
}

class CFamilyWriterNames : public testing::Test {
 protected:
    std::string dir;
    void SetUp() override
    {
        char tmpl[] = "/tmp/kelvane_cnames_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }
};

// C: the text includes nothing and puts "M_" before every name, so only a
// macro of the compiler that starts with that prefix can take a name:
// module "_" meets every predefined "__" macro.
TEST_F(CFamilyWriterNames, COutputsCompileWithEveryPredefinedMacroUnderTheirPrefix)
{
    if (!have("gcc")) GTEST_SKIP() << "gcc is not installed";
    std::vector<std::string> macros = macros_of(dir, "gcc -dM -E -x c - </dev/null");
    ASSERT_GT(macros.size(), 100u);
    std::vector<std::string> stripped;
    for (const std::string& m : macros)
        if (m.compare(0, 2, "__") == 0 && m.size() > 2) stripped.push_back(m.substr(2));
    struct {
        const char* module;
        circuit_text c;
    } cases[] = {{"M", seen_names()}, {"macros", inputs_named(macros)}, {"_", inputs_named(stripped)}};
    std::string files;
    for (auto& k : cases) {
        SCOPED_TRACE(k.module);
        auto a = build_automaton(k.c);
        std::string base = std::string("c") + std::to_string(files.size());
        std::ofstream c((dir + "/" + base + ".c").c_str()), h((dir + "/" + base + ".h").c_str());
        written_names w = writing([&] { EXPECT_TRUE(a->C_put(c, h, 0, k.module)); });
        if (std::string(k.module) == "macros") {
            EXPECT_EQ(w.renamed.size(), 0u);  // all legal under "macros_"
        }
        if (std::string(k.module) == "_") {
            EXPECT_NE(w("STDC__"), "STDC__");
        }
        files += " " + base + ".c";
    }
    std::string out;
    EXPECT_EQ(run(dir, "for f in" + files + "; do gcc -std=c99 -Wall -Werror -c $f || exit 1; done", out), 0)
        << out.substr(0, 4000);
}

// SystemC: members and locals under every macro of <systemc.h> (under
// -std=c++17 and g++'s default GNU mode), the macros' own list, the GNU
// names in every role, the class's include guard and the names the class's
// text and SystemC's macros use. All modules in one program, linked and
// run over a few cycles; read by plain g++ as well.
TEST_F(CFamilyWriterNames, SystemCOutputsBuildAndRunWithEveryMacroOfSystemcH)
{
    if (!have("g++") || !std::filesystem::exists("/usr/include/systemc.h"))
        GTEST_SKIP() << "systemc is not installed";
    std::vector<std::string> macros =
        macros_of(dir, "echo '#include <systemc.h>' | g++ -std=c++17 -dM -E -x c++ -");
    ASSERT_GT(macros.size(), 1000u);
    std::set<std::string> strict(macros.begin(), macros.end());
    for (const std::string& g : macros_of(dir, "echo '#include <systemc.h>' | g++ -dM -E -x c++ -"))
        if (strict.count(g) == 0) macros.push_back(g);
    ASSERT_GT(macros.size(), strict.size());  // linux, unix
    std::ostringstream m, sig, bind;
    m << "#include <systemc.h>\n";
    struct {
        const char* module;
        circuit_text c;
    } cases[] = {{"M", seen_names()}, {"macros", inputs_named(macros)}, {"G0", gnu_roles(0)},
                 {"G1", gnu_roles(1)}, {"G2", gnu_roles(2)}, {"G3", gnu_roles(3)}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.module);
        auto a = build_automaton(k.c);
        std::string M = k.module;
        std::ofstream cpp((dir + "/" + M + ".cpp").c_str()), h((dir + "/" + M + ".h").c_str());
        written_names w = writing([&] { EXPECT_TRUE(a->SYSTEMC_put(cpp, h, 0, M)); });
        if (M[0] == 'G') {
            for (const char* g : gnu_names) EXPECT_NE(w(g), g);
        }
        m << "#include \"" << M << ".cpp\"\n";
        sig << ", out_" << M << "[" << a->nb_outputs() << "]";
        bind << "  " << M << " dut_" << M << "(\"" << M << "\");\n";
        bind << "  dut_" << M << ".reset(reset);\n  dut_" << M << ".clk(clk);\n";
        for (int i = 0; i < a->nb_inputs(); i++) bind << "  dut_" << M << "." << w(a->nom_input(i)) << "(in);\n";
        for (int j = 0; j < a->nb_outputs(); j++)
            bind << "  dut_" << M << "." << w(a->nom_output(j)) << "(out_" << M << "[" << j << "]);\n";
    }
    m << "int sc_main(int, char**) {\n  sc_signal<bool> reset, clk, in" << sig.str() << ";\n";
    m << "  sc_core::sc_report_handler::set_actions(\"/IEEE_Std_1666/deprecated\", sc_core::SC_DO_NOTHING);\n";
    m << bind.str();
    m << "  reset = true;\n  sc_start(1, SC_NS);\n  reset = false;\n  in = true;\n";
    m << "  for (int s = 0; s < 4; s++) {\n    clk = false;\n    sc_start(1, SC_NS);\n"
         "    clk = true;\n    sc_start(1, SC_NS);\n  }\n";
    m << "  std::printf(\"%d %d\\n\", out_M[2].read() ? 1 : 0, out_macros[0].read() ? 1 : 0);\n  return 0;\n}\n";
    spit(dir + "/main.cpp", m.str());
    std::string out;
    // Plain g++ is GNU C++, where linux and unix are 1: a syntax check
    // there, the build under -std=c++17 (libsystemc's own).
    ASSERT_EQ(run(dir, "g++ -fsyntax-only main.cpp && g++ -std=c++17 -o sc_names main.cpp -lsystemc", out), 0)
        << out.substr(0, 4000);
    ASSERT_EQ(run(dir, "SC_COPYRIGHT_MESSAGE=DISABLE ./sc_names", out), 0) << out;
    // Every input at 1: the second module's o reads two of them.
    EXPECT_TRUE(std::regex_search(out, std::regex("[01] 1\n$"))) << out;
}

// C#: the words mcs refuses, a plain name equal to another's under "M_",
// and a module named as an input's property: renamed, and the classes
// compile.
TEST_F(CFamilyWriterNames, CSharpOutputsCompileWithSharedFormsAndRefusedWords)
{
    if (!have("mcs")) GTEST_SKIP() << "mcs is not installed";
    circuit_text property;
    property.inputs = {"b"};
    property.outputs = {"o"};
    property.equations = {{"o", "!b"}};
    struct {
        const char* module;
        circuit_text c;
        std::map<std::string, std::string> renamed;  // among others
    } cases[] = {
        {"Seen", seen_names(), {}},
        {"Words", inputs_named({"__arglist", "__makeref", "__reftype", "__refvalue", "await", "async"}),
         {{"__arglist", "arglist_1"}, {"__makeref", "makeref_1"}, {"__reftype", "reftype_1"},
          {"__refvalue", "refvalue_1"}, {"await", "await_1"}, {"async", "async"}}},
        {"M", shared_forms(), {{"a", "a_1"}, {"M_b", "M_b_1"}}},
        {"P_b", property, {{"b", "b_1"}}},
    };
    std::string files;
    for (auto& k : cases) {
        SCOPED_TRACE(k.module);
        auto a = build_automaton(k.c);
        std::string M = k.module;
        std::ofstream cs((dir + "/" + M + ".cs").c_str());
        written_names w = writing([&] { EXPECT_TRUE(a->CSHARP_put(cs, 0, M)); });
        for (const auto& r : k.renamed) EXPECT_EQ(w(r.first), r.second) << r.first;
        if (M == "M") {
            EXPECT_EQ(w.renamed.size(), 2u);  // the input M_a keeps its name
        }
        files += " " + M + ".cs";
    }
    std::string out;
    EXPECT_EQ(run(dir, "mcs -langversion:7 -target:library -out:names.dll" + files, out), 0) << out;
}

// The names the Arduino core makes visible to a sketch, from its
// reference: number bases, SPI and I2C pins, the built-in led, analog
// pins, the AVR registers and their bits, the C library's functions that
// Arduino.h's includes declare.
const char* const core_published[] = {
    "DEC",   "HEX",   "OCT",   "BIN",   "SS",     "MOSI",   "MISO", "SCK",  "SDA",   "SCL",
    "LED_BUILTIN", "A0", "A1", "A5",   "HIGH",   "LOW",    "INPUT", "OUTPUT", "PORTB", "DDRB",
    "PINB",  "PORTC", "DDRC",  "PINC",  "PORTD",  "DDRD",   "PIND", "SREG", "TCCR0A", "TCNT0",
    "OCR0A", "TIMSK0", "UDR0", "ADCSRA", "SPCR",  "PB5",    "PD2",  "NULL", "abort", "exit",
    "free",  "malloc", "calloc", "realloc", "div", "ldiv",  "atoi", "rand", "srand", "qsort",
    "Serial", "delay", "millis", "byte", "word",  "boolean", "sin",  "sqrt", "memcpy", "strlen"};

// Names a sketch sees declared beside the published ones: by the compiler
// itself in GNU C++ (namespace std, the keyword typeof), and the core's
// classes and enums, which a user's code at the placeholders names.
const char* const core_declared[] = {"std", "typeof", "String", "Print", "Stream", "HardwareSerial",
                                     "LookaheadMode"};

TEST_F(CFamilyWriterNames, ArduinoSketchesKeepClearOfTheCoresPublishedNames)
{
    circuit_text published = inputs_named(std::vector<std::string>(std::begin(core_published), std::end(core_published)));
    published.inputs.push_back("count");  // legal names stay
    published.inputs.push_back("led");
    // std as an input and as an output, beside the core's types.
    std::vector<std::string> declared(std::begin(core_declared), std::end(core_declared));
    circuit_text declared_in = inputs_named(declared), declared_out;
    declared_out.inputs = {"a", "b"};
    declared_out.outputs = declared;
    for (const std::string& d : declared) declared_out.equations.push_back({d, "a xor b"});
    struct {
        const char* name;
        const char* module;
        circuit_text c;
    } cases[] = {{"seen", "M", seen_names()},          {"shared", "M", shared_forms()},
                 {"published", "M", published},        {"declared_in", "M", declared_in},
                 {"declared_out", "M", declared_out}};
    std::vector<std::string> sketches;
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto a = build_automaton(k.c);
        std::ostringstream ino;
        written_names w = writing([&] { EXPECT_TRUE(a->INO_put(ino, 0, k.module)); });
        if (std::string(k.name) == "published") {
            for (const char* n : core_published) EXPECT_NE(w(n), n);
            EXPECT_EQ(w("count"), "count");
            EXPECT_EQ(w("led"), "led");
        }
        if (std::string(k.name).compare(0, 8, "declared") == 0) {
            for (const char* n : core_declared) EXPECT_NE(w(n), n);
        }
        if (std::string(k.name) == "shared") {
            EXPECT_EQ(w("M_a"), "M_a");
            EXPECT_EQ(w("a"), "a_1");
        }
        spit(dir + "/" + k.name + ".cpp", "#include \"Arduino.h\"\n" + ino.str());
        sketches.push_back(k.name);
    }
    build_sketches(dir, sketches);
}

// A module name that the written code gives to something else: a member of
// the C# class or the namespace it uses, the SystemC module's ports, macros
// and what <systemc.h> puts in the global scope beside the class.
TEST_F(CFamilyWriterNames, ModuleNamesTheWrittenCodeAlreadyUsesAreRefused)
{
    auto a = build_automaton(shared_forms());
    using writer = bool (*)(b_automaton&, std::ostream&, const std::string&);
    const writer csharp = [](b_automaton& x, std::ostream& os, const std::string& m) { return x.CSHARP_put(os, 0, m); };
    const writer systemc = [](b_automaton& x, std::ostream& os, const std::string& m) {
        return x.SYSTEMC_put(os, os, 0, m);
    };
    const struct {
        const char* who;
        writer write;
        const char* module;
    } cases[] = {
        {"CSHARP_put", csharp, "Automaton"},       {"CSHARP_put", csharp, "React"},
        {"CSHARP_put", csharp, "Next"},            {"CSHARP_put", csharp, "Reset_Automaton"},
        {"CSHARP_put", csharp, "Reset_Inputs"},    {"CSHARP_put", csharp, "Reset_Outputs"},
        {"CSHARP_put", csharp, "Reset_Registers"}, {"CSHARP_put", csharp, "System"},
        {"SYSTEMC_put", systemc, "clk"},
        {"SYSTEMC_put", systemc, "reset"},         {"SYSTEMC_put", systemc, "EOF"},
        {"SYSTEMC_put", systemc, "NULL"},          {"SYSTEMC_put", systemc, "sensitive_pos"},
        {"SYSTEMC_put", systemc, "SC_CURRENT_USER_MODULE"}, {"SYSTEMC_put", systemc, "cout"},
        {"SYSTEMC_put", systemc, "sc_time"},       {"SYSTEMC_put", systemc, "wait"},
        {"SYSTEMC_put", systemc, "linux"},         {"SYSTEMC_put", systemc, "unix"},
        {"SYSTEMC_put", systemc, "i386"},          {"SYSTEMC_put", systemc, "typeof"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        std::ostringstream os;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.write(*a, os, c.module));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(os.str(), "");
        EXPECT_EQ(err, std::string(c.who) + ": module name \"" + c.module +
                           "\" is a name of the written code; nothing written\n");
    }
}

}  // namespace cfamily_writer_names
