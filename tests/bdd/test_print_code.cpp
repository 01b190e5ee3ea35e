// Per-node evaluation code printers.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "bddpp.h"

namespace {

// x, y and f = x.y: node 4 with then-child the literal node of y (3) and
// else-child the terminal (1) through a complemented edge.
class PrintCodeTest : public ::testing::Test {
 protected:
  // Creation order fixes the ids that the expected texts spell out: the terminal is 1, x gets 2, y
  // gets 3 and f gets 4. Another variable or operation placed before f would shift them. Marks are
  // cleared last because the printers skip a marked node.
  void SetUp() override {
    x = m.New_var_last("x");
    y = m.New_var_last("y");
    f = m.Bdd_and(x, y);
    m.Bdd_global_clear_marks();
  }
  // Uses the overload without a margin. It does not clear marks, so a second call that reaches the
  // same nodes returns less text or none.
  std::string generic(bdd_node* n) {
    std::ostringstream os;
    m.Print_node_for_eval(" or ", " and ", "not ", "", "", "", "false", ";", "G",
                          os, n);
    return os.str();
  }
  bddpp_manager m;
  bdd x, y, f;
};

TEST_F(PrintCodeTest, ExampleNodeIds) {
  // Guards the literal texts of the tests below: if these ids or the sign of the else edge change,
  // this test tells why the others fail. The value -1 is a complemented edge.
  ASSERT_EQ(f.node()->global_id(), 4);
  ASSERT_EQ(y.node()->global_id(), 3);
  ASSERT_EQ(f.node()->else_link_type(), -1);
}

// Children are defined before the node that reads them: then-child 3, else-child 1, then 4. The
// terminal is written as the negated false text, and the complemented else edge adds the "not"
// before G[1]. With x = 0 the last line gives not G[1] = 0, as x.y requires.
TEST_F(PrintCodeTest, WorkedExampleGenericArrays) {
  EXPECT_EQ(generic(f.node()),
            "  G[3]= y;\n"
            "   G[1]= not false;\n"
            "  G[4]= x and G[3] or not x and not G[1];\n");
}

// This form writes ids as G_3 rather than G[3] and the terminal as TRUE. The two blanks passed
// before "G" are the line margin; its operators are fixed.
TEST_F(PrintCodeTest, WorkedExampleNusmv) {
  std::ostringstream os;
  m.Print_node_for_eval_NUSMV("", "", "  ", "G", os, f.node());
  EXPECT_EQ(os.str(),
            "  G_3:= y;\n"
            "  G_1:= TRUE;\n"
            "  G_4:= x & G_3 | !x & !G_1;\n");
}

// The line start of six blanks and the brackets around both products come from the printer, not
// from an argument.
TEST_F(PrintCodeTest, WorkedExampleVhdl) {
  std::ostringstream os;
  m.Print_node_for_eval_VHDL("", "", "G", os, f.node());
  EXPECT_EQ(os.str(),
            "      G(3) <= y;\n"
            "      G(1) <= '1';\n"
            "      G(4) <= (x and G(3)) or (not x and not G(1));\n");
}

// Inputs are the variable, the then-child and the else-child, and the output name comes last. Row
// 11- is x = 1 with G_3 = 1. Row 0-0 is x = 0 with G_1 = 0, the 0 standing for the complemented
// else edge; as G_1 is constant 1, that row does not match here.
TEST_F(PrintCodeTest, WorkedExampleBlifGates) {
  std::ostringstream os;
  m.Print_node_for_eval_BLIF("", "", "G", os, f.node());
  EXPECT_EQ(os.str(),
            ".names y G_3\n1 1\n\n"
            ".names G_1\n1\n\n"
            ".names x G_3 G_1 G_4\n11- 1\n0-0 1\n\n");
}

// The other generic members: names and line starts.
TEST_F(PrintCodeTest, MarginAndArraylessForms) {
  struct Case {
    const char* what;
    // Selects the call in the loop, since the overloads take different numbers of strings.
    int member;  // 0 margin, 1 arrayless, 2 arrayless with margin
    const char* text;
  } cases[] = {
      {"arrays with margin", 0,
       "\tG[3]= <y>;\n\tG[1]= !(0);\n\tG[4]= <x> && G[3] || !(<x>) && !(G[1]);\n"},
      {"scalars", 1,
       "  G_3= <y>;\n   G_1= !(0);\n  G_4= <x> && G_3 || !(<x>) && !(G_1);\n"},
      {"scalars with margin", 2,
       "\tG_3= <y>;\n\tG_1= !(0);\n\tG_4= <x> && G_3 || !(<x>) && !(G_1);\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // The previous round left the nodes of f marked; without this the second and third cases would
    // write nothing.
    m.Bdd_global_clear_marks();
    std::ostringstream os;
    // The margin is the string just before the array name. It replaces the built-in line start,
    // including the third blank that the terminal's line otherwise has. The variable's prefix and
    // suffix stay inside the negation, as in !(<x>), and are not put around the constant 0.
    if (k.member == 0)
      m.Print_node_for_eval(" || ", " && ", "!(", ")", "<", ">", "0", ";", "\t",
                            "G", os, f.node());
    if (k.member == 1)
      m.Print_node_for_eval_arrayless(" || ", " && ", "!(", ")", "<", ">", "0",
                                      ";", "G", os, f.node());
    if (k.member == 2)
      m.Print_node_for_eval_arrayless(" || ", " && ", "!(", ")", "<", ">", "0",
                                      ";", "\t", "G", os, f.node());
    EXPECT_EQ(os.str(), k.text);
  }
}

TEST_F(PrintCodeTest, ConstantAndLiteralAreSingleDefinitions) {
  // Constant 0 is a complemented handle on the one terminal node. The printer receives the node
  // without that sign, so it defines G[1] as true.
  EXPECT_EQ(generic(m.Bdd_zero().node()), "   G[1]= not false;\n");
  EXPECT_EQ(generic(x.node()), "  G[2]= x;\n");
  // The terminal was marked by the first call. Clearing it shows that a literal node really is
  // written alone, without a definition of its terminal children.
  m.Bdd_global_clear_marks();
  std::ostringstream os;
  // The node of not x is the node of x, so the polarity is lost here and the row stays 1 1. The
  // prefix p_ goes on the variable, not on N_2.
  m.Print_node_for_eval_BLIF("p_", "", "N", os, m.Bdd_not(x).node());
  EXPECT_EQ(os.str(), ".names p_x N_2\n1 1\n\n");
}

TEST_F(PrintCodeTest, NullOrMarkedNodeWritesNothing) {
  EXPECT_EQ(generic(nullptr), "");
  EXPECT_NE(generic(f.node()), "");
  // Marks are left set: every member skips the nodes already written.
  EXPECT_EQ(generic(f.node()), "");
  // The marks were set by the generic form, yet the other three formats skip the nodes too: one
  // mark is shared by these printers.
  std::ostringstream os;
  m.Print_node_for_eval_VHDL("", "", "G", os, f.node());
  m.Print_node_for_eval_NUSMV("", "", "", "G", os, f.node());
  m.Print_node_for_eval_BLIF("", "", "G", os, f.node());
  EXPECT_EQ(os.str(), "");
  // Clearing the marks of f's graph makes it printable again.
  m.Bdd_clear_marks(f);
  EXPECT_EQ(generic(f.node()).substr(0, 10), "  G[3]= y;");
}

// A node of another manager has no name here (its variable index may lie
// beyond this manager's names, its terminal is not this one's): nothing is
// written and nothing is marked.
TEST_F(PrintCodeTest, NodeOfAnotherManagerWritesNothing) {
  bddpp_manager other;
  // Forty variables put index 39 far past the two names that m holds, so a lookup without a
  // manager check would run out of range.
  for (int k = 0; k < 40; k++) other.New_var_last("o" + std::to_string(k));
  bdd far = other.Bdd_and(other.Bdd_var_by_index(38), other.Bdd_var_by_index(39));
  // Needed for the test to mean anything: a node already marked would also print nothing, and the
  // final check for mark 0 needs a known start.
  other.Bdd_global_clear_marks();
  // Covers an inner node, a literal node and the terminal.
  for (bdd_node* n : {far.node(), other.Bdd_var_by_index(39).node(),
                      other.Bdd_one().node()}) {
    std::ostringstream os;
    m.Print_node_for_eval(" or ", " and ", "not ", "", "", "", "0", ";", "    ",
                          "G", os, n);
    m.Print_node_for_eval_arrayless(" or ", " and ", "not ", "", "", "", "0",
                                    ";", "G", os, n);
    m.Print_node_for_eval_NUSMV("", "", "", "G", os, n);
    m.Print_node_for_eval_VHDL("", "", "G", os, n);
    m.Print_node_for_eval_BLIF("", "", "G", os, n);
    EXPECT_EQ(generic(n) + os.str(), "");
    EXPECT_EQ(n->internal_mark, 0);
  }
}

TEST(PrintCodeShared, SharedNodesAreDefinedOnceUnderTheFirstEquation) {
  bddpp_manager m;
  bdd x = m.New_var_last("x");
  bdd y = m.New_var_last("y");
  bdd z = m.New_var_last("z");
  bdd h = m.Bdd_and(y, z);
  bdd f1 = m.Bdd_and(x, h);
  bdd f2 = m.Bdd_or(x, h);  // then-child is the terminal
  // Only the ids of the terminal and the variables are written as constants below; those of the
  // composed nodes are read back, so the texts do not depend on how many nodes the operations
  // create.
  std::string H = std::to_string(h.node()->global_id());
  std::string F1 = std::to_string(f1.node()->global_id());
  std::string F2 = std::to_string(f2.node()->global_id());
  m.Bdd_global_clear_marks();
  std::ostringstream os;
  m.Print_node_for_eval(" | ", " & ", "~", "", "", "", "0", ";", "N", os, f1.node());
  // No clearing between the two calls: z, the terminal and h were defined under f1, so f2 adds
  // only its own line.
  m.Print_node_for_eval(" | ", " & ", "~", "", "", "", "0", ";", "N", os, f2.node());
  EXPECT_EQ(os.str(), "  N[4]= z;\n"
                      "   N[1]= ~0;\n"
                      "  N[" + H + "]= y & N[4] | ~y & ~N[1];\n"
                      "  N[" + F1 + "]= x & N[" + H + "] | ~x & ~N[1];\n"
                      "  N[" + F2 + "]= x & N[1] | ~x & N[" + H + "];\n");
  // From here f2 is printed alone and must bring its own definitions. Its then-child is the
  // terminal, so N_1 now comes first.
  m.Bdd_global_clear_marks();
  std::ostringstream bl;
  m.Print_node_for_eval_BLIF("", "", "N", bl, f2.node());
  EXPECT_EQ(bl.str(), ".names N_1\n1\n\n"
                      ".names z N_4\n1 1\n\n"
                      ".names y N_4 N_1 N_" + H + "\n11- 1\n0-0 1\n\n"
                      ".names x N_1 N_" + H + " N_" + F2 + "\n11- 1\n0-1 1\n\n");
  m.Bdd_global_clear_marks();
  std::ostringstream sm;
  m.Print_node_for_eval_NUSMV("", "", "", "N", sm, f2.node());
  // The root is defined last, so the last occurrence of its name starts its equation. The else
  // edge to h is plain, hence no "!" before that name.
  EXPECT_EQ(sm.str().substr(sm.str().rfind("N_" + F2)),
            "N_" + F2 + ":= x & N_1 | !x & N_" + H + ";\n");
}

TEST_F(PrintCodeTest, VhdlInputDefinesTheLiteralNode) {
  std::ostringstream os;
  // The literal node is found by the variable's name and marked once written. The call for f then
  // skips G(3); in the reverse order f would define G(3) from y first.
  m.Print_node_for_eval_VHDL_input("s_", "_i", "G", os, "y");
  m.Print_node_for_eval_VHDL("", "", "G", os, f.node());
  EXPECT_EQ(os.str(),
            "      G(3) <= s_y_i;\n"
            "      G(1) <= '1';\n"
            "      G(4) <= (x and G(3)) or (not x and not G(1));\n");
}

TEST_F(PrintCodeTest, VhdlResetInputSetsNoMark) {
  std::ostringstream os;
  // As no mark is set, the later call defines G(3) again, which lets a reset branch and a normal
  // branch both assign it.
  m.Print_node_for_eval_VHDL_reset_input("G", os, "y");
  m.Print_node_for_eval_VHDL("", "", "G", os, y.node());
  EXPECT_EQ(os.str(), "      G(3) <= '0';\n      G(3) <= y;\n");
}

TEST_F(PrintCodeTest, VhdlInputOfUnknownNameWritesNothing) {
  // Takes id 5, after f. The names tried below differ from the declared x, y and yy by case, a
  // trailing blank or an extra letter, so the match must be exact.
  m.New_var_last("yy");
  std::ostringstream os;
  for (const char* name : {"z", "", "Y", "y ", "xy"}) {
    m.Print_node_for_eval_VHDL_input("", "", "G", os, name);
    m.Print_node_for_eval_VHDL_reset_input("G", os, name);
  }
  EXPECT_EQ(os.str(), "");
  m.Print_node_for_eval_VHDL_reset_input("G", os, "yy");
  EXPECT_EQ(os.str(), "      G(5) <= '0';\n");
}

// The name is asked of the handle, not of the node, so the sign is kept: f and not f share id 4
// and differ by "not ". Constant 0 is likewise the negated terminal.
TEST_F(PrintCodeTest, VhdlNodeNameCarriesThePolarity) {
  EXPECT_EQ(f.vhdl_node_name("G"), "G(4)");
  EXPECT_EQ(m.Bdd_not(f).vhdl_node_name("G"), "not G(4)");
  EXPECT_EQ(m.Bdd_one().vhdl_node_name("sig"), "sig(1)");
  EXPECT_EQ(m.Bdd_zero().vhdl_node_name("sig"), "not sig(1)");
}

}  // namespace
