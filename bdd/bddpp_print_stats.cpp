// Printers of the graph of BDDs rather than of their function: node lines,
// numbered node lists (the qlc node table), the ternary-tree dump, the
// manager's statistics and a few diagnostics.

#include <list>
#include <ostream>
#include <string>

#include "bddpp.h"

// ---- node lines -------------------------------------------------------------

static long child_local_id(const bdd_node* c) {
  // A missing child is shown as -3, which cannot be mistaken for a numbered node since the
  // numbering starts at 0.
  return c != nullptr ? c->internal_local_id : -3;
}

// The local ids must have been set by Bdd_incremental_id beforehand; this member prints whatever
// they hold. Node 4 on variable 2, with children 3 and 0 and else link type 1, gives "4: 2:3:0,1".
void bddpp_manager::Print_bdd_node(std::ostream& os, bdd_node* f) {
  if (f == nullptr) return;
  os << f->internal_local_id << ": " << f->internal_var_index << ":"
     << child_local_id(f->internal_then) << ":"
     << child_local_id(f->internal_else) << "," << f->internal_else_link_type;
}

void bddpp_manager::Print_bdd_node(std::ostream& os, bdd_node* f,
                                   long* ren_table) {
  // The table is indexed by variable index, so it needs an entry for each variable met in the
  // graph.
  if (f == nullptr) return;
  os << f->internal_local_id << ": ";
  // The terminal's negative index has no entry in the table.
  if (f->internal_var_index < 0)
    os << f->internal_var_index;
  else
    os << ren_table[f->internal_var_index];
  // Only the variable is renamed; the children stay local ids. With ren_table[2] equal to 7, the
  // node "4: 2:3:0,1" becomes "4: 7:3:0,1".
  os << ":" << child_local_id(f->internal_then) << ":"
     << child_local_id(f->internal_else) << "," << f->internal_else_link_type;
}

void bddpp_manager::Print_bdd_node_with_adress(std::ostream& os, bdd_node* f) {
  if (f == nullptr) return;
  // Addresses identify the nodes here, so no numbering pass is needed first. The variable index
  // stays a number, and an absent child keeps the same -3.
  os << static_cast<const void*>(f) << ": " << f->internal_var_index << ":";
  if (f->internal_then != nullptr)
    os << static_cast<const void*>(f->internal_then);
  else
    os << -3;
  os << ":";
  if (f->internal_else != nullptr)
    os << static_cast<const void*>(f->internal_else);
  else
    os << -3;
  os << "," << f->internal_else_link_type;
}

void Print_bdd_node(std::ostream& os, bdd_node* f) {
  // The manager is reached through the node itself, so a node without one prints nothing.
  if (f == nullptr || f->internal_manager_ref == nullptr) return;
  f->internal_manager_ref->Print_bdd_node(os, f);
}

// ---- node lists ---------------------------------------------------------------

void bddpp_manager::Print_bdd_by_nodes_list_loc(std::ostream& os, bdd_node* f) {
  // The mark means already printed. It keeps a shared node to one line and stops the walk from
  // going through its subgraph again.
  if (f == nullptr || f->internal_mark != 0) return;
  Print_bdd_node(os, f);
  os << std::endl;
  // The parent is printed and marked first, then the then branch, then the else branch. The marks
  // stay set on return, so a caller can go on to another BDD without repeating nodes, but must
  // clear them before a fresh listing.
  f->internal_mark = 1;
  Print_bdd_by_nodes_list_loc(os, f->internal_then);
  Print_bdd_by_nodes_list_loc(os, f->internal_else);
}

void bddpp_manager::Print_bdd_by_nodes_list_loc(std::ostream& os, bdd_node* f,
                                                long* ren_table) {
  if (f == nullptr || f->internal_mark != 0) return;
  Print_bdd_node(os, f, ren_table);
  os << std::endl;
  f->internal_mark = 1;
  Print_bdd_by_nodes_list_loc(os, f->internal_then, ren_table);
  Print_bdd_by_nodes_list_loc(os, f->internal_else, ren_table);
}

void bddpp_manager::Print_bdd_by_nodes_list(std::ostream& os, bdd f) {
  // The order is fixed: clear the marks, number the nodes, clear again, then print. The lines
  // quote the children's ids before the children are reached, so the numbering has to be complete
  // before the first line.
  Bdd_clear_marks(f.node());
  long n = Bdd_incremental_id(f.node(), 0);
  os << "nombre de noeud trouves: " << n << std::endl;
  // Printing skips marked nodes, so none may stay marked after the numbering pass.
  Bdd_clear_marks(f.node());
  Print_bdd_by_nodes_list_loc(os, f.node());
}

