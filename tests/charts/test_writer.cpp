// The .cvl writer: layout, numbers, refusals and safe replacement.

#include <sys/stat.h>

#include <cmath>

#include "chart_test_util.h"

using namespace charttest;

namespace {

// Saves the chart under a fixed name in the test's directory and returns the file's whole text.
// The result code is checked with EXPECT because gtest's ASSERT macros need a function that
// returns void.
std::string write(cvl_tpen_fichier& c, TempDir& dir, std::string const& module = "M")
{
    std::string p = dir.file("out.cvl");
    EXPECT_EQ(c.put_cvl(p, module), 0);
    return read_file(p);
}

}  // namespace

TEST(ChartWriter, EmptyChart)
{
    TempDir dir;
    cvl_tpen_fichier c;
    c.def_modele(0);
    // Each empty section is its keyword, a line with ";" and a blank line. Transition comes last
    // and has no blank line after it, so it is appended outside the loop.
    std::string expected = "Name: M : basic_model:;\n\n";
    for (char const* k : {"Type:", "Input:", "Sensor:", "Output:", "Local:", "Variable:", "Run:",
                          "Function:", "Constant:", "Action:", "Star:"})
        expected += std::string(k) + "\n;\n\n";
    expected += "Transition:\n;\n";
    EXPECT_EQ(write(c, dir), expected);
}

// Without a call to def_modele() the writer returns 0, as for success, but does not touch the
// file. A result of 0 is thus no proof that a file was written.
TEST(ChartWriter, NoModelKindWritesNothing)
{
    TempDir dir;
    cvl_tpen_fichier c;
    write_file(dir.file("out.cvl"), "old");
    EXPECT_EQ(c.put_cvl(dir.file("out.cvl"), "M"), 0);
    EXPECT_EQ(read_file(dir.file("out.cvl")), "old");
}

// Values are rounded to six significant digits and written without an exponent: 1234567 becomes
// 1234570, and 999999.7 rounds up to 1000000. The scanner's number rules have no exponent, so
// "1e-05" would be read as the word "1e" and the number -05. Negative zero loses its sign.
TEST(ChartWriter, CoordinateTexts)
{
    struct {
        double v;
        char const* text;
    } cases[] = {
        {3.0, "3"},          {2.25, "2.25"},        {1.0 / 3, "0.333333"}, {-2.5, "-2.5"},
        {0.0, "0"},          {-0.0, "0"},           {1234567.0, "1234570"}, {1e-05, "0.00001"},
        {-1.5e-7, "-0.00000015"}, {999999.7, "1000000"}, {123456.7, "123457"},
        {2.5e12, "2500000000000.0"}, {0.0001, "0.0001"},
    };
    for (auto const& k : cases) EXPECT_EQ(cvl_coord_text(k.v), k.text) << k.v;
}

TEST(ChartWriter, TransitionKindsByModel)
{
    // The third argument is the kind, 1 here and 0 for the weak one. Models 0 and 1 leave out
    // "Type:" for kind 0, while model 2 writes it. The numbers after the slash are action
    // positions; with an empty list the line ends in the blank after the slash.
    cvl_tpen_transition strong(0, 1, 1, 1.0, 2.0, "a", {0, 3});
    cvl_tpen_transition weak(0, 1, 0, 1.0, 2.0, "a", {});
    struct {
        int model;
        cvl_tpen_transition* t;
        char const* line;
    } cases[] = {
        {0, &weak, "From: 0 To: 1 By: : 1 2 \"a\" / "},
        {1, &weak, "From: 0 To: 1 By: : 1 2 \"a\" / "},
        {2, &weak, "From: 0 To: 1 Type: 0 By: : 1 2 \"a\" / "},
        {3, &strong, "From: 0 To: 1 Type: 1 By: : 1 2 \"a\" / 0 3"},
        // A kind other than weak abort survives a save in every model.
        {0, &strong, "From: 0 To: 1 Type: 1 By: : 1 2 \"a\" / 0 3"},
    };
    for (auto const& k : cases) {
        std::ostringstream o;
        k.t->put_cvl(o, k.model);
        EXPECT_EQ(o.str(), k.line) << k.model;
    }
}

