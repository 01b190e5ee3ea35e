// The automaton: variable layout, lookups, initial state and the
// three-valued synchronous step on small circuits.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "automaton_builder.h"

namespace {

// Two value vectors as kelvane keeps them, with guard entries behind the
// variables so that a write past the vector shows.
class simulation {
 public:
  // Entries added behind the n_ variables of each vector. Their filling, 55, is none of the logic
  // values 0, 1 and 2 (unknown), so a value written there by mistake stands out.
  static constexpr int guard = 7;
  static constexpr int guard_value = 55;

  // Borrows the automaton, which must outlive this object. Only current_ gets the initial state;
  // next_ holds guard_value in every entry until a step writes to it.
  explicit simulation(b_automaton* a)
      : a_(a), n_(a->nb_variables()), current_(n_ + guard, guard_value),
        next_(n_ + guard, guard_value)
  {
    a_->etat_init(current_.data());
  }

  // An unknown name fails the test and returns before the write. The ASSERT leaves set() alone, so
  // the calling test goes on.
  void set(const std::string& name, int v)
  {
    long i = a_->ident_associe(name);
    ASSERT_GE(i, 0) << name;
    current_[i] = v;
  }
  // The name must be one of the automaton's variables: ident_associe gives -1 for an unknown name,
  // and nothing here checks for it.
  int get(const std::string& name) const { return current_[a_->ident_associe(name)]; }
  // Meant for a failed step, whose partial result stays in next_. After a successful one the swap
  // has put the previous vector there.
  int next(const std::string& name) const { return next_[a_->ident_associe(name)]; }

  // One GO: the step, and the swap when it succeeds.
  int step()
  {
    int r = a_->evaluation_etat_suivant(current_.data(), 0, next_.data());
    // On failure the vectors stay in place, so current_ still holds the state and inputs from
    // before the step and the step can be tried again.
    if (r == 1) std::swap(current_, next_);
    // Both vectors are checked, whatever the step returned. EXPECT is needed here because ASSERT
    // works only in functions returning void.
    for (int k = 0; k < guard; k++) {
      EXPECT_EQ(current_[n_ + k], guard_value);
      EXPECT_EQ(next_[n_ + k], guard_value);
    }
    return r;
  }
  // Resets current_ alone; inputs become unknown again and must be set before a step that depends
  // on them.
  void init() { a_->etat_init(current_.data()); }
  // Includes the guard entries; size() counts the variables alone.
  const std::vector<int>& current() const { return current_; }
  long size() const { return n_; }

