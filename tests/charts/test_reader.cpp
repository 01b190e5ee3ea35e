// The .cvl reader: golden files of every form, the trace, malformed files.

#include <sys/stat.h>

#include <cctype>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "chart_test_util.h"
#include "cvl_parser_supl.h"

using namespace charttest;

namespace {

// A current-form file around the given sections (model keyword included).
std::string chart_text(std::string const& model, std::string const& stars,
                       std::string const& transitions, std::string const& inputs = "",
                       std::string const& runs = "", std::string const& actions = "")
{
    // The sections stand in the order the reader expects, each closed by its own semicolon. An
    // empty argument just leaves a blank line, which the reader accepts. The model text brings its
    // own colon when it is a keyword, as in "basic_model:", while a bare number has none.
    return "Name: M : " + model + ";\nType:\n;\nInput:\n" + inputs +
           "\n;\nSensor:\n;\nOutput:\n;\nLocal:\n;\nVariable:\n;\nRun:\n" + runs +
           "\n;\nFunction:\n;\nConstant:\n;\nAction:\n" + actions + "\n;\nStar:\n" + stars +
           "\n;\nTransition:\n" + transitions + "\n;\n";
}

}  // namespace

TEST(ChartReader, BlinkExampleReadsAndWritesBackByteForByte)
{
    TempDir dir;
    Load l = load(example("blink.cvl"));
    // A failed load leaves the chart pointer empty, so the test must stop here before
    // dereferencing it; the captured messages explain the failure.
    ASSERT_TRUE(l.chart) << l.err;
    cvl_tpen_fichier& c = *l.chart;
    EXPECT_EQ(c.mon_nom_module(), "Blink");
    EXPECT_EQ(c.mon_modele(), 3);
    EXPECT_EQ(c.nbr_etats(), 2);
    EXPECT_EQ(c.nom_etat(1), "On");
    EXPECT_EQ(c.ma_table_etats()[1].mes_actions(), ints({0}));
    EXPECT_EQ(c.nbr_transitions(), 3);
    EXPECT_EQ(c.ma_table_transitions()[2].mon_type_trans(), 0);
    // Positions form one flat list of alternating x and y, so these two numbers are a single
    // point.
    EXPECT_EQ(c.ma_table_transitions()[2].liste_positions(), (std::list<double>{5.5, 4.5}));
    EXPECT_EQ(components(c), "(0,1)");
    // State lines carry a name, position, run and actions but no transition indices; these are
    // filled in from the transition table.
    EXPECT_EQ(c.ma_table_etats()[0].mes_pre_transitions(), ints({0, 2}));
    // The writer returns 0 on success and takes the module name as an argument, so it must be
    // given the file's own name for the bytes to match.
    EXPECT_EQ(c.put_cvl(dir.file("b.cvl"), "Blink"), 0);
    EXPECT_EQ(read_file(dir.file("b.cvl")), read_file(example("blink.cvl")));
}

TEST(ChartReader, GoldenFilesRoundTrip)
{
    // Every golden file in the current form is what the writer makes of it.
    for (char const* name : {"blink.cvl", "relay.cvl"}) {
        TempDir dir;
        // Loading writes a trace beside the chart, under the chart's name plus ".log". Working on
        // a copy keeps that trace in the temporary directory.
        std::string copy = dir.file(name);
        write_file(copy, read_file(example(name)));
        Load l = load(copy);
        ASSERT_TRUE(l.chart) << name << l.err;
        ASSERT_EQ(l.chart->put_cvl(dir.file("again.cvl"), l.chart->mon_nom_module()), 0);
        EXPECT_EQ(read_file(dir.file("again.cvl")), read_file(example(name))) << name;
    }
}

