// The C, SystemC and C# equation texts of forests whose variables are
// named with what those outputs see: every macro the preprocessor lists at
// test time, and the words the C# compiler refuses. The texts compile;
// legal names are kept.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "../bdd/outside_tools/tool_check.h"
#include "../time_limit.h"
#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "bddpp.h"

namespace cfamily_forest_names {

using toolcheck::TempDir;
using toolcheck::tool_present;

// The macro names of the preprocessor's -dM list for cmd.
std::vector<std::string> macros_of(const std::string& cmd)
{
    TempDir d;
    std::string out;
    if (d.run(cmd, &out) != 0) return {};
    std::vector<std::string> v;
    static const std::regex def("#define ([A-Za-z_][A-Za-z0-9_]*)");
    for (std::sregex_iterator it(out.begin(), out.end(), def), end; it != end; ++it)
        v.push_back((*it)[1]);
    return v;
}

// A forest of one input "in0" and one equation per name: the input, its
// negation (node code) or the conjunction with the name before.
struct named_forest {
    bddpp_manager* man = new bddpp_manager();
    Bddexpressionwood* wood = new Bddexpressionwood(man);
    std::vector<std::string> names;
    explicit named_forest(const std::vector<std::string>& n) : names(n)
    {
        wood->New_var_last("in0");
        for (const std::string& s : names) wood->New_var_last(s);
        for (size_t k = 0; k < names.size(); k++) {
            bdd in = man->Bdd_var_by_index(0);
            bdd f = k % 3 == 0 ? in : k % 3 == 1 ? man->Bdd_not(in)
                                                 : man->Bdd_and(in, man->Bdd_var_by_index(static_cast<long>(k)));
            new Bddexpression(names[k], wood, man->Bdd_var_by_index(static_cast<long>(k + 1)), f, 0, 0);
        }
        wood->nb_level = 0;
        wood->compute_dates();
    }
    ~named_forest() { delete wood; }
    named_forest(const named_forest&) = delete;
    named_forest& operator=(const named_forest&) = delete;
    long node_count() const { return man->internal_next_node_id + 1; }
};

// Runs write with the standard error stream captured: the names as
// written, by the writer's report (who: "Put_c:").
template <class F>
std::map<std::string, std::string> written(const std::vector<std::string>& names, F write)
{
    testing::internal::CaptureStderr();
    write();
    std::string err = testing::internal::GetCapturedStderr();
    std::map<std::string, std::string> w;
    for (const std::string& s : names) w[s] = s;
    static const std::regex line("variable \"([^\"]*)\" is named (\\S+)");
    for (std::sregex_iterator it(err.begin(), err.end(), line), end; it != end; ++it)
        w[(*it)[1]] = (*it)[2];
    return w;
}

TEST(CFamilyForestNames, CTextOfForestNamedWithEveryPredefinedMacroCompiles)
{
    if (!tool_present("gcc")) GTEST_SKIP() << "gcc is not installed";
    std::vector<std::string> names = macros_of("gcc -dM -E -x c - </dev/null");
    ASSERT_GT(names.size(), 100u);
    names.push_back("count");  // a legal name among them
    // gcc's default is GNU C: asm and typeof are keywords there; and
    // macros it defines without listing them.
    const char* const gnu[] = {"asm", "typeof", "__LINE__", "__COUNTER__"};
    names.insert(names.end(), std::begin(gnu), std::end(gnu));
    named_forest f(names);
    std::ostringstream code;
    std::list<std::string> none;
    auto w = written(names, [&] { f.wood->Put_c(code, "node", none); });
    EXPECT_EQ(w["count"], "count");
    EXPECT_NE(w["__STDC__"], "__STDC__");
    for (const char* g : gnu) EXPECT_NE(w[g], g);
    std::ostringstream prog;
    prog << "int in0;\nint node[" << f.node_count() << "];\n";
    for (const std::string& s : names) prog << "int " << w[s] << ";\n";
    prog << "void step(void)\n{\n" << code.str() << "}\nint main(void) { in0 = 1; step(); return 0; }\n";
    TempDir d;
    ASSERT_TRUE(d.ok());
    d.write("f.c", prog.str());
    std::string out;
    EXPECT_EQ(d.run("gcc -std=c99 -Wall -Wextra -Werror -o f f.c && ./f && gcc -Wall -Wextra -Werror -fsyntax-only f.c",
                    &out),
              0)
        << out;
}

TEST(CFamilyForestNames, SystemCTextOfForestNamedWithEveryMacroOfSystemcHCompiles)
{
    if (!tool_present("g++") || std::system("test -e /usr/include/systemc.h") != 0)
        GTEST_SKIP() << "libsystemc-dev is not installed";
    std::vector<std::string> names =
        macros_of("echo \"#include <systemc.h>\" | g++ -std=c++17 -dM -E -x c++ -");
    ASSERT_GT(names.size(), 1000u);
    // Plain g++ is GNU C++: more macros (linux, unix; i386 with -m32) and
    // the keyword typeof.
    std::set<std::string> strict(names.begin(), names.end());
    for (const std::string& g : macros_of("echo \"#include <systemc.h>\" | g++ -dM -E -x c++ -"))
        if (strict.count(g) == 0) names.push_back(g);
    const char* const gnu[] = {"linux", "unix", "i386", "typeof"};
    for (const char* g : {"i386", "typeof"}) names.push_back(g);
    names.push_back("sensitive_pos");  // no macro: kept
    named_forest f(names);
    std::ostringstream code;
    auto w = written(names, [&] { f.wood->Put_systemc(code, 1); });
    EXPECT_EQ(w["sensitive_pos"], "sensitive_pos");
    EXPECT_NE(w["EOF"], "EOF");
    EXPECT_NE(w["NULL"], "NULL");
    for (const char* g : gnu) EXPECT_NE(w[g], g);
    std::ostringstream prog;
    prog << "#include <systemc.h>\nstruct forest {\n  bool in0;\n";
    for (const std::string& s : names) prog << "  bool " << w[s] << ";\n";
    prog << "  void eval()\n  {\n" << code.str() << "  }\n};\n";
    TempDir d;
    ASSERT_TRUE(d.ok());
    d.write("f.cpp", prog.str());
    std::string out;
    EXPECT_EQ(d.run("g++ -std=c++17 -fsyntax-only f.cpp && g++ -fsyntax-only f.cpp", &out), 0)
        << out.substr(0, 4000);
}

TEST(CFamilyForestNames, CSharpTextOfWordsMcsRefusesCompiles)
{
    if (!tool_present("mcs")) GTEST_SKIP() << "mcs is not installed";
    const std::vector<std::string> names = {"__arglist", "__makeref", "__reftype",
                                            "__refvalue", "await", "async", "var", "_x"};
    named_forest f(names);
    std::ostringstream code;
    auto w = written(names, [&] { f.wood->Put_csharp(code, "node", 4); });
    for (const char* kept : {"async", "var", "_x"}) EXPECT_EQ(w[kept], kept);
    std::ostringstream prog;
    prog << "class Forest {\n  static bool in0;\n  static bool[] node = new bool[" << f.node_count()
         << "];\n";
    for (const std::string& s : names) prog << "  static bool " << w[s] << ";\n";
    prog << "  static void Main() {\n    in0 = true;\n" << code.str() << "    System.Console.Write(";
    for (size_t k = 0; k < names.size(); k++) prog << (k ? " + " : "") << "(" << w[names[k]] << " ? 1 : 0)";
    prog << ");\n  }\n}\n";
    TempDir d;
    ASSERT_TRUE(d.ok());
    d.write("f.cs", prog.str());
    std::string out;
    EXPECT_EQ(d.run("mcs -langversion:7 -out:f.exe f.cs", &out), 0) << out << prog.str();
}

// The C and C# texts under the prefix that the automaton's writers give a
// module's names, the module name and "_", for module names made of,
// starting or ending with "_": each writer returns at once, and the texts
// of every module compile together.
TEST(CFamilyForestNames, TextsUnderThePrefixesOfUnderscoredModulesCompile)
{
    const char* const modules[] = {"_", "__", "x_", "_x", "foo_", "Serial_", "USBDevice_",
                                   "a__b", "_1"};
    const std::vector<std::string> names = {"a", "_b", "c_", "d__e"};
    named_forest f(names);
    std::ostringstream c, cs, c_calls, cs_code;
    c << "int node_count = " << f.node_count() << ";\n";
    cs << "class Forest {\n";
    int k = 0;
    for (const char* M : modules) {
        SCOPED_TRACE(M);
        const std::string P = std::string(M) + "_", D = std::string(M) + "_def_node";
        std::list<std::string> none;
        std::ostringstream code, cs_eq;
        ASSERT_TRUE(returns_within(10, [&] {
            std::ostringstream ignored;
            f.wood->Put_c(ignored, D, none, P, "");
            f.wood->Put_csharp(ignored, D, P, "", 4);
        }));
        auto w = written(names, [&] { f.wood->Put_c(code, D, none, P, ""); });
        auto w_cs = written(names, [&] { f.wood->Put_csharp(cs_eq, D, P, "", 4); });
        EXPECT_NE(code.str(), "");
        EXPECT_NE(cs_eq.str(), "");
        c << "int " << P << "in0;\nint " << D << "[" << f.node_count() << "];\n";
        cs << "  static bool " << P << "in0;\n  static bool[] " << D << " = new bool["
           << f.node_count() << "];\n";
        for (const std::string& s : names) {
            c << "int " << P << w[s] << ";\n";
            cs << "  static bool " << P << w_cs[s] << ";\n";
        }
        c << "void step" << k << "(void)\n{\n" << code.str() << "}\n";
        c_calls << "  " << P << "in0 = 1;\n  step" << k << "();\n";
        cs_code << "    " << P << "in0 = true;\n" << cs_eq.str();
        k++;
    }
    c << "int main(void)\n{\n" << c_calls.str() << "  return 0;\n}\n";
    cs << "  static void Main() {\n" << cs_code.str() << "  }\n}\n";
    TempDir d;
    ASSERT_TRUE(d.ok());
    d.write("f.c", c.str());
    d.write("f.cs", cs.str());
    std::string out;
    if (tool_present("gcc")) {
        EXPECT_EQ(d.run("gcc -std=c99 -Wall -Wextra -Werror -o f f.c && ./f", &out), 0) << out << c.str();
    }
    if (tool_present("mcs")) {
        EXPECT_EQ(d.run("mcs -langversion:7 -out:f.exe f.cs", &out), 0) << out << cs.str();
    }
}

}  // namespace cfamily_forest_names
