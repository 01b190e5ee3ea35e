// Nodes, handles and the unique table.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "bddpp.h"
#include "bdd_test_util.h"
#include "truth_table.h"

namespace {

// The literals a to d have index 0 to 3 and ids 2 to 5. Tests that call Find_or_create_bdd_node
// directly must pass an index smaller than those of both children, which is why 0 is put over c
// and d.
class CoreNodes : public bddtest::AbcdManager {
 protected:
  bdd_node* one() { return m.Bdd_node_one(); }
};

TEST_F(CoreNodes, FindOrCreateOnTerminalChildrenGivesLiteralOrConstant) {
  struct Case {
    int then_link, else_link;
    bool literal;  // else the terminal
    int toggle;
  };
  // Then 1 and else 0 is b itself; swapped, it is the same node with toggle -1. Equal branches
  // need no decision: both plain is constant 1, both complemented is constant 0, the terminal with
  // toggle -1.
  const Case cases[] = {
      {+1, -1, true, +1},
      {-1, +1, true, -1},
      {+1, +1, false, +1},
      {-1, -1, false, -1},
  };
  long next = m.internal_next_node_id;
  for (const Case& k : cases) {
    // In and out argument: the callee turns the sign when the result is complemented, so it is
    // reset for each case.
    int toggle = 1;
    bdd_node* n = m.Find_or_create_bdd_node(1, k.then_link, k.else_link, one(), one(), toggle);
    EXPECT_EQ(n, k.literal ? b.node() : one());
    EXPECT_EQ(toggle, k.toggle);
  }
  EXPECT_EQ(m.internal_next_node_id, next);
}

TEST_F(CoreNodes, FindOrCreateTwiceGivesSameNodeAndCountsEachCall) {
  long next = m.internal_next_node_id;
  int t1 = 1;
  bdd_node* n1 = m.Find_or_create_bdd_node(0, 1, 1, c.node(), d.node(), t1);
  ASSERT_NE(n1, nullptr);
  EXPECT_EQ(m.internal_next_node_id, next + 1);
  EXPECT_EQ(n1->internal_global_id, next);
  // The new node already carries one count, for the caller of this request.
  EXPECT_EQ(n1->nbrefs(), 1);
  // Read after the creation, so that only the effect of the second call is compared.
  int64_t c_refs = c.node()->nbrefs();
  int t2 = 1;
  bdd_node* n2 = m.Find_or_create_bdd_node(0, 1, 1, c.node(), d.node(), t2);
  EXPECT_EQ(n2, n1);
  EXPECT_EQ(n1->nbrefs(), 2);
  EXPECT_EQ(c.node()->nbrefs(), c_refs);  // children counted only at creation
  EXPECT_EQ(m.internal_next_node_id, next + 1);
}

TEST_F(CoreNodes, ComplementedThenEdgeMovesToResult) {
  // not c where a is true, d where a is false.
  int toggle = 1;
  bdd_node* n = m.Find_or_create_bdd_node(0, -1, 1, c.node(), d.node(), toggle);
  // A then edge is stored plain. ite(a, not c, d) becomes not ite(a, c, not d): the sign leaves
  // the then edge, flips the else edge from 1 to -1 and shows up in toggle.
  EXPECT_EQ(toggle, -1);
  EXPECT_EQ(n->then_node(), c.node());
  EXPECT_EQ(n->else_node(), d.node());
  EXPECT_EQ(n->else_link_type(), -1);
  // Node and toggle together give the function back. For a false the node yields not d, and toggle
  // -1 turns it into d.
  bdd f(&m, toggle, n);
  bddtest::TruthTable want = bddtest::table_ite(
      bddtest::table_var(4, 0), bddtest::table_not(bddtest::table_var(4, 2)),
      bddtest::table_var(4, 3));
  EXPECT_EQ(bddtest::table_of(f, 4), want);
}

TEST_F(CoreNodes, FindOrCreateSpecialIndices) {
  int toggle = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(-1, 1, 1, c.node(), d.node(), toggle), one());
  toggle = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(-2, 1, 1, c.node(), d.node(), toggle), nullptr);
  // No variable 9: no literal node to give.
  toggle = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(9, 1, -1, one(), one(), toggle), nullptr);
}

