#ifndef FOREST_BDDEXPRESSION_H
#define FOREST_BDDEXPRESSION_H

// One equation of a forest: a variable of the forest's bddpp_manager (the
// left variable) defined by a BDD over other variables (the right member),
// or, for an abstract equation, a variable computed by an outside function
// whose name (expdef) the equation carries.
//
// An equation constructed with a forest registers itself in it under the
// index of its left variable and is then owned by that forest: callers
// create such equations with new and never delete them. Copies and
// equations made without a forest are not registered.

#include <list>
#include <ostream>
#include <set>
#include <string>

#include "bddpp.h"

class Bddexpressionwood;

class Bddexpression {
 public:
  // Fields, in this order.
  Bddexpressionwood* wood;   // owning forest; null when made without one
  std::string name;          // equation name (the defined variable's name)
  bdd bddvar;                // left variable: positive literal, or empty
  int abstraction;           // 1: computed by the outside function expdef
  std::string expdef;        // outside function of an abstract equation
  bdd bddexp;                // right member, or empty
  long weight;               // summed along the critical paths
  std::set<long> dependances;  // variable indices read by the right member
  long early_date;
  int usertype;              // 1: kept by the simplifications

  // ---- construction ---------------------------------------------------------
  Bddexpression();
  explicit Bddexpression(Bddexpressionwood* pwood);
  // Named forms; they register the equation when pwood is not null.
  Bddexpression(std::string name_param, Bddexpressionwood* pwood, bdd left,
                bdd right, long early, long late);
  Bddexpression(std::string name_param, Bddexpressionwood* pwood, bdd left,
                bdd right, long early, long late, int usertype_param);
  Bddexpression(std::string name_param, Bddexpressionwood* pwood, bdd left,
                bdd right, std::string expdef_param, long early, long late,
                int usertype_param);
  // Unnamed: the name is the manager's name of the left variable.
  Bddexpression(Bddexpressionwood* pwood, bdd left, bdd right, long early,
                long late);
  // Abstract forms: the variable of identity id, computed outside; the
  // dependency set is given, not derived from a right member.
  Bddexpression(long id, Bddexpressionwood* pwood, std::set<long>* readers,
                std::set<long>* deps, long early, long late);
  Bddexpression(long id, Bddexpressionwood* pwood, std::set<long>* readers,
                std::set<long>* deps, std::string expdef_param, long early,
                long late);
  Bddexpression(long id, Bddexpressionwood* pwood, std::set<long>& deps,
                std::string expdef_param, long early, long late);
  // Copies in the same forest; not registered.
  Bddexpression(const Bddexpression& source);
  Bddexpression(Bddexpression& source);
  // Copy carried into the target forest's manager; not registered.
  Bddexpression(Bddexpressionwood* target, Bddexpression& source);
  // Copy from source_wood's manager into target's, registered in target.
  Bddexpression(Bddexpressionwood* source_wood, Bddexpressionwood* target,
                Bddexpression& source);
  ~Bddexpression();

  // Assignment rebuilds nothing and touches no forest.
  Bddexpression& operator=(Bddexpression& source);
  Bddexpression& operator=(const Bddexpression& source);

  // ---- accessors -----------------------------------------------------------
  std::string my_bddname() const;
  void setAbstraction(int a);
  int getUserType() const;
  void setUserType(int t);
  long getW() const;
  void setW(long w);
  void setBddVar(bddpp_manager* pman, bdd f);
  void setExpDef(std::string s);
  void setBddexpressionwood(Bddexpressionwood* pwood);

  // ---- dependencies --------------------------------------------------------
  void internal_build_dependances();
  void internal_build_dependances(bddpp_manager* pman);
  void build_normal_dependances();
  void add_specific_var_dependance(long v);
  std::set<long> set_of_index_used_variables() const;

  // ---- right member --------------------------------------------------------
  // For equations without a forest.
  void setBddExp(bddpp_manager* pman, bdd f);
  // Keeps the forest's reader links; used by loop breaking.
  void setBddExp(bdd f, long early, long late);
  // Keeps the reader links and re-walks the critical paths.
  void setBddExp(bdd f);
  void append_or_exp(bdd g);
  void append_and_exp(bdd g);
  void append_not_exp();

  // ---- dates ---------------------------------------------------------------
  // Late date of the left variable, stored in the forest.
  void setLateDate(long late);

  // ---- loop breaking -------------------------------------------------------
  // Splits the equation on variable x into two new cofactor equations and
  // selects between them; t and f get their indices, -3 each when nothing
  // was done.
  void Shannon_expand(long x, long& t, long& f);

  // ---- text writers (one equation, no final newline) -----------------------
  void put_basic_doc(std::ostream& os, int opt);
  void put_systemc(std::ostream& os, int opt);
  void put_cat(std::ostream& os, const std::string& array_name, int opt);
  void put_latex(std::ostream& os, int opt);
  void put_esterel(std::ostream& os, int opt);
  void put_blif(std::ostream& os, const std::string& prefix);
  void put_tree(std::ostream& os);
  void put_c(std::ostream& os, const std::string& array_name,
             std::list<std::string>& pointer_outputs);
  void put_c(std::ostream& os, const std::string& array_name,
             std::list<std::string>& pointer_outputs,
             const std::string& name_prefix, const std::string& name_suffix);
  void put_csharp(std::ostream& os, const std::string& array_name, int indent);
  void put_csharp(std::ostream& os, const std::string& array_name);
  void put_csharp(std::ostream& os, const std::string& array_name,
                  const std::string& name_prefix,
                  const std::string& name_suffix, int indent);
  void put_csharp(std::ostream& os, const std::string& array_name,
                  const std::string& name_prefix,
                  const std::string& name_suffix);
  void put_lustre(std::ostream& os, const std::string& array_name);
  void put_lustre_arrayless(std::ostream& os, const std::string& node_prefix);
  void put_doc(std::ostream& os, const std::string& node_prefix);
  void put_vhdl(std::ostream& os, const std::string& signal_name,
                std::list<std::string>& outputs);
  void put_lustre_compatibilite(std::ostream& os, int opt);
  void Lustre_writing_node_used(int* flags);
  void put_qlc_0_3_0(std::ostream& os, long* renaming, int opt);
  void put_qlc_2_0_4(std::ostream& os, long* renaming);
  void put_qlc(std::ostream& os, long* renaming);

  // ---- diagnostics ---------------------------------------------------------
  std::string debug_in_string() const;
  friend std::ostream& operator<<(std::ostream& os, const Bddexpression& e);

 private:
  void set_starting_values(Bddexpressionwood* pwood);
  void init_named(Bddexpressionwood* pwood, bdd left, bdd right, long late,
                  int named);
  void init_abstract(long id, Bddexpressionwood* pwood,
                     std::set<long>* readers, long late);
  void copy_plain_fields(const Bddexpression& source);
  void init_copy(const Bddexpression& source);
  void init_copy_into(bddpp_manager* source_man, Bddexpressionwood* target,
                      const Bddexpression& source);
  void store_late_date(long late);
  int owned_by_wood() const;
  bool lacks_wood(const char* operation) const;
  // Takes the left variable out of its dependencies' reader sets; its index,
  // or -1 when it has none in the forest.
  long unlink_from_readers();
};

bool operator==(const Bddexpression& e1, const Bddexpression& e2);
std::ostream& operator<<(std::ostream& os, const Bddexpression& e);
bool operator!=(const Bddexpression& e1, const Bddexpression& e2);

// Writes "name:value " for each of the first count variables, then a newline,
// on the standard output stream.
std::ostream& affiche_level(long count, bddpp_manager* pman, long* values);

#endif