 private:
  b_automaton* a_;
  // Must stay declared before the vectors: members are initialised in declaration order and both
  // vector sizes read n_.
  long n_;
  std::vector<int> current_, next_;
};

// Shared by many tests, which rely on its variable indices: c0 0, c1 1, n0 2, n1 3, en 4, carry 5,
// z 6, t 7. A change of names or order here changes their expected numbers.
circuit_text counter_circuit()
{
  // Two-bit counter with enable, a registered output and a local.
  circuit_text c;
  c.latches = {{"n0", "c0"}, {"n1", "c1"}};
  // c0 is the low bit, so the count starts at 1.
  c.init = {1, 0};
  c.inputs = {"en"};
  c.outputs = {"carry", "z"};
  c.locals = {"t"};
  // t is the carry into the high bit and has to be evaluated before n1 and carry, which read it.
  // From count 1 with en = 1: n0 = 0, t = 1, n1 = 1, which is count 2. carry is 1 when the count
  // is 3 and en is 1.
  c.equations = {{"n0", "c0 xor en"},
                 {"t", "c0 & en"},
                 {"n1", "c1 xor t"},
                 {"carry", "t & c1"},
                 {"z", "!c0 & !c1"}};
  return c;
}

// ---------------------------------------------------------------------------
// Layout and lookups

TEST(AutomatonLayout, GroupsOccupyConsecutiveRangesWhenNamesAreDistinct)
{
  auto a = build_automaton(counter_circuit());
  ASSERT_EQ(a->nb_state_vars(), 2);
  ASSERT_EQ(a->nb_inputs(), 1);
  ASSERT_EQ(a->nb_outputs(), 2);
  ASSERT_EQ(a->nb_locals(), 1);
  // Each latch counts twice, once for its state variable and once for its next-state variable: 4 +
  // 1 input + 2 outputs + 1 local = 8.
  EXPECT_EQ(a->nb_variables(), 2 * 2 + 1 + 2 + 1);
  const char* sv[] = {"c0", "c1"};
  const char* nsv[] = {"n0", "n1"};
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(a->nom_state_var(i), sv[i]);
    EXPECT_EQ(a->index_state_var(i), i);
    EXPECT_EQ(a->nom_next_state_var(i), nsv[i]);
    // Next states follow the two state variables, so latch i has its pair at i and 2 + i.
    EXPECT_EQ(a->index_next_state_var(i), 2 + i);
    EXPECT_EQ(a->nom_associe(i), sv[i]);
  }
  EXPECT_EQ(a->index_input(0), 4);
  EXPECT_EQ(a->nom_output(0), "carry");
  EXPECT_EQ(a->index_output(0), 5);
  EXPECT_EQ(a->index_output(1), 6);
  EXPECT_EQ(a->nom_local(0), "t");
  EXPECT_EQ(a->index_local(0), 7);
  EXPECT_EQ(a->ident_associe("z"), 6);
  EXPECT_EQ(a->ident_associe("nope"), -1);
  EXPECT_EQ(a->nom_ident_associe(a->bdd_ident_associe("en")), "en");
  EXPECT_EQ(a->ident_associe(a->bdd_ident_associe("t")), 7);
  // The num_ lookups give a position within one group, where ident_associe gives the index among
  // all variables: z is output 1 but variable 6.
  EXPECT_EQ(a->num_output("z"), 1);
  EXPECT_EQ(a->num_input("en"), 0);
  EXPECT_EQ(a->num_local("t"), 0);
  // en exists, but as an input; a name from another group is not found.
  EXPECT_EQ(a->num_local("en"), -1);
  EXPECT_EQ(a->nb_equ_def(), 5);
  ASSERT_NE(a->equ_def(0), nullptr);
  EXPECT_EQ(a->equ_def(0)->name, "n0");  // ascending variable index
  EXPECT_EQ(a->valeur_initiale_state_var(0), 1);
  EXPECT_EQ(a->valeur_initiale_state_var(1), 0);
  EXPECT_EQ(a->outputs_list(), (std::list<std::string>{"carry", "z"}));
  EXPECT_EQ(a->next_state_vars_list(), (std::list<std::string>{"n0", "n1"}));
  // A position outside the group gives -1 from the index_ lookups, where the nom_ lookups give
  // "?".
  EXPECT_EQ(a->index_input(1), -1);
  EXPECT_EQ(a->index_state_var(-1), -1);
}

TEST(AutomatonLayout, OutputAndNextStateEquationsAreKeptInSimplifications)
{
  auto a = build_automaton(counter_circuit());
  // The table is indexed by variable, so ident_associe gives the slot of an equation.
  Bddexpression** t = a->wood_associee()->Exp_table();
  for (const char* kept : {"n0", "n1", "carry", "z"})
    EXPECT_EQ(t[a->ident_associe(kept)]->usertype, 1) << kept;
  // t is a local, so its equation does not carry the mark that next states and outputs have.
  EXPECT_NE(t[a->ident_associe("t")]->usertype, 1);
}

// One row of the table in the next test. The call makes the bad access and returns text, so that
// names, numbers and calls without a result of their own share one check; message is the exact
// text expected on stderr.
struct bad_lookup {
  const char* what;
  std::function<std::string(b_automaton&)> call;
  const char* result;
  const char* message;
};

