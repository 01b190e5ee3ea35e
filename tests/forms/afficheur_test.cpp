// Document viewer filters and export helpers, checked without a display:
// the screen text of lines and pages, the plain-text writer, the PDF and
// PostScript writers (judged by qpdf, pdfinfo, pdftotext and ps2pdf), the
// symlink-refusing open of the export files and the shell-free runner of
// the viewer command.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "afficheur.h"

namespace {

using Lines = std::vector<std::string>;

// A private directory, removed with its content.
class Dir {
 public:
  // mkdtemp fills in the template and creates the directory. On failure path stays empty, which
  // the tests that change directory check before going on.
  Dir() {
    char tmpl[] = "/tmp/afficheur_XXXXXX";
    if (char* p = mkdtemp(tmpl))
      path = p;
  }
  // An empty path means that no directory was made, so there is nothing to remove.
  ~Dir() {
    if (!path.empty())
      (void)!std::system(("rm -rf '" + path + "'").c_str());
  }
  std::string file(const std::string& name) const { return path + "/" + name; }
  // A file that cannot be opened reads as an empty string, so a missing file and an empty one look
  // the same to the caller.
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
  }
  // Runs cmd inside the directory; stdout and stderr in *out.
  int run(const std::string& cmd, std::string* out = nullptr) const {
    // A tool that hangs is ended after 60 seconds, and timeout then exits with 124, so the caller
    // sees a failure. Only the first command of cmd is under that limit.
    std::string full = "cd '" + path + "' && timeout 60 " + cmd + " >cmd_out.txt 2>&1";
    int st = std::system(full.c_str());
    if (out)
      *out = read("cmd_out.txt");
    // -1 stands for a shell that did not exit normally, apart from any exit status, which is 0 to
    // 255.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::string path;
};

bool tool_present(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Chooses the filter and method that write_document calls: pdf and postscript share the print
// filter, text has its own.
enum class Form { pdf, postscript, text };

// The document written by one filter into a file of dir.
std::string write_document(Lines lines, Form form, const Dir& dir,
                           const std::string& name) {
  std::fstream f(dir.file(name), std::ios::out | std::ios::trunc | std::ios::binary);
  if (form == Form::text) {
    OFD_afficheur_filtre_texte t(lines.data(), static_cast<int>(lines.size()));
    t.imprime(f);
  } else {
    OFD_afficheur_filtre_impression p(lines.data(), static_cast<int>(lines.size()));
    if (form == Form::pdf)
      p.imprime_pdf(f);
    else
      p.imprime_postscript(f);
  }
  // Closing flushes the stream; reading the file back before that could miss its last bytes.
  f.close();
  return dir.read(name);
}

// The directory goes when the function returns; only the bytes of the document are kept.
std::string pdf_of(const Lines& lines) {
  Dir dir;
  return write_document(lines, Form::pdf, dir, "doc.pdf");
}

std::string ps_of(const Lines& lines) {
  Dir dir;
  return write_document(lines, Form::postscript, dir, "doc.ps");
}

Lines text_lines(int n, const std::string& stem = "line ") {
  Lines l;
  for (int i = 1; i <= n; i++)
    l.push_back(stem + std::to_string(i));
  return l;
}

// What the screen filter puts before each text line, even one whose cells are all empty. Rule
// lines and column lines come without it.
const std::string prefix = "@f@S12 ";

// ---- Line kinds ------------------------------------------------------------------

TEST(AfficheurTypeligne, KindByFirstTwoCharacters) {
  // The mark must stand at the very start and in upper case: #C gives 1, #P gives 2, #T gives 3,
  // and anything else is text, 0. A lone '#' and an unknown letter are text too.
  struct { const char* line; int kind; } cases[] = {
      {"#T", 3}, {"#Tanything", 3}, {"#C10 20 ", 1}, {"#P5 ", 2},
      {"", 0},   {"#", 0},          {"T#", 0},       {"#X1 ", 0},
      {"text#with#cells", 0},       {"#c10 ", 0},    {" #T", 0}};
  // No document is needed, as typeligne judges the line it is given. The three filters must agree
  // on every case.
  OFD_afficheur_filtre_affichage s(nullptr, 0);
  OFD_afficheur_filtre_impression p(nullptr, 0);
  OFD_afficheur_filtre_texte t(nullptr, 0);
  for (const auto& c : cases) {
    EXPECT_EQ(s.typeligne(c.line), c.kind) << c.line;
    EXPECT_EQ(p.typeligne(c.line), c.kind) << c.line;
    EXPECT_EQ(t.typeligne(c.line), c.kind) << c.line;
  }
}

// ---- Screen filter -----------------------------------------------------------------

struct ScreenCase {
  const char* what;
  const char* columns;  // column line read first, or null
  std::string line;
  std::string shown;
};

// GoogleTest prints the parameter through this function, so a failure shows the description of the
// case and not the raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.what; }

class ScreenLine : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenLine, Shows) {
  const ScreenCase& c = GetParam();
  OFD_afficheur_filtre_affichage s(nullptr, 0);
  // The widths stay in the filter, so the column line must go through the same object before the
  // text line. It shows nothing itself.
  if (c.columns) {
    EXPECT_EQ(s.visu_ligne(c.columns), "");
  }
  EXPECT_EQ(s.visu_ligne(c.line), c.shown);
}

// With "#C5 3 ", "ab#cdefg#xyz" shows "ab" padded to five, "cde" cut at three, and nothing of
// "xyz", whose column has width 0. Text after the last '#' is cut but not padded. A number counts
// only once a space ends it, and other characters in between are passed over: "1T0 " is 10. A zero
// takes no column, so "0 3 2 " sets widths 3 and 2. A huge width is held to 1000, here two letters
// and 998 blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenLine,
    ::testing::Values(
        ScreenCase{"cells padded and cut, final cell of width 0", "#C5 3 ",
                   "ab#cdefg#xyz", prefix + "ab   cde"},
        ScreenCase{"final cell after a trailing #", "#C4 6 ", "a#bcdefghi#",
                   prefix + "a   bcdefg"},
        ScreenCase{"final cell cut, not padded", "#C4 6 ", "a#bc", prefix + "a   bc"},
        ScreenCase{"a zero width is skipped", "#C0 3 2 ", "abcd#ef#g",
                   prefix + "abcef"},
        ScreenCase{"a width needs a space after it", "#C3 4", "abcdef#x",
                   prefix + "abc"},
        ScreenCase{"marks and other characters do not end a number",
                   "#C1T0 x2 ", "abcdefghijk#lm", prefix + "abcdefghij" + "lm"},
        ScreenCase{"position line sets widths too", "#P2 ", "abc#d",
                   prefix + "ab"},
        ScreenCase{"rule line", nullptr, "#T", std::string(122, '-')},
        ScreenCase{"rule line with text", nullptr, "#Tabc", std::string(122, '-')},
        ScreenCase{"widths start at 0 before any column line", nullptr,
                   "abc#def#", prefix},
        ScreenCase{"'@' and '\\' in cells are kept", "#C3 3 ", "@x\\#(y)",
                   prefix + "@x\\(y)"},
        // 17 widths, 17 cells: the table holds 15 columns, the rest show
        // nothing and nothing overflows
        ScreenCase{"more columns than the table holds",
                   "#C1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 ",
                   "a#b#c#d#e#f#g#h#i#j#k#l#m#n#o#p#q#r", prefix + "abcdefghijklmno"},
        // Widths count characters, as the PDF does: an accented row lines
        // up with a plain one, and a UTF-8 sequence is never split.
        ScreenCase{"UTF-8 cells padded by characters", "#C5 3 ",
                   "\xc3\xa9\xe2\x82\xac#x#", prefix + "\xc3\xa9\xe2\x82\xac   x  "},
        ScreenCase{"the plain row it lines up with", "#C5 3 ", "ab#x#",
                   prefix + "ab   x  "},
        ScreenCase{"UTF-8 cells cut by characters", "#C2 2 ",
                   "\xc3\xa9\xc3\xa8\xc3\xa0#\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac#",
                   prefix + "\xc3\xa9\xc3\xa8\xe2\x82\xac\xe2\x82\xac"},
        ScreenCase{"final UTF-8 cell cut by characters", "#C1 2 ", "a#\xc3\xa9\xc3\xa8\xc3\xa0",
                   prefix + "a\xc3\xa9\xc3\xa8"},
        ScreenCase{"bytes of no UTF-8 sequence count one each", "#C3 ", "\xe9\xff#",
                   prefix + "\xe9\xff "},
        ScreenCase{"an absurd width is bounded", "#C99999999999999999999 ",
                   "ab#", prefix + "ab" + std::string(998, ' ')}));

