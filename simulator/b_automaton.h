#ifndef SIMULATOR_B_AUTOMATON_H
#define SIMULATOR_B_AUTOMATON_H

// The synchronous Boolean automaton that kelvane simulates: named Boolean
// variables in five groups (state variables, next-state variables, inputs,
// outputs, locals), one equation forest over one BDD manager, and one
// initial value per state variable.
//
// Variable layout: the declaration record declares the groups in this order,
// one variable per name, at the end of the manager's order, so that when
// every name stands in one group only
//   state variable i       -> index i
//   next-state variable i  -> index nsv + i
//   input i                -> index 2nsv + i
//   output i               -> index 2nsv + nin + i
//   local i                -> index 2nsv + nin + nout + i
// A name that stands in two groups (a latch output that is also a primary
// output, a latch fed by an input or by another latch's output, a latch
// whose two fields are equal) is one variable only, so the ranges above no
// longer hold for the later groups. Callers therefore reach the variable of
// a group position through index_state_var(), index_next_state_var(),
// index_input(), index_output() and index_local(), which are right in every
// case, and size value vectors with nb_variables() (the number of distinct
// names, at most 2nsv + nin + nout + nloc when the reader declares nothing
// else).
//
// Value vectors (one int per variable index: 0 false, 1 true, 2 unknown)
// belong to the caller; the automaton keeps no simulation state.

#include <cstdint>
#include <fstream>
#include <list>
#include <ostream>
#include <string>
#include <vector>

#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "bddpp.h"

class b_autom_dec;
class b_automaton_connector;

class b_automaton {
 public:
  // Fields, in this order (the first fourteen are the automaton's record).
  std::string* state_vars;       // latch outputs, .latch order
  std::string* next_state_vars;  // latch inputs, .latch order
  std::string* inputs;           // byte-wise ascending
  std::string* outputs;          // byte-wise ascending
  std::string* locals;           // byte-wise ascending
  int nb_sv;                     // also the number of next-state variables
  int nb_in;
  int nb_out;
  int nb_loc;
  long nb_level;                 // 0 until sort()
  Bddexpressionwood* wood;       // owned
  int* initial_values;           // own copy, nb_sv entries
  bdd assertion;
  bdd invariant;

  // ---- construction ---------------------------------------------------------
  // Takes over the five name arrays and the forest of dec (dec keeps stale
  // copies and must not free them). initial_values must hold one entry per
  // latch (nb_state_vars() entries); entries other than 0 and 1 are kept as
  // 2, an unknown initial value.
  b_automaton(b_autom_dec* dec, int* initial_values, bdd assertion, bdd invariant);
  ~b_automaton();
  b_automaton(const b_automaton&) = delete;
  b_automaton& operator=(const b_automaton&) = delete;

  void keep_outputs_registers_equations();
  void set_common_bdd_manager(int flag);

  // ---- counts and lookups ---------------------------------------------------
  int nb_state_vars() const { return nb_sv; }
  int nb_inputs() const { return nb_in; }
  int nb_outputs() const { return nb_out; }
  int nb_locals() const { return nb_loc; }
  long nb_equ_def() const;
  Bddexpression* equ_def(int k) const;
  bddpp_manager* manager_associe();
  Bddexpressionwood* wood_associee();
  long ident_associe(const std::string& name);
  long ident_associe(bdd f);
  std::string nom_ident_associe(bdd f);
  bdd bdd_ident_associe(const std::string& name);
  // Empty handle, with a line on the standard error stream, when the name
  // has no equation.
  bdd bdd_exp_ident_associe(const std::string& name);
  // "?", with a line on the standard error stream, for an index outside the
  // manager's variables.
  std::string nom_associe(long index);
  int valeur_initiale_state_var(int i);

  // Names by group (0-based position within the group); "?" and one line on
  // the standard error stream for a position out of range.
  std::string nom_state_var(int i);
  std::string nom_next_state_var(int i);
  std::string nom_input(int i);
  std::string nom_output(int i);
  std::string nom_local(int i);
  void change_nom_input(int i, const std::string& name);
  void change_nom_output(int i, const std::string& name);
  int num_input(const std::string& name);
  int num_output(const std::string& name);
  int num_local(const std::string& name);