void bddpp_manager::Print_bdd_by_nodes_list(std::ostream& os, bdd f,
                                            long* ren_table) {
  Bdd_clear_marks(f.node());
  // The returned count is dropped, as this form writes no header; the call is needed for the local
  // ids it sets.
  Bdd_incremental_id(f.node(), 0);
  Bdd_clear_marks(f.node());
  Print_bdd_by_nodes_list_loc(os, f.node(), ren_table);
}

// Numbers the nodes of every BDD of the list from 0, a shared node once;
// returns the number of distinct nodes. Marks are left cleared.
static long number_bdds_list(bddpp_manager* man, const std::list<bdd>& lbdd) {
  // All the BDDs are cleared before any is numbered. Clearing one between two numberings would
  // unmark the shared nodes, which would then be numbered twice.
  for (const bdd& f : lbdd) man->Bdd_clear_marks(f.node());
  long n = 0;
  // The next free number is passed from one BDD to the next: if the first has 5 nodes, they take 0
  // to 4, and a second one adding 2 new nodes starts at 5 and returns 7.
  for (const bdd& f : lbdd) n = man->Bdd_incremental_id(f.node(), n);
  for (const bdd& f : lbdd) man->Bdd_clear_marks(f.node());
  return n;
}

void bddpp_manager::Print_bdds_list_by_nodes_list(std::ostream& os,
                                                  const std::list<bdd>& lbdd,
                                                  long* ren_table) {
  long n = number_bdds_list(this, lbdd);
  os << n << std::endl;
  // The marks are not cleared between BDDs, so a shared node appears only under the first BDD that
  // reaches it.
  for (const bdd& f : lbdd) Print_bdd_by_nodes_list_loc(os, f.node(), ren_table);
}

void bddpp_manager::Print_bdds_list_by_nodes_list(std::ostream& os,
                                                  const std::list<bdd>& lbdd) {
  // Called for the ids and the cleared marks; the count is not printed in this form.
  number_bdds_list(this, lbdd);
  os << "bdd_vars: " << std::endl;
  // The position of a name in this list is the variable index quoted by the node lines, so the
  // order must stay that of the table.
  for (long i = 0; i < internal_bdd_vars; i++) {
    if (i > 0) os << ",";
    os << internal_names_table[i];
  }
  os << ";" << std::endl;
  os << "bdd_nodes: " << std::endl;
  for (const bdd& f : lbdd) Print_bdd_by_nodes_list_loc(os, f.node());
}

// ---- ternary tree ---------------------------------------------------------------

void Tdd::Print_bdd_structure_loc(std::ostream& os, int tab) {
  if (pbddman == nullptr || node_var.node() == nullptr) return;
  // A negative tab is brought to 0, because converted to a string length it would become enormous.
  std::string blanks(tab > 0 ? tab : 0, ' ');
  std::string name = pbddman->Name_var_by_bdd(node_var);
  // The test is on the node alone, whatever the polarity of the handle. The constant is a leaf:
  // its name is written and its sons are not visited.
  if (node_var.node() == pbddman->internal_bdd_node_one) {
    os << blanks << name << std::endl;
    return;
  }
  os << blanks << "if " << name << std::endl;
  // Each level indents by 2 more blanks. A missing son leaves its heading with nothing under it.
  if (positive_son != nullptr) positive_son->Print_bdd_structure_loc(os, tab + 2);
  os << blanks << "else if !" << name << std::endl;
  if (negative_son != nullptr) negative_son->Print_bdd_structure_loc(os, tab + 2);
  os << blanks << "dont care " << name << std::endl;
  if (dontcare_son != nullptr) dontcare_son->Print_bdd_structure_loc(os, tab + 2);
}

void Tdd::Print_bdd_structure(std::ostream& os) { Print_bdd_structure_loc(os, 0); }

// ---- statistics ---------------------------------------------------------------------

