// The chart scanner reads long tokens piece by piece: it must give the
// tokens, texts and echoed characters of the plain longest-match rules,
// here written out directly, on texts made to put tokens across the
// length at which it switches to reading by pieces.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chart_test_util.h"
#include "cvl_parser_supl.h"
#include "cvl_parser.tab.hpp"

namespace {

// Tokens and echoed characters are kept in two separate sequences, so equality checks the order
// within each one. Where an echoed character fell between two tokens is not recorded.
struct scanned {
    std::vector<std::pair<int, std::string>> tokens;
    std::string echo;
    bool operator==(scanned const& o) const { return tokens == o.tokens && echo == o.echo; }
};

bool digit(char c) { return c >= '0' && c <= '9'; }
bool word_char(char c)
{
    return digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The rules of the scanner as unbounded patterns: the longest match wins,
// the earlier rule on equal lengths.
scanned reference(std::string const& s)
{
    // Order matters here for equal lengths alone. A keyword that ends in a colon beats the plain
    // word by one character: at "NS:" the keyword has length 3 and the word "NS" length 2. In
    // "NameX:" the keyword does not match, so the word "NameX" is followed by a lone ":".
    static const std::vector<std::pair<std::string, int>> keywords = {
        {"basic_model:", BASIC_MODEL}, {"par_automata_model:", PAR_AUTOMATA_MODEL},
        {"quillet_model:", QUILLET_MODEL}, {"synccharts_model:", SYNCCHARTS_MODEL},
        {"NS:", N_S}, {"FS:", F_S}, {":", DEUX_POINTS}, {";", POINT_VIRGULE}, {",", VIRGULE},
        {"(", PAR_OUVRANTE}, {")", PAR_FERMANTE}, {"Name:", NAME}, {"Type:", TYPE},
        {"Input:", INPUT}, {"Sensor:", SENSOR}, {"Output:", OUTPUT}, {"Local:", LOCAL},
        {"Variable:", VARIABLE}, {"Action:", ACTION}, {"Star:", STAR},
        {"Encapsulation:", ENCAPSULATION}, {"Run:", RUN}, {"Function:", FUNCTION},
        {"Constant:", CONSTANT}, {"Transition:", TRANSITION}, {"To:", TO}, {"From:", FROM},
        {"By:", BY}, {"/", SLASH}};
    scanned r;
    size_t p = 0, n = s.size();
    while (p < n) {
        // Starting at 0 and taking a candidate only when it is strictly longer gives both rules at
        // once: an empty match is never chosen, and on a tie the candidate offered first stays.
        // The order of the offers below is therefore part of the rules.
        size_t best = 0;
        int code = 0;  // 0 blanks, -1 echo
        auto offer = [&](size_t len, int c) {
            if (len > best) {
                best = len;
                code = c;
            }
        };
        size_t q = p;
        while (q < n && (s[q] == ' ' || s[q] == '\t' || s[q] == '\n')) q++;
        offer(q - p, 0);
        // compare() clips its range at the end of the text, so a keyword cut short by the end of
        // the input does not match.
        for (auto const& k : keywords)
            if (s.compare(p, k.first.size(), k.first) == 0) offer(k.first.size(), k.second);
        // The minus sign belongs to a number only if a digit follows. For a lone "-" the digit run
        // is empty, no number is offered, and the sign ends up echoed.
        q = p + (s[p] == '-' ? 1 : 0);
        size_t d = q;
        while (d < n && digit(s[d])) d++;
        if (d > q) {
            // "12ab" gives a number of length 2 but a word of length 4, so it is one word. A word
            // cannot begin with the sign, so "-12ab" splits into the number "-12" and the word
            // "ab".
            offer(d - p, NUMBER);
            if (d < n && s[d] == '.') {
                // The digits after the point may be missing: "-3." is a decimal number of length
                // 3. Digits before it are required, so ".5" echoes the point and then reads the
                // number 5.
                size_t f = d + 1;
                while (f < n && digit(s[f])) f++;
                offer(f - p, DNUMBER);
            }
        }
        q = p;
        while (q < n && word_char(s[q])) q++;
        // For plain digits such as "123" the word has the same length as the number, and the
        // number wins because it was offered earlier.
        offer(q - p, WORD);
        if (s[p] == '"') {
            size_t e = s.find('"', p + 1);
            // A string runs to the next quote, across newlines if need be. With no closing quote
            // nothing is offered, so the opening quote alone is echoed and the text after it is
            // scanned as ordinary tokens.
            if (e != std::string::npos) offer(e + 1 - p, STRING);
        }
        // This last offer makes sure that p moves on by at least one character, so the loop ends
        // on any input. Being last, it loses to one-character tokens such as ":".
        offer(1, -1);
        if (code == -1)
            r.echo += s[p];
        else if (code != 0)
            r.tokens.push_back({code, s.substr(p, best)});
        p += best;
    }
    return r;
}

// Runs the real scanner over the text and collects the same record as reference(), so the two can
// be compared directly.
scanned flex_scan(std::string const& s)
{
    scanned r;
    std::istringstream in(s);
    std::ostringstream echo;
    cvlFlexLexer lexer(&in, &echo);
    cvl_scanner_finish(nullptr);
    for (int t; (t = lexer.yylex()) != 0;) {
        std::string text;
        // When the flag is set, the token's text is in cvl_long_token and not in the lexer's own
        // buffer. The reader has to clear the flag after taking the text; otherwise the next short
        // token would also be taken from that string, which the swap has just left empty.
        if (cvl_long_token_set) {
            text.swap(cvl_long_token);
            cvl_long_token_set = false;
        } else {
            text.assign(lexer.YYText(), lexer.YYLeng());
        }
        r.tokens.push_back({t, text});
    }
    cvl_scanner_finish(&lexer);
    r.echo = echo.str();
    return r;
}

// Tokens over 40 characters are cut to their first 20 and their length, which keeps a failure
// message readable.
std::string describe(scanned const& s)
{
    std::ostringstream o;
    for (auto const& t : s.tokens)
        o << t.first << "[" << (t.second.size() > 40 ? t.second.substr(0, 20) + "...(" +
                                                           std::to_string(t.second.size()) + ")"
                                                     : t.second)
          << "] ";
    o << "echo[" << s.echo << "]";
    return o.str();
}

}  // namespace

TEST(ChartScanner, LongTokensAsTheLongestMatchGivesThem)
{
    // Runs of 255, 256 and 257 characters end just before, at and just after the switching length,
    // and what follows decides the token. 256 digits and "a" make one word of 257 characters,
    // while "-", 256 digits and "ab" make a number of 257 characters and the word "ab".
    const std::vector<std::string> fixed = {
        "", "Name: M : basic_model:;", "12ab 123 -12 -12ab 1.5x -3. .5 - 12.34.5",
        "\"abc\" \"unclosed", "NameX: NS:: a:bool", "\"a\"\"b\"\" x",
        std::string(300, ' ') + "x" + std::string(300, '\n'),
        std::string(255, '7') + "a", std::string(256, '7') + "a", std::string(257, '7') + "a",
        "-" + std::string(256, '7') + "ab", "-" + std::string(300, '7') + ".25x",
        std::string(256, '7') + "." + std::string(256, '3') + "y",
        std::string(700, '1') + "." + std::string(700, '2') + "-" + std::string(700, '3'),
        std::string(256, 'w') + ":" + std::string(600, 'v') + "Name:",
        "\"" + std::string(256, 'q') + "\"", "\"" + std::string(255, 'q') + "\"",
        "\"" + std::string(257, 'q') + "\" tail",
        "\"" + std::string(1000, 'q') + "\n\"x",
        "ok \"" + std::string(600, 'z') + " 12 Name: \x01\r",
        "\"" + std::string(256, 'z'),
        "a \"" + std::string(300, 'b') + " \"" + std::string(300, 'c'),
    };
    for (std::string const& s : fixed) {
        scanned a = reference(s), b = flex_scan(s);
        EXPECT_TRUE(a == b) << "input of " << s.size() << " bytes\nexpected " << describe(a)
                            << "\nscanned  " << describe(b);
    }
    // Texts made of pieces that meet at the switching length.
    const std::vector<std::string> pieces = {"a", "Z", "_", "7", "0", "-", ".", "\"", " ", "\n",
                                            ":", "Name", "NS", ";", "#", "\r", ","};
    // The fixed seed gives the same 1500 texts on every run, so a failing input number can be
    // reproduced.
    std::mt19937 rng(25);
    for (int i = 0; i < 1500; i++) {
        std::string s;
        int parts = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < parts; k++) {
            std::string const& p = pieces[rng() % pieces.size()];
            // About one piece in three is repeated 240 to 279 times, which places its end on
            // either side of 256. The others are repeated 1 to 4 times and supply short
            // neighbours.
            int reps = rng() % 3 == 0 ? 240 + static_cast<int>(rng() % 40) : 1 + static_cast<int>(rng() % 4);
            for (int j = 0; j < reps; j++) s += p;
        }
        scanned a = reference(s), b = flex_scan(s);
        EXPECT_TRUE(a == b) << "input " << i << " of " << s.size() << " bytes\nexpected "
                            << describe(a) << "\nscanned  " << describe(b);
        if (!(a == b)) break;
    }
}