// An equal index is refused as well as a greater one: the order must be strict. c has index 2, the
// same as the new node.
TEST_F(CoreNodes, OrderingViolationNamesTheThenChild) {
  EXPECT_EXIT(
      {
        int toggle = 1;
        m.Find_or_create_bdd_node(2, 1, 1, c.node(), d.node(), toggle);
      },
      ::testing::ExitedWithCode(1),
      "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node\\(\\):\n"
      "  index 2 is not less than  its then node index \\(2\\)\n");
}

// The then child d, at 3, passes, so it is the else child a, at 0, that is reported.
TEST_F(CoreNodes, OrderingViolationNamesTheElseChild) {
  EXPECT_EXIT(
      {
        int toggle = 1;
        m.Find_or_create_bdd_node(1, 1, 1, d.node(), a.node(), toggle);
      },
      ::testing::ExitedWithCode(1),
      "  index 1 is not less than  its else node index \\(0\\)\n");
}

// The index is shifted by 45, the then id by 23 and the else id by 1; the lowest bit is 1 for a
// plain else edge. A negative index is returned as it is.
TEST_F(CoreNodes, SignatureIsThePackedKey) {
  bdd f = m.Bdd_and(a, b);
  // index 0, then = literal b (id 3), else = terminal (id 1), complemented.
  EXPECT_EQ(f.node()->signature(), (int64_t(3) << 23) | (int64_t(1) << 1));
  EXPECT_EQ(bdd_node_signature(2, 1, one(), one()), (int64_t(2) << 45) | (1 << 23) | (1 << 1) | 1);
  EXPECT_EQ(bdd_node_signature(-1, 1, nullptr, nullptr), -1);
  EXPECT_EQ(bdd_node_signature(-3, 1, nullptr, nullptr), -3);
  EXPECT_EQ(one()->signature(), -1);
  EXPECT_EQ(a.node()->signature(), (int64_t(0) << 45) | (1 << 23) | (1 << 1));
}

TEST_F(CoreNodes, NodesWhosePackedSignaturesCollideStayDistinct) {
  // Past 2^22 the else id overlaps the then id in the packed signature:
  // (0, then c (4), else q (2^22 + 4)) and (0, then d (5), else c (4)) pack
  // to the same 64-bit value. They are different functions.
  ASSERT_EQ(c.node()->global_id(), 4);
  ASSERT_EQ(d.node()->global_id(), 5);
  // Setting the counter by hand reaches the overlap without making four million nodes.
  m.internal_next_node_id = (1L << 22) + 4;
  int t = 1;
  bdd_node* q = m.Find_or_create_bdd_node(1, 1, 1, c.node(), d.node(), t);
  ASSERT_EQ(q->global_id(), (1L << 22) + 4);
  bdd fq(&m, t, q);
  t = 1;
  bdd_node* p1 = m.Find_or_create_bdd_node(0, 1, 1, c.node(), q, t);
  bdd f1(&m, t, p1);
  t = 1;
  bdd_node* p2 = m.Find_or_create_bdd_node(0, 1, 1, d.node(), c.node(), t);
  bdd f2(&m, t, p2);
  // The else field has 22 bits. The else id 2^22 + 4 shifted by 1 is 2^23 + 8, and its upper part
  // turns then id 4 into 5. The other node has 5 << 23 and 4 << 1, the same sum, so the table
  // cannot go by signatures alone.
  EXPECT_EQ(p1->signature(), p2->signature());
  EXPECT_NE(p1, p2);
  using namespace bddtest;
  TruthTable va = table_var(4, 0), vb = table_var(4, 1), vc = table_var(4, 2),
             vd = table_var(4, 3);
  EXPECT_EQ(table_of(f1, 4), table_ite(va, vc, table_ite(vb, vc, vd)));
  EXPECT_EQ(table_of(f2, 4), table_ite(va, vd, vc));
  // Asking again finds each one.
  t = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(0, 1, 1, c.node(), q, t), p1);
  t = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(0, 1, 1, d.node(), c.node(), t), p2);
}

