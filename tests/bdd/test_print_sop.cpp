// Sum-of-products text printers.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bdd_test_util.h"
#include "bddpp.h"

namespace {

// Manager a, b, c and f whose option-1 products are a.!b then c.
class PrintSopTest : public bddtest::AbcManager {
 protected:
  // The base SetUp has to run first, as a, b and c are used right after it.
  void SetUp() override {
    AbcManager::SetUp();
    bdd nb = m.Bdd_not(b);
    bdd anb = m.Bdd_and(a, nb);
    f = m.Bdd_or(anb, c);
  }
  bdd f;
};

TEST_F(PrintSopTest, ProductsOfTheExampleComeInTheExpectedOrder) {
  // The worked texts below rely on this order of Bdd_sop's products.
  std::vector<bdd> table(16);
  // Bdd_sop fills the caller's array and returns the number of products. The assertion stops the
  // test before entries that were not filled are compared.
  ASSERT_EQ(m.Bdd_sop(f, table.data(), 1), 2);
  EXPECT_EQ(table[0], m.Bdd_and(a, m.Bdd_not(b)));
  EXPECT_EQ(table[1], c);
}

TEST_F(PrintSopTest, WorkedExampleTexts) {
  // The four texts are the OR, the AND, and what goes before and after a negated name. The prefix
  // and suffix of the second form belong to the name and stay inside the negation.
  EXPECT_EQ(m.Print_sop_to_String(" or ", " and ", "not ", "", f, 1),
            "a and not b or c");
  EXPECT_EQ(m.Print_sop_to_String_pref_suff(" or ", " and ", "not ", "", f,
                                            "x_", "_p", 1),
            "x_a_p and not x_b_p or x_c_p");
  EXPECT_EQ(m.Print_sop_to_String(" + ", ".", "\\overline{", "}", f, 1),
            "a.\\overline{b} + c");
  std::ostringstream cat;
  // Names are replaced by V[index], so a, b and c become 0, 1 and 2.
  m.Print_cat_sop(" or ", " and ", "not ", "", cat, f, "V", 1);
  EXPECT_EQ(cat.str(), "V[0] and not V[1] or V[2]");
  // These two forms have fixed operators. The VHDL one also brackets each product when there are
  // several.
  EXPECT_EQ(m.Print_sop_to_ESTEREL_String(f, 1), "a and not b or c");
  EXPECT_EQ(m.Print_sop_to_VHDL_String(f, 1), "(a and not b) or (c)");
}

// Two calls on one stream give "c" directly followed by "a": the caller adds any separator or line
// end.
TEST_F(PrintSopTest, StreamMembersWriteTheSameTextsWithoutLineEnd) {
  std::ostringstream os;
  m.Print_sop(" or ", " and ", "not ", "", os, f, 1);
  m.Print_sop("+", ".", "!", "", os, f, 1);
  EXPECT_EQ(os.str(), "a and not b or ca.!b+c");

  std::ostringstream ps;
  m.Print_sop_pref_suff("|", "&", "~(", ")", ps, f, "<", ">", 1);
  EXPECT_EQ(ps.str(), "<a>&~(<b>)|<c>");
}

TEST_F(PrintSopTest, ProductMembers) {
  // Built with not c first, yet printed as a then c: literals come in variable index order.
  bdd p = m.Bdd_and(m.Bdd_not(c), a);
  EXPECT_EQ(m.Print_product_to_String("*", "/", "", p), "a*/c");
  EXPECT_EQ(m.Print_product_to_String_pref_suff("*", "not(", ")", p, "s.", "'"),
            "s.a'*not(s.c')");
  std::ostringstream os;
  m.Print_product("*", "/", "", os, p);
  m.Print_product_pref_suff(" & ", "!", "", os, p, "[", "]");
  EXPECT_EQ(os.str(), "a*/c[a] & ![c]");
  std::ostringstream cat;
  m.Print_cat_product(" && ", "!(", ")", cat, p, "in");
  // c is written in[2], not in[1]: the number is the variable index, not the position in the
  // product.
  EXPECT_EQ(cat.str(), "in[0] && !(in[2])");
}

// Constants print as 0 and 1 whatever the operators and the option.
TEST_F(PrintSopTest, ConstantsWhateverOperatorsAndOption) {
  // 3 and 7 lie beyond the options 0, 1 and 2 that select products, and must not disturb the
  // constants.
  for (int opt : {0, 1, 2, 3, 7}) {
    SCOPED_TRACE(opt);
    bdd zero = m.Bdd_zero();
    bdd one = m.Bdd_one();
    EXPECT_EQ(m.Print_sop_to_String("OR", "AND", "NOT", "TON", zero, opt), "0");
    EXPECT_EQ(m.Print_sop_to_String("OR", "AND", "NOT", "TON", one, opt), "1");
    EXPECT_EQ(m.Print_sop_to_String_pref_suff("OR", "AND", "N", "", one, "p", "s", opt), "1");
    // Esterel has its own words for the constants: tick for 1 and its negation for 0. VHDL writes
    // quoted bits.
    EXPECT_EQ(m.Print_sop_to_ESTEREL_String(zero, opt), "not tick");
    EXPECT_EQ(m.Print_sop_to_ESTEREL_String(one, opt), "tick");
    EXPECT_EQ(m.Print_sop_to_VHDL_String(zero, opt), "'0'");
    EXPECT_EQ(m.Print_sop_to_VHDL_String(one, opt), "'1'");
    std::ostringstream os;
    m.Print_cat_sop("OR", "AND", "N", "", os, zero, "V", opt);
    m.Print_cat_sop("OR", "AND", "N", "", os, one, "V", opt);
    EXPECT_EQ(os.str(), "01");
  }
  // The product members accept the constants too, although neither has a literal to print.
  EXPECT_EQ(m.Print_product_to_String("AND", "N", "", m.Bdd_zero()), "0");
  EXPECT_EQ(m.Print_product_to_String("AND", "N", "", m.Bdd_one()), "1");
  std::ostringstream cat;
  m.Print_cat_product("AND", "N", "", cat, m.Bdd_zero(), "V");
  m.Print_cat_product("AND", "N", "", cat, m.Bdd_one(), "V");
  EXPECT_EQ(cat.str(), "01");
}

struct SingleProductCase {
  const char* what;
  // A number rather than a bdd, because the functions need the fixture's manager and are built
  // inside the loop.
  int which;  // 0: not b, 1: c and a (built in that order), 2: a and not c
  const char* not_pre;
  const char* not_post;
  const char* text;
  const char* vhdl;
};

TEST_F(PrintSopTest, SingleProductsHaveNoOrAndNoVhdlBrackets) {
  const SingleProductCase cases[] = {
      {"negative literal", 0, "not ", "", "not b", "not b"},
      {"overline closes after the suffix", 0, "\\overline{", "}", "\\overline{b}", "not b"},
      {"index order, not call order", 1, "not ", "", "a and c", "a and c"},
      {"mixed product", 2, "~", "", "a and ~c", "a and not c"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Starts as an empty handle; exactly one of the tests on which fills it for the values 0 to 2
    // used in the table.
    bdd g;
    if (k.which == 0) g = m.Bdd_not(b);
    if (k.which == 1) g = m.Bdd_and(c, a);
    if (k.which == 2) g = m.Bdd_and(a, m.Bdd_not(c));
    // Each function here is a single product that no option can change, so the expected text is
    // the same for all three.
    for (int opt : {0, 1, 2}) {
      // The OR text is in capitals so that a stray one would show in the result.
      EXPECT_EQ(m.Print_sop_to_String(" OR ", " and ", k.not_pre, k.not_post, g, opt), k.text);
      // The VHDL form ignores the negation texts of the case and writes "not ", with no brackets
      // around a lone product.
      EXPECT_EQ(m.Print_sop_to_VHDL_String(g, opt), k.vhdl);
    }
  }
  // The closing brace comes after the suffix _p, so the overline covers the whole decorated name.
  EXPECT_EQ(m.Print_sop_to_String_pref_suff(" or ", "", "\\overline{", "}",
                                            m.Bdd_not(b), "x_", "_p", 0),
            "\\overline{x_b_p}");
}

TEST_F(PrintSopTest, EmptyOperatorTextsRunNamesTogether) {
  bdd g = m.Bdd_and(m.Bdd_and(a, b), c);
  EXPECT_EQ(m.Print_sop_to_String("", "", "", "", g, 0), "abc");
  // f is a.!b + c, yet its text equals that of a.b.c above. With empty texts neither the negation
  // nor the OR leaves a trace.
  EXPECT_EQ(m.Print_sop_to_String("", "", "", "", f, 1), "abc");
}

TEST_F(PrintSopTest, OptionSelectsTheProducts) {
  bdd aorb = m.Bdd_or(a, b);
  // Option 0: disjoint cubes; 1: enlarged; 7 acts as 0.
  EXPECT_EQ(m.Print_sop_to_String(" + ", ".", "!", "", aorb, 0), "a + !a.b");
  // Option 1 enlarges the cube !a.b to b, which may overlap a; option 0 keeps !a because its cubes
  // are disjoint.
  EXPECT_EQ(m.Print_sop_to_String(" + ", ".", "!", "", aorb, 1), "a + b");
  EXPECT_EQ(m.Print_sop_to_String(" + ", ".", "!", "", aorb, 7), "a + !a.b");
  EXPECT_EQ(m.Print_sop_to_VHDL_String(aorb, 0), "(a) or (not a and b)");
  // Essential primes only for the consensus function.
  bdd na = m.Bdd_not(a);
  // b.c is redundant: where b = c = 1, a = 1 is covered by a.b and a = 0 by !a.c. Option 2
  // therefore leaves it out.
  bdd g = m.Bdd_or(m.Bdd_or(m.Bdd_and(a, b), m.Bdd_and(na, c)), m.Bdd_and(b, c));
  EXPECT_EQ(m.Print_sop_to_String(" or ", " and ", "not ", "", g, 2),
            "a and b or not a and c");
}

// The product members check no manager; a product of another manager,
// whose variable indices may lie beyond this manager's names, gives no text.
TEST(PrintSopForeign, ProductOfAnotherManagerGivesNoText) {
  bddpp_manager m1, m2;
  m1.New_var_last("a");
  // Only index 0 has a name in m1, while the product uses 38 and 39.
  for (int k = 0; k < 40; k++) m2.New_var_last("o" + std::to_string(k));
  bdd p = m2.Bdd_and(m2.Bdd_var_by_index(38), m2.Bdd_not(m2.Bdd_var_by_index(39)));
  // An empty string is the result, not an exit; the sum-of-products members behave differently, as
  // the death test below shows.
  EXPECT_EQ(m1.Print_product_to_String(".", "!", "", p), "");
  std::ostringstream os;
  m1.Print_product(".", "!", "", os, p);
  m1.Print_cat_product(".", "!", "", os, p, "V");
  EXPECT_EQ(os.str(), "");
  // Its constants are still the two characters.
  EXPECT_EQ(m1.Print_product_to_String(".", "!", "", m2.Bdd_one()), "1");
}

TEST(PrintSopDeath, ForeignFunctionEndsTheProgram) {
  bddpp_manager m1, m2;
  m1.New_var_last("a");
  // x has index 0, for which m1 does have a name. The exit with code 1 thus comes from the manager
  // check in Bdd_sop, not from a missing name.
  bdd x = m2.New_var_last("x");
  EXPECT_EXIT(m1.Print_sop_to_String("+", ".", "!", "", x, 0),
              ::testing::ExitedWithCode(1), "ERROR in bddpp_manager::Bdd_sop\\(\\):");
}

}  // namespace