TEST(ChartReader, RelayDeclarations)
{
    TempDir dir;
    write_file(dir.file("relay.cvl"), read_file(example("relay.cvl")));
    Load l = load(dir.file("relay.cvl"));
    ASSERT_TRUE(l.chart) << l.err;
    cvl_tpen_fichier& c = *l.chart;
    EXPECT_EQ(c.mon_modele(), 0);
    EXPECT_EQ(c.nom_input(2), "Input");  // a keyword-like name survives
    // An output declared without a type is accepted and reads back with an empty one.
    EXPECT_EQ(c.type_output(1), "");
    // The count is asserted first because the lines below index the table directly.
    ASSERT_EQ(c.nbr_progs_externes(), 2);
    cvl_declaration_progs& timer = c.ma_table_progs_externes()[0];
    EXPECT_EQ(timer.chemin(), "lib/timers");
    EXPECT_EQ(timer.nom_fichier(), "timer");
    EXPECT_EQ(timer.sensors().size(), 1u);
    // A run may have a directory and no file name; the two parts are stored separately.
    EXPECT_EQ(c.nom_fichier_prog_externe(1), "");
    EXPECT_EQ(c.chemin_prog_externe(1), "lib");
    EXPECT_EQ(c.ma_table_constants()[1].name(), "");
    EXPECT_EQ(c.ma_table_functions()[0].arguments().size(), 2u);
    EXPECT_EQ(c.ma_table_etats()[1].mon_run().renomage(), "go/start");
    EXPECT_EQ(c.ma_table_etats()[2].mon_type(), 2);
    EXPECT_EQ(c.ma_table_transitions()[1].mon_type_trans(), 0);
    EXPECT_EQ(c.ma_table_transitions()[2].mon_type_trans(), 2);
    EXPECT_DOUBLE_EQ(c.ma_table_transitions()[1].liste_positions().back(), 1.25);
    // Each pair of parentheses groups the states linked by transitions. State 3 has no link to the
    // others and forms a group of its own.
    EXPECT_EQ(components(c), "(0,1,2)(3)");
    // Sixteen characters is the length of a generated name, which un_nom() returns when the state
    // has no name of its own.
    EXPECT_EQ(c.ma_table_etats()[3].un_nom().size(), 16u);
}

TEST(ChartReader, OlderHeaderWithoutActions)
{
    TempDir dir;
    write_file(dir.file("l.cvl"), read_file(example("legacy_actions.cvl")));
    Load l = load(dir.file("l.cvl"));
    ASSERT_TRUE(l.chart) << l.err;
    // With no action section in this header, the reader builds the action table from the outputs
    // and says so on stderr. That is where the "x" and "y" checked below come from.
    EXPECT_NE(l.err.find("Construction de la table des actions a partir de celle des outputs...\n"),
              std::string::npos);
    EXPECT_EQ(l.chart->mon_modele(), 0);
    EXPECT_EQ(l.chart->table_actions(), (std::vector<std::string>{"x", "y"}));
    cvl_tpen_etat& b = l.chart->ma_table_etats()[1];
    // -1 means the state runs nothing.
    EXPECT_EQ(b.mon_run().ident(), -1);
    EXPECT_TRUE(b.mes_actions().empty());
    // The trace records which header form the grammar recognised, so this line proves that the
    // older form was taken and not the current one.
    std::string trace = read_file(dir.file("l.cvl.log"));
    EXPECT_NE(trace.find("2,2 --> entete et table bdd cree syntaxe anterieure a 1.3.0\n"),
              std::string::npos);
}

