#ifndef FOREST_BDDEXPRESSIONWOOD_H
#define FOREST_BDDEXPRESSIONWOOD_H

// The system of equations of one automaton over one bddpp_manager.
// Three arrays mirror the manager's variables by index: the registered
// equation of each variable, the set of equations that read it (its
// readers) and its late date. The forest owns its arrays, every equation in
// its table, and its manager unless shared_manager is 1.

#include <list>
#include <ostream>
#include <set>
#include <string>

#include "Bddexpression.h"
#include "bddpp.h"

class Bddexpressionwood {
 public:
  // Fields, in this order.
  int shared_manager;             // 1: the manager is not destroyed with us
  bddpp_manager* pbddman;         // never null after construction
  std::set<long> expression_ids;  // indices holding a registered equation
  long nb_bdd_vars_used;          // n: entries 0 .. n-1 carry meaning
  long arrays_length;             // capacity: 1 or a power of two >= n
  Bddexpression** exp_table;      // equation of each variable, or null
  std::set<long>* readers;        // indices of the equations reading each var
  long* late_dates;               // late date of each variable
  long nb_level;                  // one more than the greatest date; 0 = undated

  // ---- construction --------------------------------------------------------
  Bddexpressionwood();
  explicit Bddexpressionwood(bddpp_manager* pman);
  ~Bddexpressionwood();

  // Whole-forest copies (shared manager when shared_manager is 1, else a
  // new manager made from the source's).
  Bddexpressionwood(Bddexpressionwood& source);
  Bddexpressionwood(const Bddexpressionwood& source);
  explicit Bddexpressionwood(Bddexpressionwood* source);
  Bddexpressionwood& operator=(Bddexpressionwood& source);
  Bddexpressionwood& operator=(const Bddexpressionwood& source);
  void Include_wood_instance(Bddexpressionwood& other, std::string& suffix);

  // ---- variables -----------------------------------------------------------
  // Grows the arrays to the manager's variable count.
  void update_bdd_vars();
  // Opens an empty entry at position for a variable inserted there.
  void update_bdd_vars(long position);
  bdd New_var_last(const std::string& name);
  long Index_new_var_last(const std::string& name);
  bdd New_var_before_by_bdd(bdd x, const std::string& name);
  bdd New_var_after_by_bdd(bdd x, const std::string& name);
  bdd New_var_before_by_index(long index, const std::string& name);
  bdd New_var_after_by_index(long index, const std::string& name);

  // ---- registration --------------------------------------------------------
  void learn_expression(Bddexpression* e);
  void learn_abstract_expression(Bddexpression* e, std::set<long>* readers_param);

  // ---- small operations ----------------------------------------------------
  void update_nb_level(long l);
  void append_not_expression(long index);
  long exp_number() const;
  long Nb_bdd_vars() const;
  long Nb_level() const;
  Bddexpression** Exp_table();
  void delete_prefixe_names(const std::string& prefix);

  // ---- lookups -------------------------------------------------------------
  // k-th equation by ascending index. Each call walks the index set: to
  // visit every equation, walk expression_ids (or Exp_table) instead.
  Bddexpression* exp(int k);
  Bddexpression* exp_by_index(long index);
  Bddexpression* exp_by_bdd(bdd f);
  Bddexpression* exp_by_bddname(const std::string& s);
  Bddexpression* exp_by_name(const std::string& s);
  long Index_exp_by_name(const std::string& s);
  std::string Bddname_exp_by_index(long index);
  std::string Name_exp_by_index(long index);
  std::string Bddname_exp_by_bdd(bdd f);
  std::string Name_exp_by_bdd(bdd f);

  // ---- forgetting and cleaning ---------------------------------------------
  void forget_expression_by_bddid(long index);
  void absolute_forget_expression_by_bddid(long index);
  void clean(std::set<long>& keep);
  void clean(std::list<long>& keep);

  // ---- orders --------------------------------------------------------------
  // Early date ascending, then index ascending.
  std::list<long> earliest_sort() const;
  // Late date descending, then index ascending.
  std::list<long> latest_sort() const;
  std::set<long> Set_of_index_used_variables();

  // ---- dates, loops, critical paths ----------------------------------------
  long compute_dates();
  long compute_dates(std::list<long>& indices);
  std::list<long> loop_detection();
  void early_propagation(long index, long depth);
  void late_propagation(long index, long depth);
  long down_critical_path(long index, long depth, long w);
  long up_critical_path(long index, long depth, long w);
  void useless_local(long index);
  std::set<long> down_dependances(long index, long depth,
                                  const std::set<long>& seen);
  std::set<long> up_dependances(long index, long depth,
                                const std::set<long>& seen);
  void internal_global_build_dependances();
  void coherence_dependances_check(std::ostream& os) const;

  // ---- loop breaking -------------------------------------------------------
  // Breaks false loops by Shannon expansion on pivots taken among the
  // candidates; returns the variables created, ok = 0 when no pivot fitted.
  std::set<long> loop_breaking(std::set<long> candidates, int& ok);

