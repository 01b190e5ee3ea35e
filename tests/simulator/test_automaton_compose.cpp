// Composition of automata through connectors, merge, and the equivalence
// observer, proved on circuits whose answers are known.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "automaton_builder.h"
#include "b_automaton_connector.h"
#include "blif_parser_supl.h"
#include "list.h"
#include "symbolic_helpers.h"

namespace {

// ---------------------------------------------------------------------------
// Circuits

// The two halves of the two-bit counter: bit 0 passes its carry t on.
circuit_text bit0()
{
  circuit_text c;
  // Each latch pair names the next value first and the register second: n0 has an equation below,
  // q0 is what the equations read back.
  c.latches = {{"n0", "q0"}};
  c.inputs = {"en"};
  c.outputs = {"t"};
  // The bit toggles while en is 1 and holds while it is 0. With en = 1 and q0 = 1, t is 1 and n0
  // is 0, so the carry leaves in the same step as the bit falls.
  c.equations = {{"t", "en & q0"}, {"n0", "en & !q0 | !en & q0"}};
  return c;
}

circuit_text bit1()
{
  circuit_text c;
  c.latches = {{"n1", "q1"}};
  // The input has the same name as bit0's output t. Merging the halves relies on that match, so
  // the two names must change together.
  c.inputs = {"t"};
  c.outputs = {"carry"};
  c.equations = {{"n1", "t & !q1 | !t & q1"}, {"carry", "t & q1"}};
  return c;
}

circuit_text whole_counter()
{
  // The same logic as bit0 and bit1 in one circuit, with t as a local instead of a port. The carry
  // equation has to stay last, since a later test replaces it through equations.back().
  circuit_text c;
  c.latches = {{"n0", "q0"}, {"n1", "q1"}};
  c.inputs = {"en"};
  c.outputs = {"carry"};
  c.locals = {"t"};
  c.equations = {{"t", "en & q0"},
                 {"n0", "en & !q0 | !en & q0"},
                 {"n1", "t & !q1 | !t & q1"},
                 {"carry", "t & q1"}};
  return c;
}

circuit_text gate(const std::string& in1, const std::string& in2, const std::string& out,
                  const std::string& expr)
{
  circuit_text c;
  c.inputs = {in1, in2};
  // Ports are numbered by ascending name, not by argument order: gate("x", "u", ...) makes u input
  // 0 and x input 1. Connector numbers in the tests count on this.
  std::sort(c.inputs.begin(), c.inputs.end());
  c.outputs = {out};
  c.equations = {{out, expr}};
  return c;
}

std::string equation_text(b_automaton& a, const std::string& name)
{
  testing::internal::CaptureStderr();
  bdd f = a.bdd_exp_ident_associe(name);
  testing::internal::GetCapturedStderr();
  if (f.node() == nullptr) return "<none>";
  return sop(a, f);
}

// Runs a and b side by side on the same input sequences; the named pairs of
// variables must agree after every step.
void same_runs(b_automaton& a, b_automaton& b, const std::vector<std::string>& inputs,
               const std::vector<std::pair<std::string, std::string>>& pairs, int steps)
{
  // Both automata are sorted here, before any step, so callers need not do it. The variable
  // indices are looked up by name afterwards.
  a.sort();
  b.sort();
  // Exhaustive over the inputs: one bit per input and per step, so one input and five steps give
  // 32 sequences. The product of steps and inputs must stay below the width of unsigned.
  for (unsigned seq = 0; seq < (1u << (steps * inputs.size())); seq++) {
    std::vector<int> ca(a.nb_variables() + 1), na(ca.size()), cb(b.nb_variables() + 1), nb(cb.size());
    a.etat_init(ca.data());
    b.etat_init(cb.data());
    // The bits are used up from the lowest: with one input, sequence 5 feeds 1, 0, 1, 0, 0. Both
    // automata get the same bit before it is shifted out.
    unsigned bits = seq;
    for (int s = 0; s < steps; s++) {
      for (const std::string& in : inputs) {
        ca[a.ident_associe(in)] = bits & 1;
        cb[b.ident_associe(in)] = bits & 1;
        bits >>= 1;
      }
      // A step that succeeds returns 1. A fatal assertion leaves only this helper, so the calling
      // test goes on after it.
      ASSERT_EQ(a.evaluation_etat_suivant(ca.data(), 0, na.data()), 1);
      ASSERT_EQ(b.evaluation_etat_suivant(cb.data(), 0, nb.data()), 1);
      // The vector just filled becomes the current one, so the pairs below are compared after the
      // step. Inputs are written again at the top of the next turn.
      std::swap(ca, na);
      std::swap(cb, nb);
      for (const auto& p : pairs)
        ASSERT_EQ(ca[a.ident_associe(p.first)], cb[b.ident_associe(p.second)])
            << p.first << " / " << p.second << " at step " << s << " of sequence " << seq;
    }
  }
}

// ---------------------------------------------------------------------------
// Connectors

TEST(Connector, FieldsPrintingAndArrays)
{
  // A default connector has -1 in its four fields, a value no real port can have. The unused tail
  // of the observer's wire array is recognised by it further down.
  b_automaton_connector none;
  EXPECT_EQ(none.source_automaton, -1);
  EXPECT_EQ(none.source_output, -1);
  EXPECT_EQ(none.target_automaton, -1);
  EXPECT_EQ(none.target_input, -1);
  // Argument order is source automaton, source output, target automaton, target input, the order
  // in which it prints.
  b_automaton_connector c(0, 2, 1, 3);
  std::ostringstream os;
  os << c;
  EXPECT_EQ(os.str(), "0:2 --> 1:3\n");
  b_automaton_connector d;
  d = c;
  EXPECT_EQ(d.target_input, 3);

  std::list<b_automaton_connector> l{c, b_automaton_connector(4, 5, 6, 7)};
  // The array keeps the list's order and belongs to the caller, who frees it with delete[]. It
  // carries no length, and an empty list gives a null pointer instead of an empty array.
  b_automaton_connector* a = array_convert(l);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a[1].source_automaton, 4);
  EXPECT_EQ(a[0].source_output, 2);
  delete[] a;
  std::list<b_automaton_connector> empty;
  EXPECT_EQ(array_convert(empty), nullptr);
}