TEST(ChartReader, OldestHeaderAndOldRuns)
{
    TempDir dir;
    write_file(dir.file("v0.cvl"), read_file(example("legacy_v0.cvl")));
    Load l = load(dir.file("v0.cvl"));
    ASSERT_TRUE(l.chart) << l.err;
    cvl_tpen_fichier& c = *l.chart;
    EXPECT_EQ(c.mon_modele(), 2);  // 1 reads as Quillet
    EXPECT_EQ(c.nbr_types(), 0);
    EXPECT_EQ(c.nbr_actions(), 0);
    EXPECT_EQ(c.type_input(1), "");
    // Both loops below index three runs, so a different count has to end the test here.
    ASSERT_EQ(c.nbr_progs_externes(), 3);
    // Expected path, file name and module for each old-style run. The second row has a path but an
    // empty file name, and that emptiness must survive being written in the current form and read
    // again.
    struct {
        char const* path;
        char const* file;
        char const* module;
    } runs[] = {{"lib/sub", "m", "mod"}, {"m", "", "other"}, {"path", "file", "module"}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(c.chemin_prog_externe(i), runs[i].path);
        EXPECT_EQ(c.nom_fichier_prog_externe(i), runs[i].file);
        EXPECT_EQ(c.nom_module_prog_externe(i), runs[i].module);
    }
    EXPECT_EQ(c.ma_table_etats()[1].ma_posx(), 3.0);
    // A target of -1 is accepted as no state, just as it is for a source.
    EXPECT_EQ(c.ma_table_transitions()[2].mon_ident_etat_aval(), -1);
    EXPECT_EQ(c.ma_table_transitions()[2].mon_type_trans(), 0);
    // Written and read again, the old runs keep their path and file name.
    ASSERT_EQ(c.put_cvl(dir.file("w.cvl"), "Ancient"), 0);
    Load again = load(dir.file("w.cvl"));
    ASSERT_TRUE(again.chart) << again.err;
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(again.chart->chemin_prog_externe(i), runs[i].path);
        EXPECT_EQ(again.chart->nom_fichier_prog_externe(i), runs[i].file);
    }
    std::string trace = read_file(dir.file("v0.cvl.log"));
    EXPECT_NE(trace.find("2,3 --> entete et table bdd cree syntaxe V0\n"), std::string::npos);
    EXPECT_NE(trace.find("6 --> creation d'un run (syntaxe desuette)\n"), std::string::npos);
}

TEST(ChartReader, Encapsulation)
{
    TempDir dir;
    write_file(dir.file("e.cvl"), read_file(example("encapsulated.cvl")));
    Load l = load(dir.file("e.cvl"));
    ASSERT_TRUE(l.chart) << l.err;
    EXPECT_EQ(l.chart->encapsulated(), 1);
    // An encapsulated chart has no states of its own and therefore no connected groups either.
    EXPECT_EQ(l.chart->nbr_etats(), 0);
    EXPECT_EQ(l.chart->nombre_SC(), 0);
    ASSERT_EQ(l.chart->put_cvl(dir.file("w.cvl"), "Wrapper"), 0);
    std::string w = read_file(dir.file("w.cvl"));
    // For empty sections the writer puts the semicolon right after the heading, with no blank line
    // between them.
    EXPECT_NE(w.find("Star:\n;\n\nTransition:\n;\n"), std::string::npos);
}

TEST(ChartReader, ModelNumbers)
{
    // Positive numbers read as one more than written: 1 gives kind 2 and 2 gives kind 3, while 0
    // and -1 stay as they are. Among these cases kind 1 is reached only through its keyword.
    struct {
        char const* model;
        int kind;
    } cases[] = {{"0", 0}, {"1", 2}, {"2", 3}, {"-1", -1}, {"basic_model:", 0},
                 {"par_automata_model:", 1}, {"quillet_model:", 2}, {"synccharts_model:", 3}};
    for (auto const& k : cases) {
        TempDir dir;
        Load l = load_text(dir, chart_text(k.model, "", ""));
        ASSERT_TRUE(l.chart) << k.model << l.err;
        EXPECT_EQ(l.chart->mon_modele(), k.kind) << k.model;
    }
}

TEST(ChartReader, TraceLinesAndEcho)
{
    TempDir dir;
    // The helper's first line, "Name: M : basic_model:;" with its newline, is exactly 24
    // characters. Cutting it off lets this test supply its own first line with a carriage return
    // and a '#', neither of which belongs to a token.
    Load l = load_text(dir, "Name: M : basic_model:;\r\n#" +
                                chart_text("basic_model:", "", "").substr(24));
    ASSERT_TRUE(l.chart) << l.err;
    std::string trace = read_file(dir.file("chart.cvl.log"));
    // The two trace lines take 8 and 21 characters, and the stray "\r#" makes 31. The newline
    // between those two characters is skipped as blank space and not echoed.
    EXPECT_EQ(trace.substr(0, 31), "7 --> M\n3,2 --> basic_model:\n\r#");
    EXPECT_NE(trace.find("1 --> synccharts cree\n"), std::string::npos);
    EXPECT_EQ(type_lexeme(262), "Normal Star");
    EXPECT_EQ(type_lexeme(270), "SENSOR");
    EXPECT_EQ(type_lexeme(283), "BY");
    // Token numbers without a label of their own fall back to "OTHER".
    EXPECT_EQ(type_lexeme(288), "OTHER");
    EXPECT_EQ(type_lexeme(277), "OTHER");
    EXPECT_EQ(type_lexeme(290), "STRING");
}

