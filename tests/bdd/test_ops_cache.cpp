// The memo of the apply must not change what the apply builds: the same
// nodes, created in the same order, with the same global ids and the same
// reference counts.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <sstream>

#include "bddpp.h"
#include "truth_table.h"

namespace {

using namespace bddtest;

// Everything observable of a manager's nodes, in unique-table order.
std::string table_snapshot(bddpp_manager& m) {
  std::ostringstream os;
  os << "terminal refs " << m.Bdd_node_one()->nbrefs() << "\n";
  for (auto& entry : *m.internal_bdd_node_map) {
    bdd_node* n = entry.second;
    os << n->global_id() << ":" << n->signature() << ":" << n->var_index() << ":"
       << n->then_node()->global_id() << ":" << n->else_node()->global_id() << ":"
       << n->else_link_type() << ":" << n->nbrefs() << "\n";
  }
  return os.str();
}

struct SequenceRun {
  std::vector<long> ids;        // global id of each result
  std::vector<int> polarities;  // polarity of each result
  std::vector<long> sizes;      // node count of each result
  std::string dumps;            // structure dump of each result
  long total = 0;
  std::string table;
};

// One fixed sequence of operations on random functions; the cached and the
// plain manager see exactly the same calls.
SequenceRun run_sequence(int cache_on, int n, unsigned seed) {
  bddpp_manager m;
  m.Bdd_use_apply_cache(cache_on);
  declare_vars(m, n);
  std::mt19937 rng(seed);
  std::vector<bdd> pool;
  SequenceRun run;
  for (int k = 0; k < 6; k++) pool.push_back(random_function(m, n, rng, 4).f);
  for (int step = 0; step < 60; step++) {
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    bdd x = pool[pick(rng)];
    bdd y = pool[pick(rng)];
    bdd z = pool[pick(rng)];
    bdd r;
    switch (step % 6) {
      case 0: r = m.Bdd_and(x, y); break;
      case 1: r = m.Bdd_or(x, m.Bdd_not(y)); break;
      case 2: r = m.Bdd_xor(x, y); break;
      case 3: r = m.Bdd_ite(x, y, z); break;
      case 4: r = m.Bdd_xnor(m.Bdd_and(x, z), y); break;
      default: r = m.Bdd_implication(x, m.Bdd_or(y, z)); break;
    }
    pool.push_back(r);
    run.ids.push_back(r.node()->global_id());
    run.polarities.push_back(r.link_type());
    run.sizes.push_back(m.Bdd_size(r));
    std::ostringstream os;
    m.Print_bdd_structure(os, r);
    run.dumps += os.str();
  }
  run.total = m.Bdd_total_size();
  run.table = table_snapshot(m);
  return run;
}

class ApplyCache : public ::testing::TestWithParam<std::tuple<int, unsigned>> {};

TEST_P(ApplyCache, CachedAndPlainApplyBuildTheSameNodes) {
  const int n = std::get<0>(GetParam());
  const unsigned seed = std::get<1>(GetParam());
  SequenceRun plain = run_sequence(0, n, seed);
  SequenceRun cached = run_sequence(1, n, seed);
  EXPECT_EQ(cached.ids, plain.ids);
  EXPECT_EQ(cached.polarities, plain.polarities);
  EXPECT_EQ(cached.sizes, plain.sizes);
  EXPECT_EQ(cached.dumps, plain.dumps);
  EXPECT_EQ(cached.total, plain.total);
  EXPECT_EQ(cached.table, plain.table);
  EXPECT_GT(plain.total, 20);
}

INSTANTIATE_TEST_SUITE_P(Random, ApplyCache,
                         ::testing::Combine(::testing::Values(3, 6, 8),
                                            ::testing::Values(1u, 2u, 3u)));

TEST(ApplyCacheSwitch, SwitchingMidwayKeepsResults) {
  bddpp_manager m;
  declare_vars(m, 8);
  std::mt19937 rng(11);
  for (int k = 0; k < 30; k++) {
    m.Bdd_use_apply_cache(k % 3 != 0);
    RandomFunction f = random_function(m, 8, rng, 6);
    ASSERT_EQ(table_of(f.f, 8), f.t);
  }
}

TEST(ApplySpeed, SharedSubproblemsAreNotRecomputed) {
  // Two parities over 200 variables: every operand pair is reached along
  // exponentially many paths, but there are only a few hundred of them.
  bddpp_manager m;
  const int n = 200;
  for (int i = 0; i < n; i++) m.New_var_last("v" + std::to_string(i));
  bdd p = m.Bdd_zero(), q = m.Bdd_zero();
  for (int i = n - 1; i >= 0; i--) {
    p = m.Bdd_xor(p, m.Bdd_var_by_index(i));
    if (i % 2 == 0) q = m.Bdd_xor(q, m.Bdd_var_by_index(i));
  }
  auto start = std::chrono::steady_clock::now();
  bdd r = m.Bdd_and(p, q);
  bdd s = m.Bdd_xor(p, q);  // parity of the odd variables
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 2.0);
  bdd odd = m.Bdd_zero();
  for (int i = n - 1; i >= 0; i--)
    if (i % 2 == 1) odd = m.Bdd_xor(odd, m.Bdd_var_by_index(i));
  EXPECT_TRUE(s == odd);
  EXPECT_EQ(m.Bdd_equiv(m.Bdd_and(r, m.Bdd_not(q)), m.Bdd_zero()), 1);
}

}  // namespace