TEST(ScreenFilter, ColumnLineClearsEarlierWidths) {
  OFD_afficheur_filtre_affichage s(nullptr, 0);
  s.visu_ligne("#C3 3 3 ");
  EXPECT_EQ(s.visu_ligne("a#b#c#d"), prefix + "a  b  c  ");
  // The second column line sets one width and must put the others back to 0, or "b" and "c" would
  // still show at their old width of 3.
  s.visu_ligne("#C2 ");
  EXPECT_EQ(s.visu_ligne("a#b#c#d"), prefix + "a ");
}

TEST(ScreenFilter, SeventySevenLinesMakeOnePage) {
  Lines l = text_lines(77);
  l.insert(l.begin(), "#C10 ");
  // Column and position lines are not counted towards the 77 lines of a page, so these two
  // additions still leave one page.
  l.insert(l.begin() + 40, "#P10 ");
  OFD_afficheur_filtre_affichage s(l.data(), static_cast<int>(l.size()));
  // nb_pages() gives the index of the last page, not a count: 0 means one page.
  EXPECT_EQ(s.nb_pages(), 0);
  std::string page = s.visu_page(0);
  // Uncounted lines still give an empty line on the screen: 77 text lines and two column lines
  // make 79 newlines.
  EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 79);
  EXPECT_EQ(page.substr(0, 1 + prefix.size() + 6), "\n" + prefix + "line 1");
  // A page index outside the document, on either side, gives an empty text.
  EXPECT_EQ(s.visu_page(1), "");
  EXPECT_EQ(s.visu_page(-1), "");
}