// ---------------------------------------------------------------------------
// The composition constructor

TEST(Composition, SharedInputAndJoinedOutputs)
{
  auto a = build_automaton(gate("x", "u", "y", "x & u"));
  auto b = build_automaton(gate("x", "v", "y", "x & v"));
  b_automaton* parts[2] = {a.get(), b.get()};
  std::string prefixes[2] = {"p", "q"};
  b_automaton c(2, parts, prefixes, 0, nullptr);
  // The first component's inputs come first in their own order, then those of the second that are
  // not there yet. x is in both and appears once.
  EXPECT_EQ(c.inputs_list(), (std::list<std::string>{"u", "x", "v"}));
  EXPECT_EQ(c.outputs_list(), (std::list<std::string>{"y"}));
  EXPECT_TRUE(c.locals_list().empty());
  // Two outputs of the same name become one output, the OR of both equations: x & u or x & v.
  EXPECT_EQ(equation_text(c, "y"), "u.x+x.v");
  EXPECT_TRUE(c.manager_associe()->Bdd_is_one_tautologic(c.assertion));
}

TEST(Composition, ConnectorMakesTwoLocalsJoinedByAnEquation)
{
  auto a = build_automaton(gate("a1", "a2", "o", "a1 | a2"));
  auto b = build_automaton(gate("i", "k", "r", "i & !k"));
  b_automaton* parts[2] = {a.get(), b.get()};
  std::string prefixes[2] = {"p", "q"};
  b_automaton_connector wire(0, 0, 1, 0);  // a's o -> b's i
  b_automaton c(2, parts, prefixes, 1, &wire);
  EXPECT_EQ(c.inputs_list(), (std::list<std::string>{"a1", "a2", "k"}));
  EXPECT_EQ(c.outputs_list(), (std::list<std::string>{"r"}));
  // A wired port stops being a port: both ends become locals under their component's prefix, and
  // the target's equation is simply the source. Unwired ports keep their bare names.
  EXPECT_EQ(c.locals_list(), (std::list<std::string>{"q_i", "p_o"}));
  EXPECT_EQ(equation_text(c, "q_i"), "p_o");
  EXPECT_EQ(equation_text(c, "p_o"), "a1+a2");
  EXPECT_EQ(equation_text(c, "r"), "!k.q_i");
  // Sorting comes before the first step, and an empty result is required to go on. The loop then
  // checks the wire by value: a1 = 0, a2 = 1, k = 0 must give r = 1, and k = 1 must force it to 0.
  ASSERT_TRUE(c.sort().empty());
  for (const auto& v : all_assignments({"a1", "a2", "k"})) {
    std::vector<int> r = concrete_step(c, v);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[c.ident_associe("r")], (v.at("a1") | v.at("a2")) & !v.at("k"));
  }
}