TEST(AutomatonLookup, PositionsOutOfRangeGiveQuestionMarkAndOneLine)
{
  // One automaton serves all the rows, so the renaming rows must leave its names as they were.
  auto a = build_automaton(counter_circuit());
  const std::vector<bad_lookup> cases = {
      {"nom_state_var", [](b_automaton& x) { return x.nom_state_var(2); }, "?",
       "dans b_automaton::nom_state_var() : indice hors limite !\n"},
      {"nom_next_state_var", [](b_automaton& x) { return x.nom_next_state_var(-1); }, "?",
       "dans b_automaton::nom_next_state_var() : indice hors limite !\n"},
      {"nom_input", [](b_automaton& x) { return x.nom_input(x.nb_inputs()); }, "?",
       "dans b_automaton::nom_input() : indice hors limite !\n"},
      {"nom_output", [](b_automaton& x) { return x.nom_output(2); }, "?",
       "dans b_automaton::nom_output() : indice hors limite !\n"},
      {"nom_local", [](b_automaton& x) { return x.nom_local(1); }, "?",
       "dans b_automaton::nom_local() : indice hors limite !\n"},
      {"nom_associe", [](b_automaton& x) { return x.nom_associe(x.nb_variables()); }, "?",
       "dans b_automaton::nom_associe() : indice hors limite !\n"},
      {"change_nom_input",
       [](b_automaton& x) {
         x.change_nom_input(1, "zz");
         // Reads the real input back: the refused renaming must not have touched it.
         return x.nom_input(0);
       },
       "en", "dans b_automaton::change_nom_input() : indice hors limite !\n"},
      {"change_nom_output",
       [](b_automaton& x) {
         x.change_nom_output(-1, "zz");
         // Both names joined, "carry" and "z", show that neither output was renamed.
         return x.nom_output(0) + x.nom_output(1);
       },
       "carryz", "dans b_automaton::change_nom_output() : indice hors limite !\n"},
      {"valeur_initiale_state_var",
       [](b_automaton& x) { return std::to_string(x.valeur_initiale_state_var(2)); }, "2",
       "Warning: call of b_automaton::valeur_initiale_state_var() with an id out of range "
       "...\n"},
  };
  for (const bad_lookup& c : cases) {
    // Captured per row, so that a message belongs to its call and a second line would fail the
    // comparison.
    testing::internal::CaptureStderr();
    std::string r = c.call(*a);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.what;
    EXPECT_EQ(r, c.result) << c.what;
  }
}

TEST(AutomatonLookup, EmptyGroupsAndRenaming)
{
  // With no latches, build_automaton passes a null pointer for the initial values; this circuit
  // also has no outputs, so two groups are empty.
  circuit_text c;
  c.inputs = {"a"};
  c.locals = {"l"};
  c.equations = {{"l", "a"}};
  auto a = build_automaton(c);
  // a is an input; looking it up among zero outputs must give -1 and not read an entry.
  EXPECT_EQ(a->num_output("a"), -1);
  EXPECT_EQ(a->num_output(""), -1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(a->nom_output(0), "?");
  EXPECT_EQ(a->nom_state_var(0), "?");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "dans b_automaton::nom_output() : indice hors limite !\n"
            "dans b_automaton::nom_state_var() : indice hors limite !\n");
  a->change_nom_input(0, "b");
  // The renaming shows in the input's own name and in num_input, while the variable table is left
  // alone.
  EXPECT_EQ(a->nom_input(0), "b");
  EXPECT_EQ(a->num_input("b"), 0);
  EXPECT_EQ(a->ident_associe("a"), a->index_input(0));  // the variable keeps its name
}

TEST(AutomatonLookup, RightMemberByName)
{
  auto a = build_automaton(counter_circuit());
  bddpp_manager* m = a->manager_associe();
  // Both sides are built in the same manager, so the equation parsed from "c0 & en" and the
  // conjunction made here must be the same function.
  EXPECT_EQ(a->bdd_exp_ident_associe("t"),
            m->Bdd_and(m->Bdd_var_by_name("c0"), m->Bdd_var_by_name("en")));
  testing::internal::CaptureStderr();
  // c0 is a latch output: it takes its value from n0 at the step and has no equation. The lookup
  // then reports it and returns an uninitialised bdd.
  bdd none = a->bdd_exp_ident_associe("c0");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "dans b_automaton::bdd_exp_ident_associe() : pas d'equation pour c0 !\n");
  EXPECT_EQ(none.initialised(), 0);
}

TEST(AutomatonPrinting, SumOfProductsTexts)
{
  auto a = build_automaton(counter_circuit());
  bddpp_manager* m = a->manager_associe();
  bdd f = m->Bdd_and(m->Bdd_var_by_name("c0"), m->Bdd_not(m->Bdd_var_by_name("en")));
  std::ostringstream os;
  a->putbdd(f, os, 0);
  EXPECT_EQ(os.str(), "c0 and not en");
  // The two printers do not agree on spacing: this one puts two blanks before "not", putbdd one.
  EXPECT_EQ(a->bddtoString(f, 0), "c0 and  not en");
}

// ---------------------------------------------------------------------------
// Initial state, dating, undefined variables