// Type 1 is written as "NS:" and type 2 as "FS:". The run's position is always written, but its
// text only when there is a run and the text is not empty: (-1, "lost") gives -1 alone, and (2,
// "r") gives 2 "r". An empty state name still gets its quotes, and a null action list writes
// nothing.
TEST(ChartWriter, StateLines)
{
    cvl_tpen_fichier c;
    struct {
        cvl_tpen_etat s;
        char const* line;
    } cases[] = {
        {cvl_tpen_etat(1, new std::string("A"), 1.0, 2.0, cvl_run_instance(-1, "lost"), nullptr),
         "NS: \"A\" 1 2 : -1 :  "},
        {cvl_tpen_etat(2, new std::string("B"), 1.0, 2.0, cvl_run_instance(0, ""), nullptr),
         "FS: \"B\" 1 2 : 0 :  "},
        {state("C", 0.5, 3, 1, {0, 3}), "NS: \"C\" 0.5 3 : 1 : 0 3  "},
        {cvl_tpen_etat(1, new std::string(""), 1.0, 2.0, cvl_run_instance(2, "r"), nullptr),
         "NS: \"\" 1 2 : 2 \"r\" :  "},
    };
    for (auto& k : cases) {
        std::ostringstream o;
        k.s.put_cvl(o, c);
        EXPECT_EQ(o.str(), k.line);
    }
}

// Two runs are separated by a line with a comma. The signal called "Input" is written with a blank
// before the colon because "Input:" is a keyword for the scanner and, being longer than the word
// "Input", would win. A signal without a type has nothing after its colon.
TEST(ChartWriter, RunsBlocks)
{
    TempDir dir;
    cvl_tpen_fichier c;
    c.def_modele(3);
    std::list<cvl_declaration_variables> none, in = {{"bool", "go"}, {"", "Input"}};
    cvl_declaration_progs a(std::string("lib"), std::string("f"), std::string("m"), none, none, none);
    cvl_declaration_progs b(std::string("lib"), std::string("g"), std::string("n"), in, in, none);
    c.add_fin_progs_externes(a);
    c.add_fin_progs_externes(b);
    std::string text = write(c, dir);
    EXPECT_NE(text.find("Run:\n\"lib\": f: m: \nInput:\n;\nSensor:\n;\nOutput:\n;\n,\n"
                        "\"lib\": g: n: \nInput:\ngo: bool,\nInput : ;\nSensor:\ngo: bool,\n"
                        "Input : ;\nOutput:\n;\n\n;\n"),
              std::string::npos)
        << text;
}

// Missing parts leave their place empty: a constant without a name has two blanks before its
// value, and an output without a type has nothing after the colon. The output called "To" gets a
// blank before its colon because "To:" is a keyword.
TEST(ChartWriter, DeclarationItems)
{
    TempDir dir;
    cvl_tpen_fichier c;
    c.def_modele(1);
    std::string r = "int", n = "f", t = "int", cn = "", cv = "3", cn2 = "k";
    std::list<std::string> args;
    cvl_declaration_functions fn(r, n, args);
    c.def_table_functions({fn});
    c.def_table_constants({cvl_declaration_constants(&t, &cn, &cv), cvl_declaration_constants(&t, &cn2, &cv)});
    c.def_table_outputs({{std::string(""), std::string("o")}, {std::string("int"), std::string("To")}});
    std::string text = write(c, dir);
    EXPECT_NE(text.find("Function:\nint f()\n;\n"), std::string::npos);
    EXPECT_NE(text.find("Constant:\nint  \"3\",\nint k \"3\"\n;\n"), std::string::npos);
    EXPECT_NE(text.find("Output:\no: ,\nTo : int\n;\n"), std::string::npos);
}