TEST(Composition, LatchesArePrefixedWithTheirInitialValues)
{
  circuit_text t;
  t.latches = {{"n", "s"}};
  // One initial value per latch, in latch order. It is 1 so that a composition falling back to 0
  // would be noticed.
  t.init = {1};
  t.inputs = {"d"};
  t.outputs = {"o"};
  t.equations = {{"n", "d"}, {"o", "s"}};
  auto a = build_automaton(gate("x", "y", "z", "x | y"));
  auto b = build_automaton(t);
  b_automaton* parts[2] = {a.get(), b.get()};
  std::string prefixes[2] = {"inst0", "inst1"};
  b_automaton c(2, parts, prefixes, 0, nullptr);
  EXPECT_EQ(c.state_vars_list(), (std::list<std::string>{"inst1_s"}));
  EXPECT_EQ(c.next_state_vars_list(), (std::list<std::string>{"inst1_n"}));
  EXPECT_EQ(c.valeur_initiale_state_var(0), 1);
  EXPECT_EQ(equation_text(c, "o"), "inst1_s");
  EXPECT_EQ(equation_text(c, "inst1_n"), "d");
  // Numbering starts with the latch: the register gets index 0 and its next value index 1.
  EXPECT_EQ(c.ident_associe("inst1_s"), 0);
  EXPECT_EQ(c.ident_associe("inst1_n"), 1);
}

TEST(Composition, RegisteredOutputsKeepTheirBehaviour)
{
  // Latch outputs that are primary outputs, latches fed by an input and by
  // other latches: one component alone behaves as the circuit itself.
  circuit_text s;
  // s1 and s2 are each a register and the next value of the following latch, with no equation of
  // their own. s3 starts at 1, so any is 1 before a single d has been shifted in.
  s.latches = {{"d", "s1"}, {"s1", "s2"}, {"s2", "s3"}};
  s.init = {0, 0, 1};
  s.inputs = {"d"};
  s.outputs = {"any", "s1", "s2", "s3"};
  s.equations = {{"any", "s1 | s2 | s3"}};
  auto a = build_automaton(s);
  b_automaton* parts[1] = {a.get()};
  std::string prefixes[1] = {"p"};
  b_automaton c(1, parts, prefixes, 0, nullptr);
  // A composition that was refused has a null wood_associee, so this must hold before the runs
  // mean anything.
  ASSERT_NE(c.wood_associee(), nullptr);
  // The registered outputs are looked up as p_s1 and p_s3, since latches take the prefix even when
  // they are outputs, while any keeps its name.
  same_runs(*a, c, {"d"}, {{"any", "any"}, {"s1", "p_s1"}, {"s3", "p_s3"}}, 5);
}