std::ostream& bddpp_manager::Bdd_stats(std::ostream& os) {
  os << "BDD MANAGER statistics:" << std::endl;
  os << "memory adress: " << static_cast<const void*>(this)
     << " Version: " << Bdd_version() << std::endl;
  os << "bdd constant number: 1" << std::endl;
  os << "-: 1 --> " << internal_bdd_node_one->signature() << std::endl;
  os << "bdd variables number: " << internal_bdd_vars << std::endl;
  if (internal_bdd_vars > 0) {
    os << "Index: name --> signature" << std::endl;
    for (long i = 0; i < internal_bdd_vars; i++)
      os << i << ": " << internal_names_table[i] << " --> "
         << internal_variables_table[i]->signature() << std::endl;
  }
  os << std::endl;
  if (internal_bdd_node_map != nullptr) {
    os << "Map:" << std::endl;
    os << "global id: var_index then_node else_node else_link_type (refs number)"
       << std::endl;
    long useless = 0;
    int64_t refs = 0;
    // Null entries get no line, but the total printed at the end is the size of the map and counts
    // them too.
    for (auto& entry : *internal_bdd_node_map) {
      bdd_node* f = entry.second;
      if (f == nullptr) continue;
      os << f->internal_global_id << ": " << f->signature() << " ("
         << f->internal_nb_refs << ")" << std::endl;
      // The terminal has a negative index and is left out of both totals. Variable nodes with 2, 0
      // and 3 references give 1 useless node and 5 references.
      if (f->internal_var_index >= 0) {
        if (f->internal_nb_refs <= 0) useless++;
        refs += f->internal_nb_refs;
      }
    }
    os << "Map Nodes number: " << internal_bdd_node_map->size()
       << " --> useless: " << useless << std::endl;
    os << "Global references number :" << refs << std::endl;
  } else {
    os << "internal map undefined ..." << std::endl;
  }
  os << "----------------------------------------------" << std::endl;
  return os;
}

// ---- diagnostics ----------------------------------------------------------------------

void bddpp_manager::Print_Fixes_Points(std::ostream& os, bdd f) {
  // The value -1 is kept when no variable is reported, since valid indexes start at 0.
  int num = -1;
  bdd g = Bdd_follow_assoc(f, &num);
  if (num < 0) {
    // No variable of f depends on itself: there is no variable to name.
    os << " = ";
    Print_sop(" + ", ".", "", "'", os, g, 1);
    os << std::endl;
    return;
  }
  bdd v = Bdd_var_by_index(num);
  std::string name = Name_var_by_index(num);
  bdd not_v = Bdd_not(v);
  // f0 is g with the variable at 0, and f1 is g with it at 1.
  bdd f0 = Bdd_reduce(g, not_v);
  bdd f1 = Bdd_reduce(g, v);
  bdd not_f1 = Bdd_not(f1);
  // Where f0 is 1 and f1 is 0, each value of the variable leads to the other, so none is stable.
  // For g = v' this gives f0 = 1, f1 = 0 and an oscillation everywhere.
  bdd oscillation = Bdd_and(f0, not_f1);
  os << std::endl;
  // Without oscillation f0 implies f1, and both are solutions of v = g. For g = a + b.v, f0 is a
  // and f1 is a + b, the smallest and largest solutions.
  if (Bdd_is_zero_tautologic(oscillation)) {
    os << "  ==> two stability points : " << name << "'= ";
    Print_sop(" + ", ".", "", "'", os, f0, 1);
    os << ", " << name << "''= ";
    Print_sop(" + ", ".", "", "'", os, f1, 1);
    os.flush();
  } else {
    os << "  ==> oscillation on " << name << "  for ";
    Print_sop(" + ", ".", "", "'", os, oscillation, 1);
    os << std::endl;
    os << "  ==> stabilisation when " << name << " = ";
    // The complement covers the inputs where at least one value of the variable reproduces itself.
    // For g = a.v' the oscillation is a, so a' is printed.
    Print_sop(" + ", ".", "", "'", os, Bdd_not(oscillation), 1);
    os << std::endl;
  }
}

void bddpp_manager::debug_variables(std::ostream& os) {
  for (long i = 0; i < internal_bdd_vars; i++) {
    Print_sop(" or ", " and ", "not ", "", os, Bdd_var_by_index(i), 1);
    os << " --> ";
    // Read with its polarity: a complemented association is not its node.
    bdd assoc = Bdd_assoc_of_index(i);
    // A variable without an association gives a null handle, which is tested before anything is
    // printed from it.
    if (assoc.node() == nullptr)
      os << "NULL";
    else
      Print_sop(" or ", " and ", "not ", "", os, assoc, 1);
    os << std::endl;
  }
}

void Print_debug_bdd(std::ostream& os, bdd f) {
  // The handle carries no stream or manager argument, so the manager is taken from its node; a
  // null handle writes nothing.
  if (f.node() == nullptr || f.node()->internal_manager_ref == nullptr) return;
  f.node()->internal_manager_ref->Print_sop(" + ", " . ", "!", "", os, f, 0);
}