TEST(ChartReader, AcceptedLayouts)
{
    // Each layout departs from what the writer produces but must still load. A comma before the
    // first item is allowed, although one after the last is refused. Without blanks, only the
    // space between the two coordinates remains, since it alone separates the numbers. A
    // transition kind is accepted even under the basic model.
    struct {
        char const* what;
        std::string text;
    } cases[] = {
        {"comma before the first item",
         chart_text("basic_model:", "", "", ", a: bool")},
        {"no blanks", "Name:M:basic_model:;Type:;Input:a:bool;Sensor:;Output:;Local:;Variable:;"
                      "Run:;Function:;Constant:;Action:;Star:NS:\"A\" 1 2:-1:;Transition:;"},
        {"decimal point without digits", chart_text("basic_model:", "NS: \"A\" 3. -2.", "")},
        {"transition kind in a basic chart",
         chart_text("basic_model:", "NS: \"A\" 1 1", "From: 0 To: 0 Type: 2 By: : 0 0 \"x\" /")},
    };
    for (auto const& k : cases) {
        TempDir dir;
        Load l = load_text(dir, k.text);
        // EXPECT instead of ASSERT lets the remaining layouts run after one of them fails.
        EXPECT_TRUE(l.chart) << k.what << ": " << l.err;
    }
}

