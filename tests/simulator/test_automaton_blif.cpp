// The automaton as the BLIF reader builds it, for files whose names stand
// in two groups: stepped through the group positions as the panels read
// them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "read_blif_text.h"

namespace {

struct blif_case {
  const char* title;
  const char* text;
  // Inputs per step, in input order (ascending names), one character each.
  std::vector<std::string> steps;
  // Outputs of each step's cycle, in output order, one character each: a
  // registered output shows its register before the step.
  std::vector<std::string> outputs;
  // Registers after each step, in .latch order.
  std::vector<std::string> registers;
};

void PrintTo(const blif_case& c, std::ostream* os) { *os << c.title; }

const blif_case blif_cases[] = {
    {"shift register whose last stage is an output",
     ".model shift\n.inputs a\n.outputs q3 z\n"
     ".latch a q1 0\n.latch q1 q2 0\n.latch q2 q3 0\n"
     ".names q1 q2 z\n11 1\n.end\n",
     {"1", "1", "0", "0", "0"},
     {"00", "00", "01", "10", "10"},
     {"100", "110", "011", "001", "000"}},
    {"registered outputs and a latch on itself",
     ".model reg\n.inputs d en\n.outputs k q\n"
     ".latch n q 0\n.latch k k 1\n"
     ".names d en q n\n11- 1\n-01 1\n.end\n",
     {"11", "01", "10", "11"},
     {"10", "11", "10", "10"},
     {"11", "01", "01", "11"}},
    {"two-latch shift register, latches only",
     ".model shift2\n.inputs d\n.outputs q2\n.latch d q1 0\n.latch q1 q2 0\n.end\n",
     {"1", "0", "1", "1", "0", "0"},
     {"0", "0", "1", "0", "1", "1"},
     {"10", "01", "10", "11", "01", "00"}},
};

class AutomatonFromBlif : public testing::TestWithParam<blif_case> {};

TEST_P(AutomatonFromBlif, PanelsShowTheValuesOfTheFile)
{
  const blif_case& c = GetParam();
  b_automaton* a = read_blif_text(c.text, 1);
  ASSERT_NE(a, nullptr) << "the reader refused the file";
  ASSERT_TRUE(a->sort().empty());
  EXPECT_TRUE(a->identify_undef_variables().empty());
  long n = a->nb_variables();
  std::vector<int> current(n), next(n);
  a->etat_init(current.data());
  for (size_t k = 0; k < c.steps.size(); k++) {
    for (int i = 0; i < a->nb_inputs(); i++) current[a->index_input(i)] = c.steps[k][i] - '0';
    ASSERT_EQ(a->evaluation_etat_suivant(current.data(), 0, next.data()), 1) << k;
    std::string outs, regs;
    for (int j = 0; j < a->nb_outputs(); j++)
      outs += static_cast<char>('0' + a->output_of_step(j, current.data(), next.data()));
    std::swap(current, next);
    for (int i = 0; i < a->nb_state_vars(); i++)
      regs += static_cast<char>('0' + current[a->index_state_var(i)]);
    EXPECT_EQ(outs, c.outputs[k]) << "after step " << k + 1;
    EXPECT_EQ(regs, c.registers[k]) << "after step " << k + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(NamesInTwoGroups, AutomatonFromBlif, testing::ValuesIn(blif_cases));

}  // namespace
