// BLIF as a synthesis tool writes it: berkeley-abc generates arithmetic
// circuits, flattens them to two-input gates (strash) or to one cover per
// output (collapse), and kelvane's reader and step must compute the
// arithmetic. Skipped only when berkeley-abc is not installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "test_blif_fixture.h"

namespace {

bool abc_installed()
{
  return std::system("command -v berkeley-abc >/dev/null 2>&1") == 0;
}

struct abc_case {
  const char* title;
  const char* generate;  // gen switches: -a adder, -m multiplier
  int bits;
  const char* flatten;   // abc commands between read and write_blif
  bool multiply;
};

void PrintTo(const abc_case& c, std::ostream* os) { *os << c.title; }

class AbcBlif : public BlifFiles, public testing::WithParamInterface<abc_case> {
 protected:
  // The circuit as abc writes it, or "" when abc failed.
  std::string generate(const abc_case& c)
  {
    std::string raw = dir + "/raw.blif", flat = dir + "/flat.blif";
    std::string cmd = "cd '" + dir + "' && berkeley-abc -c \"gen -N " + std::to_string(c.bits) +
                      " " + c.generate + " raw.blif; read raw.blif; " + c.flatten +
                      "; write_blif flat.blif\" >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return "";
    std::ifstream in(flat.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_P(AbcBlif, StepsComputeTheArithmetic)
{
  if (!abc_installed()) GTEST_SKIP() << "berkeley-abc is not installed: abc-written BLIF is not read";
  const abc_case& c = GetParam();
  std::string text = generate(c);
  ASSERT_NE(text, "") << "abc wrote nothing";
  std::string err;
  ASSERT_EQ(read_quietly(text, err), 0) << err;
  b_automaton* a = automaton();
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->sort().empty()) << "a loop in abc's circuit?";

  // Operand bits by name (a0.., b0..), result bits by position in the name.
  std::map<std::string, int> input_of;
  for (int i = 0; i < a->nb_inputs(); i++) input_of[a->nom_input(i)] = i;
  ASSERT_EQ(a->nb_inputs(), 2 * c.bits);
  long n = a->nb_variables();
  std::vector<int> current(n), next(n);
  a->etat_init(current.data());
  std::mt19937 rng(31);
  const unsigned mask = (1u << c.bits) - 1;
  for (int step = 0; step < 40; step++) {
    unsigned x = rng() & mask, y = rng() & mask;
    for (int k = 0; k < c.bits; k++) {
      current[a->index_input(input_of.at("a" + std::to_string(k)))] = (x >> k) & 1;
      current[a->index_input(input_of.at("b" + std::to_string(k)))] = (y >> k) & 1;
    }
    ASSERT_EQ(a->evaluation_etat_suivant(current.data(), 0, next.data()), 1) << step;
    std::swap(current, next);
    unsigned want = c.multiply ? x * y : x + y;
    unsigned got = 0;
    for (int j = 0; j < a->nb_outputs(); j++) {
      std::string name = a->nom_output(j);
      int bit = std::atoi(name.c_str() + 1);  // s3, m5, ...
      got |= static_cast<unsigned>(current[a->index_output(j)] == 1) << bit;
      ASSERT_TRUE(current[a->index_output(j)] == 0 || current[a->index_output(j)] == 1) << name;
    }
    EXPECT_EQ(got, want) << x << (c.multiply ? " * " : " + ") << y;
  }
}

const abc_case abc_cases[] = {
    {"ripple-carry adder as two-input gates", "-a", 8, "strash", false},
    {"ripple-carry adder as one cover per output", "-a", 6, "strash; collapse", false},
    {"multiplier as two-input gates", "-m", 4, "strash", true},
    {"multiplier mapped to four-input functions", "-m", 4, "strash; if -K 4", true},
};

INSTANTIATE_TEST_SUITE_P(Generated, AbcBlif, testing::ValuesIn(abc_cases));

}  // namespace
