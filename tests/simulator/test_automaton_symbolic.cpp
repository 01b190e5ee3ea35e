// The automaton's BDD-level analyses: symbolic initial state and steps,
// enumeration of transitions, copies between managers, forgetting inputs,
// input sensitivity, removal of useless variables and loop breaking.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <cstdio>
#include <iterator>

#include "automaton_builder.h"
#include "symbolic_helpers.h"

namespace {

// The two-bit counter of examples/counter.blif.
circuit_text counter()
{
  circuit_text c;
  c.latches = {{"n0", "q0"}, {"n1", "q1"}};
  c.init = {0, 0};
  c.inputs = {"en"};
  c.outputs = {"carry"};
  c.locals = {"t"};
  c.equations = {{"t", "en & q0"},
                 {"n0", "en & !q0 | !en & q0"},
                 {"n1", "t & !q1 | !t & q1"},
                 {"carry", "t & q1"}};
  return c;
}

// Registered outputs, a latch fed by an input and latches fed by latches.
circuit_text shift3()
{
  circuit_text c;
  c.latches = {{"d", "s1"}, {"s1", "s2"}, {"s2", "s3"}};
  c.init = {0, 0, 1};
  c.inputs = {"d"};
  c.outputs = {"any", "s1", "s2", "s3"};
  c.equations = {{"any", "s1 | s2 | s3"}};
  return c;
}

// A local read by a local, an output read by a local, and an output that
// becomes constant under every full assignment.
circuit_text chained()
{
  circuit_text c;
  c.latches = {{"n", "s"}};
  c.init = {1};
  c.inputs = {"a", "b"};
  c.outputs = {"o", "p"};
  c.locals = {"l1", "l2"};
  c.equations = {{"l1", "a & s"},
                 {"o", "l1 | b"},
                 {"l2", "o & !a"},
                 {"p", "l2 | s"},
                 {"n", "l2 & !s | !l2 & s"}};
  return c;
}

std::vector<std::string> state_and_input_names(b_automaton& a)
{
  std::vector<std::string> names;
  for (int i = 0; i < a.nb_state_vars(); i++) {
    std::string s = a.nom_state_var(i);
    if (std::find(names.begin(), names.end(), s) == names.end()) names.push_back(s);
  }
  for (int i = 0; i < a.nb_inputs(); i++) {
    std::string s = a.nom_input(i);
    if (std::find(names.begin(), names.end(), s) == names.end()) names.push_back(s);
  }
  return names;
}

// The symbolic step under a full assignment gives what the value-vector
// step gives, on every assignment; a circuit of the builder per case.
struct agreement_case {
  const char* title;
  circuit_text (*make)();
};

class SymbolicStepAgrees : public testing::TestWithParam<agreement_case> {};

TEST_P(SymbolicStepAgrees, OnEveryCompletion)
{
  auto a = build_automaton(GetParam().make());
  ASSERT_TRUE(a->sort().empty());
  for (const auto& v : all_assignments(state_and_input_names(*a))) {
    std::vector<int> ref = concrete_step(*a, v);
    ASSERT_FALSE(ref.empty());
    bdd assertion = cube_of(*a, v);
    bdd outs;
    testing::internal::CaptureStderr();
    bdd next = a->evaluation_etat_suivant(assertion, 0, &outs);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
    ASSERT_NE(next.node(), nullptr);
    ASSERT_NE(outs.node(), nullptr);
    std::vector<int> ns = literals_of(*a, next), os = literals_of(*a, outs);
    for (int i = 0; i < a->nb_state_vars(); i++) {
      long s = a->index_state_var(i);
      EXPECT_EQ(ns[s], ref[s]) << a->nom_state_var(i);
    }
    for (int j = 0; j < a->nb_outputs(); j++) {
      long o = a->index_output(j);
      // A registered output is the state variable itself: its value is the
      // state before the step, which the value-vector step overwrote.
      bool registered = false;
      for (int i = 0; i < a->nb_state_vars(); i++) registered |= a->index_state_var(i) == o;
      if (registered) {
        EXPECT_EQ(os[o], v.at(a->nom_output(j)));
        continue;
      }
      EXPECT_EQ(os[o], ref[o]) << a->nom_output(j);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Circuits, SymbolicStepAgrees,
                         testing::Values(agreement_case{"counter", counter},
                                         agreement_case{"shift3", shift3},
                                         agreement_case{"chained", chained}),
                         [](const testing::TestParamInfo<agreement_case>& i) {
                           return std::string(i.param.title);
                         });

TEST(SymbolicInit, CubeOfTheInitialLatchValues)
{
  circuit_text none;
  none.inputs = {"a"};
  none.outputs = {"o"};
  none.equations = {{"o", "a"}};
  auto a = build_automaton(none);
  EXPECT_TRUE(a->manager_associe()->Bdd_is_one_tautologic(a->bdd_etat_init()));

  auto s = build_automaton(shift3());
  bddpp_manager* m = s->manager_associe();
  int err = 0, prio = 0;
  EXPECT_TRUE(m->Bdd_equiv(s->bdd_etat_init(), m->Parse_expression("!s1 & !s2 & s3", &prio, &err)));
}

TEST(SymbolicStep, OpenMemberFailsTheStepAndSaysWhich)
{
  auto a = build_automaton(counter());
  a->sort();
  // The state alone: n0 and carry still depend on en.
  bdd assertion = cube_of(*a, {{"q0", 1}, {"q1", 1}});
  bdd outs = a->manager_associe()->Bdd_one();
  testing::internal::CaptureStderr();
  bdd next = a->evaluation_etat_suivant(assertion, 0, &outs);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(next.node(), nullptr);
  EXPECT_EQ(outs.node(), nullptr);
  EXPECT_EQ(err,
            "no possible evaluation for index 0\n"
            "no possible evaluation for index 1\n"
            "no possible evaluation for output index 0\n");
}

TEST(SymbolicStep, OutputReadByAnotherEquationStaysInTheCube)
{
  // o is constant under the assertion and read by l2: it must not be
  // folded away before the output cube is read.
  auto a = build_automaton(chained());
  bdd assertion = cube_of(*a, {{"a", 0}, {"b", 1}, {"s", 0}});
  bdd outs;
  bdd next = a->evaluation_etat_suivant(assertion, 0, &outs);
  ASSERT_NE(outs.node(), nullptr);
  EXPECT_EQ(value_in(*a, outs, "o"), 1);
  EXPECT_EQ(value_in(*a, outs, "p"), 1);
  EXPECT_EQ(value_in(*a, next, "s"), 1);
}

// Checks that the transitions partition the assertion and that each one is
// the value-vector step of every assignment inside its condition.
void check_transitions(b_automaton& a, const bdd& assertion, int n, const std::vector<bdd>& cond,
                       const std::vector<bdd>& next, const std::vector<bdd>& outs)
{
  bddpp_manager* m = a.manager_associe();
  bdd covered = m->Bdd_zero();
  for (int k = 0; k < n; k++) {
    EXPECT_TRUE(m->Bdd_is_zero_tautologic(m->Bdd_and(covered, cond[k]))) << "overlap at " << k;
    covered = m->Bdd_or(covered, cond[k]);
  }
  EXPECT_TRUE(m->Bdd_equiv(m->Bdd_and(covered, assertion), assertion));
  for (const auto& v : all_assignments(state_and_input_names(a))) {
    bdd point = cube_of(a, v);
    if (m->Bdd_is_zero_tautologic(m->Bdd_and(point, assertion))) continue;
    int k = 0;
    while (k < n && m->Bdd_is_zero_tautologic(m->Bdd_and(point, cond[k]))) k++;
    ASSERT_LT(k, n);
    std::vector<int> ref = concrete_step(a, v);
    std::vector<int> ns = literals_of(a, next[k]), os = literals_of(a, outs[k]);
    for (int i = 0; i < a.nb_state_vars(); i++)
      EXPECT_EQ(ns[a.index_state_var(i)], ref[a.index_state_var(i)]);
    for (int j = 0; j < a.nb_outputs(); j++)
      EXPECT_EQ(os[a.index_output(j)], ref[a.index_output(j)]);
  }
}

TEST(SymbolicTransitions, PartitionTheAssertionAndMatchTheStep)
{
  auto a = build_automaton(chained());
  a->sort();
  bddpp_manager* m = a->manager_associe();
  int err = 0, prio = 0;
  // A cube, constant 1, and an assertion that is not a cube.
  for (const char* text : {"s", "a & !b", "a | s"}) {
    bdd assertion = m->Parse_expression(text, &prio, &err);
    ASSERT_EQ(err, 0);
    int n = a->evaluation_etats_suivants(assertion, nullptr, nullptr, nullptr, 0);
    ASSERT_GT(n, 0) << text;
    std::vector<bdd> cond(n), next(n), outs(n);
    EXPECT_EQ(a->evaluation_etats_suivants(assertion, cond.data(), next.data(), outs.data(), n), n);
    check_transitions(*a, assertion, n, cond, next, outs);
  }
  bdd one = m->Bdd_one();
  int n = a->evaluation_etats_suivants(one, nullptr, nullptr, nullptr, 0);
  std::vector<bdd> cond(n), next(n), outs(n);
  a->evaluation_etats_suivants(one, cond.data(), next.data(), outs.data(), n);
  check_transitions(*a, one, n, cond, next, outs);
}

TEST(SymbolicTransitions, NeverWritePastTheCallersRoom)
{
  auto a = build_automaton(counter());
  bdd assertion = cube_of(*a, {{"q0", 1}, {"q1", 0}});
  int n = a->evaluation_etats_suivants(assertion, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(n, 2);  // en and not en
  bddpp_manager* m = a->manager_associe();
  // Room for one; the slot after it must stay untouched.
  std::vector<bdd> cond(2), next(2), outs(2);
  EXPECT_EQ(a->evaluation_etats_suivants(assertion, cond.data(), next.data(), outs.data(), 1), 2);
  EXPECT_NE(cond[0].node(), nullptr);
  EXPECT_EQ(cond[1].node(), nullptr);
  EXPECT_EQ(next[1].node(), nullptr);
  EXPECT_EQ(outs[1].node(), nullptr);
  (void)m;
}

TEST(SymbolicTransitions, AllConstantGivesOneTransitionUnderConstantOne)
{
  circuit_text c;
  c.latches = {{"n", "s"}};
  c.outputs = {"o"};
  c.equations = {{"n", "1"}, {"o", "0"}};
  auto a = build_automaton(c);
  bdd one = a->manager_associe()->Bdd_one();
  std::vector<bdd> cond(1), next(1), outs(1);
  EXPECT_EQ(a->evaluation_etats_suivants(one, cond.data(), next.data(), outs.data(), 1), 1);
  EXPECT_TRUE(a->manager_associe()->Bdd_is_one_tautologic(cond[0]));
  EXPECT_EQ(value_in(*a, next[0], "s"), 1);
  EXPECT_EQ(value_in(*a, outs[0], "o"), 0);
}

TEST(BddIsomorphe, CopiesThroughTheMapIntoAnotherManager)
{
  auto a = build_automaton(counter());
  bddpp_manager* m = a->manager_associe();
  int err = 0, prio = 0;
  bdd f = m->Parse_expression("en & !q0 | q1", &prio, &err);
  bddpp_manager target;
  // The target names the variables in reverse order.
  long n = m->Nb_bdd_vars();
  for (long i = n - 1; i >= 0; i--) target.New_var_last(m->Name_var_by_index(i));
  std::vector<int> map(n);
  for (long i = 0; i < n; i++) map[i] = static_cast<int>(n - 1 - i);
  bdd g = a->bdd_isomorphe(&target, f, map.data());
  EXPECT_TRUE(target.Bdd_equiv(g, target.Parse_expression("en & !q0 | q1", &prio, &err)));
  EXPECT_TRUE(target.Bdd_is_zero_tautologic(a->bdd_isomorphe(&target, m->Bdd_zero(), map.data())));
  EXPECT_EQ(a->bdd_isomorphe(&target, bdd(), map.data()).node(), nullptr);

  // A variable the map leaves out: no half-copied function.
  map[m->Index_var_by_name("en")] = -1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(a->bdd_isomorphe(&target, f, map.data()).node(), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

TEST(BddIsomorphe, SharedNodesAreCopiedOnce)
{
  // The parity of 24 variables has 48 nodes but 2^24 paths.
  circuit_text c;
  for (int i = 0; i < 24; i++) c.inputs.push_back("x" + std::to_string(i));
  std::sort(c.inputs.begin(), c.inputs.end());
  auto a = build_automaton(c);
  bddpp_manager* m = a->manager_associe();
  bdd f = m->Bdd_zero();
  for (int i = 0; i < 24; i++) f = m->Bdd_xor(f, m->Bdd_var_by_index(i));
  bddpp_manager target;
  for (long i = 0; i < m->Nb_bdd_vars(); i++) target.New_var_last(m->Name_var_by_index(i));
  std::vector<int> id(m->Nb_bdd_vars());
  for (size_t i = 0; i < id.size(); i++) id[i] = static_cast<int>(i);
  auto start = std::chrono::steady_clock::now();
  bdd g = a->bdd_isomorphe(&target, f, id.data());
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(s, 2.0);
  EXPECT_EQ(target.Bdd_size(g), m->Bdd_size(f));
}

TEST(ForgetInputs, ExistAndForallKeepTheOutputs)
{
  circuit_text c;
  c.latches = {{"n", "s"}};
  c.inputs = {"a"};
  c.outputs = {"o", "r"};
  c.locals = {"l"};
  c.equations = {{"o", "a & s"}, {"l", "o | s"}, {"r", "!l"}, {"n", "a | s"}};
  int err = 0, prio = 0;

  auto e = build_automaton(c);
  e->forget_exist_inputs();
  bddpp_manager* m = e->manager_associe();
  EXPECT_TRUE(m->Bdd_equiv(e->bdd_exp_ident_associe("o"), m->Parse_expression("s", &prio, &err)));
  EXPECT_TRUE(m->Bdd_is_one_tautologic(e->bdd_exp_ident_associe("n")));

  auto f = build_automaton(c);
  f->forget_forall_inputs();
  m = f->manager_associe();
  // o becomes constant 0 and is read by l: it is folded into l, and its own
  // equation stays, since o is an output.
  EXPECT_TRUE(m->Bdd_is_zero_tautologic(f->bdd_exp_ident_associe("o")));
  EXPECT_TRUE(m->Bdd_equiv(f->bdd_exp_ident_associe("l"), m->Parse_expression("s", &prio, &err)));
  EXPECT_TRUE(m->Bdd_equiv(f->bdd_exp_ident_associe("n"), m->Parse_expression("s", &prio, &err)));
  EXPECT_TRUE(f->identify_undef_variables().empty());
}

// The step keeps a flat copy of the members; forgetting the inputs changes
// them in place, and the next step must see the new members.
TEST(ForgetInputs, StepAfterForgettingUsesTheNewMembers)
{
  circuit_text c;
  c.latches = {{"n", "s"}};
  c.inputs = {"a"};
  c.outputs = {"o"};
  c.equations = {{"o", "a & s"}, {"n", "a | s"}};
  auto a = build_automaton(c);
  a->sort();
  std::vector<int> before = concrete_step(*a, {{"s", 0}, {"a", 1}});
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before[static_cast<size_t>(a->ident_associe("n"))], 1);
  a->forget_forall_inputs();  // n becomes s
  std::vector<int> after = concrete_step(*a, {{"s", 0}, {"a", 1}});
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after[static_cast<size_t>(a->ident_associe("n"))], 0);
}

TEST(Sensitivity, ConditionCubesOfOneVariable)
{
  auto a = build_automaton(counter());
  a->sort();
  long carry = a->ident_associe("carry");
  bddpp_manager* m = a->manager_associe();
  struct sensitivity_case {
    std::map<std::string, int> state;
    std::vector<std::string> expected;
  } cases[] = {
      {{{"q0", 1}, {"q1", 1}}, {"en", "!en"}},  // carry follows en
      {{{"q0", 0}, {"q1", 1}}, {"1"}},          // t and carry are 0 whatever en
      // carry is 0, but t, which it reads, follows en.
      {{{"q0", 1}, {"q1", 0}}, {"en", "!en"}},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    std::list<bdd> r = a->sensibilite_entrees(cube_of(*a, c.state), carry);
    std::string err = testing::internal::GetCapturedStderr();
    std::vector<std::string> got;
    for (const bdd& g : r) got.push_back(sop(*a, g));
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(err.rfind("call sensibilite_entrees()\nSENSIBILITE ENTREES pour ETAT:\n", 0), 0u);
    EXPECT_NE(err.find("sensibilite terminee ...\n"), std::string::npos);
  }
  // Constant 0 and a state that is not a cube end too.
  int err = 0, prio = 0;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(a->sensibilite_entrees(m->Bdd_zero(), carry).empty());
  std::list<bdd> r = a->sensibilite_entrees(m->Parse_expression("q0 & q1 | !q0 & !q1", &prio, &err), carry);
  testing::internal::GetCapturedStderr();
  // In both states, carry is determined once en is.
  bdd covered = m->Bdd_zero();
  for (const bdd& g : r) covered = m->Bdd_or(covered, g);
  EXPECT_TRUE(m->Bdd_is_one_tautologic(covered));
  for (const bdd& g : r) EXPECT_TRUE(m->Bdd_is_cube(g) || m->Bdd_is_one_tautologic(g));
}

TEST(Sensitivity, OldFormSplitsUntilEveryMemberIsKnown)
{
  auto a = build_automaton(counter());
  a->sort();
  bddpp_manager* m = a->manager_associe();
  testing::internal::CaptureStderr();
  bdd all = cube_of(*a, {{"q0", 1}, {"q1", 0}, {"en", 1}});
  std::list<bdd> r = a->old_sensibilite_entrees(all);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(m->Bdd_is_one_tautologic(r.front()));

  bdd state = cube_of(*a, {{"q0", 1}, {"q1", 0}});
  r = a->old_sensibilite_entrees(state);
  std::string err = testing::internal::GetCapturedStderr();
  std::vector<std::string> got;
  for (const bdd& g : r) got.push_back(sop(*a, g));
  EXPECT_EQ(got, (std::vector<std::string>{"en", "!en"}));
  EXPECT_NE(err.find("evaluation impossible pour: "), std::string::npos);
  EXPECT_NE(err.find("   empilement de en\n"), std::string::npos);
  EXPECT_NE(err.find("Adding :!en\n"), std::string::npos);
}

TEST(UselessClean, KeepsWhatTheOutputsNeedAndTheirLatches)
{
  circuit_text c;
  // q feeds the output, d is a dead latch, dead a dead local.
  c.latches = {{"nq", "q"}, {"nd", "d"}};
  c.inputs = {"a"};
  c.outputs = {"o"};
  c.locals = {"dead", "w"};
  c.equations = {{"w", "a & !q | !a & q"}, {"nq", "w"}, {"o", "q"}, {"dead", "a & d"}, {"nd", "dead"}};
  auto u = build_automaton(c);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int* used = u->useless_clean();
  std::string out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  ASSERT_NE(used, nullptr);
  EXPECT_EQ(out,
            "useless_clean report:\n"
            " variable: d\n"
            " variable: nd\n"
            " variable: dead\n"
            "\n"
            "2 useless variables identified ... cancelling\n"
            "1 useless latches identified ... cancelling\n");
  EXPECT_EQ(used[u->ident_associe("nq")], 1);
  EXPECT_EQ(used[u->ident_associe("w")], 1);
  Bddexpressionwood* w = u->wood_associee();
  EXPECT_NE(w->exp_by_index(u->ident_associe("nq")), nullptr);
  EXPECT_NE(w->exp_by_index(u->ident_associe("w")), nullptr);
  EXPECT_EQ(w->exp_by_index(u->ident_associe("nd")), nullptr);
  EXPECT_EQ(w->exp_by_index(u->ident_associe("dead")), nullptr);
  delete[] used;

  // Everything feeds the output: nothing goes.
  auto k = build_automaton(counter());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  used = k->useless_clean();
  out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(out,
            "useless_clean report:\n\n"
            "0 useless variables identified ... cancelling\n"
            "0 useless latches identified ... cancelling\n");
  EXPECT_EQ(k->wood_associee()->exp_number(), 4);
  delete[] used;
}

TEST(MakeSortable, BreaksAFalseLoopOnAnInput)
{
  circuit_text c;
  c.inputs = {"x", "y"};
  c.outputs = {"a", "b"};
  c.equations = {{"a", "x & y | !x & b"}, {"b", "x & a | !x & y"}};
  auto a = build_automaton(c);
  EXPECT_FALSE(a->sort().empty());
  std::fstream dump("/dev/null", std::ios::out);
  testing::internal::CaptureStdout();
  EXPECT_EQ(a->make_sortable(1, 0, dump), 1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "call make_sortable process \n   terminated ...\n");
  EXPECT_EQ(a->locals_list(), (std::list<std::string>{"a_x", "a_notx", "b_x", "b_notx"}));
  // The forest is dated again without loop (sort() would keep the levels).
  EXPECT_TRUE(a->wood_associee()->loop_detection().empty());
  for (const auto& v : all_assignments({"x", "y"})) {
    std::vector<int> r = concrete_step(*a, v);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[a->ident_associe("a")], v.at("y"));
    EXPECT_EQ(r[a->ident_associe("b")], v.at("y"));
  }
}

TEST(MakeSortable, LoopWithoutCandidateFails)
{
  circuit_text c;
  c.inputs = {"x"};
  c.outputs = {"a", "b"};
  c.equations = {{"a", "b"}, {"b", "!a"}};
  auto a = build_automaton(c);
  std::fstream dump("/dev/null", std::ios::out);
  EXPECT_EQ(a->make_sortable(0, 0, dump), 0);
  EXPECT_EQ(a->nb_locals(), 0);
}

TEST(AwaitedInputs, OnlySaysSo)
{
  auto a = build_automaton(counter());
  testing::internal::CaptureStderr();
  a->export_awaited_inputs();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "A REVOIR ...\n");
}

}  // namespace

namespace {

TEST(SymbolicStep, EmptyAndFalseAssertions)
{
  auto a = build_automaton(counter());
  bddpp_manager* m = a->manager_associe();
  // An empty handle assumes nothing: as with constant 1, en is open.
  bdd none, outs;
  testing::internal::CaptureStderr();
  EXPECT_EQ(a->evaluation_etat_suivant(none, 0, &outs).node(), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  bdd one = m->Bdd_one();
  EXPECT_EQ(a->evaluation_etats_suivants(none, nullptr, nullptr, nullptr, 0),
            a->evaluation_etats_suivants(one, nullptr, nullptr, nullptr, 0));
  // No state at all: no successor, no transition, nothing to report.
  bdd zero = m->Bdd_zero();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(m->Bdd_is_zero_tautologic(a->evaluation_etat_suivant(zero, 0, &outs)));
  EXPECT_TRUE(m->Bdd_is_zero_tautologic(outs));
  EXPECT_EQ(a->evaluation_etats_suivants(zero, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Sensitivity, TraceOfOneSplit)
{
  circuit_text c;
  c.inputs = {"a"};
  c.outputs = {"o"};
  c.latches = {{"n", "s"}};
  c.equations = {{"o", "a & s"}, {"n", "s"}};
  auto x = build_automaton(c);
  x->sort();
  testing::internal::CaptureStderr();
  std::list<bdd> r = x->sensibilite_entrees(cube_of(*x, {{"s", 1}}), x->ident_associe("o"));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.size(), 2u);
  std::string expected_start =
      "call sensibilite_entrees()\n"
      "SENSIBILITE ENTREES pour ETAT:\n"
      "s\n"
      "---> 0: 1\n"
      "exp bloquante:";
  EXPECT_EQ(err.substr(0, expected_start.size()), expected_start);
  EXPECT_NE(err.find("\napres reduction: a\n---> 1: a\n---> 0: !a\nsensibilite terminee ...\n"),
            std::string::npos)
      << err;
  // An index outside the variables needs nothing.
  testing::internal::CaptureStderr();
  r = x->sensibilite_entrees(cube_of(*x, {{"s", 1}}), 99);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(x->manager_associe()->Bdd_is_one_tautologic(r.front()));
}

TEST(UseDetection, MarksTheEquationsClosure)
{
  auto a = build_automaton(counter());
  Bddexpressionwood* w = a->wood_associee();
  long n = a->nb_variables();
  std::vector<int> used(n, 0);
  EXPECT_EQ(internal_use_detection(w, used.data(), static_cast<int>(a->ident_associe("carry"))), 1);
  std::string marked;
  for (long k = 0; k < n; k++)
    if (used[k]) marked += a->nom_associe(k) + " ";
  // carry reads t and q1, t reads en and q0; no next-state variable.
  EXPECT_EQ(marked, "q0 q1 en carry t ");
  EXPECT_EQ(internal_use_detection(w, used.data(), static_cast<int>(a->ident_associe("carry"))), 0);
  EXPECT_EQ(internal_use_detection(w, used.data(), static_cast<int>(a->ident_associe("en"))), 0);
  EXPECT_EQ(internal_use_detection(w, used.data(), -1), 0);
  EXPECT_EQ(internal_use_detection(w, used.data(), 1000), 0);
}

TEST(MakeSortable, DumpsTheExpandedForest)
{
  circuit_text c;
  c.inputs = {"x", "y"};
  c.outputs = {"a", "b"};
  c.equations = {{"a", "x & y | !x & b"}, {"b", "x & a | !x & y"}};
  auto a = build_automaton(c);
  char path[] = "/tmp/kelvane_sortable_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  {
    std::fstream os(path, std::ios::out | std::ios::trunc);
    EXPECT_EQ(a->make_sortable(0, 1, os), 1);
  }
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path);
  EXPECT_EQ(text.rfind("sorted and expanded wood:\n", 0), 0u);
  EXPECT_NE(text.find("a_notx"), std::string::npos);
}

}  // namespace

namespace {

// Two inputs, one latch: n = a & b, o = s.
circuit_text and2()
{
  circuit_text c;
  c.latches = {{"n", "s"}};
  c.init = {0};
  c.inputs = {"a", "b"};
  c.outputs = {"o"};
  c.equations = {{"n", "a & b"}, {"o", "s"}};
  return c;
}

// The brute-force answer under an assertion: for each latch and output, the
// set of values it takes over every point of the state and inputs that
// satisfies the assertion (a registered output shows its state before the
// step).
struct brute_values {
  std::vector<std::set<int>> next, outs;
};

brute_values brute_force(b_automaton& a, const bdd& assertion)
{
  bddpp_manager* m = a.manager_associe();
  brute_values r;
  r.next.resize(static_cast<size_t>(a.nb_state_vars()));
  r.outs.resize(static_cast<size_t>(a.nb_outputs()));
  for (const auto& v : all_assignments(state_and_input_names(a))) {
    if (m->Bdd_is_zero_tautologic(m->Bdd_and(cube_of(a, v), assertion))) continue;
    std::vector<int> ref = concrete_step(a, v);
    EXPECT_FALSE(ref.empty());
    if (ref.empty()) continue;
    for (int i = 0; i < a.nb_state_vars(); i++)
      r.next[i].insert(ref[a.index_state_var(i)]);
    for (int j = 0; j < a.nb_outputs(); j++)
      r.outs[j].insert(a.output_is_registered(j) ? v.at(a.nom_output(j)) : ref[a.index_output(j)]);
  }
  return r;
}

// Two outputs and a latch over three inputs; the assertions below list
// their disjoint cubes in an order where a member first differs at the
// first, the second or the third cube.
circuit_text or3()
{
  circuit_text c;
  c.latches = {{"n", "s"}};
  c.init = {0};
  c.inputs = {"a", "b", "c"};
  c.outputs = {"p", "q"};
  c.equations = {{"n", "b | c"}, {"p", "a | b"}, {"q", "b | c"}};
  return c;
}

struct assertion_case {
  const char* title;
  circuit_text (*make)();
  const char* assertion;
  bool decided;  // every latch and output takes one value under it
};

// The case's circuit, dated, and its assertion read.
class SymbolicStepUnderAssertion : public testing::TestWithParam<assertion_case> {
 protected:
  void SetUp() override
  {
    a = build_automaton(GetParam().make());
    ASSERT_TRUE(a->sort().empty());
    m = a->manager_associe();
    int err = 0, prio = 0;
    assertion = m->Parse_expression(GetParam().assertion, &prio, &err);
    ASSERT_EQ(err, 0);
  }
  std::unique_ptr<b_automaton> a;
  bddpp_manager* m = nullptr;
  bdd assertion;
};

// The symbolic step is right whatever the assertion's shape: a literal only
// where every point agrees, and a report where they do not.
TEST_P(SymbolicStepUnderAssertion, MatchesEveryPoint)
{
  ASSERT_FALSE(m->Bdd_is_cube(assertion));
  brute_values brute = brute_force(*a, assertion);
  bool decided = true;
  for (const auto& s : brute.next) decided &= s.size() == 1;
  for (const auto& s : brute.outs) decided &= s.size() == 1;
  ASSERT_EQ(decided, GetParam().decided);

  bdd outs;
  testing::internal::CaptureStderr();
  bdd next = a->evaluation_etat_suivant(assertion, 0, &outs);
  std::string msg = testing::internal::GetCapturedStderr();
  if (!decided) {
    EXPECT_EQ(next.node(), nullptr);
    EXPECT_EQ(outs.node(), nullptr);
    // The step may stop at the first member it finds open: it names at
    // least one, and only members that do take two values.
    std::istringstream lines(msg);
    std::string line;
    int named = 0;
    while (std::getline(lines, line)) {
      named++;
      const std::string latch = "no possible evaluation for index ";
      const std::string output = "no possible evaluation for output index ";
      if (line.rfind(output, 0) == 0) {
        size_t j = std::stoul(line.substr(output.size()));
        ASSERT_LT(j, brute.outs.size()) << line;
        EXPECT_GT(brute.outs[j].size(), 1u) << a->nom_output(static_cast<int>(j));
      } else {
        ASSERT_EQ(line.rfind(latch, 0), 0u) << line;
        size_t i = std::stoul(line.substr(latch.size()));
        ASSERT_LT(i, brute.next.size()) << line;
        EXPECT_GT(brute.next[i].size(), 1u) << a->nom_state_var(static_cast<int>(i));
      }
    }
    EXPECT_GT(named, 0);
    return;
  }
  EXPECT_EQ(msg, "");
  ASSERT_NE(next.node(), nullptr);
  ASSERT_NE(outs.node(), nullptr);
  std::vector<int> ns = literals_of(*a, next), os = literals_of(*a, outs);
  for (int i = 0; i < a->nb_state_vars(); i++)
    EXPECT_EQ(ns[a->index_state_var(i)], *brute.next[i].begin()) << a->nom_state_var(i);
  for (int j = 0; j < a->nb_outputs(); j++)
    EXPECT_EQ(os[a->index_output(j)], *brute.outs[j].begin()) << a->nom_output(j);
}

// The conditions of old_sensibilite_entrees cover the assertion, and under
// each of them every equation takes one value on every point of the
// assertion.
TEST_P(SymbolicStepUnderAssertion, SensitivityConditionsDecideEveryEquation)
{
  testing::internal::CaptureStderr();
  std::list<bdd> conditions = a->old_sensibilite_entrees(assertion);
  testing::internal::GetCapturedStderr();
  ASSERT_FALSE(conditions.empty());
  if (!GetParam().decided) {
    EXPECT_GT(conditions.size(), 1u);
  }
  std::vector<long> defined;
  for (long k = 0; k < a->nb_equ_def(); k++)
    defined.push_back(a->ident_associe(a->equ_def(static_cast<int>(k))->bddvar));
  for (const bdd& g : conditions) {
    std::map<long, std::set<int>> seen;
    for (const auto& v : all_assignments(state_and_input_names(*a))) {
      bdd point = cube_of(*a, v);
      if (m->Bdd_is_zero_tautologic(m->Bdd_and(m->Bdd_and(point, assertion), g))) continue;
      std::vector<int> ref = concrete_step(*a, v);
      ASSERT_FALSE(ref.empty());
      for (long idx : defined) seen[idx].insert(ref[idx]);
    }
    for (const auto& s : seen)
      EXPECT_EQ(s.second.size(), 1u) << a->nom_associe(s.first) << " under " << sop(*a, g);
  }
  for (const auto& v : all_assignments(state_and_input_names(*a))) {
    bdd point = m->Bdd_and(cube_of(*a, v), assertion);
    if (m->Bdd_is_zero_tautologic(point)) continue;
    bool covered = false;
    for (const bdd& g : conditions) covered |= !m->Bdd_is_zero_tautologic(m->Bdd_and(point, g));
    EXPECT_TRUE(covered);
  }
}

INSTANTIATE_TEST_SUITE_P(
    NotCubes, SymbolicStepUnderAssertion,
    testing::Values(
        // a = b = 1 satisfies it and sets s: no single next state.
        assertion_case{"and2_or", and2, "!s & (a | b)", false},
        assertion_case{"and2_xor", and2, "!s & (a xor b)", true},
        assertion_case{"counter_or", counter, "!q1 & (en | q0)", false},
        assertion_case{"counter_xor", counter, "!q1 & (q0 xor en)", true},
        assertion_case{"counter_open", counter, "q0 & (q1 | en)", false},
        assertion_case{"chained_or", chained, "!s & (a | b)", false},
        assertion_case{"chained_xor", chained, "a & (b xor s)", false},
        // q and n are open under the first cube a; p differs at the third.
        assertion_case{"or3_open_at_first", or3, "a | b | c", false},
        // The cubes a.b.c, !a.b.!c, !a.!b.c: only p differs, at the last.
        assertion_case{"or3_differs_at_last", or3, "a & b & c | !a & b & !c | !a & !b & c", false},
        assertion_case{"or3_decided", or3, "b & !c & (a xor s)", true}),
    [](const testing::TestParamInfo<assertion_case>& i) { return std::string(i.param.title); });

}  // namespace