TEST(ScreenFilter, SeventyEighthLineBeginsPageTwo) {
  Lines l = text_lines(78);
  l.insert(l.begin(), "#C10 ");
  OFD_afficheur_filtre_affichage s(l.data(), static_cast<int>(l.size()));
  EXPECT_EQ(s.nb_pages(), 1);
  // The column line belongs to page one, so page two has no empty line in front, yet its text is
  // still shown at width 10.
  EXPECT_EQ(s.visu_page(1), prefix + "line 78\n");
  std::string first = s.visu_page(0);
  EXPECT_NE(first.find(prefix + "line 77\n"), std::string::npos);
  EXPECT_EQ(first.find("line 78"), std::string::npos);
}

// Shown first, or after page 3, page 2 keeps the widths set on page 1.
TEST(ScreenFilter, PageUsesTheWidthsInForceAtItsStart) {
  Lines l = {"#C3 "};
  for (int i = 0; i < 77; i++) l.push_back("abcdef");
  l.push_back("abcdef");           // page 2, width 3
  for (int i = 0; i < 76; i++) l.push_back("x");
  l.push_back("#C5 ");             // first line of page 3
  l.push_back("abcdef");           // width 5
  OFD_afficheur_filtre_affichage s(l.data(), static_cast<int>(l.size()));
  // 77 + 1 + 76 lines fill two pages exactly. The "#C5 " line comes after the 154th counted line,
  // so it opens page 3 and leaves page 2 alone.
  ASSERT_EQ(s.nb_pages(), 2);
  std::string page2 = s.visu_page(1);
  EXPECT_EQ(page2.substr(0, prefix.size() + 4), prefix + "abc\n");
  EXPECT_EQ(s.visu_page(2), "\n" + prefix + "abcde\n");
  // Asked for again after page 3 has set width 5, page 2 must still be cut at 3: a page cannot
  // rely on the widths left by the one shown before it.
  EXPECT_EQ(s.visu_page(1), page2);
  EXPECT_EQ(s.visu_page(2), "\n" + prefix + "abcde\n");
}

TEST(ScreenFilter, ColumnLineAfterAFullPageOpensTheNext) {
  Lines l = text_lines(76);
  l.insert(l.begin(), "#C10 ");
  // A rule line does count, unlike a column line: 76 text lines and this one fill the page.
  l.push_back("#T");       // the 77th counted line
  l.push_back("#C4 ");     // first line of page 2
  l.push_back("abcdefg");
  OFD_afficheur_filtre_affichage s(l.data(), static_cast<int>(l.size()));
  EXPECT_EQ(s.nb_pages(), 1);
  // The leading newline is the column line itself, which has moved to page two with the text that
  // it governs.
  EXPECT_EQ(s.visu_page(1), "\n" + prefix + "abcd\n");
}

TEST(ScreenFilter, EmptyDocumentHasOnePage) {
  // A null array is taken as an empty document even though the count says 5.
  OFD_afficheur_filtre_affichage s(nullptr, 5);
  EXPECT_EQ(s.nb_pages(), 0);
  EXPECT_EQ(s.visu_page(0), "");
  // With no counted line there is still one page, holding one empty line for each column line.
  Lines only_columns = {"#C1 ", "#P2 "};
  OFD_afficheur_filtre_affichage c(only_columns.data(), 2);
  EXPECT_EQ(c.nb_pages(), 0);
  EXPECT_EQ(c.visu_page(0), "\n\n");
}

// ---- Text filter -------------------------------------------------------------------

TEST(TextFilter, WritesTextLinesAsTheyAreAndMarkupAsDashes) {
  Dir dir;
  Lines l = {"#C10T 20 ", "name#value#", "#T", "#P5 ", "(a)\\b #x", "", "#"};
  std::string dashes(55, '-');
  // Any line of kind 1, 2 or 3 becomes 55 dashes, whatever follows its mark. Text lines keep their
  // '#' and get no escapes, and the lone '#' is written as text.
  EXPECT_EQ(write_document(l, Form::text, dir, "doc.txt"),
            dashes + "\nname#value#\n" + dashes + "\n" + dashes +
                "\n(a)\\b #x\n\n#\n");
  EXPECT_EQ(write_document({}, Form::text, dir, "empty.txt"), "");
}

// ---- PDF writer: content -------------------------------------------------------------

TEST(PdfFilter, EmptyColumnThenTextWritesOneEmptyItem) {
  // "#C " holds no number, so the width is 0 and the text is cut to nothing. The item is still
  // written, empty, at the place of the first line.
  std::string pdf = pdf_of({"#C ", "no hash here"});
  EXPECT_NE(pdf.find("   BT\n     /F1 7 Tf\n     45 770 Td\n() Tj\n   ET\n"),
            std::string::npos);
  EXPECT_EQ(pdf.find(" Tj"), pdf.rfind(" Tj"));  // exactly one text item
}

