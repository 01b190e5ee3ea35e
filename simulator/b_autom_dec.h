#ifndef SIMULATOR_B_AUTOM_DEC_H
#define SIMULATOR_B_AUTOM_DEC_H

// Declaration record of a BLIF circuit: the names of the five groups of an
// automaton and the forest (with its new manager) in which every name is
// declared, group by group: state variables, next-state variables, inputs,
// outputs, locals. A name that stands in two groups is declared once, by
// its first group; b_automaton finds every group position by name.
//
// The record owns its arrays and forest until a b_automaton takes them over;
// it is then left with stale copies, which nothing frees.

#include <list>
#include <set>
#include <string>

#include "Bddexpressionwood.h"
#include "bddpp.h"

class b_autom_dec {
 public:
  // Fields, in this order.
  std::string* state_vars;       // latch outputs, .latch order; null if none
  std::string* next_state_vars;  // latch inputs, .latch order
  std::string* inputs;
  std::string* outputs;
  std::string* locals;
  int nb_sv;                     // also the number of next-state variables
  int nb_in;
  int nb_out;
  int nb_loc;
  Bddexpressionwood* wood;

  // State names, next-state names, inputs, outputs, locals.
  b_autom_dec(std::list<std::string>& state_names, std::list<std::string>& next_names,
              std::set<std::string>& input_names, std::set<std::string>& output_names,
              std::set<std::string>& local_names);
  b_autom_dec(std::list<std::string>& state_names, std::list<std::string>& next_names,
              std::list<std::string>& input_names, std::list<std::string>& output_names,
              std::list<std::string>& local_names);

  // One more local variable, unless the manager knows the name already.
  void add_ident(const std::string& name);

  bddpp_manager* manager_associe();
  Bddexpressionwood* wood_associee();
  long ident_associe(const std::string& name);
  long ident_associe(bdd f);
  bdd bdd_ident_associe(const std::string& name);
  std::string nom_ident_associe(bdd f);

 private:
  void declare_all();
  // Shared body of the two constructors, whose groups are lists or sets.
  template <class Group>
  void take_groups(std::list<std::string>& state_names, std::list<std::string>& next_names,
                   Group& input_names, Group& output_names, Group& local_names,
                   const char* which);
};

#endif