// Every malformed file is refused with its message and no chart.
TEST(ChartReader, MalformedFiles)
{
    // Some cases break the grammar; others parse but name something outside the chart's tables or
    // a number's range. The index cases sit right at the edge: state 1 with one state, action 0
    // with an empty table, run 0 with no runs, and source -2 where -1 would be allowed.
    struct {
        char const* what;
        // The large numbers guard against silent wrapping. 4294967296 is 2^32, which cut to 32
        // bits becomes 0, a valid state here. A 1 followed by 400 zeros exceeds the largest
        // double, about 1.8e308.
        std::string text;
        // Matched as a part of the output, so a case may give only the stable piece, as for the
        // 400-digit number.
        char const* message;
    } cases[] = {
        {"empty file", "", "syntax error, unexpected end of file, expecting 'Name:'\n"},
        {"module name of digits", "Name: 12 : basic_model:;",
         "syntax error, unexpected number, expecting word\n"},
        {"exponent coordinate", chart_text("basic_model:", "NS: \"A\" 1e-05 2", ""),
         "syntax error, unexpected word"},
        {"comma after the last input", chart_text("basic_model:", "", "", "a: bool,"),
         "syntax error, unexpected ';', expecting word\n"},
        {"misplaced colon", chart_text("basic_model:", "", "", "a: bool: x"),
         "syntax error, unexpected ':', expecting ',' or ';'\n"},
        {"missing section", "Name: M : basic_model:;\nType:\n;\nSensor:\n;",
         "syntax error, unexpected 'Sensor:', expecting 'Input:'\n"},
        {"state index too large",
         chart_text("basic_model:", "NS: \"A\" 1 1", "From: 0 To: 1 By: : 0 0 \"\" /"),
         "transition 0 enters state 1, which does not exist\n"},
        {"source below -1",
         chart_text("basic_model:", "NS: \"A\" 1 1", "From: -2 To: 0 By: : 0 0 \"\" /"),
         "transition 0 leaves state -2, which does not exist\n"},
        {"transition kind", chart_text("synccharts_model:", "NS: \"A\" 1 1",
                                       "From: 0 To: 0 Type: 4 By: : 0 0 \"\" /"),
         "transition 0 has kind 4, which is not a transition kind\n"},
        {"transition action", chart_text("basic_model:", "NS: \"A\" 1 1",
                                         "From: 0 To: 0 By: : 0 0 \"\" / 0"),
         "transition 0 emits action 0, which is not in the action table\n"},
        {"state action", chart_text("basic_model:", "NS: \"A\" 1 1 : -1 : 1", "", "", "", "\"x\""),
         "state 0 emits action 1, which is not in the action table\n"},
        {"state run", chart_text("basic_model:", "NS: \"A\" 1 1 : 0 :", ""),
         "state 0 runs 0, which is not a declared run\n"},
        {"model number", chart_text("7", "", ""), "model number 7 is not a model kind\n"},
        {"index overflow",
         chart_text("basic_model:", "NS: \"A\" 1 1", "From: 4294967296 To: 0 By: : 0 0 \"\" /"),
         "number 4294967296 is out of range\n"},
        {"coordinate overflow", chart_text("basic_model:", "NS: \"A\" 99999999999 1", ""),
         "number 99999999999 is out of range\n"},
        {"decimal overflow",
         chart_text("basic_model:", "NS: \"A\" 1" + std::string(400, '0') + ".5 1", ""),
         "is out of range\n"},
        {"model overflow", chart_text("2147483647", "", ""), "model number 2147483647 is not"},
        {"unclosed quote", chart_text("basic_model:", "NS: \"A 1 1", ""),
         "syntax error, unexpected word, expecting quoted text\n"},
        {"keyword-like name before its colon", chart_text("basic_model:", "", "", "To: bool"),
         "syntax error, unexpected 'To:'"},
        {"trailing text", chart_text("basic_model:", "", "") + "Star:", "syntax error, unexpected 'Star:', expecting end of file\n"},
    };
    for (auto const& k : cases) {
        TempDir dir;
        Load l = load_text(dir, k.text);
        EXPECT_FALSE(l.chart) << k.what;
        EXPECT_NE(l.err.find(k.message), std::string::npos) << k.what << ": " << l.err;
        // Besides the specific message, a refusal must also name the file that failed to load.
        EXPECT_NE(l.err.find("ERROR about loading file : " + dir.file("chart.cvl") + "\n"),
                  std::string::npos)
            << k.what;
    }
}