TEST(PdfFilter, ColumnRulesOfABlock) {
  // A column is 5 points wide per character, and its rule stands at its left edge: the first at
  // 40, the second at 40 + 10 * 5 = 90. Text starts 5 points further right, so the third column,
  // at 90 + 20 * 5 = 190, has its text at 195. It has no T and so no rule. Three lines of 10
  // points make the rules 30 high, from 780 down to 750. PostScript places everything 20 points
  // higher.
  Lines l = {"#C10T 20T 5 ", "a#xb#xc", "d", "e", "#C10 "};
  std::string pdf = pdf_of(l);
  EXPECT_NE(pdf.find("    40 750 m\n    40 780 l\n       S\n"
                     "    90 750 m\n    90 780 l\n       S\n"),
            std::string::npos) << pdf;
  std::string ps = ps_of(l);
  EXPECT_NE(ps.find("newpath 40 770 moveto 40 800 lineto stroke \n"
                    "newpath 90 770 moveto 90 800 lineto stroke \n"),
            std::string::npos) << ps;
  // cells: each begins right after its '#', whole
  EXPECT_NE(pdf.find("     45 770 Td\n(a) Tj"), std::string::npos);
  EXPECT_NE(pdf.find("     95 770 Td\n(xb) Tj"), std::string::npos);
  EXPECT_NE(pdf.find("     195 770 Td\n(xc) Tj"), std::string::npos);
}

TEST(PdfFilter, RulesAtTheDocumentEndUseTheirOwnIndent) {
  // No later column line closes this block, so its rules must be drawn at the end of the document,
  // just before endstream. Two lines give a height of 20, from 780 to 760.
  std::string pdf = pdf_of({"#C4T ", "x", "y"});
  EXPECT_NE(pdf.find("      40 760 m\n      40 780 l\n       S\nendstream\n"),
            std::string::npos) << pdf;
}

TEST(PdfFilter, RuleLineSpansAllColumns) {
  // The rule runs over the sum of the widths: (10 + 20) * 5 = 150 points, from 40 to 190. It lies
  // at the height of a text line, 770 for the first.
  std::string pdf = pdf_of({"#C10 20 ", "#T"});
  EXPECT_NE(pdf.find("    40 770 m\n    190 770 l\n       S\n"), std::string::npos);
  EXPECT_NE(ps_of({"#C10 20 ", "#T"}).find("newpath 40 790 moveto 190 790 lineto stroke \n"),
            std::string::npos);
}

TEST(PdfFilter, PositionLineGoesBackToTheTop) {
  // "c" does not go on below "b". It lands at 780, one line above where the first text after a
  // "#C" line goes, which is 770.
  Lines l = {"#C10 ", "a", "b", "#P10 ", "c"};
  EXPECT_NE(pdf_of(l).find("     45 780 Td\n(c) Tj"), std::string::npos);
  EXPECT_NE(ps_of(l).find("45 800 moveto (c) show\n"), std::string::npos);
}

struct CellCase {
  const char* what;
  const char* columns;
  std::string line;
  std::vector<std::string> items;  // the texts written, in order
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.what; }

class PrintCells : public ::testing::TestWithParam<CellCase> {};

// Every text item of the content, unescaped back where needed.
std::vector<std::string> pdf_items(const std::string& pdf) {
  std::vector<std::string> items;
  // An item has to fill a whole line of the content. The captured text keeps its escapes as
  // written in the file, so the expected values carry backslashes as well.
  std::regex item("\n\\((.*)\\) Tj\n");
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), item);
       it != std::sregex_iterator(); ++it)
    items.push_back((*it)[1]);
  return items;
}

TEST_P(PrintCells, Items) {
  const CellCase& c = GetParam();
  EXPECT_EQ(pdf_items(pdf_of({c.columns, c.line})), c.items);
}

// The cut comes before the escaping: "(ab)c" at width 3 becomes "(ab", and only then "\(ab", so an
// escape never uses up width or gets split. Control characters turn into three octal digits, a tab
// into \011. UTF-8 is counted by characters and written as one byte each, so "naïve" cut at 3
// gives "na" and the byte EF. A cell of one space writes nothing, while the empty text after a
// final '#' still gives an item. The table holds 15 columns, so "p" and "q" are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintCells,
    ::testing::Values(
        CellCase{"every cell whole", "#C4 5 7 ", "Name#Value#Comment",
                 {"Name", "Value", "Comment"}},
        CellCase{"parentheses printed, escaped", "#C10 ", "f(x)", {"f\\(x\\)"}},
        CellCase{"cut at the column width", "#C3 ", "(ab)c", {"\\(ab"}},
        CellCase{"a lone space is not written", "#C1 5 ", " #xab", {"xab"}},
        CellCase{"empty final cell after a trailing #", "#C5 5 ", "ab#", {"ab", ""}},
        CellCase{"backslash escaped", "#C10 ", "a\\b\\", {"a\\\\b\\\\"}},
        CellCase{"control characters as octal", "#C10 ", "a\tb\rc", {"a\\011b\\015c"}},
        // The width counts characters; a UTF-8 character is never split and
        // is written in the font's WinAnsiEncoding.
        CellCase{"UTF-8 counted by characters", "#C2 3 ", "\xc3\xa9\xc3\xa8\xc3\xa0#na\xc3\xafve",
                 {"\xe9\xe8", "na\xef"}},
        CellCase{"Windows-1252 extras", "#C5 ", "\xe2\x82\xac \xe2\x80\x93 x", {"\x80 \x96 x"}},
        CellCase{"characters the font lacks as ?", "#C5 ", "\xce\xa9\xe2\x88\x9e", {"??"}},
        CellCase{"bytes of no UTF-8 sequence kept", "#C5 ", "a\xe9\xff", {"a\xe9\xff"}},
        CellCase{"cells past the table are dropped",
                 "#C1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 ",
                 "a#b#c#d#e#f#g#h#i#j#k#l#m#n#o#p#q",
                 {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                  "n", "o"}}));

