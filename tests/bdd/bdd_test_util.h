#ifndef TESTS_BDD_BDD_TEST_UTIL_H
#define TESTS_BDD_BDD_TEST_UTIL_H

// Fixtures and helpers shared by the BDD test files.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bddpp.h"

namespace bddtest {

// What run writes on the standard error stream.
inline std::string captured(const std::function<void()>& run) {
  testing::internal::CaptureStderr();
  run();
  return testing::internal::GetCapturedStderr();
}

// Global ids of a graph's nodes, pre-order then-child first.
inline void ids_of(const bdd_node* n, std::vector<long>& out) {
  out.push_back(n->global_id());
  if (n->var_index() == -1) return;
  ids_of(n->then_node(), out);
  ids_of(n->else_node(), out);
}

inline std::vector<long> ids_of(const bdd& f) {
  std::vector<long> out;
  ids_of(f.node(), out);
  return out;
}

// A manager with the variables a, b, c (indices 0, 1, 2).
class AbcManager : public ::testing::Test {
 protected:
  void SetUp() override {
    a = m.New_var_last("a");
    b = m.New_var_last("b");
    c = m.New_var_last("c");
  }
  bdd one() { return m.Bdd_one(); }
  bdd zero() { return m.Bdd_zero(); }

  bddpp_manager m;
  bdd a, b, c;
};

// The same with a fourth variable d (index 3).
class AbcdManager : public AbcManager {
 protected:
  void SetUp() override {
    AbcManager::SetUp();
    d = m.New_var_last("d");
  }

  bdd d;
};

// A manager with the variables x, y, z (indices 0, 1, 2) and short names
// for the package's connectives.
class XyzManager : public ::testing::Test {
 protected:
  void SetUp() override {
    x = m.New_var_last("x");
    y = m.New_var_last("y");
    z = m.New_var_last("z");
  }
  bdd bnot(const bdd& f) { return m.Bdd_not(f); }
  bdd band(const bdd& f, const bdd& g) { return m.Bdd_and(f, g); }
  bdd bor(const bdd& f, const bdd& g) { return m.Bdd_or(f, g); }

  bddpp_manager m;
  bdd x, y, z;
};

}  // namespace bddtest

#endif