TEST(ChartWriter, RefusesWhatCannotBeReadBack)
{
    struct {
        char const* what;
        // Each case starts from a chart that can be saved and damages a single thing, so the
        // refusal can be put down to that change.
        void (*spoil)(cvl_tpen_fichier&);
        // Looked for as a part of the error output, so the text around it is free to differ.
        char const* message;
    } cases[] = {
        {"quote in trigger",
         [](cvl_tpen_fichier& c) {
             // A string ends at the next quote, so this trigger would be read back as "a" with
             // loose text behind it.
             c.ma_table_transitions()[0] = cvl_tpen_transition(0, 0, 1, 0.0, 0.0, "a\"b", {});
         },
         "transition 0 trigger holds a double quote"},
        {"target out of range",
         [](cvl_tpen_fichier& c) { c.ma_table_transitions()[0].modif_ident_etat_aval(4); },
         "transition 0 enters state 4"},
        {"bad kind", [](cvl_tpen_fichier& c) { c.ma_table_transitions()[0].modif_type_trans(7); },
         "transition 0 has kind 7"},
        {"action id", [](cvl_tpen_fichier& c) { c.ma_table_etats()[0].add_action(2); },
         "state 0 has action 2"},
        {"run id", [](cvl_tpen_fichier& c) { c.ma_table_etats()[0].change_mon_run(cvl_run_instance(0, "")); },
         "state 0 runs 0"},
        {"signal name", [](cvl_tpen_fichier& c) { c.def_table_inputs({{std::string("bool"), std::string("a b")}}); },
         "input name \"a b\""},
        {"digit name", [](cvl_tpen_fichier& c) { c.def_table_locals({{std::string("bool"), std::string("12")}}); },
         "local name \"12\""},
        {"state type", [](cvl_tpen_fichier& c) { c.ma_table_etats()[0].change_mon_type(3); },
         "state 0 has type 3"},
        {"nan", [](cvl_tpen_fichier& c) { c.ma_table_etats()[0].change_ma_posx(std::nan("")); },
         "state 0 has no finite position"},
        {"model", [](cvl_tpen_fichier& c) { c.def_modele(4); }, "model kind 4"},
    };
    for (auto const& k : cases) {
        TempDir dir;
        cvl_tpen_fichier c;
        c.def_modele(0);
        // One state, one transition, no actions and no runs: state 4, action 2 and run 0 are
        // therefore all out of range in the cases above.
        cvl_tpen_etat s = state("S", 0, 0);
        c.add_fin_etat(s);
        cvl_tpen_transition t = transition(0, 0);
        c.add_fin_transition(t);
        k.spoil(c);
        // The earlier content shows that a refused save leaves an existing file as it was.
        write_file(dir.file("out.cvl"), "previous");
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.put_cvl(dir.file("out.cvl"), "M"), 1) << k.what;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(k.message), std::string::npos) << k.what << ": " << err;
        EXPECT_EQ(read_file(dir.file("out.cvl")), "previous") << k.what;
    }
    TempDir dir;
    cvl_tpen_fichier c;
    c.def_modele(0);
    testing::internal::CaptureStderr();
    // The module name has to be a single word as well. The capture here just keeps the message out
    // of the test's output.
    EXPECT_EQ(c.put_cvl(dir.file("x.cvl"), "bad name"), 1);
    testing::internal::GetCapturedStderr();
}

TEST(ChartWriter, ReportsAnUnwritableFileAndKeepsTheOld)
{
    TempDir dir;
    cvl_tpen_fichier c;
    c.def_modele(0);
    testing::internal::CaptureStderr();
    // The parent directories do not exist, so the chart is valid and the failure comes from the
    // file system.
    EXPECT_EQ(c.put_cvl(dir.file("missing/dir/x.cvl"), "M"), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot write"), std::string::npos);

    // Replacing keeps the file's permissions and leaves no temporary file.
    std::string p = dir.file("chart.cvl");
    write_file(p, "old");
    // chmod is not subject to the umask, so the file has exactly these permissions before it is
    // replaced. The check below masks with 0777 because st_mode also holds the file type.
    chmod(p.c_str(), 0640);
    EXPECT_EQ(c.put_cvl(p, "M"), 0);
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    std::string ls = dir.path();
    int count = 0;
    // "ls -A" lists hidden names too, so a leftover temporary file would be counted even if it
    // began with a dot. The single line expected is chart.cvl; the failed save before it must not
    // have left anything either. The unique_ptr closes the pipe with pclose.
    std::unique_ptr<FILE, int (*)(FILE*)> f(popen(("ls -A " + ls).c_str(), "r"), pclose);
    char buf[256];
    while (fgets(buf, sizeof buf, f.get())) count++;
    EXPECT_EQ(count, 1);
}