TEST(PdfFilter, WidthsBeforeAnyColumnLineAreZero) {
  // Both cells are cut to width 0 but still written, as two empty items.
  EXPECT_EQ(pdf_items(pdf_of({"abc#def"})), (std::vector<std::string>{"", ""}));
}

TEST(PdfFilter, LaterRunKeepsWidthsUntilTheFirstColumnLine) {
  Lines l = {"abc", "#C2 ", "xyz"};
  OFD_afficheur_filtre_impression p(l.data(), 3);
  Dir dir;
  std::fstream f(dir.file("a.pdf"), std::ios::out | std::ios::binary);
  p.imprime_pdf(f);
  // The first run leaves width 2 in the filter, and a new run does not reset it. "abc", empty in
  // the first run, is therefore "ab" in the second, until "#C2 " is read again. Both documents
  // land in the same file, one after the other, so four items are found.
  p.imprime_pdf(f);
  f.close();
  EXPECT_EQ(pdf_items(dir.read("a.pdf")),
            (std::vector<std::string>{"", "xy", "ab", "xy"}));
}

// ---- PDF writer: file structure ---------------------------------------------------------

// Checks every xref offset and every /Length of the file by hand.
void expect_consistent_pdf(const std::string& pdf, int pages) {
  // An ASSERT that fails here leaves only this function; the calling test goes on with its own
  // checks.
  ASSERT_EQ(pdf.compare(0, 9, "%PDF-1.4\n"), 0);
  // The last startxref is the one that readers use. Its number, right after the ten characters of
  // the keyword line, is the offset of the cross-reference table.
  size_t sx = pdf.rfind("startxref\n");
  ASSERT_NE(sx, std::string::npos);
  long xref = std::stol(pdf.substr(sx + 10));
  ASSERT_EQ(pdf.compare(static_cast<size_t>(xref), 5, "xref\n"), 0);
  std::istringstream in(pdf.substr(static_cast<size_t>(xref) + 5));
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "0 6");
  std::vector<int> objects = {0, 1, 2, 3, 4, 5};
  // A cross-reference entry is exactly 20 bytes: ten digits of offset, a blank, five of
  // generation, a blank, a letter and a two-byte line end. The 21st byte keeps the buffer
  // terminated when it is read as a string.
  char entry[21] = {0};
  in.read(entry, 20);
  EXPECT_EQ(std::string(entry), "0000000000 65535 f \n");
  for (int o = 1; o <= 5; o++) {
    in.read(entry, 20);
    EXPECT_EQ(std::string(entry, 20).substr(10), " 00000 n \n");
    // Each offset must lead to the first byte of its object. The length compared is that of the
    // number plus six for " 0 obj".
    long at = std::stol(std::string(entry, 10));
    EXPECT_EQ(pdf.compare(static_cast<size_t>(at), std::to_string(o).size() + 6,
                          std::to_string(o) + " 0 obj"), 0) << "object " << o;
  }
  std::getline(in, line);
  // Object numbers jump from 5 to 10, so the table needs a second section. Each page takes two
  // objects, the page at an even number and its content at the next odd one.
  EXPECT_EQ(line, "10 " + std::to_string(2 * pages));
  for (int o = 10; o < 10 + 2 * pages; o++) {
    in.read(entry, 20);
    long at = std::stol(std::string(entry, 10));
    std::string head = std::to_string(o) + " 0 obj\n";
    ASSERT_EQ(pdf.compare(static_cast<size_t>(at), head.size(), head), 0) << "object " << o;
    if (o % 2 == 1) {  // content stream: its /Length matches its bytes
      size_t len_at = pdf.find("/Length ", static_cast<size_t>(at));
      long length = std::stol(pdf.substr(len_at + 8));
      size_t data = pdf.find("stream\n", len_at) + 7;
      // The newline before endstream is not part of the data, hence the minus one:
      // "stream\nabc\nendstream" has length 3. An empty stream has no such newline and must give
      // 0, not -1.
      size_t end = pdf.find("endstream\n", data);
      long expected = end == data ? 0 : static_cast<long>(end - data) - 1;
      EXPECT_EQ(length, expected) << "object " << o;
    }
  }
  // /Size is the highest object number plus one: one page uses objects up to 11, so it is 12.
  EXPECT_NE(pdf.find("trailer\n  << /Size " + std::to_string(10 + 2 * pages) +
                     "\n     /Root 1 0 R\n  >>\nstartxref\n"),
            std::string::npos);
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
}