TEST(ChartScanner, LongTokensReachTheGrammarWhole)
{
    // A long module name, a long action text, a long coordinate and a
    // stray quote before a long tail, through the reader and its trace.
    std::string name = "M" + std::string(5000, 'n');
    std::string action = std::string(3000, 'x') + "\n" + std::string(3000, 'y');
    // The value differs from 2 by 5e-291, far below the precision of a double, so it must read as
    // exactly 2.0. A number cut into pieces would upset the fields that follow it.
    std::string x = "2." + std::string(290, '0') + "5";
    std::string text = "Name: " + name + " : basic_model:;\n" + std::string(5000, ' ') +
                       "Type: ; Input: ; Sensor: ; Output: ; Local: ; Variable: ; Run: ;"
                       " Function: ; Constant: ; Action: \"" + action + "\" ; Star: NS: \"A\" " +
                       x + " 1 : -1 : 0 ; Transition: ;\"" + std::string(4000, '\n');
    charttest::TempDir d;
    std::string file = d.file("long.cvl");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // parse() opens it.
    std::ofstream(file) << text;
    testing::internal::CaptureStdout();
    cvl_tpen_fichier* c = parse(file);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->mon_nom_module(), name);
    ASSERT_EQ(c->nbr_actions(), 1);
    EXPECT_EQ(c->ma_table_actions()[0], action);
    EXPECT_DOUBLE_EQ(c->ma_table_etats()[0].ma_posx(), 2.0);
    delete c;
    std::string all = charttest::read_file(file + ".log");
    EXPECT_EQ(all.substr(0, all.find('\n')), "7 --> " + name);
    // The stray quote is echoed when the end is read, after the last
    // reduction's line.
    ASSERT_GE(all.size(), 23u);
    // The expected ending is 23 characters long, counting the newline and the quote. The size
    // check before it keeps the subtraction from wrapping round on a shorter log.
    EXPECT_EQ(all.substr(all.size() - 23), "1 --> synccharts cree\n\"");
}

TEST(ChartScanner, AStopInsideReplayedTextLeavesNothingBehind)
{
    // After a stray quote the text is scanned again; a syntax error in it
    // stops the parse there, and the next parse starts clean.
    std::string chart =
        "Name: M : basic_model:; Type: ; Input: ; Sensor: ; Output: ; Local: ; Variable: ; Run: ;"
        " Function: ; Constant: ; Action: ; Star: ; Transition: ;";
    charttest::TempDir d;
    std::string file = d.file("c.cvl");
    // The unclosed quote follows a chart that is already complete, so "extra" is met as a word
    // where the end of the file is due. The 400 blanks after it are still unread when the parse
    // stops.
    std::ofstream(file) << chart << " \"" << std::string(400, ' ') << "extra " << std::string(400, ' ');
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    cvl_tpen_fichier* bad = parse(file);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bad, nullptr);
    EXPECT_NE(err.find("syntax error, unexpected word, expecting end of file"), std::string::npos) << err;
    std::ofstream(file, std::ios::trunc) << chart;
    // The same path now holds the valid chart alone. Text left over from the stopped parse would
    // be read ahead of it and make this parse fail.
    cvl_tpen_fichier* good = parse(file);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(good, nullptr);
    delete good;
}
