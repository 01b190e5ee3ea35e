// The word-level pre-pass: which names it declares, in which group and
// order, and the files it refuses before the grammar runs.

#include <regex>
#include <vector>

#include "test_blif_fixture.h"

namespace {

using Prepass = BlifFiles;

// Asks the manager for each variable by index, from 0 up to its count, so the result lists the
// names in index order. Comparing it with a literal vector therefore checks the order of
// declaration as well as the set of names, and shows that no name took two indices.
std::vector<std::string> declared_names(class_blif_parser* p)
{
  std::vector<std::string> names;
  bddpp_manager* man = p->declaration->manager_associe();
  for (long i = 0; i < man->Nb_bdd_vars(); i++) names.push_back(man->Name_var_by_index(i));
  return names;
}

// Copies the first count entries of one of the record's raw arrays so that it can be compared as a
// vector. The count must be the one the record keeps for that array; state_vars and
// next_state_vars share nb_sv, as each latch gives one name to both.
std::vector<std::string> group(const std::string* names, int count)
{
  return std::vector<std::string>(names, names + count);
}

// One file that mixes the cases that must not add a name: words before the model, extra words
// after its name, and a comment behind the inputs. The groups are also written out of order, so
// the expected vectors show which of them are sorted and which follow the file.
TEST_F(Prepass, GroupsInLayoutOrder)
{
  testing::internal::CaptureStderr();
  class_blif_parser* p = prepass(
      "# written by hand\n"
      "words before the model\n"
      ".model top words of the name\n"
      ".inputs c a b # x y\n"
      ".outputs z y\n"
      ".names a b t1\n"
      "11 1\n"
      ".names q t1 c z\n"
      "1-1 1\n"
      "-11 0\n"
      ".latch t2 s 0\n"
      ".latch x2 q 1\n"
      ".names s a t2\n"
      "-1 1\n"
      ".names s y\n"
      "0 1\n"
      ".names q x2\n"
      "0 1\n"
      ".end\n");
  std::string err = testing::internal::GetCapturedStderr();
  // The text ends with a line break after .end, which gives exactly one notice. The same check in
  // BackslashJoinsLinesAndIsNoWord, whose text stops right at .end, expects an empty stream.
  EXPECT_EQ(err, "preparsing file ...\n");
  ASSERT_EQ(p->preparse_ok, 1);
  ASSERT_NE(p->declaration, nullptr);
  b_autom_dec* d = p->declaration;
  // Latches follow their lines in the file: s comes before q although q sorts first. The inputs,
  // written c a b, and the outputs, written z y, come back sorted instead.
  EXPECT_EQ(group(d->state_vars, d->nb_sv), (std::vector<std::string>{"s", "q"}));
  EXPECT_EQ(group(d->next_state_vars, d->nb_sv), (std::vector<std::string>{"t2", "x2"}));
  EXPECT_EQ(group(d->inputs, d->nb_in), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(group(d->outputs, d->nb_out), (std::vector<std::string>{"y", "z"}));
  // q was read before its latch line and t2, x2 feed latches: t1 alone is
  // local.
  EXPECT_EQ(group(d->locals, d->nb_loc), (std::vector<std::string>{"t1"}));
  // The groups are laid end to end: states, next states, inputs, outputs, locals. With two latches
  // that puts s and q at 0 and 1, t2 and x2 at 2 and 3, the inputs from 4, the outputs from 7 and
  // t1 at 9, which is why x2 is looked up as 3 below.
  EXPECT_EQ(declared_names(p),
            (std::vector<std::string>{"s", "q", "t2", "x2", "a", "b", "c", "y", "z", "t1"}));
  EXPECT_EQ(p->nb_initial_values, 2);
  EXPECT_NE(p->initial_values, nullptr);
  EXPECT_EQ(d->wood_associee()->exp_number(), 0);
  EXPECT_EQ(d->ident_associe("x2"), 3);
  // An undeclared name gives -1, which cannot be mistaken for an index since those start at 0.
  EXPECT_EQ(d->ident_associe("nothing"), -1);
}

// Covers a backslash set apart by a blank and one glued to a name: "b\" must still give b. The
// continued .names line has to be read as a b c z, with z as the driven name, to agree with its
// three-column row 111.
TEST_F(Prepass, BackslashJoinsLinesAndIsNoWord)
{
  testing::internal::CaptureStderr();
  class_blif_parser* p = prepass(".model m\n.inputs a \\\n b\\\n c\n.outputs z\n.names a b \\\n c z\n111 1\n.end");
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(p->preparse_ok, 1) << err;
  EXPECT_EQ(declared_names(p), (std::vector<std::string>{"a", "b", "c", "z"}));
  // No line break after .end: nothing is read twice.
  EXPECT_EQ(err, "");
}

// A name in two groups is one variable: it keeps the index of its first
// group and the counts still count it in each group.
TEST_F(Prepass, NameInTwoGroupsDeclaredOnce)
{
  testing::internal::CaptureStderr();
  class_blif_parser* p = prepass(
      ".model shift\n"
      ".inputs a\n"
      ".outputs q1 q3\n"
      ".latch a q1 0\n"
      ".latch q1 q2 1\n"
      ".latch q2 q3 0\n"
      ".latch k k 1\n"
      ".end\n");
  // The text is not needed here, but the capture must still be closed: googletest allows one
  // stderr capture at a time, and the next test to start one would abort.
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(p->preparse_ok, 1);
  b_autom_dec* d = p->declaration;
  // The counts add up memberships, not variables: 4 states, 4 next states, 1 input and 2 outputs
  // make 11 entries for only 5 distinct names.
  EXPECT_EQ(d->nb_sv, 4);
  EXPECT_EQ(d->nb_in, 1);
  EXPECT_EQ(d->nb_out, 2);
  EXPECT_EQ(d->nb_loc, 0);
  EXPECT_EQ(group(d->next_state_vars, d->nb_sv), (std::vector<std::string>{"a", "q1", "q2", "k"}));
  // The four latch outputs take 0 to 3. Next comes a, met first as the next state of the first
  // latch, so it gets 4 from that group and the inputs add nothing. The latch k, which feeds
  // itself, also stays one variable.
  EXPECT_EQ(declared_names(p), (std::vector<std::string>{"q1", "q2", "q3", "k", "a"}));
  EXPECT_EQ(p->nb_initial_values, 4);
}

// Without a .model line the directives count as words before the model: neither a nor b is
// declared. This is accepted, so a caller that sees preparse_ok at 1 may still hold a record with
// no variables.
TEST_F(Prepass, FileWithoutModelGivesAnEmptyRecord)
{
  class_blif_parser* p = prepass(".inputs a\n.names a b\n1 1\n");
  ASSERT_EQ(p->preparse_ok, 1);
  EXPECT_EQ(p->declaration->manager_associe()->Nb_bdd_vars(), 0);
}

TEST_F(Prepass, MissingFileIsReported)
{
  class_blif_parser p;
  std::string missing = dir + "/none.blif";
  testing::internal::CaptureStderr();
  // The return value and preparse_ok run opposite ways on failure: the call returns 1 while the
  // flag stays 0. Code that tests one must not be moved to the other without turning the condition
  // round.
  EXPECT_EQ(p.preparse(missing.c_str()), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(p.preparse_ok, 0);
  EXPECT_EQ(p.declaration, nullptr);
  EXPECT_NE(err.find("ERROR in file " + missing), std::string::npos) << err;
}

// A directory opens as a stream but fails every read: reported, no throw.
TEST_F(Prepass, DirectoryIsReportedNotThrown)
{
  class_blif_parser p;
  std::string folder = dir + "/folder.blif";
  // An assertion rather than an expectation: without the directory the call below would meet a
  // missing path, which is the case of MissingFileIsReported.
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  testing::internal::CaptureStderr();
  EXPECT_EQ(p.preparse(folder.c_str()), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(p.preparse_ok, 0);
  EXPECT_EQ(p.declaration, nullptr);
  EXPECT_NE(err.find("ERROR in file " + folder + ": cannot be read"), std::string::npos) << err;
}

TEST_F(Prepass, WordsAfterEndEachWriteTheNotice)
{
  testing::internal::CaptureStderr();
  class_blif_parser* p = prepass(".model m\n.end\nmore words\n");
  std::string err = testing::internal::GetCapturedStderr();
  // Words after .end are not a fault; they only add notices, and the record is still accepted.
  EXPECT_EQ(p->preparse_ok, 1);
  // Two words, then the last one once more at the end of the file.
  EXPECT_EQ(err, "preparsing file ...\npreparsing file ...\npreparsing file ...\n");
}

// Files the pre-pass refuses: every message names the file and the line.
struct refused_case {
  // Printed when a case fails and also turned into the test's name, so titles must remain distinct
  // once everything but letters and digits has become an underscore.
  const char* title;
  const char* text;
  // Each entry is searched for by itself in the captured stream, so other output may stand between
  // or around them.
  std::vector<std::string> messages;  // %F stands for the file's path
};

// Googletest finds this overload through the argument's type and prints the title in place of the
// raw bytes of the struct.
void PrintTo(const refused_case& c, std::ostream* os) { *os << c.title; }

std::vector<refused_case> refused_cases()
{
  return {
      {"inputs and outputs share a name",
       ".model m\n.inputs a b\n.outputs c b\n.names a c\n1 1\n.end\n",
       {"PARSING ERROR: sets of inputs and outputs are not exclusive !\n"
        " --> Found Signal(s): {b}\n\n",
        "ERROR in file %F, line 3: \"b\" is both an input and an output\n"}},
      {"two latches with one output",
       ".model m\n.inputs a b\n.latch a q 0\n.latch b q 1\n.end\n",
       {"ERROR in file %F, line 4: latch output \"q\" is defined twice (the first is at line 3)\n"}},
      {"latch output that is an input",
       ".model m\n.inputs a b\n.latch b a 0\n.end\n",
       {"ERROR in file %F, line 3: latch output \"a\" is also an input\n"}},
      {"block driving an input",
       ".model m\n.inputs a b\n.outputs z\n.names b a\n1 1\n.names a z\n1 1\n.end\n",
       {"ERROR in file %F, line 4: a .names block cannot drive the input \"a\"\n"}},
      {"block driving a latch output",
       ".model m\n.inputs a\n.outputs z\n.names a q\n1 1\n.latch z q 0\n.names q z\n1 1\n.end\n",
       {"ERROR in file %F, line 4: a .names block cannot drive the latch output \"q\"\n"}},
      {"second block for one variable",
       ".model m\n.inputs a b\n.outputs z\n.names a z\n1 1\n\n.names b z\n1 1\n.end\n",
       {"ERROR in file %F, line 7: second .names block for \"z\" (the first is at line 4)\n"}},
      {"name cut apart on a .names line",
       ".model m\n.inputs a\n.outputs z\n.names a.b z\n1 1\n.end\n",
       {"ERROR in file %F, line 4: \"a.b\" is cut apart by characters outside names\n"}},
      {"name cut apart on the .inputs line",
       ".model m\n.inputs x[0] y\n.end\n",
       {"ERROR in file %F, line 2: \"x[0]\" is cut apart by characters outside names\n"}},
      {"name beginning with a digit",
       ".model m\n.inputs a\n.outputs 3z\n.end\n",
       {"ERROR in file %F, line 3: \"3z\" is not a name (letters, digits, _ and @, not beginning "
        "with a digit)\n"}},
      {"cover row with a digit outside 0 and 1",
       ".model m\n.inputs a b\n.outputs z\n.names a b z\n11 1\n12 1\n.end\n",
       {"ERROR in file %F, line 6: \"12\" is not a cover row (0, 1 and - only)\n"}},
      {"logic directive outside the subset",
       ".model m\n.inputs a b\n.outputs z\n.gate and2 A=a B=b O=z\n.end\n",
       {"ERROR in file %F, line 4: unknown directive \".gate\"\n"}},
      {"subcircuit", ".model m\n.inputs a\n.outputs z\n.subckt inv x=a y=z\n.end\n",
       {"ERROR in file %F, line 4: unknown directive \".subckt\"\n"}},
      {"keyword in capitals", ".model m\n.INPUTS a\n.end\n",
       {"ERROR in file %F, line 2: unknown directive \".INPUTS\"\n"}},
      {"keyword glued to a name", ".model m\n.inputs a\n.outputs z\n.namesa z\n1 1\n.end\n",
       {"ERROR in file %F, line 4: unknown directive \".namesa\"\n"}},
      {"latch with clock fields",
       ".model m\n.inputs a clk\n.latch a q re clk 0\n.end\n",
       {"ERROR in file %F, line 3: .latch needs three fields: next-state name, state name, "
        "initial value 0 or 1\n"}},
      {"latch split over two lines", ".model m\n.inputs a\n.latch a\nq 0\n.end\n",
       {"ERROR in file %F, line 3: .latch needs three fields: next-state name, state name, "
        "initial value 0 or 1\n"}},
      {"latch with initial value 2", ".model m\n.inputs a\n.latch a q 2\n.end\n",
       {"ERROR in file %F, line 3: initial value \"2\" of a latch is not 0 or 1\n"}},
      {"latch field cut apart", ".model m\n.inputs a\n.latch a q.0 0\n.end\n",
       {"ERROR in file %F, line 3: \"q.0\" is cut apart by characters outside names\n"}},
      {"line numbers count CRLF, blank and comment lines",
       ".model m\r\n\r\n# c\r\n.inputs a\r\n.outputs z\r\n.names a z\r\n1 1\r\n\r\n"
       ".names a z\r\n0 1\r\n.end\r\n",
       {"ERROR in file %F, line 9: second .names block for \"z\" (the first is at line 6)\n"}},
      // A stray byte glued to a directive: the scanner drops the byte and
      // reads the directive, so the pre-pass may not read past it.
      {"bracket glued to .inputs", ".model m\n[.inputs a\n.outputs z\n.names a z\n1 1\n.end\n",
       {"ERROR in file %F, line 2: unexpected text \"[\" before the directive \".inputs\"\n"}},
      {"dot glued to .latch", ".model m\n..latch a q 0\n.end\n",
       {"ERROR in file %F, line 2: unexpected text \".\" before the directive \".latch\"\n"}},
      {"byte 0xFF glued to .latch", ".model m\n\xff.latch a q 0\n.end\n",
       {"ERROR in file %F, line 2: unexpected text \"\xff\" before the directive \".latch\"\n"}},
      {"name glued to .outputs", ".model m\nq.outputs z\n.names z\n1\n.end\n",
       {"ERROR in file %F, line 2: unexpected text \"q\" before the directive \".outputs\"\n"}},
      {"stray byte before .model", "\n\n%.model m\n.inputs a\n.end\n",
       {"ERROR in file %F, line 3: unexpected text \"%\" before the directive \".model\"\n"}},
  };
}

// BlifFiles supplies the file handling and is already a test fixture, so only the parameter
// interface is added; TestWithParam would bring in a second testing::Test base.
class PrepassRefuses : public BlifFiles, public testing::WithParamInterface<refused_case> {};

// Puts the path in place of each %F. The text is taken by value, so the shared case stays
// unchanged. The search starts again from the beginning after each replacement, so the path must
// not contain %F itself.
std::string with_path(std::string text, const std::string& path)
{
  for (size_t at = text.find("%F"); at != std::string::npos; at = text.find("%F"))
    text.replace(at, 2, path);
  return text;
}

// Runs the pre-pass alone, in this process: a refusal leaves the flag at 0 and no record, and
// returns to the caller. ParseEndsWithStatusOne runs the same texts through the full read, where a
// refusal ends the program.
TEST_P(PrepassRefuses, NoRecordAndTheLineNamed)
{
  const refused_case& c = GetParam();
  testing::internal::CaptureStderr();
  class_blif_parser* p = prepass(c.text);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(p->preparse_ok, 0);
  EXPECT_EQ(p->declaration, nullptr);
  for (const std::string& m : c.messages)
    EXPECT_NE(err.find(with_path(m, path)), std::string::npos) << "missing: " << m << "\nin: " << err;
}

TEST_P(PrepassRefuses, ParseEndsWithStatusOne)
{
  const refused_case& c = GetParam();
  // The exit happens in a child process, so the test program survives it. The pattern is a regular
  // expression matched anywhere in the child's stderr, hence the escaped dots and the room for the
  // refusal messages before it.
  EXPECT_EXIT(read(c.text), testing::ExitedWithCode(1),
              "preparsing of blif file failed ! aborting \\.\\.\\.");
}

INSTANTIATE_TEST_SUITE_P(Files, PrepassRefuses, testing::ValuesIn(refused_cases()),
                         [](const testing::TestParamInfo<refused_case>& info) {
                           std::string name;
                           // Googletest accepts only letters, digits and underscores here: "latch
                           // with initial value 2" becomes latch_with_initial_value_2. The cast
                           // matters because std::isalnum is undefined for negative values other
                           // than EOF, which a plain char can hold.
                           for (const char* s = info.param.title; *s != '\0'; s++)
                             name += std::isalnum(static_cast<unsigned char>(*s)) ? *s : '_';
                           return name;
                         });

// Several faults in one file are all reported.
TEST_F(Prepass, EveryFaultReported)
{
  testing::internal::CaptureStderr();
  prepass(".model m\n.inputs a\n.outputs z\n.foo 1\n.names a.x z\n1 1\n.latch a\n.end\n");
  std::string err = testing::internal::GetCapturedStderr();
  // Only the start of each message is compared, enough to tie a fault to its line; the full
  // wording is checked by the refused cases.
  EXPECT_NE(err.find(path + ", line 4: unknown directive"), std::string::npos) << err;
  EXPECT_NE(err.find(path + ", line 5: \"a.x\""), std::string::npos) << err;
  EXPECT_NE(err.find(path + ", line 7: .latch needs"), std::string::npos) << err;
}

}  // namespace

namespace {

// Builds the record straight from lists, without a file. The names are given in reverse
// alphabetical order on purpose: any sorting on the way would show.
TEST(BlifDeclarationRecord, ListsKeepTheirOrder)
{
  std::list<std::string> sv = {"s2", "s1"}, nsv = {"n2", "n1"};
  std::list<std::string> in = {"b", "a"}, out = {"z"}, loc = {"y", "x"};
  b_autom_dec d(sv, nsv, in, out, loc);
  EXPECT_EQ(group(d.inputs, d.nb_in), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(group(d.locals, d.nb_loc), (std::vector<std::string>{"y", "x"}));
  bddpp_manager* man = d.manager_associe();
  ASSERT_EQ(man->Nb_bdd_vars(), 9);
  const char* order[] = {"s2", "s1", "n2", "n1", "b", "a", "z", "y", "x"};
  for (long i = 0; i < 9; i++) EXPECT_EQ(man->Name_var_by_index(i), order[i]);
  // Goes from name to BDD identifier and back to an index: s2, s1, n2, n1 and b fill 0 to 4, so a
  // is 5. The next line makes the same trip back to a name.
  EXPECT_EQ(d.ident_associe(d.bdd_ident_associe("a")), 5);
  EXPECT_EQ(d.nom_ident_associe(d.bdd_ident_associe("z")), "z");
  EXPECT_EQ(d.wood_associee()->pbddman, man);
  delete d.wood_associee();
}

// The record starts with a at 0 and l at 1. The first "m" is new, becomes a local and takes the
// next free index, 2; repeating it changes nothing, so three calls add one variable.
TEST(BlifDeclarationRecord, AddIdentAppendsOneLocal)
{
  std::list<std::string> sv, nsv, out;
  std::list<std::string> in = {"a"}, loc = {"l"};
  b_autom_dec d(sv, nsv, in, out, loc);
  d.add_ident("m");
  d.add_ident("a");  // known: nothing
  d.add_ident("m");
  EXPECT_EQ(group(d.locals, d.nb_loc), (std::vector<std::string>{"l", "m"}));
  EXPECT_EQ(d.ident_associe("m"), 2);
  EXPECT_EQ(d.manager_associe()->Nb_bdd_vars(), 3);
  // The wood must report the same count as the manager after an addition, so the two have to grow
  // together.
  EXPECT_EQ(d.wood_associee()->Nb_bdd_vars(), 3);
  delete d.wood_associee();
}

// Each latch needs one state and one next-state name, so lists of different lengths are refused by
// ending the program. The first check has a state too many and uses the constructor taking lists;
// the second swaps the arguments, giving a next state too many, and uses the one taking sets. The
// message names the constructor that refused.
TEST(BlifDeclarationRecord, UnequalLatchListsEndTheProgram)
{
  std::list<std::string> sv = {"s"}, nsv, in, out, loc;
  std::set<std::string> ins, outs, locs;
  EXPECT_EXIT(b_autom_dec(sv, nsv, in, out, loc), testing::ExitedWithCode(1),
              "Parameters error in b_autom_dec::b_autom_dec\\(lists\\)");
  EXPECT_EXIT(b_autom_dec(nsv, sv, ins, outs, locs), testing::ExitedWithCode(1),
              "Parameters error in b_autom_dec::b_autom_dec\\(sets\\)");
}

}  // namespace
