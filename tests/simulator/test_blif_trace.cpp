// The rule trace that every load writes to the .log, line by line.

#include "test_blif_fixture.h"

namespace {

using BlifTrace = BlifFiles;

// The parser works bottom-up, so a rule's line comes after the lines of its parts. The number is
// the rule, and the one after a comma its alternative.
TEST_F(BlifTrace, SmallCircuitTraceVerbatim)
{
  std::string err;
  ASSERT_EQ(read_quietly(".model toggle\n"
                         ".inputs en\n"
                         ".outputs q\n"
                         ".latch d q 0\n"
                         ".names en q d\n"
                         "10 1\n"
                         "01 1\n"
                         ".end\n",
                         err),
            0);
  // Rule 7 is logged before the latch's first name is read, as the empty start of the equation
  // list; 7,2 then follows once for the latch and once for the block. Lists grow from the left: en
  // starts one with rule 5, q and d join it with 5,2. The row 10 1 gives 18,2, 18 and 18,2 for its
  // three values, then 16 for the row; the first row closes with 15, the second with 15,2.
  EXPECT_EQ(log_text(),
            "6 --> toggle\n"
            "19 --> nom circuit\n"
            "2 --> definition nom declaration\n"
            "6 --> en\n"
            "5 --> creation liste ident\n"
            "3,2 --> definition liste inputs\n"
            "6 --> q\n"
            "5 --> creation liste ident\n"
            "4,2 --> definition liste output\n"
            "7 --> equation booleenne gen seule\n"
            "6 --> d\n"
            "12 --> def var suivante\n"
            "6 --> q\n"
            "13 --> def var actuelle\n"
            "14 --> valeur initiale 0\n"
            "9 --> def equation latch\n"
            "8 --> equation de latch\n"
            "7,2 --> ajout equation gen liste\n"
            "6 --> en\n"
            "5 --> creation liste ident\n"
            "6 --> q\n"
            "5,2 --> ajout ident liste\n"
            "6 --> d\n"
            "5,2 --> ajout ident liste\n"
            "11 --> def declaration bool\n"
            "18,2 --> operateur ``1 logique''\n"
            "17 -->  liste de var a 1 element\n"
            "18 --> operateur ``0 logique''\n"
            "17,2 -->  add var liste\n"
            "18,2 --> operateur ``1 logique''\n"
            "17,2 -->  add var liste\n"
            "16 --> produit\n"
            "15 --> premier produit\n"
            "18 --> operateur ``0 logique''\n"
            "17 -->  liste de var a 1 element\n"
            "18,2 --> operateur ``1 logique''\n"
            "17,2 -->  add var liste\n"
            "18,2 --> operateur ``1 logique''\n"
            "17,2 -->  add var liste\n"
            "16 --> produit\n"
            "15,2 --> OR produit\n"
            "10 --> def equation bool\n"
            "8,2 --> equation boolenne\n"
            "7,2 --> ajout equation gen liste\n"
            "1 --> definition finale\n");
  // The trace goes to the .log alone; the error stream gets nothing but the progress lines.
  EXPECT_EQ(err, "preparsing file ...\nparsing terminated ...\n");
}

// Empty input and output lists, a block without rows, a don't-care value
// and initial value 1.
TEST_F(BlifTrace, EmptyListsRestrictedBlockAndDontCare)
{
  std::string err;
  ASSERT_EQ(read_quietly(".model m\n"
                         ".latch n s 1\n"
                         ".names s n\n"
                         "- 1\n"
                         ".names z\n"
                         ".end\n",
                         err),
            0);
  // With .inputs and .outputs left out, the alternatives 3 and 4 replace 3,2 and 4,2, and no list
  // of names is started for them. The initial value 1 shows as 14,2 and the dash as 18,3. The
  // block for z has no rows, so it ends with 10,2 in place of 10, with no lines of rules 15 to 18
  // between.
  EXPECT_EQ(log_text(),
            "6 --> m\n"
            "19 --> nom circuit\n"
            "2 --> definition nom declaration\n"
            "3 --> definition liste inputs vide\n"
            "4 --> definition liste output vide\n"
            "7 --> equation booleenne gen seule\n"
            "6 --> n\n"
            "12 --> def var suivante\n"
            "6 --> s\n"
            "13 --> def var actuelle\n"
            "14,2 --> valeur initiale 1\n"
            "9 --> def equation latch\n"
            "8 --> equation de latch\n"
            "7,2 --> ajout equation gen liste\n"
            "6 --> s\n"
            "5 --> creation liste ident\n"
            "6 --> n\n"
            "5,2 --> ajout ident liste\n"
            "11 --> def declaration bool\n"
            "18,3 --> indiferent detecte :\n"
            "17 -->  liste de var a 1 element\n"
            "18,2 --> operateur ``1 logique''\n"
            "17,2 -->  add var liste\n"
            "16 --> produit\n"
            "15 --> premier produit\n"
            "10 --> def equation bool\n"
            "8,2 --> equation boolenne\n"
            "7,2 --> ajout equation gen liste\n"
            "6 --> z\n"
            "5 --> creation liste ident\n"
            "11 --> def declaration bool\n"
            "10,2 --> def equation bool restreinte\n"
            "8,2 --> equation boolenne\n"
            "7,2 --> ajout equation gen liste\n"
            "1 --> definition finale\n");
}

// Characters outside names on the .model line go to the .log where they
// stand and only shorten the model's name.
TEST_F(BlifTrace, ModelLineCharactersEchoedAndDropped)
{
  std::string err;
  ASSERT_EQ(read_quietly(".model my-chip.v2 # from a tool\n"
                         ".inputs a\n"
                         ".outputs b\n"
                         ".names a b\n"
                         "1 1\n"
                         ".end\n",
                         err),
            0)
      << err;
  std::string log = log_text();
  // The scanner echoes - and . while it reads the name, before the rule that prints the name runs,
  // so both stand in front of "6 -->" on the same line. The text behind # leaves nothing there.
  EXPECT_EQ(log.substr(0, log.find('\n') + 1), "-.6 --> mychipv2\n");
  EXPECT_EQ(err, "preparsing file ...\nparsing terminated ...\n");
}

TEST_F(BlifTrace, NoTraceWhenTheFlagIsOff)
{
  // These are the steps of read(), written out because read() parses with the trace flag fixed at
  // 1. The objects go into the fixture's members, so TearDown deletes them.
  write_blif(".model m\n.inputs a\n.outputs b\n.names a b\n1 1\n.end\n");
  blif = new std::ifstream(path.c_str());
  log = new std::fstream(log_path.c_str(), std::ios::out | std::ios::trunc);
  driver = new class_blif_parser();
  scanner = new blifFlexLexer(blif, log);
  driver->scanner = scanner;
  // Keeps the progress lines out of the test's own output; the captured text is dropped.
  testing::internal::CaptureStderr();
  driver->preparse(path.c_str());
  scanner->yyrestart(blif);
  int result = driver->parse(*log, 0);
  testing::internal::GetCapturedStderr();
  // log_text opens the file a second time and sees only what has been written out. Without the
  // flush a short trace could still sit in the buffer, and the check for an empty log would pass
  // wrongly.
  log->flush();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(log_text(), "");
}

// Alternative 1 is printed as the bare rule number, so (1, 1) gives "1 -->" and (3, 2) gives "3,2
// -->". The fourth argument is the trace flag; with 0 the call writes nothing, not even an empty
// line.
TEST(BlifDebugerLaw, LineFormat)
{
  std::ostringstream os;
  blif_debuger_law(3, 2, "definition liste inputs", 1, os);
  blif_debuger_law(1, 1, "definition finale", 1, os);
  blif_debuger_law(18, 3, "indiferent detecte :", 0, os);
  EXPECT_EQ(os.str(), "3,2 --> definition liste inputs\n1 --> definition finale\n");
}

}  // namespace