TEST(PdfFilter, OnePageStructure) {
  std::string pdf = pdf_of({"#C10 ", "hello"});
  expect_consistent_pdf(pdf, 1);
  EXPECT_NE(pdf.find("     /Kids [\n10 0 R\n         ]\n     /Count 1\n"),
            std::string::npos);
}

TEST(PdfFilter, HundredFiftyFourLinesMakeTwoPages) {
  // 154 is twice 77, so the second page is exactly full and no empty third page may follow.
  Lines l = text_lines(154);
  l.insert(l.begin(), "#C10 ");
  std::string pdf = pdf_of(l);
  expect_consistent_pdf(pdf, 2);
  EXPECT_NE(pdf.find("     /Kids [\n10 0 R\n         12 0 R\n         ]\n     /Count 2\n"),
            std::string::npos);
  // The second section of the table covers four objects, 10 to 13, two for each page.
  EXPECT_NE(pdf.find("\n10 4\n"), std::string::npos);
  // the 78th line is the first of the second page, at the top again
  size_t page2 = pdf.find("\n12 0 obj\n");
  ASSERT_NE(page2, std::string::npos);
  EXPECT_NE(pdf.find("     45 770 Td\n(line 78) Tj", page2), std::string::npos);
  EXPECT_LT(pdf.find("(line 77) Tj"), page2);
}

TEST(PdfFilter, EmptyDocumentIsOneEmptyPage) {
  // A PDF with no page would not be useful to a viewer, so an empty document still gets one page,
  // whose content stream has length 0.
  std::string pdf = pdf_of({});
  expect_consistent_pdf(pdf, 1);
  EXPECT_NE(pdf.find("  << /Length 0 >>\nstream\nendstream\n"), std::string::npos);
}

// ---- Outputs judged by the real tools --------------------------------------------------

// A two-page table with rules, positions and every troublesome character.
Lines sample_document() {
  // The two rules and the header are three counted lines, so signal_74 is the 77th and closes page
  // one. In all 108 lines are counted, which makes two pages.
  Lines l = {"#C20T 30T 10T ", "#T", "Name# Value# Unit", "#T"};
  for (int i = 1; i <= 100; i++)
    l.push_back("signal_" + std::to_string(i) + "# " + std::to_string(i * 7) + "# ns");
  // Backslashes and unpaired parentheses would break a PDF or PostScript string if they were
  // written without an escape.
  l.push_back("back\\slash# (paren# x");
  l.push_back("open( only# close) only");
  l.push_back("percent % and \t tab");
  l.push_back("#P20 30 ");
  l.push_back("topline");
  l.push_back("#T");
  return l;
}

class RealTools : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the body of the test from running, so one missing tool skips every
  // test of this fixture.
  void SetUp() override {
    for (const char* t : {"qpdf", "pdfinfo", "pdftotext", "ps2pdf"})
      if (!tool_present(t))
        GTEST_SKIP() << t << " is not installed (scripts/install-deps.sh --test)";
  }
  Dir dir;
};

TEST_F(RealTools, PdfPassesQpdfAndGivesBackItsText) {
  write_document(sample_document(), Form::pdf, dir, "doc.pdf");
  std::string out;
  EXPECT_EQ(dir.run("qpdf --check doc.pdf", &out), 0) << out;
  EXPECT_NE(out.find("No syntax or stream encoding errors"), std::string::npos) << out;
  EXPECT_EQ(dir.run("pdfinfo doc.pdf", &out), 0) << out;
  // The blanks after "Pages:" are matched loosely, and the newline keeps 2 from matching 20 or
  // more.
  EXPECT_TRUE(std::regex_search(out, std::regex("Pages: +2\n"))) << out;
  EXPECT_EQ(dir.run("pdftotext -layout doc.pdf doc.txt", &out), 0) << out;
  std::string text = dir.read("doc.txt");
  // 539 is the value on the row of signal_77, 77 * 7, so a cell of the second column is looked for
  // as well.
  for (const char* s : {"Name", "Value", "Unit", "signal_1", "signal_77", "539",
                        "signal_100", "back\\slash", "(paren", "open( only",
                        "close) only", "percent % and", "topline"})
    EXPECT_NE(text.find(s), std::string::npos) << s << " missing from:\n" << text;
  // the 78th counted line (signal_75) heads page two
  size_t form_feed = text.find('\f');
  ASSERT_NE(form_feed, std::string::npos);
  EXPECT_LT(text.find("signal_74 "), form_feed);
  EXPECT_GT(text.find("signal_75 "), form_feed);
}

TEST_F(RealTools, ManyPagesPassQpdf) {
  // 12 full pages and one line more make 925 lines and 13 pages, the last with a single row.
  Lines l = text_lines(77 * 12 + 1, "row ");
  l.insert(l.begin(), "#C12T ");
  write_document(l, Form::pdf, dir, "many.pdf");
  std::string out;
  EXPECT_EQ(dir.run("qpdf --check many.pdf", &out), 0) << out;
  EXPECT_EQ(dir.run("pdfinfo many.pdf", &out), 0) << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("Pages: +13\n"))) << out;
}