  // ---- simplifications -----------------------------------------------------
  // An equation whose usertype is in keep is never removed.
  void constants_propagation(std::list<int>& keep);
  void constants_propagation();
  int global_tautology();
  void suppress_wires(std::list<int>& keep);
  void suppress_wires();
  void suppress_locals(std::list<int>& keep);
  void suppress_locals();
  void suppress_local(long x);
  void reduce_expressions(bdd assertion, std::list<int>& keep);
  void reduce_expressions(bdd assertion);
  void reduce_expressions_when_var_forgotten_by_exist_op(long x);
  void reduce_expressions_when_var_forgotten_by_forall_op(long x);
  // The same, keeping the equations whose usertype is in keep.
  void reduce_expressions_when_var_forgotten_by_exist_op(long x, std::list<int>& keep);
  void reduce_expressions_when_var_forgotten_by_forall_op(long x, std::list<int>& keep);
  bdd reduce_proposition_by_assertion();
  long reduce_proposition_by_variable();

  // ---- text writers (every equation, in evaluation order) ------------------
  // A forest with a dependency loop, or with a name the target cannot
  // take, is refused with a message on the standard error stream.
  void Put_basic_doc(std::ostream& os, int opt);
  void Put_systemc(std::ostream& os, int opt);
  void Put_cat(std::ostream& os, const std::string& array_name, int opt);
  void Put_latex(std::ostream& os, int opt);
  void Put_esterel(std::ostream& os, int opt);
  void Put_blif(std::ostream& os, const std::string& prefix);
  void Put_blif(std::ostream& os, const std::string& prefix, int* mask);
  void Put_c(std::ostream& os, const std::string& array_name,
             std::list<std::string>& pointer_outputs);
  void Put_c(std::ostream& os, const std::string& array_name,
             std::list<std::string>& pointer_outputs,
             const std::string& name_prefix, const std::string& name_suffix);
  void Put_csharp(std::ostream& os, const std::string& array_name, int indent);
  void Put_csharp(std::ostream& os, const std::string& array_name);
  void Put_csharp(std::ostream& os, const std::string& array_name,
                  const std::string& name_prefix,
                  const std::string& name_suffix, int indent);
  void Put_csharp(std::ostream& os, const std::string& array_name,
                  const std::string& name_prefix,
                  const std::string& name_suffix);
  void Put_lustre(std::ostream& os, const std::string& array_name);
  void Put_lustre_arrayless(std::ostream& os, const std::string& node_prefix);
  void Put_doc(std::ostream& os, const std::string& node_prefix);
  void Put_vhdl(std::ostream& os, const std::string& signal_name,
                std::list<std::string>& inputs, std::list<std::string>& outputs,
                std::list<std::string>& reset_lines,
                std::list<std::string>& clock_lines);
  void Lustre_writing_node_used(long count, int* flags);

  // Compiled-automaton texts; variables are written as renaming[index].
  void Put_qlc_0_3_0(std::ostream& os, long* renaming, int opt, int comments);
  void Put_qlc_2_0_4(std::ostream& os, long* renaming, int comments);
  void Put_qlc(std::ostream& os, long* renaming, int comments);
  void Put_qla(std::ostream& os, long* renaming, std::set<long>& visible,
               int unused);
  void Put_qla(std::ostream& os, long* renaming, std::set<long>& visible,
               int unused, std::string qlc_name);

  // ---- diagnostics ---------------------------------------------------------
  void stat(std::ostream& os) const;
  void internal_stat_early_dep(std::ostream& os, long index, int depth,
                               std::list<long>& shown);
  void stat_early_dep(std::ostream& os, long index);
  friend std::ostream& operator<<(std::ostream& os, const Bddexpressionwood& w);

 private:
  void allocate_arrays(long capacity, long used);
  long grown_capacity(long wanted) const;
  void unlink_readers(long index, const std::set<long>& deps);
  void link_readers(long index, const std::set<long>& deps);
  void register_expression(Bddexpression* e, std::set<long>* readers_param,
                           int abstract_form);
  void forget(long index, int reset_late);
  void copy_from(const Bddexpressionwood& source);
  void release_contents();
  // Whether the forest can be written: dated, without loop; else a message
  // naming the writer.
  bool writable_forest(const char* writer);
  void write_qlc_nodes(std::ostream& os, long* renaming);
  void write_qla(std::ostream& os, long* renaming, std::set<long>& visible,
                 const std::string* qlc_name);
};

std::ostream& operator<<(std::ostream& os, const Bddexpressionwood& w);

// Date helpers over the whole forest or an array of equations.
long PERT(Bddexpressionwood* pwood);
std::set<long> set_reencoding(const std::set<long>& s, long* table);
int learn_upstream_dependance(long count, long* dates, Bddexpression& e,
                              int* overflow);
int learn_downstream_dependance(long count, long* dates, Bddexpression& e,
                                int* overflow);
long PERT_original_version(long count, Bddexpression** table);
long PERT_original_version(long count, Bddexpression* table);

// Subtracts each array's minimum from it; returns the largest value left.
long normalise_min_min(long count, long* a, long* b);

#endif
