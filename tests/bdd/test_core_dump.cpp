// Indented structure dump.

#include <gtest/gtest.h>

#include <sstream>

#include "bdd_test_util.h"
#include "bddpp.h"

namespace {

// The tests compare whole strings. In the text, node is the number handed out by the dump itself,
// from 0 with a node before its children and the then child first, while index is the place in the
// variable order, -1 for the terminal.
class CoreDump : public bddtest::AbcdManager {
 protected:
  std::string dump(const bdd& f) {
    std::ostringstream os;
    m.Print_bdd_structure(os, f);
    return os.str();
  }
  // (a and b and g) or (not a and g) with g = c and d: the decision node
  // of g is reached twice, the terminal many times.
  bdd shared() {
    bdd g = m.Bdd_and(c, d);
    bdd bg = m.Bdd_and(b, g);
    return m.Bdd_ite(a, bg, g);
  }
};

// g is numbered 2 on its way through b, so the else edge of a prints a reference instead of the
// subtree. Literal d takes one line with no branches, and a complemented edge wraps its target in
// not( ).
const char* const shared_dump =
    "if a (node: 0,index: 0)\n"
    "  if b (node: 1,index: 1)\n"
    "    if c (node: 2,index: 2)\n"
    "      d (node: 3,index: 3)\n"
    "    else (not c)\n"
    "      not(\n"
    "          1 (node: 4,index: -1)\n"
    "         )\n"
    "  else (not b)\n"
    "    not(\n"
    "        1 (node: 4,index: -1)\n"
    "       )\n"
    "else (not a)\n"
    "  already found node: 2\n";

TEST_F(CoreDump, SharedDecisionNodeIsWrittenOnce) {
  EXPECT_EQ(dump(shared()), shared_dump);
}

TEST_F(CoreDump, ComplementedHandleIsEnclosedInNot) {
  std::string body;
  std::istringstream in(shared_dump);
  std::string line;
  while (std::getline(in, line)) body += "     " + line + "\n";
  // The numbers do not shift, because the complement lies on the handle and not in a node.
  EXPECT_EQ(dump(m.Bdd_not(shared())), "not(\n" + body + "   )\n");
}

TEST_F(CoreDump, Constants) {
  EXPECT_EQ(dump(m.Bdd_one()), "1 (node: 0,index: -1)\n");
  EXPECT_EQ(dump(m.Bdd_zero()), "not(\n     1 (node: 0,index: -1)\n   )\n");
}

TEST_F(CoreDump, Literals) {
  // The number is 0 although the index is 2: numbers start afresh in each dump.
  EXPECT_EQ(dump(c), "c (node: 0,index: 2)\n");
  EXPECT_EQ(dump(m.Bdd_not(c)), "not(\n     c (node: 0,index: 2)\n   )\n");
}

TEST_F(CoreDump, PlainElseEdge) {
  // a or b: then the terminal, else the literal b, plain.
  EXPECT_EQ(dump(m.Bdd_not(m.Bdd_or(a, b))),
            "not(\n"
            "     if a (node: 0,index: 0)\n"
            "       1 (node: 1,index: -1)\n"
            "     else (not a)\n"
            "       b (node: 2,index: 1)\n"
            "   )\n");
}

TEST_F(CoreDump, LeavesMarksAndNumbers) {
  bdd f = shared();
  dump(f);
  EXPECT_EQ(f.node()->is_marked(), 1);
  EXPECT_EQ(f.node()->local_id(), 0);
  EXPECT_EQ(d.node()->is_marked(), 0);  // literal nodes are not marked
  EXPECT_EQ(d.node()->local_id(), 3);
}

TEST_F(CoreDump, IndentedFromTheGivenColumn) {
  bdd f = m.Bdd_and(a, b);
  // Numbering skips marked nodes and leaves marks behind, and the dump reads marks to spot
  // repeats, so they are cleared both before and after.
  m.Bdd_clear_marks(f);
  m.Bdd_incremental_id(f.node(), 0);
  m.Bdd_clear_marks(f);
  std::ostringstream os;
  m.Print_bdd_structure_loc(os, 3, f.node());
  EXPECT_EQ(os.str(),
            "   if a (node: 0,index: 0)\n"
            "     b (node: 1,index: 1)\n"
            "   else (not a)\n"
            "     not(\n"
            "         1 (node: 2,index: -1)\n"
            "        )\n");
}

// Zero and negative counts write nothing, which leaves three stars and one space.
TEST_F(CoreDump, Chars) {
  std::ostringstream os;
  m.Chars('*', 3, os);
  m.Chars('-', 0, os);
  m.Chars('-', -2, os);
  m.Chars(' ', 1, os);
  EXPECT_EQ(os.str(), "*** ");
}

TEST_F(CoreDump, FileFormIsAStub) {
  testing::internal::CaptureStderr();
  m.Print_bdd_structure(stdout, a);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "bddpp_manager::Print_bdd_structure(FILE * file,bdd f) A FAIRE\n");
}

}  // namespace
