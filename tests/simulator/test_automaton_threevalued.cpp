// Three-valued steps checked against all completions of the unknown values,
// on random multi-level circuits with latches.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "automaton_builder.h"

namespace {

std::string random_expression(std::mt19937& rng, const std::vector<std::string>& operands,
                              int depth)
{
  std::uniform_int_distribution<int> pick(0, static_cast<int>(operands.size()) - 1);
  std::uniform_int_distribution<int> op(0, 4);
  if (depth == 0) return operands[pick(rng)];
  std::string a = random_expression(rng, operands, depth - 1);
  std::string b = random_expression(rng, operands, depth - 1);
  switch (op(rng)) {
    case 0: return "(" + a + " & " + b + ")";
    case 1: return "(" + a + " | " + b + ")";
    case 2: return "(" + a + " xor " + b + ")";
    case 3: return "!(" + a + " & " + b + ")";
    default: return "!" + a;
  }
}

// Inputs i0..i3, latches n0 -> s0 and n1 -> s1, locals l0..l4 each reading
// what comes before it, outputs o0, o1 reading everything.
circuit_text random_circuit(std::mt19937& rng)
{
  circuit_text c;
  c.latches = {{"n0", "s0"}, {"n1", "s1"}};
  c.init = {0, 1};
  c.inputs = {"i0", "i1", "i2", "i3"};
  c.outputs = {"o0", "o1"};
  c.locals = {"l0", "l1", "l2", "l3", "l4"};
  std::vector<std::string> seen = {"i0", "i1", "i2", "i3", "s0", "s1"};
  std::uniform_int_distribution<int> depth(1, 3);
  for (const std::string& l : c.locals) {
    c.equations.push_back({l, random_expression(rng, seen, depth(rng))});
    seen.push_back(l);
  }
  for (const char* v : {"o0", "o1", "n0", "n1"})
    c.equations.push_back({v, random_expression(rng, seen, depth(rng))});
  return c;
}

// Value of f at a point where every variable it reads is 0 or 1.
int eval_known(bddpp_manager* m, bdd f, std::vector<int>& v) { return m->Bdd_eval_for_literal(f, v.data()); }

// The step by its definition: equations in the forest's order, each the
// common value of its right member over every completion of the unknown
// variables it reads, 2 when they differ.
std::vector<int> reference_step(b_automaton* a, const std::vector<int>& current, int& ok)
{
  bddpp_manager* m = a->manager_associe();
  Bddexpressionwood* w = a->wood_associee();
  std::vector<int> v = current;
  ok = 1;
  for (long idx : w->earliest_sort()) {
    bdd f = w->Exp_table()[idx]->bddexp;
    std::vector<long> unknown;
    for (long d : m->set_of_index_depend_on(f))
      if (v[d] == 2) unknown.push_back(d);
    int value = -1;
    std::vector<int> point = v;
    for (long mask = 0; mask < (1L << unknown.size()) && value != 2; mask++) {
      for (size_t k = 0; k < unknown.size(); k++) point[unknown[k]] = (mask >> k) & 1;
      int r = eval_known(m, f, point);
      value = value == -1 ? r : (value == r ? r : 2);
    }
    v[idx] = value;
    if (value == 2) ok = 0;
  }
  if (ok)
    for (int i = 0; i < a->nb_state_vars(); i++) v[a->index_state_var(i)] = v[a->index_next_state_var(i)];
  return v;
}

class AutomatonThreeValued : public testing::TestWithParam<int> {};

TEST_P(AutomatonThreeValued, StepAgreesWithEveryCompletion)
{
  std::mt19937 rng(1000 + GetParam());
  auto a = build_automaton(random_circuit(rng));
  ASSERT_TRUE(a->sort().empty());
  long n = a->nb_variables();
  std::uniform_int_distribution<int> value(0, 2);

  for (int trial = 0; trial < 25; trial++) {
    std::vector<int> current(n), next(n);
    a->etat_init(current.data());
    std::vector<long> free_vars;  // inputs and registers, some unknown
    for (int i = 0; i < a->nb_inputs(); i++) free_vars.push_back(a->index_input(i));
    for (int i = 0; i < a->nb_state_vars(); i++) free_vars.push_back(a->index_state_var(i));
    std::vector<long> unknown;
    for (long f : free_vars) {
      current[f] = value(rng);
      if (current[f] == 2) unknown.push_back(f);
    }

    int result = a->evaluation_etat_suivant(current.data(), 0, next.data());
    int ref_ok = 0;
    std::vector<int> ref = reference_step(a.get(), current, ref_ok);
    EXPECT_EQ(result, ref_ok) << "trial " << trial;
    EXPECT_EQ(next, ref) << "trial " << trial;

    // Every completion of the unknown inputs and registers is a plain
    // Boolean step; a known three-valued result is the result of each.
    for (long mask = 0; mask < (1L << unknown.size()); mask++) {
      std::vector<int> point = current, point_next(n);
      for (size_t k = 0; k < unknown.size(); k++) point[unknown[k]] = (mask >> k) & 1;
      ASSERT_EQ(a->evaluation_etat_suivant(point.data(), 0, point_next.data()), 1);
      for (long v = 0; v < n; v++) {
        bool is_free = false;
        for (long f : free_vars) is_free = is_free || f == v;
        if (is_free) continue;
        if (next[v] != 2) {
          EXPECT_EQ(point_next[v], next[v]) << a->nom_associe(v);
        }
      }
      if (result == 1) {
        for (int i = 0; i < a->nb_state_vars(); i++)
          EXPECT_EQ(point_next[a->index_state_var(i)], next[a->index_state_var(i)]);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RandomCircuits, AutomatonThreeValued, testing::Range(0, 30));

}  // namespace