TEST(Composition, CounterHalvesMakeTheWholeCounter)
{
  auto lo = build_automaton(bit0());
  auto hi = build_automaton(bit1());
  auto whole = build_automaton(whole_counter());
  // merge wires lo's output t to hi's input t because the names agree, and prefixes the parts
  // inst0 and inst1 in argument order. The caller owns the result.
  std::unique_ptr<b_automaton> merged(merge(lo.get(), hi.get()));
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->inputs_list(), (std::list<std::string>{"en"}));
  EXPECT_EQ(merged->outputs_list(), (std::list<std::string>{"carry"}));
  EXPECT_EQ(merged->locals_list(), (std::list<std::string>{"inst1_t", "inst0_t"}));
  // Every input sequence of five steps reaches every state of the counter.
  same_runs(*whole, *merged, {"en"},
            {{"carry", "carry"}, {"q0", "inst0_q0"}, {"q1", "inst1_q1"}}, 5);
}

TEST(Merge, WithoutCommonPortsIsTheSideBySideUnion)
{
  auto a = build_automaton(gate("x", "u", "y", "x & u"));
  auto b = build_automaton(gate("v", "x", "z", "x | v"));
  std::unique_ptr<b_automaton> m(merge(a.get(), b.get()));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->inputs_list(), (std::list<std::string>{"u", "x", "v"}));
  EXPECT_EQ(m->outputs_list(), (std::list<std::string>{"y", "z"}));
  EXPECT_TRUE(m->locals_list().empty());
  // A null on either side gives null back, with no automaton built.
  EXPECT_EQ(merge(a.get(), nullptr), nullptr);
  EXPECT_EQ(merge(nullptr, b.get()), nullptr);
}

TEST(Composition, UnsoundWiringIsRefused)
{
  auto a = build_automaton(gate("a1", "a2", "o", "a1 | a2"));
  auto b = build_automaton(gate("i", "k", "r", "i & !k"));
  auto x_out = build_automaton(gate("m", "n", "x", "m & n"));
  auto x_in = build_automaton(gate("x", "w", "z", "x & w"));
  auto lo = build_automaton(bit0());
  // Each row breaks one rule. The gate a has only output 0 and b only inputs 0 and 1, so output 1
  // and input 2 are just out of range. Where a is used twice, the prefixes p and s differ, so the
  // doubled input is the only fault. In the last row x is one part's output and the other's input
  // with no wire between them.
  struct refusal {
    const char* title;
    std::vector<b_automaton*> parts;
    std::vector<std::string> prefixes;
    std::vector<b_automaton_connector> wires;
  } cases[] = {
      {"output out of range", {a.get(), b.get()}, {"p", "q"}, {{0, 1, 1, 0}}},
      {"input out of range", {a.get(), b.get()}, {"p", "q"}, {{0, 0, 1, 2}}},
      {"automaton out of range", {a.get(), b.get()}, {"p", "q"}, {{2, 0, 1, 0}}},
      {"negative port", {a.get(), b.get()}, {"p", "q"}, {{0, -1, 1, 0}}},
      {"two wires into one input", {a.get(), b.get(), a.get()}, {"p", "q", "s"},
       {{0, 0, 1, 0}, {2, 0, 1, 0}}},
      {"one prefix for two components", {lo.get(), lo.get()}, {"p", "p"}, {}},
      {"an input named as another's output", {x_out.get(), x_in.get()}, {"p", "q"}, {}},
  };
  for (auto& c : cases) {
    // The capture has to start before the constructor, which reports the refusal itself on stderr.
    testing::internal::CaptureStderr();
    b_automaton r(static_cast<int>(c.parts.size()), c.parts.data(), c.prefixes.data(),
                  static_cast<int>(c.wires.size()), c.wires.empty() ? nullptr : c.wires.data());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.wood_associee(), nullptr) << c.title;
    EXPECT_EQ(r.nb_variables(), 0) << c.title;
    // rfind from position 0 can only match at the start, so the message must begin with this text;
    // what follows is free.
    EXPECT_EQ(err.rfind("composition refusee : ", 0), 0u) << c.title << ": " << err;
  }
  // The refused automaton is still safe to use.
  b_automaton* parts[2] = {x_out.get(), x_in.get()};
  std::string prefixes[2] = {"p", "q"};
  testing::internal::CaptureStderr();
  b_automaton r(2, parts, prefixes, 0, nullptr);
  testing::internal::GetCapturedStderr();
  // With no variables, one element is enough for each array. The step returns 0 here, where a
  // successful one returns 1.
  int v[1] = {0}, n[1] = {0};
  EXPECT_EQ(r.evaluation_etat_suivant(v, 0, n), 0);
  bdd none;
  EXPECT_EQ(r.evaluation_etats_suivants(none, nullptr, nullptr, nullptr, 0), 0);
}

