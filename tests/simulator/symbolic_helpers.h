#ifndef TESTS_SIMULATOR_SYMBOLIC_HELPERS_H
#define TESTS_SIMULATOR_SYMBOLIC_HELPERS_H

// Helpers for the BDD-level tests: cubes from values, values from cubes,
// the value-vector step as a reference, and the symbolic exploration of an
// equivalence observer's reachable transitions.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "b_automaton.h"

// The cube fixing each named variable of a to its value.
inline bdd cube_of(b_automaton& a, const std::map<std::string, int>& values)
{
  bddpp_manager* m = a.manager_associe();
  bdd c = m->Bdd_one();
  for (const auto& v : values) {
    bdd x = a.bdd_ident_associe(v.first);
    c = m->Bdd_and(c, v.second ? x : m->Bdd_not(x));
  }
  return c;
}

// Value of each variable in a cube: 0, 1, or 2 when the cube leaves it out.
inline std::vector<int> literals_of(b_automaton& a, const bdd& cube)
{
  bddpp_manager* m = a.manager_associe();
  std::vector<int> t(static_cast<size_t>(m->Nb_bdd_vars()) + 1, 2);
  if (!m->Bdd_is_one_tautologic(cube)) m->Bdd_to_literals(cube, t.data());
  return t;
}

inline int value_in(b_automaton& a, const bdd& cube, const std::string& name)
{
  return literals_of(a, cube)[static_cast<size_t>(a.ident_associe(name))];
}

// One value-vector step from the given state and inputs; the vector after
// it, empty when the step failed.
inline std::vector<int> concrete_step(b_automaton& a, const std::map<std::string, int>& state_and_inputs)
{
  std::vector<int> cur(static_cast<size_t>(a.nb_variables()) + 1, 2), next(cur.size(), 2);
  a.etat_init(cur.data());
  for (const auto& v : state_and_inputs) cur[static_cast<size_t>(a.ident_associe(v.first))] = v.second;
  if (!a.evaluation_etat_suivant(cur.data(), 0, next.data())) return {};
  return next;
}

// Every assignment of the names, as maps.
inline std::vector<std::map<std::string, int>> all_assignments(const std::vector<std::string>& names)
{
  std::vector<std::map<std::string, int>> result;
  for (unsigned bits = 0; bits < (1u << names.size()); bits++) {
    std::map<std::string, int> v;
    for (size_t i = 0; i < names.size(); i++) v[names[i]] = (bits >> i) & 1;
    result.push_back(v);
  }
  return result;
}

// Explores the states reachable from the initial state with the symbolic
// transitions; counts the transitions in which the output "equiv" is 0 and
// those that could not be evaluated.
struct observer_run {
  int states = 0;
  int transitions = 0;
  int fired = 0;
  int incomplete = 0;
};

inline observer_run explore_observer(b_automaton& obs, int max_states = 4096)
{
  observer_run run;
  bddpp_manager* m = obs.manager_associe();
  obs.sort();
  std::vector<bdd> todo{obs.bdd_etat_init()};
  std::vector<bdd> seen;
  auto known = [&](const bdd& s) {
    for (const bdd& t : seen)
      if (m->Bdd_equiv(s, t)) return true;
    return false;
  };
  long equiv = obs.ident_associe("equiv");
  while (!todo.empty() && run.states < max_states) {
    bdd s = todo.back();
    todo.pop_back();
    if (known(s)) continue;
    seen.push_back(s);
    run.states++;
    int n = obs.evaluation_etats_suivants(s, nullptr, nullptr, nullptr, 0);
    std::vector<bdd> cond(static_cast<size_t>(n)), next(cond.size()), out(cond.size());
    EXPECT_EQ(obs.evaluation_etats_suivants(s, cond.data(), next.data(), out.data(), n), n);
    for (int k = 0; k < n; k++) {
      run.transitions++;
      if (next[k].node() == nullptr || out[k].node() == nullptr) {
        run.incomplete++;
        continue;
      }
      if (literals_of(obs, out[k])[static_cast<size_t>(equiv)] != 1) run.fired++;
      if (!known(next[k])) todo.push_back(next[k]);
    }
  }
  return run;
}

// A function as a sum of products, for messages.
inline std::string sop(b_automaton& a, const bdd& f)
{
  return a.manager_associe()->Print_sop_to_String("+", ".", "!", "", f, 2);
}

#endif