TEST(CoreNodesLarge, RandomFunctionsPastTheIdLimitStayCanonical) {
  bddpp_manager m;
  bddtest::declare_vars(m, 6);
  // Fifty ids below the limit, so that the functions use nodes from both sides of it; the later
  // assertion on the counter proves that the limit was passed.
  m.internal_next_node_id = (1L << 22) - 50;
  std::mt19937 rng(7);
  std::vector<bddtest::RandomFunction> fs;
  for (int k = 0; k < 60; k++) {
    fs.push_back(bddtest::random_function(m, 6, rng, 6));
    ASSERT_EQ(bddtest::table_of(fs.back().f, 6), fs.back().t);
  }
  ASSERT_GT(m.internal_next_node_id, (1L << 22) + 100);
  // Equal functions, however built, are equal handles.
  for (auto& r : fs) {
    // A second construction, from the truth table, must meet the nodes already there. Two nodes
    // for one function would break handle equality, which compares nodes and not functions.
    bdd g = bddtest::bdd_of_table(m, 6, r.t);
    EXPECT_TRUE(g == r.f);
    EXPECT_EQ(m.Bdd_is_correct(r.f), 1);
  }
}

TEST_F(CoreNodes, NodeFieldsAndDependencySet) {
  bdd f = m.Bdd_or(m.Bdd_and(a, c), d);
  bdd_node* n = f.node();
  EXPECT_EQ(n->my_manager(), &m);
  EXPECT_EQ(n->var_index(), 0);
  // (a and c) or d does not read b, so index 1 is missing.
  EXPECT_EQ(n->var_index_dep(), (std::set<long>{0, 2, 3}));
  EXPECT_EQ(n->var_index_dep(2), 1);
  EXPECT_EQ(n->var_index_dep(1), 0);
  EXPECT_EQ(n->internal_var_index_dep.size(), 3u);
  EXPECT_TRUE(one()->var_index_dep().empty());
  EXPECT_EQ(one()->global_id(), 1);
  EXPECT_EQ(one()->var_index(), -1);
  n->local_id(42);
  EXPECT_EQ(n->local_id(), 42);
  n->mark();
  EXPECT_EQ(n->is_marked(), 1);
  n->clear_mark();
  EXPECT_EQ(n->is_marked(), 0);
}

TEST(CoreIndexSet, WideSupportsAcrossWordBoundaries) {
  bddpp_manager m;
  const int n = 200;
  for (int i = 0; i < n; i++) m.New_var_last("v" + std::to_string(i));
  // Conjunction of a scattered set of literals.
  std::set<long> want = {3, 63, 64, 65, 127, 128, 150, 199};
  bdd f = m.Bdd_one();
  for (auto it = want.rbegin(); it != want.rend(); ++it) f = m.Bdd_and(f, m.Bdd_var_by_index(*it));
  EXPECT_EQ(m.set_of_index_depend_on(f), want);
  std::set<long> seen;
  for (long i : f.node()->internal_var_index_dep) seen.insert(i);
  EXPECT_EQ(seen, want);
  EXPECT_EQ(f.node()->internal_var_index_dep.size(), want.size());
  for (long i = 0; i < n; i++)
    EXPECT_EQ(f.node()->var_index_dep(i), want.count(i) ? 1 : 0) << i;
  bdd g = m.Bdd_and(m.Bdd_var_by_index(150), m.Bdd_var_by_index(190));
  bdd h = m.Bdd_var_by_index(190);
  EXPECT_EQ(m.exists_common_variables(f, g), 1);
  EXPECT_EQ(m.exists_common_variables(f, h), 0);
}

// Support of f read off its nodes, independently of the stored sets.
std::set<long> walked_support(bdd_node* n, std::set<const bdd_node*>& seen) {
  std::set<long> s;
  if (n == nullptr || n->var_index() < 0 || !seen.insert(n).second) return s;
  s.insert(n->var_index());
  for (bdd_node* c : {n->then_node(), n->else_node()}) {
    std::set<long> sub = walked_support(c, seen);
    s.insert(sub.begin(), sub.end());
  }
  return s;
}