// ---------------------------------------------------------------------------
// Equivalence observers

TEST(EquivObserver, ConnectorsAndEquation)
{
  // Only a and c are in both lists, at positions 0 and 2 in the first and 2 and 0 in the second. b
  // and z have no partner and get no wire.
  std::list<std::string> o1{"a", "b", "c"}, o2{"c", "z", "a"};
  int count = -1;
  b_automaton_connector* wires = nullptr;
  std::unique_ptr<b_automaton> obs(equiv_observer(o1, o2, &count, &wires));
  ASSERT_NE(obs, nullptr);
  // Two wires per shared name, one from each automaton. The observer is automaton 2, and its
  // inputs 0 to 3 take them in turn.
  EXPECT_EQ(count, 4);
  std::ostringstream os;
  // The loop goes past count on purpose: the array has six entries, and the two unused ones must
  // still be default connectors.
  for (int i = 0; i < 6; i++) os << wires[i];
  EXPECT_EQ(os.str(), "0:0 --> 2:0\n1:2 --> 2:1\n0:2 --> 2:2\n1:0 --> 2:3\n"
                      "-1:-1 --> -1:-1\n-1:-1 --> -1:-1\n");
  EXPECT_EQ(obs->inputs_list(),
            (std::list<std::string>{"equiv_observer_autom1_a", "equiv_observer_autom2_a",
                                    "equiv_observer_autom1_c", "equiv_observer_autom2_c"}));
  EXPECT_EQ(obs->outputs_list(), (std::list<std::string>{"equiv"}));
  EXPECT_EQ(obs->ident_associe("equiv"), 4);
  bddpp_manager* m = obs->manager_associe();
  int err = 0, prio = 0;
  // Each pair must be both 1 or both 0, and the pairs are joined by AND.
  bdd expected = m->Parse_expression(
      "(equiv_observer_autom1_a & equiv_observer_autom2_a | !equiv_observer_autom1_a & "
      "!equiv_observer_autom2_a) & (equiv_observer_autom1_c & equiv_observer_autom2_c | "
      "!equiv_observer_autom1_c & !equiv_observer_autom2_c)",
      &prio, &err);
  EXPECT_TRUE(m->Bdd_equiv(obs->bdd_exp_ident_associe("equiv"), expected));
  // The observer assumes nothing.
  EXPECT_TRUE(m->Bdd_is_one_tautologic(obs->assertion));
  // The wire array belongs to the caller. It is freed here because the next call overwrites the
  // pointer.
  delete[] wires;

  std::list<std::string> p1{"a"}, p2{"b"};
  obs.reset(equiv_observer(p1, p2, &count, &wires));
  EXPECT_EQ(count, 0);
  // With no shared name there is nothing to compare, and an AND over no pairs is constantly true.
  EXPECT_TRUE(obs->manager_associe()->Bdd_is_one_tautologic(obs->bdd_exp_ident_associe("equiv")));
  delete[] wires;
}

