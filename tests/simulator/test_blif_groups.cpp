// BLIF files in which a name stands in two groups, read and simulated:
// every group position reaches a variable of the right name inside the
// value vector, and the steps give the values the file means.

#include <map>
#include <vector>

#include "test_blif_fixture.h"

namespace {

// Runs small circuits, in which one name belongs to two groups, through reading, sorting and
// stepping. A case pairs a BLIF text with the initial latch values and, for each step k, the
// inputs to apply and the values expected afterwards, so values needs an entry for each entry of
// inputs. The test first checks that the group positions lead to indices of the right names. It
// then keeps two value vectors and swaps them after a step, which carries the registers into the
// next one.
struct two_group_case {
  const char* title;
  const char* text;
  std::vector<int> init;                            // per latch, file order
  std::vector<std::map<std::string, int>> inputs;   // per step
  std::vector<std::map<std::string, int>> values;   // after each step, by name
};

// GoogleTest finds this through argument-dependent lookup and shows the title for a failing case;
// without it the struct would be printed as raw bytes.
void PrintTo(const two_group_case& c, std::ostream* os) { *os << c.title; }

std::vector<two_group_case> two_group_cases()
{
  // After a step the registers hold their new values, while the other variables show what was
  // computed from the old ones. In latch_fed_by_an_input q starts at 1; with a=0 and b=1 the first
  // step computes z = 1 & 1 = 1 and loads q with 0, hence q 0 beside z 1.
  return {
      {"registered_output",
       ".model toggle\n.inputs en\n.outputs q\n.latch d q 0\n.names en q d\n10 1\n01 1\n.end\n",
       {0},
       {{{"en", 1}}, {{"en", 1}}, {{"en", 0}}, {{"en", 1}}},
       {{{"q", 1}, {"d", 1}}, {{"q", 0}, {"d", 0}}, {{"q", 0}, {"d", 0}}, {{"q", 1}, {"d", 1}}}},
      {"latch_fed_by_an_input",
       ".model m\n.inputs a b\n.outputs z\n.latch a q 1\n.names q b z\n11 1\n.end\n",
       {1},
       {{{"a", 0}, {"b", 1}}, {{"a", 1}, {"b", 1}}, {{"a", 1}, {"b", 1}}},
       {{{"q", 0}, {"z", 1}}, {{"q", 1}, {"z", 0}}, {{"q", 1}, {"z", 1}}}},
      {"shift_register_with_every_stage_an_output",
       ".model shift\n.inputs a\n.outputs q1 q2 q3\n"
       ".latch a q1 0\n.latch q1 q2 0\n.latch q2 q3 1\n.names q3 l\n0 1\n.end\n",
       {0, 0, 1},
       {{{"a", 1}}, {{"a", 0}}, {{"a", 0}}, {{"a", 1}}},
       {{{"q1", 1}, {"q2", 0}, {"q3", 0}},
        {{"q1", 0}, {"q2", 1}, {"q3", 0}},
        {{"q1", 0}, {"q2", 0}, {"q3", 1}},
        {{"q1", 1}, {"q2", 0}, {"q3", 0}}}},
      {"latch_with_equal_fields",
       ".model hold\n.inputs i\n.outputs z k\n.latch k k 1\n.latch d r 0\n"
       ".names k i z\n11 1\n.names k d\n0 1\n.end\n",
       {1, 0},
       {{{"i", 1}}, {{"i", 0}}},
       {{{"k", 1}, {"z", 1}, {"r", 0}}, {{"k", 1}, {"z", 0}, {"r", 0}}}},
      {"next_state_that_is_an_output",
       ".model m\n.inputs a\n.outputs n\n.latch n q 0\n.names a q n\n10 1\n.end\n",
       {0},
       {{{"a", 1}}, {{"a", 1}}, {{"a", 1}}},
       {{{"n", 1}, {"q", 1}}, {{"n", 0}, {"q", 0}}, {{"n", 1}, {"q", 1}}}},
      {"two_latches_on_one_next_state",
       ".model m\n.inputs a\n.outputs z\n.latch n q1 0\n.latch n q2 1\n"
       ".names a n\n1 1\n.names q1 q2 z\n11 1\n.end\n",
       {0, 1},
       {{{"a", 1}}, {{"a", 0}}},
       {{{"q1", 1}, {"q2", 1}, {"z", 0}}, {{"q1", 0}, {"q2", 0}, {"z", 1}}}},
  };
}

class BlifTwoGroups : public BlifFiles, public testing::WithParamInterface<two_group_case> {};

TEST_P(BlifTwoGroups, ReadAndSimulated)
{
  const two_group_case& c = GetParam();
  std::string err;
  ASSERT_EQ(read_quietly(c.text, err), 0) << err;
  b_automaton* a = automaton();
  ASSERT_NE(a, nullptr);
  // sort returns the variables caught in a dependence loop, so a case goes on to stepping only
  // with an empty list.
  ASSERT_TRUE(a->sort().empty());
  EXPECT_TRUE(a->identify_undef_variables().empty());

  long n = a->nb_variables();
  // Member pointers let one loop serve all five groups. An ASSERT in here leaves the lambda only:
  // a bad index skips the rest of its group, and the later check calls still run.
  auto check = [&](int count, long (b_automaton::*index)(int) const,
                   std::string (b_automaton::*name)(int)) {
    for (int i = 0; i < count; i++) {
      long idx = (a->*index)(i);
      ASSERT_GE(idx, 0);
      ASSERT_LT(idx, n);
      EXPECT_EQ(a->nom_associe(idx), (a->*name)(i));
    }
  };
  check(a->nb_state_vars(), &b_automaton::index_state_var, &b_automaton::nom_state_var);
  check(a->nb_state_vars(), &b_automaton::index_next_state_var, &b_automaton::nom_next_state_var);
  check(a->nb_inputs(), &b_automaton::index_input, &b_automaton::nom_input);
  check(a->nb_outputs(), &b_automaton::index_output, &b_automaton::nom_output);
  check(a->nb_locals(), &b_automaton::index_local, &b_automaton::nom_local);

  ASSERT_EQ(a->nb_state_vars(), static_cast<int>(c.init.size()));
  for (int i = 0; i < a->nb_state_vars(); i++) EXPECT_EQ(a->valeur_initiale_state_var(i), c.init[i]);

  // 2 is the unknown value, so a variable that no one sets does not pass for a 0.
  std::vector<int> current(n, 2), next(n, 2);
  a->etat_init(current.data());
  for (size_t k = 0; k < c.inputs.size(); k++) {
    for (const auto& in : c.inputs[k]) {
      int pos = a->num_input(in.first);
      ASSERT_GE(pos, 0) << in.first;
      current[a->index_input(pos)] = in.second;
    }
    ASSERT_EQ(a->evaluation_etat_suivant(current.data(), 0, next.data()), 1) << "step " << k + 1;
    // The computed vector becomes the current one, so the expected values are read from it and the
    // next inputs are written into it.
    std::swap(current, next);
    for (const auto& v : c.values[k])
      EXPECT_EQ(current[a->ident_associe(v.first)], v.second) << v.first << " after step " << k + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BlifTwoGroups, testing::ValuesIn(two_group_cases()),
                         [](const testing::TestParamInfo<two_group_case>& info) {
                           return std::string(info.param.title);
                         });

}  // namespace