TEST(AutomatonInit, InitialLatchValuesAndUnknownElsewhere)
{
  circuit_text c = counter_circuit();
  c.init = {1, 3};  // BLIF's 3: unknown initial value
  auto a = build_automaton(c);
  simulation s(a.get());
  // In index order c0, c1, n0, n1, en, carry, z, t. c0 alone has a known value; the 3 given for c1
  // is stored as 2, like the variables that are not latch outputs.
  std::vector<int> expected = {1, 2, 2, 2, 2, 2, 2, 2};
  // Cut at size() to leave out the guard entries.
  EXPECT_EQ(std::vector<int>(s.current().begin(), s.current().begin() + s.size()), expected);
  EXPECT_EQ(a->valeur_initiale_state_var(1), 2);
}

TEST(AutomatonSort, DatesAndReportsLoops)
{
  auto a = build_automaton(counter_circuit());
  // sort() dates the equations and returns the variables caught in loops; an empty list means that
  // an evaluation order exists.
  EXPECT_TRUE(a->sort().empty());
  EXPECT_GT(a->nb_level, 0);
  EXPECT_EQ(a->nb_level, a->wood_associee()->nb_level);

  circuit_text c;
  c.inputs = {"i"};
  c.outputs = {"o"};
  c.locals = {"x", "y"};
  // x reads y and y reads x, so neither can come first; o merely reads the loop.
  c.equations = {{"x", "y & i"}, {"y", "x"}, {"o", "y"}};
  auto looping = build_automaton(c);
  std::list<long> loops = looping->sort();
  EXPECT_FALSE(loops.empty());
  // The check leaves open which variables are listed, except that an input, which depends on
  // nothing, must not be.
  for (long v : loops) EXPECT_NE(looping->nom_associe(v), "i");
}

// A second dating starts from scratch: the automaton dated, changed and
// dated again steps as one dated once after the same change.
TEST(AutomatonSort, DatingAgainKeepsTheStep)
{
  struct change {
    const char* title;
    std::function<void(b_automaton&)> apply;
  };
  const change changes[] = {
      {"nothing", [](b_automaton&) {}},
      {"useless_clean", [](b_automaton& a) { delete[] a.useless_clean(); }},
      {"forget_exist_inputs", [](b_automaton& a) { a.forget_exist_inputs(); }},
  };
  for (const change& ch : changes) {
    SCOPED_TRACE(ch.title);
    auto once = build_automaton(counter_circuit());
    auto twice = build_automaton(counter_circuit());
    // Whatever the changes print is captured and dropped; it is not what this test compares.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ch.apply(*once);
    ASSERT_TRUE(once->sort().empty());
    // This first dating is the one whose leftovers must not influence the second, made after the
    // same change.
    ASSERT_TRUE(twice->sort().empty());
    ch.apply(*twice);
    ASSERT_TRUE(twice->sort().empty());
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(twice->nb_level, once->nb_level);
    simulation s1(once.get()), s2(twice.get());
    // The count goes 1 -> 2 -> 3 -> 3 -> 0 -> 1, which covers counting, holding and the wrap.
    for (int en : {1, 1, 0, 1, 1}) {
      s1.set("en", en);
      s2.set("en", en);
      ASSERT_EQ(s1.step(), 1);
      ASSERT_EQ(s2.step(), 1);
      EXPECT_EQ(s2.current(), s1.current());
    }
  }
}

TEST(AutomatonUndefined, ListsNextStatesOutputsLocalsWithoutEquation)
{
  circuit_text c;
  c.latches = {{"d", "q"}, {"e", "r"}};
  c.inputs = {"i"};
  c.outputs = {"o1", "o2"};
  c.locals = {"l1", "l2"};
  c.equations = {{"e", "i"}, {"o2", "l2"}, {"l2", "q"}};
  auto a = build_automaton(c);
  // d, o1 and l1 come in group order: next states, outputs, locals. The input i and the latch
  // outputs q and r need no equation and are not listed.
  EXPECT_EQ(a->identify_undef_variables(), (std::list<std::string>{"d", "o1", "l1"}));
}

// ---------------------------------------------------------------------------
// The step: the edge cases of three-valued evaluation