TEST(EquivalenceObserver, OfACircuitWithItselfNeverFires)
{
  auto a = build_automaton(whole_counter());
  // The same automaton can stand on both sides: the prefixes autom1 and autom2 keep the two
  // copies' variables apart.
  std::unique_ptr<b_automaton> obs(observateur_equivalence(a.get(), a.get()));
  ASSERT_NE(obs, nullptr);
  EXPECT_EQ(obs->inputs_list(), (std::list<std::string>{"en"}));
  EXPECT_EQ(obs->outputs_list(), (std::list<std::string>{"equiv"}));
  EXPECT_TRUE(obs->manager_associe()->Bdd_is_one_tautologic(obs->assertion));
  std::list<std::string> locals = obs->locals_list();
  EXPECT_NE(std::find(locals.begin(), locals.end(), "autom1_carry"), locals.end());
  EXPECT_NE(std::find(locals.begin(), locals.end(), "autom2_carry"), locals.end());
  observer_run run = explore_observer(*obs);
  // Both copies start alike and get the same en, so they move in lockstep: 4 joint states are
  // reached, not 4 x 4.
  EXPECT_EQ(run.states, 4);
  EXPECT_EQ(run.fired, 0);
  EXPECT_EQ(run.incomplete, 0);
  EXPECT_EQ(observateur_equivalence(a.get(), nullptr), nullptr);
}

TEST(EquivalenceObserver, FiresOnADifferentCircuit)
{
  auto whole = build_automaton(whole_counter());
  circuit_text wrong = whole_counter();
  // The last equation is the carry. With q0 = 1, q1 = 0 and en = 1, t is 1 and the mutant gives 1
  // where the counter gives 0, so the difference is reachable after one enabled step.
  wrong.equations.back() = {"carry", "t & !q1"};
  auto mutant = build_automaton(wrong);
  std::unique_ptr<b_automaton> obs(observateur_equivalence(whole.get(), mutant.get()));
  ASSERT_NE(obs, nullptr);
  observer_run run = explore_observer(*obs);
  EXPECT_GT(run.fired, 0);
  EXPECT_EQ(run.incomplete, 0);

  // The composed halves against the whole counter: equivalent.
  auto lo = build_automaton(bit0());
  auto hi = build_automaton(bit1());
  std::unique_ptr<b_automaton> merged(merge(lo.get(), hi.get()));
  std::unique_ptr<b_automaton> obs2(observateur_equivalence(whole.get(), merged.get()));
  ASSERT_NE(obs2, nullptr);
  run = explore_observer(*obs2);
  EXPECT_EQ(run.fired, 0);
  EXPECT_EQ(run.incomplete, 0);
}

// ---------------------------------------------------------------------------
// Against berkeley-abc's re-synthesis

// A three-bit counter with enable and synchronous reset.
const char* cnt3_blif =
    ".model cnt3\n"
    ".inputs en rst\n"
    ".outputs carry odd\n"
    ".latch n0 q0 0\n"
    ".latch n1 q1 0\n"
    ".latch n2 q2 0\n"
    ".names en q0 t0\n11 1\n"
    ".names t0 q1 t1\n11 1\n"
    ".names rst en q0 n0\n010 1\n001 1\n"
    ".names rst t0 q1 n1\n010 1\n001 1\n"
    ".names rst t1 q2 n2\n010 1\n001 1\n"
    ".names t1 q2 carry\n11 1\n"
    ".names q0 odd\n1 1\n"
    ".end\n";

class AbcObserver : public testing::Test {
 protected:
  std::string dir;
  // Plain pointers with no destructor, so copying a record into loads frees nothing. TearDown is
  // the one place that deletes them.
  struct loaded {
    class_blif_parser* driver = nullptr;
    blifFlexLexer* scanner = nullptr;
    std::ifstream* blif = nullptr;
    std::fstream* log = nullptr;
  };
  std::vector<loaded> loads;