TEST(CoreIndexSet, FewVariablesSpreadOverAWideOrder) {
  // Circuit equations read a few variables far apart in the order; their
  // dependency sets must answer like the plain sets, dense or sparse.
  bddpp_manager m;
  const int n = 5000;
  for (int i = 0; i < n; i++) m.New_var_last("v" + std::to_string(i));
  std::mt19937 rng(7);
  std::uniform_int_distribution<long> pick(0, n - 1);
  std::vector<bdd> made;
  for (int round = 0; round < 60; round++) {
    // Mix scattered variables with a dense run, so both forms meet.
    std::vector<long> vars;
    for (int k = 0; k < 4; k++) vars.push_back(pick(rng));
    // Keeps the dense run inside the order: run is at most 4929 and the last offset 69, which
    // gives 4998.
    long run = pick(rng) % (n - 70);
    if (round % 2) for (long k = 0; k < 70; k += 3) vars.push_back(run + k);
    bdd f = round % 3 ? m.Bdd_zero() : m.Bdd_one();
    for (long v : vars) {
      bdd lit = rng() % 2 ? m.Bdd_var_by_index(v) : m.Bdd_not(m.Bdd_var_by_index(v));
      bdd next = rng() % 2 ? m.Bdd_and(f, lit) : m.Bdd_or(f, lit);
      f = next;
    }
    if (!made.empty()) {
      bdd g = made[rng() % made.size()];
      bdd next = rng() % 2 ? m.Bdd_xor(f, g) : m.Bdd_and(f, g);
      f = next;
    }
    // Stored before the comparisons, so f is also compared with itself.
    made.push_back(f);
    // A constant has no variables, and want.begin() below would have nothing to point to.
    if (f.node()->var_index() < 0) continue;
    std::set<const bdd_node*> seen;
    std::set<long> want = walked_support(f.node(), seen);
    const bdd_index_set& dep = f.node()->internal_var_index_dep;
    EXPECT_EQ(dep.to_set(), want);
    EXPECT_EQ(dep.size(), want.size());
    std::vector<long> listed;
    for (long v : dep) listed.push_back(v);
    // The vector keeps the order, so this also demands that iteration is ascending.
    EXPECT_EQ(listed, std::vector<long>(want.begin(), want.end()));
    for (long v : {0L, 1L, long(n / 2), long(n - 1), *want.begin(), *want.rbegin()})
      EXPECT_EQ(dep.count(v), want.count(v)) << v;
    for (const bdd& g : made) {
      if (g.node()->var_index() < 0) continue;
      std::set<const bdd_node*> seen_g;
      std::set<long> other = walked_support(g.node(), seen_g);
      bool common = false;
      for (long v : other) common = common || want.count(v);
      EXPECT_EQ(dep.intersects(g.node()->internal_var_index_dep), common);
      EXPECT_EQ(dep == g.node()->internal_var_index_dep, other == want);
    }
  }
}

TEST_F(CoreNodes, DefaultNodeAndNodeEquality) {
  // A default node has index -3, which is neither a variable nor the terminal, and its signature
  // is that index. With no manager and no children it does not count as correct.
  bdd_node n;
  EXPECT_EQ(n.my_manager(), nullptr);
  EXPECT_EQ(n.signature(), -3);
  EXPECT_EQ(n.var_index(), -3);
  EXPECT_EQ(n.global_id(), 0);
  EXPECT_EQ(n.nbrefs(), 0);
  EXPECT_EQ(n.else_link_type(), 1);
  EXPECT_EQ(n.then_node(), nullptr);
  EXPECT_EQ(n.is_correct(), 0);
  bdd_node other;
  EXPECT_TRUE(n == other);
  EXPECT_TRUE(*a.node() == *a.node());
  EXPECT_FALSE(*a.node() == *b.node());
}

