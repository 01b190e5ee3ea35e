// Structure, node-list, statistics and diagnostic printers.

#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>

#include "bddpp.h"

namespace {

// Formats an address through a stream, as the printers' expected texts need: pointer text depends
// on the library and the run, so it cannot be written as a constant.
std::string addr(const void* p) {
  std::ostringstream os;
  os << p;
  return os.str();
}

class PrintStatsTest : public ::testing::Test {
 protected:
  // f is built after the three variables, so its node is the newest although its variable index is
  // 0.
  void SetUp() override {
    x = m.New_var_last("x");
    y = m.New_var_last("y");
    z = m.New_var_last("z");
    f = m.Bdd_and(x, y);
  }
  bddpp_manager m;
  bdd x, y, z, f;
  long ren[3] = {7, 9, 11};
};

TEST_F(PrintStatsTest, NodeLines) {
  m.Bdd_node_size(f.node());  // numbers root 0, y 1, terminal 2
  std::ostringstream os;
  // A line reads number: variable index:then-child:else-child,else sign. For f that is 0:
  // 0:1:2,-1. The terminal has -1 as its index and -3 for both children.
  m.Print_bdd_node(os, f.node());
  os << "|";
  m.Print_bdd_node(os, m.Bdd_node_one());
  os << "|";
  // Renaming changes only the variable field, 0 to 7 here; the node numbers stay, and the terminal
  // keeps -1 rather than being looked up in ren.
  m.Print_bdd_node(os, f.node(), ren);
  os << "|";
  m.Print_bdd_node(os, m.Bdd_node_one(), ren);
  os << "|";
  // The free function gives the same line without a manager.
  Print_bdd_node(os, y.node());
  // A null node adds nothing in any of these four forms, so the expected text ends with the line
  // of y.
  m.Print_bdd_node(os, nullptr);
  m.Print_bdd_node(os, nullptr, ren);
  m.Print_bdd_node_with_adress(os, nullptr);
  Print_bdd_node(os, nullptr);
  EXPECT_EQ(os.str(), "0: 0:1:2,-1|2: -1:-3:-3,1|0: 7:1:2,-1|2: -1:-3:-3,1|1: 1:2:2,-1");
}

TEST_F(PrintStatsTest, NodeLineWithAddresses) {
  std::ostringstream os;
  // Addresses take the place of node numbers, so no numbering pass comes first here.
  m.Print_bdd_node_with_adress(os, f.node());
  os << "|";
  m.Print_bdd_node_with_adress(os, m.Bdd_node_one());
  const void* one = m.Bdd_node_one();
  EXPECT_EQ(os.str(), addr(f.node()) + ": 0:" + addr(y.node()) + ":" + addr(one) +
                          ",-1|" + addr(one) + ": -1:-3:-3,1");
}

TEST_F(PrintStatsTest, NodeListOfOneBdd) {
  std::ostringstream os;
  m.Print_bdd_by_nodes_list(os, f);
  EXPECT_EQ(os.str(),
            "nombre de noeud trouves: 3\n0: 0:1:2,-1\n1: 1:2:2,-1\n2: -1:-3:-3,1\n");
  std::ostringstream rn;
  // not f has the nodes of f, hence the same three lines; the sign of the root is not shown. The
  // form with renaming omits the count line. It writes all nodes although the call before visited
  // them, unlike the _loc members below.
  m.Print_bdd_by_nodes_list(rn, m.Bdd_not(f), ren);
  EXPECT_EQ(rn.str(), "0: 7:1:2,-1\n1: 9:2:2,-1\n2: -1:-3:-3,1\n");
  // Marks are left set: the list members skip what they wrote.
  std::ostringstream again;
  m.Print_bdd_by_nodes_list_loc(again, f.node());
  m.Print_bdd_by_nodes_list_loc(again, f.node(), ren);
  EXPECT_EQ(again.str(), "");
}

TEST_F(PrintStatsTest, NodeTableExample) {
  std::list<bdd> l{f};
  std::ostringstream os;
  m.Print_bdds_list_by_nodes_list(os, l, ren);
  // The first line is the node count. Numbers are given in visiting order: the node, its
  // then-child, then its else-child.
  EXPECT_EQ(os.str(), "3\n0: 7:1:2,-1\n1: 9:2:2,-1\n2: -1:-3:-3,1\n");
}

TEST_F(PrintStatsTest, NodeTableEdgeCases) {
  // Numbering runs on across the list, and a node met again keeps its first number. In {y, f}, y
  // is 0 and the terminal 1, so the x node is 2 and refers back: 7:0:1,-1. Constants 1 and 0 share
  // one terminal and count once.
  struct Case {
    const char* what;
    std::list<bdd> l;
    const char* text;
  } cases[] = {
      {"empty list", {}, "0\n"},
      {"constants only", {m.Bdd_one(), m.Bdd_zero()}, "1\n0: -1:-3:-3,1\n"},
      // y or z reaches the terminal (numbered under f) and a new z node.
      {"shared nodes", {f, m.Bdd_or(y, z)},
       "5\n0: 7:1:2,-1\n1: 9:2:2,-1\n2: -1:-3:-3,1\n3: 9:2:4,1\n4: 11:2:2,-1\n"},
      {"second bdd inside the first", {f, y}, "3\n0: 7:1:2,-1\n1: 9:2:2,-1\n2: -1:-3:-3,1\n"},
      {"order of the list", {y, f}, "3\n0: 9:1:1,-1\n1: -1:-3:-3,1\n2: 7:0:1,-1\n"},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::ostringstream os;
    m.Print_bdds_list_by_nodes_list(os, k.l, ren);
    EXPECT_EQ(os.str(), k.text);
  }
}

TEST_F(PrintStatsTest, NodeTableWithoutRenaming) {
  std::list<bdd> l{f, z};
  std::ostringstream os;
  // Without renaming the layout differs: the variable names come first and no count is written. z
  // is node 3 and points back to terminal 2, numbered under f.
  m.Print_bdds_list_by_nodes_list(os, l);
  EXPECT_EQ(os.str(),
            "bdd_vars: \nx,y,z;\nbdd_nodes: \n"
            "0: 0:1:2,-1\n1: 1:2:2,-1\n2: -1:-3:-3,1\n3: 2:2:2,-1\n");
  // With no variable and no bdd both headings remain, and so does the semicolon that ends the
  // empty name list.
  bddpp_manager empty;
  std::list<bdd> none;
  std::ostringstream oe;
  empty.Print_bdds_list_by_nodes_list(oe, none);
  EXPECT_EQ(oe.str(), "bdd_vars: \n;\nbdd_nodes: \n");
}

TEST_F(PrintStatsTest, TernaryTreeDump) {
  // Each variable node is printed as three branches: variable true, variable false, and dont care.
  // Nested branches are indented by two more blanks.
  Tdd t(&m, f);
  std::ostringstream os;
  t.Print_bdd_structure(os);
  EXPECT_EQ(os.str(),
            "if x\n"
            "  if y\n"
            "    1\n"
            "  else if !y\n"
            "    0\n"
            "  dont care y\n"
            "    0\n"
            "else if !x\n"
            "  0\n"
            "dont care x\n"
            "  0\n");
  Tdd leaf(&m, m.Bdd_one());
  std::ostringstream ol;
  // The second argument is the starting indentation, here three blanks; a constant is a bare leaf.
  leaf.Print_bdd_structure_loc(ol, 3);
  EXPECT_EQ(ol.str(), "   1\n");
}

TEST(PrintStats, StatisticsOfAManagerWithoutVariables) {
  bddpp_manager m;
  std::ostringstream os;
  std::ostream& r = m.Bdd_stats(os);
  // The same stream object must come back, so that calls can be chained.
  EXPECT_EQ(&r, &os);
  // With no variable the "Index:" heading is left out as well. The terminal is listed as the
  // constant and does not count among the map's nodes, which are 0.
  EXPECT_EQ(os.str(),
            "BDD MANAGER statistics:\n"
            "memory adress: " + addr(&m) + " Version: 3.4e\n"
            "bdd constant number: 1\n"
            "-: 1 --> -1\n"
            "bdd variables number: 0\n"
            "\n"
            "Map:\n"
            "global id: var_index then_node else_node else_link_type (refs number)\n"
            "Map Nodes number: 0 --> useless: 0\n"
            "Global references number :0\n"
            "----------------------------------------------\n");
}

TEST_F(PrintStatsTest, StatisticsListVariablesAndTableInKeyOrder) {
  std::ostringstream os;
  m.Bdd_stats(os);
  // Signatures and reference counts are read from the nodes, since their values are internal; the
  // test fixes the layout and the order only.
  auto line = [](const bdd_node* n) {
    return std::to_string(n->global_id()) + ": " + std::to_string(n->signature()) +
           " (" + std::to_string(n->nbrefs()) + ")\n";
  };
  // The printed total covers the nodes of the table; the terminal is not among them.
  long total = x.node()->nbrefs() + f.node()->nbrefs() + y.node()->nbrefs() +
               z.node()->nbrefs();
  // Key order: variable index first, then the then-child's id.
  EXPECT_EQ(os.str(),
            "BDD MANAGER statistics:\n"
            "memory adress: " + addr(&m) + " Version: 3.4e\n"
            "bdd constant number: 1\n"
            "-: 1 --> -1\n"
            "bdd variables number: 3\n"
            "Index: name --> signature\n"
            "0: x --> " + std::to_string(x.node()->signature()) + "\n"
            "1: y --> " + std::to_string(y.node()->signature()) + "\n"
            "2: z --> " + std::to_string(z.node()->signature()) + "\n"
            "\n"
            "Map:\n"
            "global id: var_index then_node else_node else_link_type (refs number)\n" +
                line(x.node()) + line(f.node()) + line(y.node()) + line(z.node()) +
                "Map Nodes number: 4 --> useless: 0\n"
                "Global references number :" + std::to_string(total) + "\n"
                "----------------------------------------------\n");
}

TEST_F(PrintStatsTest, FixedPointsWithTheDeclaredAssociations) {
  // Every variable is associated with itself: the greatest variable of the
  // support is the one that depends on itself.
  struct Case {
    const char* what;
    // Setting the self-dependent variable to 0 and to 1 gives the two results compared. For x.y
    // they are 0 and x, the two stability points. For x xor z they are x and !x: z flips each time
    // when x = 1, hence oscillation for x. A constant has no variable and prints as a plain
    // equation.
    bdd g;
    const char* text;
  } cases[] = {
      {"stable", f, "\n  ==> two stability points : y'= 0, y''= x"},
      {"oscillating", m.Bdd_not(y),
       "\n  ==> oscillation on y  for 1\n  ==> stabilisation when y = 0\n"},
      {"partly oscillating", m.Bdd_xor(x, z),
       "\n  ==> oscillation on z  for x\n  ==> stabilisation when z = x'\n"},
      {"constant", m.Bdd_one(), " = 1\n"},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::ostringstream os;
    m.Print_Fixes_Points(os, k.g);
    EXPECT_EQ(os.str(), k.text);
  }
}

TEST_F(PrintStatsTest, FixedPointsWithoutSelfDependence) {
  // The table is indexed by variable index and holds node pointers. With y tied to x, the function
  // y no longer depends on itself, so a plain equation is printed, and it names x.
  m.internal_assoc_var_table[1] = x.node();  // y is associated with x
  std::ostringstream os;
  m.Print_Fixes_Points(os, y);
  EXPECT_EQ(os.str(), " = x\n");
}

TEST_F(PrintStatsTest, DebugVariablesAndDebugBdd) {
  // Entry 0 is left as declared, so x is still associated with itself. An associate may be a whole
  // function, printed as a sum of products, and a null entry prints as NULL.
  m.internal_assoc_var_table[1] = f.node();
  m.internal_assoc_var_table[2] = nullptr;
  std::ostringstream os;
  m.debug_variables(os);
  EXPECT_EQ(os.str(), "x --> x\ny --> x and y\nz --> NULL\n");
  std::ostringstream od;
  // The debug form has its own operators and prints disjoint cubes, so x or z appears as x + !x .
  // z. It writes no line end, which is why the 0 of the next call follows z directly.
  Print_debug_bdd(od, m.Bdd_or(x, z));
  Print_debug_bdd(od, m.Bdd_zero());
  EXPECT_EQ(od.str(), "x + !x . z0");
}

}  // namespace
