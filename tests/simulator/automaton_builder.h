#ifndef TESTS_SIMULATOR_AUTOMATON_BUILDER_H
#define TESTS_SIMULATOR_AUTOMATON_BUILDER_H

// Builds a b_automaton the way the BLIF reader does (declaration record,
// equations registered in its forest, automaton at the end), from names
// and equation texts, for the automaton tests.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "b_autom_dec.h"
#include "b_automaton.h"

struct circuit_text {
  // (latch input, latch output) per .latch line, in file order.
  std::vector<std::pair<std::string, std::string>> latches;
  std::vector<int> init;  // one per latch
  std::vector<std::string> inputs, outputs, locals;
  // (variable, expression over the declared names); "" declares nothing.
  std::vector<std::pair<std::string, std::string>> equations;
};

inline std::unique_ptr<b_automaton> build_automaton(const circuit_text& c)
{
  std::list<std::string> sv, nsv;
  for (const auto& l : c.latches) {
    nsv.push_back(l.first);
    sv.push_back(l.second);
  }
  std::list<std::string> in(c.inputs.begin(), c.inputs.end());
  std::list<std::string> out(c.outputs.begin(), c.outputs.end());
  std::list<std::string> loc(c.locals.begin(), c.locals.end());
  // The automaton takes the record's arrays and forest; the record itself
  // keeps stale copies and is dropped.
  b_autom_dec* dec = new b_autom_dec(sv, nsv, in, out, loc);
  Bddexpressionwood* w = dec->wood_associee();
  bddpp_manager* m = dec->manager_associe();
  for (const auto& e : c.equations) {
    int prio = 0, err = 0;
    bdd right = m->Parse_expression(e.second, &prio, &err);
    EXPECT_EQ(err, 0) << e.first << " = " << e.second;
    EXPECT_GE(m->Index_var_by_name(e.first), 0) << e.first;
    new Bddexpression(e.first, w, m->Bdd_var_by_name(e.first), right, 0, 0);
  }
  std::vector<int> init = c.init;
  init.resize(c.latches.size(), 0);
  std::unique_ptr<b_automaton> a(
      new b_automaton(dec, init.empty() ? nullptr : init.data(), m->Bdd_one(), m->Bdd_zero()));
  return a;
}

#endif