TEST_F(RealTools, PostScriptConvertsWithPs2pdf) {
  write_document(sample_document(), Form::postscript, dir, "doc.ps");
  std::string out;
  // Both checks matter: the exit status, and the absence of the word that Ghostscript prints when
  // a PostScript operator fails.
  ASSERT_EQ(dir.run("ps2pdf doc.ps doc.pdf", &out), 0) << out;
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  EXPECT_EQ(dir.run("pdfinfo doc.pdf", &out), 0) << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("Pages: +2\n"))) << out;
  EXPECT_EQ(dir.run("pdftotext doc.pdf doc.txt", &out), 0) << out;
  std::string text = dir.read("doc.txt");
  for (const char* s : {"Name", "signal_100", "back\\slash", "open( only", "topline"})
    EXPECT_NE(text.find(s), std::string::npos) << s << " missing from:\n" << text;
}

// Every cell printed whole, every character of it, as pdftotext reads them
// back; the PostScript keeps each UTF-8 character whole.
TEST_F(RealTools, EveryCharacterOfEveryCellIsPrinted) {
  // The last line has five accented letters under a width of 3. Three must be found and four must
  // not, which shows that the cut counts characters and not their two bytes.
  Lines l = {"#C8 8 12 ", "Name#Value#Comment", "caf\xc3\xa9#na\xc3\xafve#\xe2\x82\xac 5 \xe2\x80\x93 ok",
             "#C3 ", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"};
  write_document(l, Form::pdf, dir, "cells.pdf");
  std::string out;
  ASSERT_EQ(dir.run("pdftotext -layout -enc UTF-8 cells.pdf cells.txt", &out), 0) << out;
  std::string text = dir.read("cells.txt");
  for (const char* s : {"Name", "Value", "Comment", "caf\xc3\xa9", "na\xc3\xafve",
                        "\xe2\x82\xac 5 \xe2\x80\x93 ok", "\xc3\xa9\xc3\xa9\xc3\xa9"})
    EXPECT_NE(text.find(s), std::string::npos) << s << " missing from:\n" << text;
  EXPECT_EQ(text.find("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"), std::string::npos) << "cut at 3 characters:\n" << text;
  write_document(l, Form::postscript, dir, "cells.ps");
  std::string ps = dir.read("cells.ps");
  // The PostScript keeps the UTF-8 bytes as they are, where the PDF has one byte for each
  // character.
  for (const char* s : {"(Name) show", "(Value) show", "(Comment) show", "(caf\xc3\xa9) show",
                        "(\xc3\xa9\xc3\xa9\xc3\xa9) show"})
    EXPECT_NE(ps.find(s), std::string::npos) << s << " missing from:\n" << ps;
  ASSERT_EQ(dir.run("ps2pdf cells.ps cells_ps.pdf", &out), 0) << out;
  ASSERT_EQ(dir.run("pdftotext -layout cells_ps.pdf cells_ps.txt", &out), 0) << out;
  text = dir.read("cells_ps.txt");
  for (const char* s : {"Name", "Value", "Comment"})
    EXPECT_NE(text.find(s), std::string::npos) << s << " missing from:\n" << text;
}

// ---- Export file opening ---------------------------------------------------------------

class OpenOutput : public ::testing::Test {
 protected:
  // The tests use bare names such as tmp.txt, so they run inside the private directory. The old
  // working directory is kept, as it belongs to the whole process.
  void SetUp() override {
    ASSERT_FALSE(dir.path.empty());
    ASSERT_EQ(getcwd(old, sizeof old), old);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
  }
  // Runs even when the body has failed, and before dir is destroyed, so the process has left the
  // directory by the time it is removed.
  void TearDown() override { ASSERT_EQ(chdir(old), 0); }
  Dir dir;
  char old[4096];
};

TEST_F(OpenOutput, CreatesAndTruncatesARegularFile) {
  std::fstream f;
  ASSERT_TRUE(afficheur_open_output("tmp.txt", f));
  f << "first\n";
  f.close();
  EXPECT_EQ(dir.read("tmp.txt"), "first\n");
  // The old content is longer than the new one on purpose: without truncation its tail would
  // remain after "new\n".
  dir.write("tmp.txt", "a much longer old content\n");
  ASSERT_TRUE(afficheur_open_output("tmp.txt", f));
  f << "new\n";
  f.close();
  EXPECT_EQ(dir.read("tmp.txt"), "new\n");
}

TEST_F(OpenOutput, RefusesAPlantedSymbolicLink) {
  dir.write("victim", "precious\n");
  ASSERT_EQ(symlink((dir.path + "/victim").c_str(), "tmp.pdf"), 0);
  std::fstream f;
  // Refusal must show in three ways: the function returns false, the stream stays closed, and the
  // target of the link keeps its content.
  EXPECT_FALSE(afficheur_open_output("tmp.pdf", f));
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(dir.read("victim"), "precious\n");
  // a dangling link does not create its target either
  ASSERT_EQ(symlink((dir.path + "/created").c_str(), "tmp.txt"), 0);
  EXPECT_FALSE(afficheur_open_output("tmp.txt", f));
  EXPECT_NE(access("created", F_OK), 0);
}

TEST_F(OpenOutput, RefusesAFifoWithoutHanging) {
  // A plain open of a FIFO for writing waits until some process reads it. Nobody does here, so the
  // call has to refuse without blocking.
  ASSERT_EQ(mkfifo("tmp.txt", 0600), 0);
  std::fstream f;
  EXPECT_FALSE(afficheur_open_output("tmp.txt", f));
}

// ---- Running the viewer command -------------------------------------------------------

class RunCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path.empty());
    // records its arguments one a line, and exits with the status in $STUB_EXIT
    dir.write("stub", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >>\"$0.args\"; done\n"
                      "exit ${STUB_EXIT:-0}\n");
    // The stub must be executable, or it could not be started and each run would give -1.
    chmod(dir.file("stub").c_str(), 0755);
  }
  Dir dir;
};