TEST(AutomatonStep, CounterCountsAndRegistersAdvanceTogether)
{
  auto a = build_automaton(counter_circuit());
  ASSERT_TRUE(a->sort().empty());
  simulation s(a.get());
  // c = 1 initially; en = 1 counts 1 -> 2 -> 3 -> 0.
  const int c0[] = {0, 1, 0};
  const int c1[] = {1, 1, 0};
  // The third step starts from count 3, where t = 1 and c1 = 1 give carry 1. Computed from the new
  // count 0 it would be 0.
  const int carry[] = {0, 0, 1};
  for (int k = 0; k < 3; k++) {
    s.set("en", 1);
    ASSERT_EQ(s.step(), 1) << k;
    EXPECT_EQ(s.get("c0"), c0[k]) << k;
    EXPECT_EQ(s.get("c1"), c1[k]) << k;
    EXPECT_EQ(s.get("carry"), carry[k]) << k;
    EXPECT_EQ(s.get("z"), 0) << k;  // z reads the state before the step
  }
  s.set("en", 0);
  // The count is 0 before this step, so z becomes 1 while en = 0 holds the count.
  ASSERT_EQ(s.step(), 1);
  EXPECT_EQ(s.get("c0"), 0);
  EXPECT_EQ(s.get("c1"), 0);
  EXPECT_EQ(s.get("z"), 1);
}

// Nothing to evaluate is no failure: a circuit of latches only steps, each
// register taking its latch input (an undefined one hands over its 2).
TEST(AutomatonStep, ForestWithoutEquationsStepsItsLatches)
{
  circuit_text c;
  // q1 samples the input, q2 samples q1, and u samples d, which has no equation.
  c.latches = {{"i", "q1"}, {"q1", "q2"}, {"d", "u"}};
  c.init = {1, 1, 0};
  c.inputs = {"i"};
  auto a = build_automaton(c);
  ASSERT_TRUE(a->sort().empty());
  ASSERT_EQ(a->nb_equ_def(), 0);
  simulation s(a.get());
  const int inputs[] = {0, 1, 1, 0};
  // Each latch takes the value from before the step. From q1 = 1, q2 = 1 with i = 0 the first step
  // gives 0 and 1; copying q1 first and then reading it for q2 would give 0 and 0.
  const char* after[] = {"012", "102", "112", "012"};  // q1 q2 u
  for (int k = 0; k < 4; k++) {
    s.set("i", inputs[k]);
    ASSERT_EQ(s.step(), 1) << k;
    std::string got;
    for (const char* n : {"q1", "q2", "u"}) got += static_cast<char>('0' + s.get(n));
    EXPECT_EQ(got, after[k]) << "after step " << k + 1;
  }
}

TEST(AutomatonStep, InputsUnknownAfterInitFailTheStep)
{
  auto a = build_automaton(counter_circuit());
  a->sort();
  simulation s(a.get());
  // en is still 2, so n0 = c0 xor en has no value and the step fails. There is no swap: get()
  // reads the initial state and next() what the step wrote.
  EXPECT_EQ(s.step(), 0);
  EXPECT_EQ(s.get("c0"), 1);
  EXPECT_EQ(s.next("n0"), 2);  // the partial result the caller discards
  EXPECT_EQ(s.next("z"), 0);   // c0 = 1 decides z without the input
}

TEST(AutomatonStep, UndefinedLocalFailsOnlyWhenTheValueDependsOnIt)
{
  circuit_text c;
  c.latches = {{"d", "q"}};
  c.inputs = {"a"};
  c.outputs = {"o"};
  c.locals = {"u"};  // never defined
  c.equations = {{"d", "a & u"}, {"o", "q"}};
  auto a = build_automaton(c);
  a->sort();
  EXPECT_EQ(a->identify_undef_variables(), std::list<std::string>{"u"});
  simulation s(a.get());
  s.set("a", 1);
  // With a = 1, d equals the unknown u, so the latch has no value to take.
  EXPECT_EQ(s.step(), 0);
  EXPECT_EQ(s.get("q"), 0);
  s.set("a", 0);
  // With a = 0, d is 0 whatever u is. The unknown u stays 2 in the result without failing the
  // step.
  EXPECT_EQ(s.step(), 1);
  EXPECT_EQ(s.get("q"), 0);
  EXPECT_EQ(s.get("d"), 0);
  EXPECT_EQ(s.get("u"), 2);
}

TEST(AutomatonStep, CrossCoupledLatchesSwapTogether)
{
  circuit_text c;
  c.latches = {{"n1", "q1"}, {"n2", "q2"}};
  c.init = {1, 0};
  c.equations = {{"n1", "q2"}, {"n2", "q1"}};
  auto a = build_automaton(c);
  a->sort();
  simulation s(a.get());
  for (int k = 1; k <= 4; k++) {
    ASSERT_EQ(s.step(), 1);
    // Starting from 1 and 0, the values are exchanged at each step, so odd steps give 0 and 1.
    // Updating one latch before reading it for the other would leave both equal.
    EXPECT_EQ(s.get("q1"), k % 2 == 0 ? 1 : 0);
    EXPECT_EQ(s.get("q2"), k % 2 == 0 ? 0 : 1);
  }
}