TEST_F(CoreNodes, HandleCountsOnCopyAssignAndDestroy) {
  bdd f = m.Bdd_and(a, b);
  bdd_node* n = f.node();
  int64_t base = n->nbrefs();
  {
    bdd g(f);
    EXPECT_EQ(n->nbrefs(), base + 1);
    bdd h;
    h = f;
    EXPECT_EQ(n->nbrefs(), base + 2);
    h = g;  // same node: unchanged
    EXPECT_EQ(n->nbrefs(), base + 2);
    // Self-assignment must not drop the only count this handle holds.
    h = h;
    EXPECT_EQ(n->nbrefs(), base + 2);
    // The complement is a third handle on the same node, not a node of its own.
    bdd nf = m.Bdd_not(f);
    EXPECT_EQ(n->nbrefs(), base + 3);
    h = nf;  // same node, other polarity: counts unchanged, polarity copied
    EXPECT_EQ(n->nbrefs(), base + 3);
    EXPECT_EQ(h.link_type(), -1);
    // Moving h to another node gives one count back; the end of the block returns those of g and
    // nf.
    h = a;
    EXPECT_EQ(n->nbrefs(), base + 2);
  }
  EXPECT_EQ(n->nbrefs(), base);
}

TEST_F(CoreNodes, HandleEqualityAndEmptyHandle) {
  bdd e;
  EXPECT_EQ(e.manager_ref(), nullptr);
  EXPECT_EQ(e.link_type(), 0);
  EXPECT_EQ(e.node(), nullptr);
  EXPECT_EQ(e.initialised(), 0);
  EXPECT_EQ(a.initialised(), 1);
  EXPECT_TRUE(m.Bdd_and(a, b) == m.Bdd_and(b, a));
  EXPECT_TRUE(m.Bdd_not(a) != a);
  EXPECT_FALSE(m.Bdd_one() == m.Bdd_zero());
  bddpp_manager other;
  bdd oa = other.New_var_last("a");
  // Same name and index, but another manager, so the handles differ.
  EXPECT_TRUE(oa != a);
}

TEST_F(CoreNodes, DiagnosticText) {
  std::ostringstream expect, got;
  // Built at run time because the addresses change. The complement of a prints the node of a, with
  // only the link type turned.
  expect << "adr manager= " << static_cast<const void*>(&m) << ", link type =-1"
         << ", adr node= " << static_cast<const void*>(a.node()) << ", node signature: "
         << a.node()->signature();
  got << m.Bdd_not(a);
  EXPECT_EQ(got.str(), expect.str());
  std::ostringstream empty;
  empty << bdd();
  std::ostringstream expect_empty;
  // The text stops after the last comma, as there is no node to take a signature from.
  expect_empty << "adr manager= " << static_cast<const void*>(nullptr)
               << ", link type =0, adr node= " << static_cast<const void*>(nullptr) << ", ";
  EXPECT_EQ(empty.str(), expect_empty.str());
}

TEST_F(CoreNodes, VhdlNodeName) {
  bdd f = m.Bdd_and(a, b);
  std::string id = std::to_string(f.node()->global_id());
  EXPECT_EQ(f.vhdl_node_name("n"), "n(" + id + ")");
  EXPECT_EQ(m.Bdd_not(f).vhdl_node_name("sig"), "not sig(" + id + ")");
  EXPECT_EQ(m.Bdd_one().vhdl_node_name("n"), "n(1)");
  EXPECT_EQ(m.Bdd_zero().vhdl_node_name("n"), "not n(1)");
}

TEST_F(CoreNodes, SizesAndNumbering) {
  EXPECT_EQ(m.Bdd_size(m.Bdd_one()), 1);
  EXPECT_EQ(m.Bdd_size(m.Bdd_zero()), 1);
  EXPECT_EQ(m.Bdd_size(a), 2);
  bdd f = m.Bdd_and(a, b);
  EXPECT_EQ(m.Bdd_size(f), 3);
  // Pre-order, then-child first: a (0), b (1), terminal (2).
  EXPECT_EQ(f.node()->local_id(), 0);
  EXPECT_EQ(b.node()->local_id(), 1);
  EXPECT_EQ(one()->local_id(), 2);
  EXPECT_EQ(m.Bdd_node_size(f.node()), 3);
}

TEST_F(CoreNodes, SizeOfEmptyHandleWarnsAndIsZero) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.Bdd_size(bdd()), 0);
  // Clearing an empty handle is silent, so the single warning is from Bdd_size.
  m.Bdd_clear_marks(bdd());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: call bddpp_manager::Bdd_incremental_id() with null reference!\n");
}