  // Variable index of a group position (see the layout above); -1 for a
  // position out of range. Plain reads, no message.
  long index_state_var(int i) const;
  long index_next_state_var(int i) const;
  long index_input(int i) const;
  long index_output(int i) const;
  long index_local(int i) const;
  // Entries of a value vector that the step reads and writes: the number of
  // variables of the manager.
  long nb_variables() const;

  std::list<std::string> state_vars_list();
  std::list<std::string> next_state_vars_list();
  std::list<std::string> inputs_list();
  std::list<std::string> outputs_list();
  std::list<std::string> locals_list();

  // ---- printing -------------------------------------------------------------
  void putbdd(bdd f, std::ostream& os, int opt);
  std::string bddtoString(bdd f, int opt);

  // ---- simulation -----------------------------------------------------------
  void reverse_output(int i);
  // Initial latch values into the state variables, 2 everywhere else.
  void etat_init(int* values);
  // Dates the equations; the variables on or behind a combinational loop.
  std::list<long> sort();
  // Names of the next-state variables, outputs and locals that no equation
  // defines (a name defined as an input or a latch output is defined).
  std::list<std::string> identify_undef_variables();
  // One synchronous step from current into next (both of nb_variables()
  // entries at least): 1 on success, 0 when the order leaves out equations
  // of the forest or some equation stays unknown (next is then to be
  // discarded). A circuit without equations steps its latches.
  int evaluation_etat_suivant(int* current, int verbose, int* next);
  // Whether output j is also a latch output.
  bool output_is_registered(int j) const;
  // Value of output j in the cycle of a step from before to after (the two
  // vectors of evaluation_etat_suivant): the outputs of a step are those of
  // its cycle, so a registered output gives its register before the step
  // and every other output the value the step computed.
  int output_of_step(int j, const int* before, const int* after) const;

  // ---- BDD-level analyses (b_automaton_symbolic.cpp) -------------------------
  // States, inputs and outputs as BDDs over the automaton's variables.
  // f rebuilt in target, variable v becoming variable index_map[v]; the
  // empty handle when some variable of f has no entry (-1 or out of range).
  bdd bdd_isomorphe(bddpp_manager* target, bdd f, int* index_map);
  void forget_exist_inputs();
  void forget_forall_inputs();
  bdd bdd_etat_init();
  // Symbolic step: the next state as a cube, the output cube through
  // outputs. A member left open under the assertion is reported on the
  // standard error stream and both results are empty handles.
  bdd evaluation_etat_suivant(bdd& assertion, int, bdd* outputs);
  // Every transition under the assertion; returns their number and writes
  // the first min(number, capacity) of them (null arrays with capacity 0
  // only count them). An incomplete transition has empty cubes.
  int evaluation_etats_suivants(bdd& assertion, bdd* conditions, bdd* next_states,
                                bdd* outputs, int capacity);
  std::list<bdd> sensibilite_entrees(bdd state, long index);
  std::list<bdd> old_sensibilite_entrees(bdd assertion);
  int* useless_clean();
  int make_sortable(int verbose, int dump, std::fstream& os);
  void export_awaited_inputs();

  // ---- composition (b_automaton_compose.cpp) --------------------------------
  // n components with their prefixes, wired by m connectors. A composition
  // that cannot be built soundly (connector out of range, two connectors
  // into one input, one name for two variables) is reported on the standard
  // error stream and yields an automaton without forest.
  b_automaton(int n, b_automaton** A, std::string* P, int m, b_automaton_connector* C);

