// Cover printers: general PLA layout, BLIF .names blocks and the qlc cover.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "bddpp.h"

namespace {

// Variables a, b, c, y; f has the option-1 products a.!b then c.
class PrintCoverTest : public ::testing::Test {
 protected:
  // Indices follow creation order: a 0, b 1, c 2, y 3. They fix the column order and select the
  // entries of ren. y serves as output and stays out of f.
  void SetUp() override {
    a = m.New_var_last("a");
    b = m.New_var_last("b");
    c = m.New_var_last("c");
    y = m.New_var_last("y");
    bdd nb = m.Bdd_not(b);
    bdd anb = m.Bdd_and(a, nb);
    f = m.Bdd_or(anb, c);
  }
  // left is the output variable, right the function to cover, and opt the choice of products.
  std::string blif(bdd left, bdd right, int opt = 1) {
    std::ostringstream os;
    m.BLIF_print(os, left, right, opt);
    return os.str();
  }
  std::string qlc(bdd left, bdd right, int opt = 1) {
    std::ostringstream os;
    m.QLC_print(os, ren, left, right, opt);
    return os.str();
  }
  bddpp_manager m;
  bdd a, b, c, y, f;
  // Indexed by variable index: the covers with renaming write ren[2] = 12 where the others write
  // the name c.
  long ren[4] = {10, 11, 12, 13};
};

TEST_F(PrintCoverTest, WorkedExampleBlif) {
  // Row 10- is a.!b and row --1 is c; a dash marks a variable absent from that product.
  EXPECT_EQ(blif(y, f), ".names  a b c y\n10- 1\n--1 1\n");
}

TEST_F(PrintCoverTest, WorkedExampleQlc) {
  // Same rows as the BLIF cover, but a comma separates them and a semicolon closes the last.
  EXPECT_EQ(qlc(y, f), "10 11 12 13:\n1 0 -  1,\n- - 1  1;\n");
}

TEST_F(PrintCoverTest, ConstantRightMembers) {
  // A constant has no support, so there are no input columns and the header holds the output
  // alone.
  EXPECT_EQ(blif(y, m.Bdd_one()), ".names  y\n1\n");
  EXPECT_EQ(blif(y, m.Bdd_zero()), ".names  y\n0\n");
  EXPECT_EQ(qlc(y, m.Bdd_one()), "13:\n1;\n");
  EXPECT_EQ(qlc(y, m.Bdd_zero()), "13:\n0;\n");
  // Option 1 gives constant 0 one product: still the single character.
  EXPECT_EQ(blif(y, m.Bdd_zero(), 0), ".names  y\n0\n");
}

TEST_F(PrintCoverTest, OnlySupportVariablesAreColumns) {
  EXPECT_EQ(blif(y, m.Bdd_not(b)), ".names  b y\n0 1\n");
  EXPECT_EQ(qlc(y, m.Bdd_not(b)), "11 13:\n0  1;\n");
  // The output column comes last even when its index is lower than that of the input: c (12) is
  // written before a (10).
  EXPECT_EQ(qlc(a, c), "12 10:\n1  1;\n");
  // Option 0 rows are the disjoint cubes, in Bdd_sop's order.
  bdd aorb = m.Bdd_or(a, b);
  // The second row is 01 and not -1: disjoint cubes may not both hold for a = b = 1.
  EXPECT_EQ(blif(c, aorb, 0), ".names  a b c\n1- 1\n01 1\n");
}

TEST_F(PrintCoverTest, GeneralLayoutWritesEveryTextVerbatim) {
  std::ostringstream os;
  // The texts are, in order, name prefix and suffix, opening, end of header, row separator,
  // closing, and the string after each input character. A constant has no input character, so "_"
  // is absent from its text.
  m.PLA_print_pref_suff(os, y, f, "<", ">", "BEGIN ", " =\n", " |\n", " END\n",
                        "_", 1);
  EXPECT_EQ(os.str(), "BEGIN <a> <b> <c> <y> =\n1_0_-_ 1 |\n-_-_1_ 1 END\n");
  std::ostringstream on;
  m.PLA_print_pref_suff(on, y, m.Bdd_one(), "<", ">", "BEGIN ", " =\n", " |\n",
                        " END\n", "_", 1);
  EXPECT_EQ(on.str(), "BEGIN <y> =\n1 END\n");
  std::ostringstream rn;
  // The prefix goes before the renamed number, giving v10 for a.
  m.PLA_print_pref_suff_with_renaming(rn, y, f, "v", "", "", "->", ";", ".",
                                      "", 1, ren);
  EXPECT_EQ(rn.str(), "v10 v11 v12 v13->10- 1;--1 1.");
}

// A cover needs a variable as its output: anything else is refused with a
// message and writes nothing, rather than an invalid header.
TEST_F(PrintCoverTest, LeftMemberThatIsNotAVariableIsRefused) {
  // z has index 0 in its own manager, the index of a in m, so an index test alone would accept it.
  // The negative literal likewise shares its node with y and differs only by sign.
  bddpp_manager other;
  bdd z = other.New_var_last("z");
  struct Case {
    const char* what;
    bdd left;
  } cases[] = {
      {"constant 1", m.Bdd_one()},
      {"constant 0", m.Bdd_zero()},
      {"negative literal", m.Bdd_not(y)},
      {"function", m.Bdd_and(a, y)},
      {"other manager", z},
      {"empty handle", bdd()},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::ostringstream b1, q1;
    // One capture per call, so that each message can be tied to its printer.
    testing::internal::CaptureStderr();
    m.BLIF_print(b1, k.left, f, 1);
    std::string err_blif = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    m.QLC_print(q1, ren, k.left, f, 1);
    std::string err_qlc = testing::internal::GetCapturedStderr();
    EXPECT_EQ(b1.str(), "");
    EXPECT_EQ(q1.str(), "");
    // The message names the general layout member, which BLIF_print goes through, rather than
    // BLIF_print itself.
    EXPECT_EQ(err_blif,
              "error in bddpp_manager::PLA_print_pref_suff(): left member is "
              "not a variable, cover not written\n");
    EXPECT_EQ(err_qlc,
              "error in bddpp_manager::PLA_print_pref_suff_with_renaming(): left "
              "member is not a variable, cover not written\n");
  }
}

TEST_F(PrintCoverTest, CoverGoesToTheStreamOnly) {
  std::ostringstream os;
  testing::internal::CaptureStderr();
  m.BLIF_print(os, y, f, 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(os.str(), ".names  a b c y\n10- 1\n--1 1\n");
}

TEST(PrintCoverDeath, RightMemberOfAnotherManagerEndsTheProgram) {
  bddpp_manager m1, m2;
  bdd y = m1.New_var_last("y");
  bdd x = m2.New_var_last("x");
  std::ostringstream os;
  // The left member is a variable of m1 and passes, so it is the product computation on the
  // foreign right member that exits. EXPECT_EXIT runs the call in a child process, and the
  // brackets are escaped because the text is a regular expression.
  EXPECT_EXIT(m1.BLIF_print(os, y, x, 0), ::testing::ExitedWithCode(1),
              "ERROR in bddpp_manager::Bdd_sop\\(\\):");
}

}  // namespace