TEST(AutomatonStep, LocalSeesTheNewValueOfAnEarlierLocal)
{
  circuit_text c;
  c.latches = {{"d", "q"}};
  c.inputs = {"a"};
  c.outputs = {"o"};
  // l2 has the smaller index but reads l1: the dates put l1 first.
  c.locals = {"l1", "l2"};
  c.equations = {{"l2", "!l1"}, {"l1", "a"}, {"o", "l2"}, {"d", "l2"}};
  auto a = build_automaton(c);
  a->sort();
  simulation s(a.get());
  // The values alternate so that a result left over from the step before would differ from the
  // expected one.
  for (int v : {1, 0, 1}) {
    s.set("a", v);
    ASSERT_EQ(s.step(), 1);
    EXPECT_EQ(s.get("l1"), v);
    EXPECT_EQ(s.get("o"), 1 - v);
    // d is evaluated after l2 in the same step, so q already holds the inverse of the a just set.
    EXPECT_EQ(s.get("q"), 1 - v);
  }
}

TEST(AutomatonStep, InitRestoresTheInitialState)
{
  auto a = build_automaton(counter_circuit());
  a->sort();
  simulation s(a.get());
  s.set("en", 1);
  ASSERT_EQ(s.step(), 1);
  EXPECT_EQ(s.get("c1"), 1);
  s.init();
  EXPECT_EQ(s.get("c0"), 1);
  EXPECT_EQ(s.get("c1"), 0);
  EXPECT_EQ(s.get("en"), 2);
  EXPECT_EQ(s.get("carry"), 2);
}

TEST(AutomatonStep, ReverseOutputNegatesItsEquation)
{
  auto a = build_automaton(counter_circuit());
  a->sort();
  // The argument is the position among the outputs, not the variable index, which is 6 for z.
  a->reverse_output(1);   // z
  a->reverse_output(5);   // no such output: nothing
  simulation s(a.get());
  s.set("en", 0);
  ASSERT_EQ(s.step(), 1);
  EXPECT_EQ(s.get("z"), 1);  // not (not c0 and not c1) with c0 = 1
}

// The order of one step is reused by the next only while the forest is the
// same: a changed or added equation shows at the next step.
TEST(AutomatonStep, ChangesToTheForestShowAtTheNextStep)
{
  circuit_text c;
  c.latches = {{"d", "q"}};
  c.inputs = {"a"};
  c.outputs = {"o"};
  c.locals = {"u"};
  c.equations = {{"d", "u"}, {"o", "a"}};
  auto a = build_automaton(c);
  a->sort();
  simulation s(a.get());
  s.set("a", 1);
  EXPECT_EQ(s.step(), 0);  // u undefined

  Bddexpressionwood* w = a->wood_associee();
  bddpp_manager* m = a->manager_associe();
  // The constructor enters the equation in the forest w, so the pointer is not kept here.
  new Bddexpression("u", w, m->Bdd_var_by_name("u"), m->Bdd_not(m->Bdd_var_by_name("a")), 0,
                    0);
  ASSERT_TRUE(a->sort().empty());
  // The failed step did not swap, so a is still 1 and u = not a gives 0, which d hands to q.
  ASSERT_EQ(s.step(), 1);
  EXPECT_EQ(s.get("u"), 0);
  EXPECT_EQ(s.get("q"), 0);

  // Same forest, same dates, new right member.
  w->exp_by_index(a->ident_associe("u"))->setBddExp(m->Bdd_var_by_name("a"));
  a->sort();
  // a is not set again: its value 1 was carried over by the step before, so u and q become 1.
  ASSERT_EQ(s.step(), 1);
  EXPECT_EQ(s.get("u"), 1);
  EXPECT_EQ(s.get("q"), 1);

  // A new equation in place of u (the old one is unlinked, not deleted),
  // with as many equations as before and no new dating.
  new Bddexpression("u", w, m->Bdd_var_by_name("u"), m->Bdd_not(m->Bdd_var_by_name("a")), 0,
                    0);
  // Without a call of sort() the step itself must notice the replaced equation. With a still 1, u
  // falls to 0; an order kept from the last step would use the old right member and give 1.
  ASSERT_EQ(s.step(), 1);
  EXPECT_EQ(s.get("u"), 0);
  EXPECT_EQ(s.get("q"), 0);
}

}  // namespace
