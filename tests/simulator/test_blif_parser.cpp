// The grammar: .names blocks turned into equations, the automaton built at
// .end, and the faults of a file reported with its name and line.

#include <map>
#include <vector>

#include "test_blif_fixture.h"

namespace {

using BlifParser = BlifFiles;

// Value of the equation of `name` for every assignment of `over` (first
// name most significant), as a string of 0, 1 and 2.
std::string truth_table(b_automaton* a, const std::string& name, const std::vector<std::string>& over)
{
  bddpp_manager* man = a->manager_associe();
  Bddexpression* e = a->wood_associee()->exp_by_index(a->ident_associe(name));
  // "none" equals no table of digits, so a variable without equation shows up as a plain mismatch
  // in the caller's comparison.
  if (e == nullptr) return "none";
  std::string table;
  // Variables outside `over` keep the value 2, unknown, so an equation that really depends on one
  // of them can show a 2 in its table.
  std::vector<int> values(man->Nb_bdd_vars(), 2);
  for (unsigned k = 0; k < (1u << over.size()); k++) {
    // Bit size-1-i of k goes to name i. With over = {a, b} and k = 2 the shifts are 1 and 0,
    // giving a=1 and b=0, so the columns run 00, 01, 10, 11.
    for (size_t i = 0; i < over.size(); i++)
      values[a->ident_associe(over[i])] = (k >> (over.size() - 1 - i)) & 1;
    // The evaluation answers 0, 1 or 2, which added to '0' gives the matching digit.
    table += static_cast<char>('0' + man->Bdd_eval_for_literal(e->bddexp, values.data()));
  }
  return table;
}

// The block is pasted after three fixed header lines and before .end, so it has to end with a
// newline of its own.
struct block_case {
  const char* title;
  const char* block;  // over inputs a and b, defining z
  const char* table;  // z for ab = 00, 01, 10, 11
};

void PrintTo(const block_case& c, std::ostream* os) { *os << c.title; }

class BlifBlocks : public BlifFiles, public testing::WithParamInterface<block_case> {};

TEST_P(BlifBlocks, CoverBecomesTheEquation)
{
  const block_case& c = GetParam();
  std::string err;
  ASSERT_EQ(read_quietly(std::string(".model m\n.inputs a b\n.outputs z\n") + c.block + ".end\n", err), 0)
      << err;
  ASSERT_NE(automaton(), nullptr);
  // The table comes from the equation stored in the automaton, so row reading, cover building and
  // the placing of the result under z are checked together.
  EXPECT_EQ(truth_table(automaton(), "z", {"a", "b"}), c.table);
}

// Rows with output 1 list where z is 1, and their union is the equation; rows with output 0 list
// where z is 0, and the rest becomes 1. So off_set_rows with 00 and 11 gives 0110. A block without
// rows is constant 0, whether or not it names inputs. In input_named_twice the row 1-1 asks a=1,
// leaves the second a free and asks b=1, which is a & b, or 0001.
INSTANTIATE_TEST_SUITE_P(
    Covers, BlifBlocks,
    testing::Values(block_case{"constant_one", ".names z\n1\n", "1111"},
                    block_case{"constant_zero_row", ".names z\n0\n", "0000"},
                    block_case{"no_row", ".names z\n", "0000"},
                    block_case{"inputs_without_rows", ".names a b z\n", "0000"},
                    block_case{"and", ".names a b z\n11 1\n", "0001"},
                    block_case{"or_with_dont_cares", ".names a b z\n1- 1\n-1 1\n", "0111"},
                    block_case{"off_set_rows", ".names a b z\n00 0\n11 0\n", "0110"},
                    block_case{"values_without_blanks", ".names a b z\n101\n011\n", "0110"},
                    block_case{"dash_output_counts_as_one", ".names a b z\n10 -\n", "0010"},
                    block_case{"input_named_twice", ".names a a b z\n1-1 1\n", "0001"}),
    [](const testing::TestParamInfo<block_case>& info) { return std::string(info.param.title); });

TEST_F(BlifParser, AutomatonBuiltAtEnd)
{
  std::string err;
  ASSERT_EQ(read_quietly(".model m\n.inputs a\n.outputs z\n"
                         ".latch n1 s1 1\n.latch n2 s2 0\n"
                         ".names a s1 n1\n01 1\n.names s1 n2\n1 1\n.names s2 z\n1 1\n.end\n",
                         err),
            0);
  b_automaton* a = automaton();
  ASSERT_NE(a, nullptr);
  // 0 is what the pre-pass leaves in preparse_ok for a file it accepts.
  EXPECT_EQ(driver->preparse_ok, 0);
  EXPECT_EQ(a->nb_state_vars(), 2);
  EXPECT_EQ(a->valeur_initiale_state_var(0), 1);
  EXPECT_EQ(a->valeur_initiale_state_var(1), 0);
  // The three .names blocks count, for n1, n2 and z; the two latches add no equation of their own.
  EXPECT_EQ(a->nb_equ_def(), 3);
  // Nothing in the file restricts the circuit, so the assertion must be the constant true.
  EXPECT_EQ(a->manager_associe()->Bdd_is_one_tautologic(a->assertion), 1);
  // The whole text is compared, so a warning on this well-formed file would fail the test.
  EXPECT_EQ(err, "preparsing file ...\nparsing terminated ...\n");
}

// Blocks that are no cover of their names: the program ends with status 1
// and names the variable, the file and the row's line.
struct bad_block_case {
  const char* title;
  const char* block;
  // This is matched as a regular expression against the error output, so special characters in a
  // new message need escaping.
  const char* message;  // regex after the file's name
};

void PrintTo(const bad_block_case& c, std::ostream* os) { *os << c.title; }

class BlifBadBlocks : public BlifFiles, public testing::WithParamInterface<bad_block_case> {};

TEST_P(BlifBadBlocks, EndsWithStatusOne)
{
  const bad_block_case& c = GetParam();
  std::string text = std::string(".model m\n.inputs a b\n.outputs z\n") + c.block + ".end\n";
  // EXPECT_EXIT runs read in a child process, whose changes to the fixture are lost here. Writing
  // the file first sets path and log_path in this process too, for the message below and for
  // log_text; the child then uses the same two names.
  write_blif(text);
  EXPECT_EXIT(read(text), testing::ExitedWithCode(1),
              std::string("error in blif definition about z variable\n --> in file ") + path + c.message);
  // The trace up to the faulty block reached the .log before the end.
  std::string log = log_text();
  EXPECT_NE(log.find("4,2 --> definition liste output\n"), std::string::npos) << log;
  // In a complete trace the line for rule 8,2 follows this one. The log must stop here, which
  // places the error at the end of the block's own rule. The child's log stream lives on the heap
  // and exit does not destroy it, so these lines must have been written out before the exit.
  const std::string last = "10 --> def equation bool\n";
  // On a shorter log the unsigned subtraction below would wrap around and substr would throw,
  // hence an ASSERT and not an EXPECT.
  ASSERT_GE(log.size(), last.size());
  EXPECT_EQ(log.substr(log.size() - last.size()), last);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, BlifBadBlocks,
    testing::Values(
        bad_block_case{"row_longer", ".names a b z\n11 1\n111 1\n", ", line 6: the row holds 4 values for 3 names"},
        bad_block_case{"mixed_outputs", ".names a b z\n11 1\n\n00 0\n",
                       ", line 7: the cover mixes rows with output 0 and rows with output 1"}),
    [](const testing::TestParamInfo<bad_block_case>& info) { return std::string(info.param.title); });

// Rows shorter than their names: the missing inputs are free, a missing
// output value counts as 1, and one warning names the file and the row's
// line.
struct short_row_case {
  const char* title;
  const char* block;    // over inputs a and b, defining z
  const char* table;    // z for ab = 00, 01, 10, 11
  const char* warning;  // after "WARNING in file <path>"
};

void PrintTo(const short_row_case& c, std::ostream* os) { *os << c.title; }

class BlifShortRows : public BlifFiles, public testing::WithParamInterface<short_row_case> {};

TEST_P(BlifShortRows, LoadWithOneWarningPerRow)
{
  const short_row_case& c = GetParam();
  std::string err;
  ASSERT_EQ(read_quietly(std::string(".model m\n.inputs a b\n.outputs z\n") + c.block + ".end\n", err), 0)
      << err;
  EXPECT_EQ(truth_table(automaton(), "z", {"a", "b"}), c.table);
  // Comparing the whole text proves that there is one warning and that it comes between the two
  // progress lines. path is usable here because read_quietly has set it.
  EXPECT_EQ(err, "preparsing file ...\nWARNING in file " + path + c.warning + "\nparsing terminated ...\n");
}

// Values fill the names from the left. In output_left_out the row 01 means a=0, b=1 with output 1,
// and together with 11 1 this gives 0101. The lone 1 sets a and leaves b free, so 10 and 11 are
// covered: 0011. In the last case the blank is skipped, so 1 1 is a=1, b=1 without an output
// value, not a=1 with output 1; the table is 0001 and not 0011.
INSTANTIATE_TEST_SUITE_P(
    Covers, BlifShortRows,
    testing::Values(
        short_row_case{"output_left_out", ".names a b z\n11 1\n01\n", "0101",
                       ", line 6: the row of z holds 2 values for 3 names, the output value counts as 1"},
        short_row_case{"input_and_output_left_out", ".names a b z\n1\n", "0011",
                       ", line 5: the row of z holds 1 values for 3 names, the missing inputs are free "
                       "and the output value counts as 1"},
        short_row_case{"blank_read_as_a_separator", ".names a b z\n1 1\n", "0001",
                       ", line 5: the row of z holds 2 values for 3 names, the output value counts as 1"}),
    [](const testing::TestParamInfo<short_row_case>& info) { return std::string(info.param.title); });

// Syntax errors: bison's message, the place, and the parse's result 1.
struct syntax_case {
  const char* title;
  const char* text;
  const char* message;  // after the bison line, %F for the path
};

void PrintTo(const syntax_case& c, std::ostream* os) { *os << c.title; }

class BlifSyntax : public BlifFiles, public testing::WithParamInterface<syntax_case> {};

TEST_P(BlifSyntax, ParseAnswersOne)
{
  const syntax_case& c = GetParam();
  std::string err;
  EXPECT_EQ(read_quietly(c.text, err), 1);
  std::string expected = c.message;
  // The path is known only after the read. A message must contain %F, since replace throws when
  // find comes back with npos.
  expected.replace(expected.find("%F"), 2, path);
  // A search and not a comparison, because the progress lines share this stream.
  EXPECT_NE(err.find(expected), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BlifSyntax,
    testing::Values(
        syntax_case{"inputs_without_names", ".model m\n.inputs\n.outputs z\n.names z\n1\n.end\n",
                    "syntax error, unexpected TOKEN_outputs, expecting TOKEN_ident\n --> in file %F, line 3\n"},
        syntax_case{"outputs_after_a_block", ".model m\n.inputs a\n.names a b\n1 1\n.outputs b\n.end\n",
                    "syntax error, unexpected TOKEN_outputs, expecting TOKEN_latch or TOKEN_names or "
                    "TOKEN_end\n --> in file %F, line 5\n"},
        syntax_case{"missing_end", ".model m\n.inputs a\n.outputs b\n.names a b\n1 1\n",
                    "syntax error, unexpected end of file, expecting TOKEN_latch or TOKEN_names or "
                    "TOKEN_end\n --> in file %F, line 5\n"},
        syntax_case{"row_after_a_latch", ".model m\n.inputs a\n.latch a q 0\n1 1\n.end\n",
                    "syntax error, unexpected TOKEN_ONE, expecting TOKEN_latch or TOKEN_names or "
                    "TOKEN_end\n --> in file %F, line 4\n"},
        syntax_case{"second_model", ".model m\n.inputs a\n.end\n.model n\n.end\n",
                    "syntax error, unexpected TOKEN_model, expecting end of file\n --> in file %F, line 4\n"}),
    [](const testing::TestParamInfo<syntax_case>& info) { return std::string(info.param.title); });

// The grammar checks every name against the pre-pass's record, so a file
// that both readers do not see alike stops cleanly instead of indexing
// outside the record.
TEST_F(BlifParser, NameUnknownToThePrepassStops)
{
  // The pre-pass gets this file and the parse gets another, which produces a record that does not
  // match the tokens.
  std::string other = dir + "/other.blif";
  {
    std::ofstream out(other.c_str());
    out << ".model m\n.inputs a\n.outputs z\n.names a z\n1 1\n.end\n";
  }
  // Follows the order of read(), except that preparse is given the other file. The lambda runs
  // inside EXPECT_EXIT, so its local objects and its change of path stay in the child process.
  auto mismatched = [&](const std::string& text) {
    write_blif(text, "seen");
    std::ifstream in(path.c_str());
    std::fstream lg((dir + "/seen.log").c_str(), std::ios::out | std::ios::trunc);
    class_blif_parser p;
    blifFlexLexer lx(&in, &lg);
    p.scanner = &lx;
    p.preparse(other.c_str());
    lx.yyrestart(&in);
    p.parse(lg, 1);
  };
  // w appears in the parsed text only, as an input of the block for z.
  EXPECT_EXIT(mismatched(".model m\n.inputs a\n.outputs z\n.names a w z\n11 1\n.end\n"),
              testing::ExitedWithCode(1), "name \"w\" was not seen by the pre-pass");
  // Here the unknown name is a latch output, reported with the line of its .latch.
  EXPECT_EXIT(mismatched(".model m\n.inputs a\n.outputs z\n.latch a q 1\n.names a z\n1 1\n.end\n"),
              testing::ExitedWithCode(1), "line 4: latch output \"q\" was not seen by the pre-pass");
  // All names are known this time; the pre-pass has met one block for z, and the parse brings two.
  EXPECT_EXIT(mismatched(".model m\n.inputs a\n.outputs z\n.names a z\n1 1\n.names a z\n0 1\n.end\n"),
              testing::ExitedWithCode(1), "second .names block for \"z\"");
}

TEST_F(BlifParser, LatchMissingFromTheParseStops)
{
  std::string other = dir + "/other.blif";
  {
    // The reverse mismatch: the pre-pass records the latches q and r, while the parsed text has a
    // line for q alone.
    std::ofstream out(other.c_str());
    out << ".model m\n.inputs a\n.latch a q 0\n.latch a r 1\n.end\n";
  }
  auto mismatched = [&]() {
    write_blif(".model m\n.inputs a\n.latch a q 0\n.end\n", "seen");
    std::ifstream in(path.c_str());
    std::fstream lg((dir + "/seen.log").c_str(), std::ios::out | std::ios::trunc);
    class_blif_parser p;
    blifFlexLexer lx(&in, &lg);
    p.scanner = &lx;
    p.preparse(other.c_str());
    lx.yyrestart(&in);
    p.parse(lg, 1);
  };
  // The parse does not meet r at all, so this fault can only be found from the side of the record.
  EXPECT_EXIT(mismatched(), testing::ExitedWithCode(1), "latch output \"r\" has no .latch line");
}

TEST_F(BlifParser, FailedPrepassStopsBeforeTheFirstToken)
{
  // a stands in both lists and no block defines it; the pre-pass turns the file down and the
  // program ends.
  std::string text = ".model m\n.inputs a\n.outputs a\n.end\n";
  EXPECT_EXIT(
      {
        read(text);
      },
      testing::ExitedWithCode(1), "preparsing of blif file failed ! aborting \\.\\.\\.");
}

TEST_F(BlifParser, ConvertWithoutDriverUsesItsOwnForest)
{
  bddpp_manager* man = new bddpp_manager();
  Bddexpressionwood wood(man);
  // The order of creation fixes the indices: a gets 0 and z gets 1, the index looked up below.
  wood.New_var_last("a");
  wood.New_var_last("z");
  class_equation_blif block;
  std::list<std::string> names = {"a", "z"};
  // The last name is the variable defined and the last value of a row is its output, so the row 0,
  // 1 reads "a=0 gives z=1", that is z = not a.
  std::list<std::list<int>> rows = {{0, 1}};
  block.add_vars(names);
  block.add_pla(rows);
  // The conversion is done on the copy, so the names and the rows must both survive the copy
  // constructor.
  class_equation_blif copy(block);
  EXPECT_EQ(copy.my_vars(), names);
  Bddexpression* e = copy.bddexpression_convert(&wood);
  ASSERT_NE(e, nullptr);
  // Besides returning the expression, the conversion files it in the forest under the index of z.
  EXPECT_EQ(wood.exp_by_index(1), e);
  EXPECT_EQ(man->Bdd_equiv(e->bddexp, man->Bdd_not(man->Bdd_var_by_name("a"))), 1);
}

}  // namespace