// A syntax error names every token as the file writes it: a punctuation
// mark or keyword between single quotes, a kind of text in words; never
// the grammar's own token names. Each example chart cut short after every
// character, and with each word replaced by a colon, meets most of them.
TEST(ChartReader, SyntaxErrorsNameTokensAsWritten)
{
    // Applied to the first line of output as a whole. Accepted texts and range or index errors do
    // not match it and are left out of the count.
    std::regex error("syntax error, unexpected (.*)");
    // The allowed spellings: something without blanks or quotes between single quotes, or one of
    // five descriptions. A bare grammar name fails to match.
    std::regex name("'[^' ]+'|number|decimal number|word|quoted text|end of file");
    std::set<std::string> seen;
    int errors = 0;
    auto check = [&](std::string const& text) {
        // Read from memory, as the editor reads a chart to say why it fails:
        // thousands of loads through files would take seconds.
        class_cvl_parser driver;
        // Never opened, so whatever the scanner or parser writes to it is dropped.
        std::fstream no_trace;
        std::istringstream in(text);
        cvlFlexLexer scanner(&in, &no_trace);
        driver.scanner = &scanner;
        std::ostringstream said;
        // Parser messages go to std::cerr, so its buffer is swapped for a local one. It must be
        // put back before that local stream goes out of scope, or std::cerr would keep a dangling
        // buffer.
        std::streambuf* err = std::cerr.rdbuf(said.rdbuf());
        // On success the caller owns the resulting chart and must free it; thousands of texts pass
        // through here.
        if (driver.parse(no_trace, 0) == 0) delete driver.result;
        std::cerr.rdbuf(err);
        // The scanner is declared after the driver and so destroyed before it. Clearing the
        // pointer keeps the driver from holding a dead stack object.
        driver.scanner = nullptr;
        std::smatch m;
        std::string first = said.str().substr(0, said.str().find('\n'));
        if (!std::regex_match(first, m, error)) return;
        errors++;
        std::string names = m[1];
        // Searching for the whole phrase, not just a comma, keeps an unexpected ',' token in one
        // piece.
        size_t p = names.find(", expecting ");
        std::vector<std::string> list = {names.substr(0, p)};
        // Splits the alternatives: "':', expecting ',' or ';'" gives ':', ',' and ';'. The phrase
        // ", expecting " is 12 characters and " or " is 4. Without the phrase, the first name
        // takes the whole text and this loop does not run.
        for (size_t at = p == std::string::npos ? p : p + 12; at != std::string::npos;) {
            size_t or_at = names.find(" or ", at);
            list.push_back(names.substr(at, or_at == std::string::npos ? or_at : or_at - at));
            at = or_at == std::string::npos ? or_at : or_at + 4;
        }
        for (std::string const& n : list) {
            EXPECT_TRUE(std::regex_match(n, name)) << "[" << n << "] in: " << first;
            seen.insert(n);
        }
    };
    for (char const* file : {"blink.cvl", "relay.cvl", "traffic.cvl", "legacy_actions.cvl",
                             "legacy_v0.cvl", "encapsulated.cvl"}) {
        std::string text = read_file(example(file));
        // Starts at the empty text and stops one character short of the complete file.
        for (size_t i = 0; i < text.size(); i++) {
            check(text.substr(0, i));
            // True at the first character of a blank-separated word. The cast is needed because
            // isspace is undefined for negative char values.
            bool starts = !std::isspace(static_cast<unsigned char>(text[i])) &&
                          (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])));
            if (!starts) continue;
            size_t end = text.find_first_of(" \n\t", i);
            if (end == std::string::npos) end = text.size();
            // Only the word is replaced and its surroundings stay: "Name: M :" becomes "Name: : :"
            // when the word is M.
            check(text.substr(0, i) + ":" + text.substr(end));
        }
    }
    // Guards against an empty pass: if no output matched the error pattern, the name checks above
    // would never run.
    EXPECT_GT(errors, 100);
    // These names must each turn up at least once. "decimal number" is allowed by the pattern but
    // not demanded here.
    for (char const* n : {"':'", "','", "';'", "'Name:'", "'Star:'", "'Transition:'", "'From:'",
                          "'To:'", "'By:'", "'/'", "'('", "')'", "'NS:'", "'FS:'",
                          "'Input:'", "number", "word", "quoted text", "end of file"})
        EXPECT_TRUE(seen.count(n)) << n;
}

TEST(ChartReader, MissingFileAndDeepInput)
{
    TempDir dir;
    Load l = load(dir.file("none.cvl"));
    EXPECT_FALSE(l.chart);
    // A missing file gives this single line, without the "not a regular file" message that a
    // directory gets first.
    EXPECT_EQ(l.err, "FILE NOT FOUND !\n");
    // No trace for a chart that is not there.
    EXPECT_NE(access(dir.file("none.cvl.log").c_str(), F_OK), 0);
    // A directory is no chart: refused, not a scanner failure that ends
    // the process.
    ASSERT_EQ(mkdir(dir.file("dir.cvl").c_str(), 0700), 0);
    Load d = load(dir.file("dir.cvl"));
    EXPECT_FALSE(d.chart);
    EXPECT_EQ(d.err, "ERROR: " + dir.file("dir.cvl") + " is not a regular file\nFILE NOT FOUND !\n");
    // Long lists are left-recursive: a long action list needs no deep stack.
    std::string many;
    // Each item is action 0, which is valid because the table passed below holds one entry, so
    // only the length of the list is put to the test.
    for (int i = 0; i < 50000; i++) many += " 0";
    Load big = load_text(dir, chart_text("basic_model:", "NS: \"A\" 1 1 : -1 :" + many, "", "", "",
                                         "\"x\""));
    ASSERT_TRUE(big.chart) << big.err;
    EXPECT_EQ(big.chart->ma_table_etats()[0].mes_actions().size(), 50000u);
}