  void SetUp() override
  {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/kelvane_observer_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override
  {
    for (loaded& l : loads) {
      // The declaration is reached through the driver, so it goes first. The scanner goes before
      // the streams it was given, and the directory is removed once they are closed.
      delete l.driver->declaration;
      delete l.driver;
      delete l.scanner;
      delete l.blif;
      delete l.log;
    }
    std::filesystem::remove_all(dir);
  }
  // Reads a BLIF file as kelvane does; the caller owns the automaton.
  std::unique_ptr<b_automaton> load(const std::string& path)
  {
    loaded l;
    l.blif = new std::ifstream(path.c_str());
    l.log = new std::fstream((path + ".log").c_str(), std::ios::out | std::ios::trunc);
    l.driver = new class_blif_parser();
    l.scanner = new blifFlexLexer(l.blif, l.log);
    l.driver->scanner = l.scanner;
    testing::internal::CaptureStderr();
    l.driver->preparse(path.c_str());
    // The scanner drops whatever it has buffered and starts on the file's stream before the real
    // parse.
    l.scanner->yyrestart(l.blif);
    l.driver->parse(*l.log, 1);
    testing::internal::GetCapturedStderr();
    std::unique_ptr<b_automaton> a(l.driver->automaton);
    // The automaton now belongs to the unique_ptr; clearing the driver's pointer leaves a single
    // owner. The driver itself stays alive in loads until TearDown.
    l.driver->automaton = nullptr;
    loads.push_back(l);
    return a;
  }
  std::string write(const std::string& name, const std::string& text)
  {
    std::string path = dir + "/" + name;
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before its path is returned.
    std::ofstream(path) << text;
    return path;
  }
  std::string resynthesise(const std::string& from, const std::string& to)
  {
    // The command runs inside dir, so both names are relative to it. strash turns the logic into
    // an and-inverter graph and dc2 rewrites that graph, which changes the structure but not the
    // function.
    std::string cmd = "cd '" + dir + "' && berkeley-abc -c \"read_blif " + from +
                      "; strash; dc2; write_blif " + to + "\" >/dev/null 2>&1";
    // A failed run gives an empty text, which the caller notices because it finds no .latch in it.
    if (std::system(cmd.c_str()) != 0) return "";
    std::ifstream in(dir + "/" + to);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(AbcObserver, ResynthesisedCopyIsEquivalentAndAMutantIsNot)
{
  if (std::system("command -v berkeley-abc >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "berkeley-abc is not installed";
  std::string original = write("cnt3.blif", cnt3_blif);
  std::string abc_text = resynthesise("cnt3.blif", "cnt3_abc.blif");
  ASSERT_NE(abc_text.find(".latch"), std::string::npos) << "abc wrote no latch";
  // abc rebuilt the logic: the copy is not the same text.
  ASSERT_EQ(abc_text.find(".names rst en q0 n0"), std::string::npos);

  auto a = load(original);
  auto b = load(dir + "/cnt3_abc.blif");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);

  std::unique_ptr<b_automaton> self(observateur_equivalence(a.get(), a.get()));
  observer_run run = explore_observer(*self);
  EXPECT_EQ(run.states, 8);
  EXPECT_EQ(run.fired, 0);

  std::unique_ptr<b_automaton> obs(observateur_equivalence(a.get(), b.get()));
  ASSERT_NE(obs, nullptr);
  run = explore_observer(*obs);
  EXPECT_EQ(run.states, 8);
  // More than one transition per state on average, since en and rst offer several ways out of a
  // state.
  EXPECT_GT(run.transitions, 8);
  EXPECT_EQ(run.fired, 0);
  EXPECT_EQ(run.incomplete, 0);

  // carry one step too late in the count: only reachable after three
  // enabled steps.
  std::string mutant_text = cnt3_blif;
  // 23 is the length of the searched text, newline included, so just that table is replaced. The
  // carry becomes t1 & !q2: at count 3 with en = 1 and rst = 0 the mutant gives 1 and the original
  // 0.
  mutant_text.replace(mutant_text.find(".names t1 q2 carry\n11 1"), 23, ".names t1 q2 carry\n10 1");
  auto c = load(write("mutant.blif", mutant_text));
  // The mutant is compared with the resynthesised copy, not with its own source, so the difference
  // must be found across two unlike structures.
  std::unique_ptr<b_automaton> obs2(observateur_equivalence(c.get(), b.get()));
  ASSERT_NE(obs2, nullptr);
  run = explore_observer(*obs2);
  EXPECT_GT(run.fired, 0);
  EXPECT_EQ(run.incomplete, 0);
}

}  // namespace