TEST_F(CoreNodes, ReferenceCountsAreSixtyFourBit) {
  bdd_node* n = c.node();
  n->internal_nb_refs = 2147483647;  // the largest 32-bit count
  bdd h1 = c;
  // Two more handles bring the count to 2147483649, which no signed 32-bit integer holds.
  bdd h2 = c;
  EXPECT_EQ(n->nbrefs(), int64_t(2147483647) + 2);
  h1 = a;
  h2 = a;
  EXPECT_EQ(n->nbrefs(), 2147483647);
  n->internal_nb_refs = 1;
}

TEST(CoreSizes, FreshManagerTotalSize) {
  bddpp_manager m;
  EXPECT_EQ(m.Bdd_total_size(), 2);
  m.New_var_last("a");
  m.New_var_last("b");
  m.New_var_last("c");
  EXPECT_EQ(m.Bdd_total_size(), 5);
}

TEST_F(CoreNodes, IncrementalIdSkipsMarkedAndWarnsOnNull) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.Bdd_incremental_id(nullptr, 7), 7);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: call bddpp_manager::Bdd_incremental_id() with null reference!\n");
  bdd f = m.Bdd_and(a, b);
  m.Bdd_clear_marks(f);
  // The result is the next free number: 10, 11 and 12 are given out, 13 is returned.
  EXPECT_EQ(m.Bdd_incremental_id(f.node(), 10), 13);
  EXPECT_EQ(m.Bdd_incremental_id(f.node(), 20), 20);  // all marked now
  m.Bdd_clear_marks(f.node());
  EXPECT_EQ(f.node()->is_marked(), 0);
  EXPECT_EQ(b.node()->is_marked(), 0);
  EXPECT_EQ(one()->is_marked(), 0);
}

TEST_F(CoreNodes, GlobalClearMarksClearsEveryNode) {
  bdd f = m.Bdd_xor(a, m.Bdd_and(b, c));
  bdd g = m.Bdd_or(c, d);
  m.Bdd_clear_marks(f);
  m.Bdd_incremental_id(f.node(), 0);
  m.Bdd_clear_marks(g);
  m.Bdd_incremental_id(g.node(), 0);
  m.Bdd_global_clear_marks();
  // The terminal is not in the map and has to be checked by itself.
  EXPECT_EQ(one()->is_marked(), 0);
  for (auto& entry : *m.internal_bdd_node_map) EXPECT_EQ(entry.second->is_marked(), 0);
}

TEST(CoreWalks, SharedGraphWalksAreLinear) {
  // A chain of xors has 2^n paths but about 2n nodes; clearing, counting
  // and checking must not follow every path.
  bddpp_manager m;
  const int n = 120;
  for (int i = 0; i < n; i++) m.New_var_last("v" + std::to_string(i));
  bdd f = m.Bdd_zero();
  // Built from the last variable up, so each step puts one variable over a finished function.
  for (int i = n - 1; i >= 0; i--) f = m.Bdd_xor(f, m.Bdd_var_by_index(i));
  // A function and its complement share a node, so each variable needs one node: 120 and the
  // terminal make 121.
  EXPECT_EQ(m.Bdd_size(f), n + 1);
  EXPECT_EQ(m.Bdd_is_correct(f), 1);
  m.Bdd_clear_marks(f);
  EXPECT_EQ(f.node()->is_marked(), 0);
}

TEST_F(CoreNodes, IsCorrect) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.Bdd_is_correct(bdd()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: call  bddpp_manager::Bdd_is_correct() with a null reference!\n");
  std::mt19937 rng(3);
  for (int k = 0; k < 20; k++) {
    bddtest::RandomFunction r = bddtest::random_function(m, 4, rng);
    EXPECT_EQ(m.Bdd_is_correct(r.f), 1);
  }
  EXPECT_EQ(m.Bdd_is_correct(m.Bdd_zero()), 1);
  EXPECT_EQ(one()->is_correct(), 1);
  // A hand-made node whose child does not come later in the order.
  bdd_node bad(nullptr, 99, 2, 0, 1, b.node(), one());
  bad.internal_manager_ref = &m;
  EXPECT_EQ(bad.is_correct(), 0);
  bdd_node null_child(nullptr, 98, 2, 0, 1, nullptr, one());
  null_child.internal_manager_ref = &m;
  EXPECT_EQ(null_child.is_correct(), 0);
  // Both nodes are on the stack and outside the map. With the manager still set, their destructors
  // would act on its table.
  bad.internal_manager_ref = nullptr;
  null_child.internal_manager_ref = nullptr;
}

