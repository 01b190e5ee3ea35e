// Reclaiming of dead nodes and the hashed unique table: held functions
// survive intact, dead nodes go, ids are never reused, and nothing changes
// below the threshold.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "bddpp.h"
#include "truth_table.h"

namespace {

using namespace bddtest;

// Every node of the table, reached from any other one, is in the table.
void expect_table_closed(bddpp_manager& m) {
  std::set<const bdd_node*> in_table;
  m.internal_bdd_node_map->for_each([&](bdd_node* n) { in_table.insert(n); });
  for (const bdd_node* n : in_table) {
    for (const bdd_node* c : {n->then_node(), n->else_node()}) {
      if (c == m.Bdd_node_one()) continue;
      EXPECT_TRUE(in_table.count(c)) << "dangling child of node " << n->global_id();
    }
  }
}

TEST(Reclaim, DropsDeadNodesAndKeepsHeldFunctions) {
  bddpp_manager m;
  m.Bdd_set_reclaim_threshold(0);  // by hand only
  const int n = 6;
  declare_vars(m, n);
  std::mt19937 rng(17);
  std::vector<RandomFunction> held;
  for (int k = 0; k < 60; k++) {
    RandomFunction f = random_function(m, n, rng);
    if (k % 4 == 0) held.push_back(f);
  }
  size_t before = m.internal_bdd_node_map->size();
  long next_id = m.Bdd_total_size();
  long freed = m.Bdd_reclaim();
  EXPECT_GT(freed, 0);
  EXPECT_EQ(m.internal_bdd_node_map->size(), before - size_t(freed));
  expect_table_closed(m);
  for (const RandomFunction& f : held) EXPECT_EQ(table_of(f.f, n), f.t);
  // Variables stay, and so does every node a held function reaches.
  for (long i = 0; i < n; i++)
    EXPECT_EQ(m.internal_bdd_node_map->count(m.internal_variables_table[i]->key()), 1u);
  // A second pass finds nothing more to free.
  EXPECT_EQ(m.Bdd_reclaim(), 0);
  // Ids go on from where they were: a node made now is new to the manager.
  EXPECT_EQ(m.Bdd_total_size(), next_id);
  std::set<long> ids;
  m.internal_bdd_node_map->for_each([&](bdd_node* x) { ids.insert(x->global_id()); });
  RandomFunction g = random_function(m, n, rng, 6);
  m.internal_bdd_node_map->for_each([&](bdd_node* x) {
    if (!ids.count(x->global_id())) {
      EXPECT_GE(x->global_id(), next_id);
    }
  });
  EXPECT_EQ(table_of(g.f, n), g.t);
}

TEST(Reclaim, FreedNodesGiveBackTheirChildrensCounts) {
  bddpp_manager m;
  m.Bdd_set_reclaim_threshold(0);
  declare_vars(m, 3);
  bdd a = m.Bdd_var_by_index(0), b = m.Bdd_var_by_index(1), c = m.Bdd_var_by_index(2);
  bdd bc = m.Bdd_and(b, c);
  int64_t bc_refs = bc.node()->nbrefs();
  {
    // Two parents of bc that nothing will hold.
    bdd p = m.Bdd_and(a, bc);
    bdd q = m.Bdd_or(a, bc);
    ASSERT_NE(p.node(), bc.node());
    ASSERT_NE(q.node(), bc.node());
  }
  int64_t with_parents = bc.node()->nbrefs();
  EXPECT_GT(with_parents, bc_refs);
  EXPECT_EQ(m.Bdd_reclaim(), 2);
  EXPECT_EQ(bc.node()->nbrefs(), with_parents - 2);
  EXPECT_EQ(table_of(bc, 3), table_and(table_var(3, 1), table_var(3, 2)));
}

TEST(Reclaim, KeepsAssociationsAndWalkMarks) {
  bddpp_manager m;
  m.Bdd_set_reclaim_threshold(0);
  declare_vars(m, 4);
  bdd x0 = m.Bdd_var_by_index(0), x1 = m.Bdd_var_by_index(1);
  bdd x2 = m.Bdd_var_by_index(2), x3 = m.Bdd_var_by_index(3);
  TruthTable assoc_table = table_xor(table_var(4, 1), table_var(4, 2));
  {
    bdd f = m.Bdd_xor(x1, x2);
    m.Bdd_assoc_bdd_to_var(f, x3);
  }
  bdd kept = m.Bdd_or(x0, m.Bdd_and(x1, x2));
  kept.node()->mark();
  { bdd dead = m.Bdd_and(m.Bdd_not(x0), m.Bdd_xor(x2, x3)); }
  EXPECT_GT(m.Bdd_reclaim(), 0);
  expect_table_closed(m);
  EXPECT_EQ(table_of(m.Bdd_assoc_of_index(3), 4), assoc_table);
  EXPECT_EQ(kept.node()->is_marked(), 1);
  EXPECT_EQ(table_of(kept, 4),
            table_or(table_var(4, 0), table_and(table_var(4, 1), table_var(4, 2))));
}

TEST(Reclaim, RunsByItselfPastTheThresholdAndStaysCorrect) {
  // A small threshold makes the connectives reclaim often while random
  // functions come and go; the ones kept must stay exactly right and the
  // table must stay near what is live.
  bddpp_manager m;
  m.Bdd_set_reclaim_threshold(200);
  const int n = 7;
  declare_vars(m, n);
  std::mt19937 rng(23);
  std::vector<RandomFunction> pool;
  size_t largest = 0;
  for (int k = 0; k < 400; k++) {
    RandomFunction f = random_function(m, n, rng, 6);
    if (pool.size() < 12)
      pool.push_back(f);
    else
      pool[rng() % pool.size()] = f;
    if (k % 3 == 0) {
      // Combine held functions too, so that old and new nodes mix.
      RandomFunction& x = pool[rng() % pool.size()];
      RandomFunction& y = pool[rng() % pool.size()];
      RandomFunction z{m.Bdd_xor(x.f, m.Bdd_not(y.f)), table_xor(x.t, table_not(y.t))};
      pool[rng() % pool.size()] = z;
    }
    largest = std::max(largest, m.internal_bdd_node_map->size());
  }
  for (const RandomFunction& f : pool) {
    EXPECT_EQ(table_of(f.f, n), f.t);
    EXPECT_EQ(m.Bdd_is_correct(f.f), 1);
  }
  expect_table_closed(m);
  // Far more nodes were made than the table ever held at once.
  EXPECT_GT(m.Bdd_total_size(), long(3 * largest));
}

TEST(Reclaim, NothingIsFreedBelowTheDefaultThreshold) {
  bddpp_manager m;
  EXPECT_GE(m.Bdd_reclaim_threshold(), 1L << 20);
  declare_vars(m, 8);
  std::mt19937 rng(5);
  for (int k = 0; k < 200; k++) random_function(m, 8, rng, 6);
  // Every node ever made is still there.
  EXPECT_EQ(long(m.internal_bdd_node_map->size()), m.Bdd_total_size() - 2);
}

TEST(UniqueTable, GrowsAndErasesWithoutLosingNodes) {
  // Enough nodes for several doublings, then a sweep of about half of
  // them: every node left is still found under its own fields.
  bddpp_manager m;
  m.Bdd_set_reclaim_threshold(0);
  const int n = 12;
  declare_vars(m, n);
  std::mt19937 rng(3);
  std::vector<bdd> held;
  for (int k = 0; k < 300; k++) {
    RandomFunction f = random_function(m, n, rng, 7);
    if (k % 2) held.push_back(f.f);
  }
  ASSERT_GT(m.internal_bdd_node_map->size(), 5000u);
  m.Bdd_reclaim();
  long next = m.Bdd_total_size();
  size_t size = m.internal_bdd_node_map->size();
  std::vector<bdd_node*> nodes;
  m.internal_bdd_node_map->for_each([&](bdd_node* x) { nodes.push_back(x); });
  ASSERT_EQ(nodes.size(), size);
  for (bdd_node* x : nodes) {
    int toggle = 1;
    EXPECT_EQ(m.Find_or_create_bdd_node(x->var_index(), 1, x->else_link_type(),
                                        x->then_node(), x->else_node(), toggle),
              x);
    EXPECT_EQ(m.internal_bdd_node_map->count(x->key()), 1u);
  }
  EXPECT_EQ(m.Bdd_total_size(), next);
  EXPECT_EQ(m.internal_bdd_node_map->size(), size);
}

}  // namespace
