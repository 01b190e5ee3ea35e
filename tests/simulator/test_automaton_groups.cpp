// Names that stand in two groups, as synthesis tools write them: a latch
// output that is also a primary output, a latch fed by an input or by
// another latch's output, a latch whose two fields are equal. Each circuit
// is stepped and every group position read through its variable.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "automaton_builder.h"

namespace {

// Table-driven checks: group_cases() lists small circuits with hand-worked values, and the
// parameterised test builds an automaton from each, sorts it, checks that group positions and
// names agree, then steps it. Each step reads one vector and writes the other; a swap then makes
// the result the current state, onto which the next step's inputs are written. steps and expected
// are paired by position, so both lists need the same length.
struct group_case {
  const char* title;
  circuit_text circuit;
  // Input values of each step (by name).
  std::vector<std::map<std::string, int>> steps;
  // Values after each step, by name, as every panel shows them.
  std::vector<std::map<std::string, int>> expected;
  std::list<std::string> undefined;  // identify_undef_variables()
};

// googletest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as group_case; failures then show the title.
void PrintTo(const group_case& g, std::ostream* os) { *os << g.title; }

std::vector<group_case> group_cases()
{
  std::vector<group_case> cases;
  {
    group_case g;
    g.title = "latch output also a primary output (toggle)";
    g.circuit.latches = {{"d", "q"}};
    // init is matched to latches by position, here q = 0. With en = 1, 1, 0, 1 the xor gives q =
    // 1, 0, 0, 1.
    g.circuit.init = {0};
    g.circuit.inputs = {"en"};
    g.circuit.outputs = {"q"};
    g.circuit.equations = {{"d", "q xor en"}};
    g.steps = {{{"en", 1}}, {{"en", 1}}, {{"en", 0}}, {{"en", 1}}};
    g.expected = {{{"q", 1}}, {{"q", 0}}, {{"q", 0}}, {{"q", 1}}};
    cases.push_back(g);
  }
  {
    group_case g;
    g.title = "latch fed directly by an input";
    g.circuit.latches = {{"a", "q"}};
    g.circuit.init = {1};
    g.circuit.inputs = {"a", "b"};
    g.circuit.outputs = {"z"};
    g.circuit.equations = {{"z", "q & b"}};
    g.steps = {{{"a", 0}, {"b", 1}}, {{"a", 1}, {"b", 1}}, {{"a", 1}, {"b", 1}}};
    // z is computed from q as it was before the step: q starts at 1, so z = 1 & 1 = 1 while q
    // already takes a = 0.
    g.expected = {{{"q", 0}, {"z", 1}, {"a", 0}},
                  {{"q", 1}, {"z", 0}, {"a", 1}},
                  {{"q", 1}, {"z", 1}, {"a", 1}}};
    cases.push_back(g);
  }
  {
    group_case g;
    g.title = "shift register, every stage also an output";
    // All latches must load at once. Copying in place in this order would carry a = 1 through to
    // q3 in the first step, where 1, 0, 0 is expected.
    g.circuit.latches = {{"a", "q1"}, {"q1", "q2"}, {"q2", "q3"}};
    g.circuit.init = {0, 0, 1};
    g.circuit.inputs = {"a"};
    g.circuit.outputs = {"q1", "q2", "q3"};
    g.circuit.locals = {"l"};  // a step needs one equation at least
    g.circuit.equations = {{"l", "!q3"}};
    g.steps = {{{"a", 1}}, {{"a", 0}}, {{"a", 0}}, {{"a", 1}}};
    g.expected = {{{"q1", 1}, {"q2", 0}, {"q3", 0}},
                  {{"q1", 0}, {"q2", 1}, {"q3", 0}},
                  {{"q1", 0}, {"q2", 0}, {"q3", 1}},
                  {{"q1", 1}, {"q2", 0}, {"q3", 0}}};
    cases.push_back(g);
  }
  {
    group_case g;
    g.title = "shift register with its latches listed from the last stage";
    // The reverse listing catches in-place copying from the end of the list: a = 0 would reach q3
    // at once, but q3 must first receive the 1 held in q2.
    g.circuit.latches = {{"q2", "q3"}, {"q1", "q2"}, {"a", "q1"}};
    g.circuit.init = {0, 1, 0};
    g.circuit.inputs = {"a"};
    g.circuit.outputs = {"o"};
    g.circuit.equations = {{"o", "q3"}};
    g.steps = {{{"a", 0}}, {{"a", 0}}, {{"a", 0}}};
    // o reads q3 before each step.
    g.expected = {{{"q1", 0}, {"q2", 0}, {"q3", 1}, {"o", 0}},
                  {{"q1", 0}, {"q2", 0}, {"q3", 0}, {"o", 1}},
                  {{"q1", 0}, {"q2", 0}, {"q3", 0}, {"o", 0}}};
    cases.push_back(g);
  }
  {
    group_case g;
    g.title = "latch whose two fields are equal";
    // k is its own next state and keeps its initial 1, so d = !k = 0 holds r at 0 and z follows i.
    g.circuit.latches = {{"k", "k"}, {"d", "r"}};
    g.circuit.init = {1, 0};
    g.circuit.inputs = {"i"};
    g.circuit.outputs = {"z"};
    g.circuit.equations = {{"z", "k & i"}, {"d", "!k"}};
    g.steps = {{{"i", 1}}, {{"i", 0}}, {{"i", 1}}};
    g.expected = {{{"k", 1}, {"z", 1}, {"r", 0}},
                  {{"k", 1}, {"z", 0}, {"r", 0}},
                  {{"k", 1}, {"z", 1}, {"r", 0}}};
    cases.push_back(g);
  }
  {
    group_case g;
    g.title = "next state that is also a primary output";
    g.circuit.latches = {{"n", "q"}};
    g.circuit.init = {0};
    g.circuit.inputs = {"a"};
    g.circuit.outputs = {"n"};
    g.circuit.equations = {{"n", "a & !q"}};
    g.steps = {{{"a", 1}}, {{"a", 1}}, {{"a", 1}}};
    // n is computed from the old q and then loaded into it, so both show the same value after a
    // step and alternate while a stays 1.
    g.expected = {{{"n", 1}, {"q", 1}}, {{"n", 0}, {"q", 0}}, {{"n", 1}, {"q", 1}}};
    cases.push_back(g);
  }
  {
    group_case g;
    g.title = "output without equation that is a next state without equation";
    g.circuit.latches = {{"n", "q"}};
    g.circuit.init = {1};
    g.circuit.inputs = {"a"};
    g.circuit.outputs = {"n", "o"};
    g.circuit.equations = {{"o", "a"}};
    g.steps = {{{"a", 1}}};
    // n hands its unknown value to q.
    g.expected = {{{"n", 2}, {"q", 2}, {"o", 1}}};
    g.undefined = {"n"};
    cases.push_back(g);
  }
  return cases;
}

class AutomatonGroups : public testing::TestWithParam<group_case> {};

TEST_P(AutomatonGroups, StepsWithTheValuesOfTheFile)
{
  const group_case& g = GetParam();
  auto a = build_automaton(g.circuit);
  ASSERT_TRUE(a->sort().empty());
  EXPECT_EQ(a->identify_undef_variables(), g.undefined);

  // Every position of every group names its own variable, inside the vector.
  long n = a->nb_variables();
  // A failed ASSERT leaves only this lambda, so the remaining groups and the steps still run. The
  // range checks come first because idx is then used for a lookup.
  auto check_group = [&](int count, long (b_automaton::*index)(int) const,
                         std::string (b_automaton::*name)(int)) {
    for (int i = 0; i < count; i++) {
      long idx = (a.get()->*index)(i);
      ASSERT_GE(idx, 0);
      ASSERT_LT(idx, n);
      EXPECT_EQ(a->nom_associe(idx), (a.get()->*name)(i));
    }
  };
  check_group(a->nb_state_vars(), &b_automaton::index_state_var, &b_automaton::nom_state_var);
  check_group(a->nb_state_vars(), &b_automaton::index_next_state_var,
              &b_automaton::nom_next_state_var);
  check_group(a->nb_inputs(), &b_automaton::index_input, &b_automaton::nom_input);
  check_group(a->nb_outputs(), &b_automaton::index_output, &b_automaton::nom_output);
  check_group(a->nb_locals(), &b_automaton::index_local, &b_automaton::nom_local);
  // The number of variables may not exceed the sum of the group sizes. The toggle has 2 + 1 + 1 +
  // 0 = 4 positions for three distinct names.
  EXPECT_LT(n, 2L * a->nb_state_vars() + a->nb_inputs() + a->nb_outputs() + a->nb_locals() + 1);

  // Vectors of exactly nb_variables() entries, with guards behind them.
  const int guard = 5;
  // 77 is no logic value used here, so a write past entry n shows up as a change.
  std::vector<int> current(n + guard, 77), next(n + guard, 77);
  a->etat_init(current.data());
  for (int i = 0; i < a->nb_state_vars(); i++)
    EXPECT_EQ(current[a->index_state_var(i)], a->valeur_initiale_state_var(i));

  for (size_t k = 0; k < g.steps.size(); k++) {
    for (int i = 0; i < a->nb_inputs(); i++) {
      auto it = g.steps[k].find(a->nom_input(i));
      // An input the step does not name keeps the value already in current.
      if (it != g.steps[k].end()) current[a->index_input(i)] = it->second;
    }
    ASSERT_EQ(a->evaluation_etat_suivant(current.data(), 0, next.data()), 1) << "step " << k;
    std::swap(current, next);
    for (const auto& e : g.expected[k]) {
      long idx = a->ident_associe(e.first);
      ASSERT_GE(idx, 0) << e.first;
      EXPECT_EQ(current[idx], e.second) << e.first << " after step " << k + 1;
    }
    // The panels read by group position.
    for (int j = 0; j < a->nb_outputs(); j++) {
      auto it = g.expected[k].find(a->nom_output(j));
      if (it != g.expected[k].end()) {
        EXPECT_EQ(current[a->index_output(j)], it->second) << a->nom_output(j);
      }
    }
    // Both vectors are checked because the swap makes them trade roles at each step.
    for (int i = 0; i < guard; i++) {
      EXPECT_EQ(current[n + i], 77);
      EXPECT_EQ(next[n + i], 77);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(NamesInTwoGroups, AutomatonGroups, testing::ValuesIn(group_cases()),
                         [](const testing::TestParamInfo<group_case>& info) {
                           // Titles contain spaces, which test names do not allow, so the index is
                           // used; inserting a case renumbers those after it.
                           return "case" + std::to_string(info.index);
                         });

}  // namespace
