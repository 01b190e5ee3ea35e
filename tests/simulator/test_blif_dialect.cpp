// What synthesis tools write around the logic: CRLF line ends, blank and
// comment lines, continuations, and directives that carry no logic.

#include <vector>

#include "test_blif_fixture.h"

namespace {

// Every variable's name, then for each equation its value under every
// assignment of all variables: two reads that agree here built the same
// circuit.
std::string signature(b_automaton* a)
{
  bddpp_manager* man = a->manager_associe();
  // The table below has 2^n digits per equation, so n must stay below the bit width of unsigned.
  // The reference circuit has six variables (a, b, z, n, s, t), giving 64 digits each.
  long n = man->Nb_bdd_vars();
  std::string s;
  for (long i = 0; i < n; i++) s += man->Name_var_by_index(i) + " ";
  std::vector<int> values(n, 0);
  for (long i = 0; i < n; i++) {
    Bddexpression* e = a->wood_associee()->exp_by_index(i);
    // Variables that no equation defines, such as inputs and latch registers, add only their name.
    if (e == nullptr) continue;
    s += "\n" + e->name + ": ";
    for (unsigned k = 0; k < (1u << n); k++) {
      // Bit v of k is the value of variable v: k = 5 sets variables 0 and 2 and clears the others.
      for (long v = 0; v < n; v++) values[v] = (k >> v) & 1;
      s += static_cast<char>('0' + man->Bdd_eval_for_literal(e->bddexp, values.data()));
    }
  }
  // Initial values appear in no equation, so without this two circuits differing only in a latch's
  // start value would get the same signature.
  for (int i = 0; i < a->nb_state_vars(); i++) s += " init" + std::to_string(a->valeur_initiale_state_var(i));
  return s;
}

// The circuit each layout must reproduce: t = a and b, n = t or s, z = not n, with register s fed
// by n and starting at 1.
const char* const reference =
    ".model c\n"
    ".inputs a b\n"
    ".outputs z\n"
    ".latch n s 1\n"
    ".names a b t\n"
    "11 1\n"
    ".names t s n\n"
    "1- 1\n"
    "-1 1\n"
    ".names n z\n"
    "0 1\n"
    ".end\n";

struct layout_case {
  const char* title;
  std::string text;
};

// googletest calls this to print a parameter; showing the title keeps texts of many kilobytes out
// of the reports.
void PrintTo(const layout_case& c, std::ostream* os) { *os << c.title; }

std::string repeat(const std::string& piece, int times)
{
  std::string r;
  for (int i = 0; i < times; i++) r += piece;
  return r;
}

// Each text must keep the names, tables and declaration order of the reference, because both the
// signature and the scanner's trace are compared with it. Titles become test names, so they must
// be unique and use only letters, digits and underscores.
std::vector<layout_case> layout_cases()
{
  return {
      {"crlf",
       ".model c\r\n.inputs a b\r\n.outputs z\r\n.latch n s 1\r\n.names a b t\r\n11 1\r\n"
       ".names t s n\r\n1- 1\r\n-1 1\r\n.names n z\r\n0 1\r\n.end\r\n"},
      {"blank_lines_everywhere",
       "\n\n.model c\n\n.inputs a b\n\n.outputs z\n\n.latch n s 1\n\n.names a b t\n\n11 1\n\n"
       ".names t s n\n\n1- 1\n\n-1 1\n\n.names n z\n\n0 1\n\n.end\n\n\n"},
      {"lines_of_blanks",
       " \t\n.model c\n  \n.inputs a b\n\t\n.outputs z\n.latch n s 1\n   \n.names a b t\n  \n11 1\n \n"
       ".names t s n\n1- 1\n\t \n-1 1\n.names n z\n0 1\n   \n.end\n \n"},
      {"crlf_blank_lines",
       "\r\n.model c\r\n\r\n.inputs a b\r\n \r\n.outputs z\r\n.latch n s 1\r\n\r\n.names a b t\r\n"
       "\r\n11 1\r\n\r\n.names t s n\r\n1- 1\r\n\r\n-1 1\r\n.names n z\r\n0 1\r\n\r\n.end\r\n\r\n"},
      {"comments_and_blank_lines",
       "# written by a tool\n\n# on some day\n\n.model c # the name\n.inputs a b # two\n"
       "# between\n.outputs z\n.latch n s 1 # register\n.names a b t # and\n11 1 # row\n"
       "# inside a block\n\n# again\n.names t s n\n1- 1\n-1 1\n.names n z\n0 1\n.end # done\n# after\n"},
      {"continuations",
       ".model c\n.inputs a \\\n b\n.outputs z\n.latch n \\\n s 1\n.names a \\\r\n b t\r\n11 \\\n1\n"
       ".names t s n\n1- 1\n-1 1\n.names n z\n0 1\n.end\n"},
      {"no_final_line_break",
       ".model c\n.inputs a b\n.outputs z\n.latch n s 1\n.names a b t\n11 1\n.names t s n\n1- 1\n"
       "-1 1\n.names n z\n0 1\n.end"},
      {"tabs_between_fields",
       ".model\tc\n.inputs\ta\tb\n.outputs\tz\n.latch\tn\ts\t1\n.names\ta\tb\tt\n1\t1\t1\n"
       ".names t s n\n1- 1\n-1 1\n.names n z\n0 1\n.end\n"},
      // Pieces longer than the scanner reads at once: comments, runs of
      // blank and comment lines, blanks, and a skipped directive.
      {"long_comments_and_runs",
       "# " + std::string(1000, 'c') + " \\ # \n" + repeat("\n# " + std::string(300, '#') + "\n  \n", 200) +
           ".model c # " + std::string(700, 'm') + "\n.inputs a" + std::string(300, ' ') + "b\n" +
           ".outputs z\n.area " + std::string(600, '9') + " # " + std::string(600, '\\') + "\n" +
           ".latch n s 1\n.names a b t\n11 1\n" + repeat("# " + std::string(300, 'r') + "\n", 50) +
           ".names t s n\n1- 1\n-1\t" + std::string(500, '\t') + "1\n.names n z\n0 1\n.end\n" +
           repeat("\n" + std::string(300, ' ') + "# " + std::string(257, 'e'), 3) + "\n"},
      {"comment_ends_the_file", std::string(reference) + "# " + std::string(300, 'e')},
      {"comment_line_ends_the_file", std::string(reference) + "\n  # " + std::string(300, 'e')},
  };
}

class BlifLayout : public BlifFiles, public testing::WithParamInterface<layout_case> {};

// The reference is read first and its signature and trace are kept as strings, since the second
// read goes through the same fixture and log. Equal signatures show the same logic; equal traces
// show that the layout produced no extra, missing or split tokens.
TEST_P(BlifLayout, SameCircuitAndTraceAsThePlainFile)
{
  std::string err;
  ASSERT_EQ(read_quietly(reference, err), 0) << err;
  std::string expected = signature(automaton());
  std::string expected_log = log_text();

  ASSERT_EQ(read_quietly(GetParam().text, err), 0) << err;
  EXPECT_EQ(err.find("ERROR"), std::string::npos) << err;
  EXPECT_EQ(err.find("syntax error"), std::string::npos) << err;
  EXPECT_EQ(signature(automaton()), expected);
  // Carriage returns, blanks and comments leave nothing in the trace.
  EXPECT_EQ(log_text(), expected_log);
}

// Names longer than the scanner reads at once are still one token each,
// traced whole; lines are still counted across long runs of lines.
TEST_F(BlifFiles, LongNamesAndRunsKeepTheirTokens)
{
  // The lengths fall just below, on and just above 256, then on and above 512, and finally far
  // beyond both.
  for (size_t length : {255u, 256u, 257u, 512u, 513u, 70000u}) {
    SCOPED_TRACE(length);
    // Both names are exactly length characters long. The odd character sits at the end of one and
    // the start of the other, so a name cut or split at either end would not match.
    std::string a = std::string(length - 1, 'a') + "@", b = "_" + std::string(length - 1, '9');
    std::string err;
    ASSERT_EQ(read_quietly(".model " + b + "\n.inputs " + a + " " + b + "\n.outputs z\n.names " + a +
                               " " + b + " z\n11 1\n.end\n",
                           err),
              0)
        << err.substr(0, 200);
    std::string log = log_text();
    // rfind with position 0 matches only at the very start, so the trace must open with the whole
    // model name.
    EXPECT_EQ(log.rfind("6 --> " + b + "\n19 --> nom circuit\n", 0), 0u);
    EXPECT_NE(log.find("6 --> " + a + "\n5 --> creation liste ident\n6 --> " + b + "\n"), std::string::npos);
    ASSERT_NE(automaton(), nullptr);
    EXPECT_EQ(automaton()->nom_input(0), b);  // '_' sorts before 'a'
    EXPECT_EQ(automaton()->nom_input(1), a);
  }
  std::string err;
  EXPECT_EQ(read_quietly(".model m\n" + repeat("# c\n\n", 700) + ".inputs\n.end\n", err), 1);
  EXPECT_NE(err.find("unexpected TOKEN_end, expecting TOKEN_ident\n --> in file " + path + ", line 1403\n"),
            std::string::npos)
      << err;
}

INSTANTIATE_TEST_SUITE_P(Files, BlifLayout, testing::ValuesIn(layout_cases()),
                         [](const testing::TestParamInfo<layout_case>& info) {
                           return std::string(info.param.title);
                         });

// Directives without logic: one warning each, their words declare nothing.
struct directive_case {
  const char* line;       // the directive's text (may span lines)
  const char* directive;  // its keyword
  int height;             // physical lines it takes
};

void PrintTo(const directive_case& c, std::ostream* os) { *os << c.directive; }

class BlifDirectives : public BlifFiles, public testing::WithParamInterface<directive_case> {};

// The same directive is placed after .inputs, after the rows of one table and after the rows of
// the next, so it is met both between declarations and where another row could follow. The whole
// error text is compared, so an extra or repeated message fails as well.
TEST_P(BlifDirectives, SkippedWithOneWarning)
{
  const directive_case& c = GetParam();
  std::string d = c.line;
  std::string text = ".model m\n.inputs a b\n" + d + "\n.outputs z\n.names a b z\n11 1\n" + d +
                     "\n.names z y\n1 1\n" + d + "\n.end\n";
  std::string err;
  ASSERT_EQ(read_quietly(text, err), 0) << err;
  int first = 3, second = 3 + c.height + 3, third = second + c.height + 2;
  std::string warning = std::string(": directive \"") + c.directive + "\" carries no logic, line skipped\n";
  EXPECT_EQ(err, "WARNING in file " + path + ", line " + std::to_string(first) + warning +
                     "WARNING in file " + path + ", line " + std::to_string(second) + warning +
                     "WARNING in file " + path + ", line " + std::to_string(third) + warning +
                     "preparsing file ...\nparsing terminated ...\n");
  b_automaton* a = automaton();
  ASSERT_NE(a, nullptr);
  // a, b, z and the local y: nothing of the directive's words.
  EXPECT_EQ(a->manager_associe()->Nb_bdd_vars(), 4);
  // y is defined by a table but not listed in .outputs, which makes it the one local; the two
  // equations are those of z and y.
  EXPECT_EQ(a->nb_locals(), 1);
  EXPECT_EQ(a->nb_equ_def(), 2);
}

// Besides plain lines, the cases cover a trailing comment, a carriage return before the line break
// and a continuation, whose height is 2 because it spans two physical lines.
INSTANTIATE_TEST_SUITE_P(
    Lines, BlifDirectives,
    testing::Values(directive_case{".clock clk", ".clock", 1},
                    directive_case{".wire_load_slope 0.25", ".wire_load_slope", 1},
                    directive_case{".default_input_arrival 0.0 0.0", ".default_input_arrival", 1},
                    directive_case{".input_arrival a 1.5 1.5 # late", ".input_arrival", 1},
                    directive_case{".default_output_required 9 9", ".default_output_required", 1},
                    directive_case{".output_required z 8.0 8.0\r", ".output_required", 1},
                    directive_case{".input_arrival a \\\n  1.0 1.0", ".input_arrival", 2},
                    directive_case{".delay a NONINV 1 999 1 0 1 0", ".delay", 1},
                    directive_case{".area 12", ".area", 1}),
    [](const testing::TestParamInfo<directive_case>& info) {
      // Keywords begin with a dot, which test names may not contain, and .input_arrival occurs
      // twice, so the index supplies a valid and unique name.
      return "case" + std::to_string(info.index);
    });

// Handed straight to the scanner (no pre-pass stop), an unknown directive
// is a syntax error at its line, never a list of names.
TEST_F(BlifFiles, ScannerStopsAtAnUnknownDirective)
{
  // The pre-pass gets this file, which has the same declarations but no .gate, so it has nothing
  // to stop at; the main parse then reads the file that does contain .gate.
  std::string declared = dir + "/declared.blif";
  {
    // The inner scope closes the stream, so the text is on disk before preparse opens it by name.
    std::ofstream out(declared.c_str());
    out << ".model m\n.inputs a\n.outputs z\n.names a z\n1 1\n.end\n";
  }
  write_blif(".model m\n.inputs a\n.outputs z\n.gate inv a z\n.names a z\n1 1\n.end\n");
  std::ifstream in(path.c_str());
  std::fstream lg(log_path.c_str(), std::ios::out | std::ios::trunc);
  class_blif_parser p;
  blifFlexLexer lx(&in, &lg);
  // The parser takes its tokens from this lexer, so it is attached before the first call on the
  // parser.
  p.scanner = &lx;
  testing::internal::CaptureStderr();
  p.preparse(declared.c_str());
  // Restarting makes the lexer take its input from the .gate file for the parse that follows the
  // pre-pass.
  lx.yyrestart(&in);
  int result = p.parse(lg, 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 1);
  EXPECT_NE(err.find("syntax error, unexpected invalid token"), std::string::npos) << err;
  // .gate stands on the fourth line, after .model, .inputs and .outputs.
  EXPECT_NE(err.find(", line 4\n"), std::string::npos) << err;
}

}  // namespace