TEST_F(RunCommand, PassesArgumentsVerbatimWithoutAShell) {
  // A shell would split the blank, run the substitution and act on the quotes, ';', '|' and '&'.
  // Each argument must instead come back as one unchanged line.
  std::vector<std::string> args = {"tmp.pdf", "a b", "$(touch pwned)", "'\";|&"};
  EXPECT_EQ(afficheur_run(dir.file("stub"), args), 0);
  EXPECT_EQ(dir.read("stub.args"), "tmp.pdf\na b\n$(touch pwned)\n'\";|&\n");
  EXPECT_NE(access(dir.file("pwned").c_str(), F_OK), 0);
}

TEST_F(RunCommand, ReturnsTheExitStatus) {
  // The stub finds the variable in the environment that it inherits from the test. It is unset
  // afterwards, or later runs of a stub in this process would exit with 3 too.
  setenv("STUB_EXIT", "3", 1);
  EXPECT_EQ(afficheur_run(dir.file("stub"), {"tmp.pdf"}), 3);
  unsetenv("STUB_EXIT");
}

TEST_F(RunCommand, ACommandLineIsOneProgramName) {
  // what a shell would run as two commands is a name no program has
  std::string line = dir.file("stub") + " x; touch " + dir.file("pwned");
  // The whole string, blanks and ';' included, is taken as the name of one file. It does not
  // exist, and -1 says that nothing was started, as opposed to an exit status of the program.
  EXPECT_EQ(afficheur_run(line, {"tmp.pdf"}), -1);
  EXPECT_NE(access(dir.file("pwned").c_str(), F_OK), 0);
  EXPECT_EQ(afficheur_run("", {"tmp.pdf"}), -1);
  // An unknown program gives -1 both when named by a full path and when it has to be searched for
  // on PATH.
  EXPECT_EQ(afficheur_run(dir.file("no_such_program"), {}), -1);
  EXPECT_EQ(afficheur_run("no_such_program_on_the_path_i19", {}), -1);
}

}  // namespace

namespace {

// ---- The PostScript path of the viewer -------------------------------------------------

// ps2pdf turns tmp.ps into tmp.pdf, the viewer program (a stub acroread
// first on the path) gets tmp.pdf, and both files go afterwards.
TEST(ViewerPostScript, ConvertsShowsAndRemoves) {
  if (!tool_present("ps2pdf") || !tool_present("qpdf"))
    GTEST_SKIP() << "ps2pdf or qpdf is not installed";
  Dir dir;
  ASSERT_FALSE(dir.path.empty());
  char old[4096];
  ASSERT_EQ(getcwd(old, sizeof old), old);
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  // The stub copies the file that it is shown, because tmp.pdf is gone once the viewer has
  // finished; the copy is what qpdf checks later.
  dir.write("acroread", "#!/bin/sh\ncp \"$1\" seen.pdf\nprintf '%s\\n' \"$@\" >seen.args\n");
  chmod(dir.file("acroread").c_str(), 0755);
  std::string path = getenv("PATH") ? getenv("PATH") : "";
  // The private directory goes first, so the stub is found before any installed program of the
  // same name. The rest of PATH stays, as ps2pdf is needed too.
  setenv("PATH", (dir.path + ":" + path).c_str(), 1);

  write_document({"#C10 ", "hello", "world"}, Form::postscript, dir, "tmp.ps");
  {
    // The block ends the viewer's life before the checks, so whatever its destructor does has also
    // happened by then.
    OFD_afficheur viewer(nullptr, 1);
    viewer.imprime_tmp_ps();
  }
  setenv("PATH", path.c_str(), 1);
  // One line means one argument: the viewer program received the name tmp.pdf and nothing else.
  EXPECT_EQ(dir.read("seen.args"), "tmp.pdf\n");
  std::string out;
  EXPECT_EQ(dir.run("qpdf --check seen.pdf", &out), 0) << out;
  EXPECT_NE(access("tmp.pdf", F_OK), 0);
  EXPECT_NE(access("tmp.ps", F_OK), 0);
  // The old directory is restored before the end of the test, when the destructor of dir removes
  // the private one.
  ASSERT_EQ(chdir(old), 0);
}

}  // namespace