TEST_F(CoreNodes, GcKeepsVariablesAndReferencedNodes) {
  bdd kept = m.Bdd_and(a, b);
  int toggle = 1;
  // No handle is made for this node, so its count can be taken down to 0 by hand.
  bdd_node* lost = m.Find_or_create_bdd_node(1, 1, 1, c.node(), d.node(), toggle);
  // Copied now, since the collection frees the node.
  bdd_node_key lost_key = lost->key();
  while (lost->nbrefs() > 0) lost->dec_nbrefs();
  size_t before = m.internal_bdd_node_map->size();
  m.Bdd_gc();
  EXPECT_EQ(m.internal_bdd_node_map->size(), before - 1);
  EXPECT_EQ(m.internal_bdd_node_map->count(lost_key), 0u);
  EXPECT_EQ(m.internal_bdd_node_map->count(kept.node()->key()), 1u);
  for (bdd v : {a, b, c, d}) EXPECT_EQ(m.internal_bdd_node_map->count(v.node()->key()), 1u);
  // A variable node at count 0 stays too.
  while (a.node()->nbrefs() > 0) a.node()->dec_nbrefs();
  m.Bdd_gc();
  EXPECT_EQ(m.internal_bdd_node_map->size(), before - 1);
  // The fixture's handle on a will still drop one count.
  a.node()->inc_nbrefs();
  // Rebuilding the collected function makes a fresh node.
  toggle = 1;
  bdd_node* again = m.Find_or_create_bdd_node(1, 1, 1, c.node(), d.node(), toggle);
  bdd g(&m, toggle, again);
  EXPECT_EQ(bddtest::table_of(g, 4),
            bddtest::table_ite(bddtest::table_var(4, 1), bddtest::table_var(4, 2),
                               bddtest::table_var(4, 3)));
}

TEST_F(CoreNodes, MapSuppressAndIntegrate) {
  bdd f = m.Bdd_or(b, c);
  bdd_node* n = f.node();
  size_t size = m.internal_bdd_node_map->size();
  // This takes the node out of the map but does not destroy it; f still uses it.
  m.Map_suppress(n);
  EXPECT_EQ(m.internal_bdd_node_map->size(), size - 1);
  // Out of the table, the same request makes a second node.
  int toggle = 1;
  bdd_node* twin = m.Find_or_create_bdd_node(1, 1, n->else_link_type(), n->then_node(),
                                             n->else_node(), toggle);
  EXPECT_NE(twin, n);
  EXPECT_TRUE(*twin == *n);
  // Integrating the first one again replaces the twin under the key.
  m.Map_integrate(n);
  EXPECT_EQ(m.internal_bdd_node_map->size(), size);
  EXPECT_EQ(m.internal_bdd_node_map->at(n->key()), n);
  toggle = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(1, 1, n->else_link_type(), n->then_node(),
                                      n->else_node(), toggle),
            n);
  delete twin;  // no longer in the table: erases n's entry, as keyed
  EXPECT_EQ(m.internal_bdd_node_map->count(n->key()), 0u);
  // Back in the map, so that the manager has the node again when it is torn down.
  m.Map_integrate(n);
}

TEST_F(CoreNodes, UniqueTableHoldsEveryInnerNodeInKeyOrder) {
  bdd f = m.Bdd_xor(a, m.Bdd_or(b, c));
  m.Bdd_size(f);
  // Inner nodes have an index of 0 or more, so their signatures are above -1.
  long prev_sig = -1;
  for (auto& entry : *m.internal_bdd_node_map) {
    EXPECT_EQ(entry.first, entry.second->key());
    // Below the limits the key order is the signature order.
    EXPECT_GT(entry.second->signature(), prev_sig);
    prev_sig = entry.second->signature();
  }
  EXPECT_EQ(m.internal_bdd_node_map->count(one()->key()), 0u);
  EXPECT_EQ(m.internal_bdd_node_map->size(), size_t(m.Bdd_total_size() - 2));
}

}  // namespace