  // ---- writers (text: dump, BLIF, Lustre, SystemC, description, LaTeX;
  // code: Esterel, Quillet, C, Arduino, C#, VHDL) ---------------------------
  // Each dates the automaton first; one with a combinational loop is
  // refused with a message on the standard error stream and nothing is
  // written. A variable whose name the target cannot take is written under
  // a legal name, each such renaming reported on the standard error stream
  // (the automaton keeps its names; BLIF and LaTeX write them as they are).
  // A module name the target cannot take is refused. They return whether
  // the whole text was written.
  void BAC_put(std::ostream& os, int opt, const std::string& module);
  bool BLIF_put(std::ostream& os, int opt, const std::string& module);
  bool BLIF_restrict_put(std::ostream& os, int opt, const std::string& module, int* mask);
  bool LUSTRE_put(std::ostream& os, int opt, const std::string& module);
  bool SYSTEMC_put(std::ostream& cpp, std::ostream& h, int opt, const std::string& module);
  bool DOC_put(std::ostream& os, int opt, const std::string& module);
  bool LATEX_put(std::ostream& os, int opt, const std::string& module);
  bool ESTEREL_put(std::ostream& os, int opt, const std::string& module);
  bool QL_put(std::ostream& os, int opt, const std::string& module);
  bool C_put(std::ostream& c, std::ostream& h, int opt, const std::string& module);
  bool INO_put(std::ostream& os, int opt, const std::string& module);
  bool CSHARP_put(std::ostream& os, int opt, const std::string& module);
  bool VHDL_put(std::ostream& os, int type_flag, const std::string& module);

 private:
  static constexpr int kOpen = 3;  // a member that no constant decides
  static constexpr int kFree = 2;  // no member, and nothing forces the value
  void symbolic_values(Bddexpressionwood* f, const bdd& context, std::vector<int>& next_values,
                       std::vector<int>& output_values);
  void symbolic_cubes(const std::vector<int>& next_values, const std::vector<int>& output_values,
                      bdd& next_state, bdd& output_cube, bool& complete);
  void symbolic_cubes(Bddexpressionwood* f, const bdd& context, bdd& next_state,
                      bdd& output_cube, bool& complete);

 private:
  // Variable index of every group position, computed once from the names.
  std::vector<long> idx_sv_, idx_nsv_, idx_in_, idx_out_, idx_loc_;
  // The step's layout, made after the dating: every equation's right
  // member copied into one flat array of nodes, equations in evaluation
  // order, each block in post-order (children first, root last). A node
  // reference is (position << 1) | complemented; position 0 is the
  // terminal (constant 1). It is rebuilt by sort() and reverse_output(), and
  // at a step that finds the forest's table, level count, equation count or
  // variable count changed; a right member changed in place in the forest
  // shows after the next sort().
  struct flat_node {
    int32_t var;
    uint32_t then_ref;
    uint32_t else_ref;
  };
  struct flat_equation {
    long index;              // variable the equation defines
    uint32_t root;           // reference of the root, or kByPackage
    uint32_t first;          // first node of the block
    Bddexpression* equation; // read only for a report or by the package
  };
  static const uint32_t kByPackage = 0xffffffffu;
  std::vector<flat_node> flat_nodes_;
  std::vector<flat_equation> flat_order_;
  std::vector<uint8_t> values_;   // the step's values as bytes
  std::vector<uint8_t> memo_;     // three-valued values of one block
  bool layout_valid_ = false;
  Bddexpression** layout_table_ = nullptr;
  long layout_vars_ = -1;
  long layout_levels_ = -1;
  long layout_count_ = -1;
  std::vector<Bddexpression*> layout_entries_;  // the table it was made from
  std::vector<int> latch_buffer_;  // next-state values of one step

  void compute_indices();
  bool layout_holds() const;
  void rebuild_layout();
  void flatten(flat_equation& fe, const bdd& member, long nb_vars);
  int eval_flat(const flat_equation& fe);
};

// ---- analyses and composition: free functions -------------------------------
// Marks (used[k] = 1) index and everything its equation reads, directly or
// not; 1 when it marked something.
int internal_use_detection(Bddexpressionwood* forest, int* used, int index);
// Null when either automaton is null or the composition is refused.
b_automaton* merge(b_automaton* a, b_automaton* b);
b_automaton* equiv_observer(std::list<std::string>& outs1, std::list<std::string>& outs2,
                            int* count, b_automaton_connector** connectors);
b_automaton* observateur_equivalence(b_automaton* a, b_automaton* b);

// The plain dump of the automaton.
std::ostream& operator<<(std::ostream& os, b_automaton& a);

#endif
