// Indented if/else dump of a BDD's graph.

#include <iostream>

#include "bddpp.h"

void bddpp_manager::Chars(char c, int n, std::ostream& fp) {
  for (int k = 0; k < n; k++) fp << c;
}

// Recursive printer, n being the indentation in columns. It prints the node's own function with
// polarity +1, so complements are written by whoever follows the edge. A null node prints nothing.
void bddpp_manager::Print_bdd_structure_loc(std::ostream& os, int n, bdd_node* f) {
  if (f == nullptr) return;
  if (f->internal_mark != 0) {
    Chars(' ', n, os);
    os << "already found node: " << f->internal_local_id << std::endl;
    return;
  }
  if (f->internal_var_index == -1) {
    Chars(' ', n, os);
    os << "1" << " (node: " << f->internal_local_id << ",index: "
       << f->internal_var_index << ")" << std::endl;
    return;
  }
  std::string name = Name_var_by_index(f->internal_var_index);
  bdd_node* one = internal_bdd_node_one;
  // Then-side 1 and else-side not 1 is the plain variable, printed as its bare name. It returns
  // before the mark is set, so a repeated literal is shown by name again, not as already found.
  if (f->internal_then == one && f->internal_else == one &&
      f->internal_else_link_type == -1) {
    Chars(' ', n, os);
    os << name << " (node: " << f->internal_local_id << ",index: "
       << f->internal_var_index << ")" << std::endl;
    return;
  }
  // Set before descending, so a shared node is expanded once and later visits print only its local
  // id.
  f->internal_mark = 1;
  Chars(' ', n, os);
  os << "if " << name << " (node: " << f->internal_local_id << ",index: "
     << f->internal_var_index << ")" << std::endl;
  Print_bdd_structure_loc(os, n + 2, f->internal_then);
  Chars(' ', n, os);
  os << "else (not " << name << ")" << std::endl;
  if (f->internal_else_link_type == 1) {
    Print_bdd_structure_loc(os, n + 2, f->internal_else);
  } else {
    Chars(' ', n + 2, os);
    os << "not(" << std::endl;
    // With n = 0, "not(" fills columns 2 to 5, so the operand starts at column 6.
    Print_bdd_structure_loc(os, n + 6, f->internal_else);
    Chars(' ', n + 2, os);
    os << "   )" << std::endl;
  }
}

void bddpp_manager::Print_bdd_structure(std::ostream& os, bdd f) {
  if (f.node() == nullptr) return;
  Bdd_clear_marks(f.node());
  Bdd_incremental_id(f.node(), 0);
  // The printer reads a nonzero mark as already printed, so marks must be zero here; its own marks
  // remain set afterwards.
  Bdd_clear_marks(f.node());
  if (f.link_type() == -1) {
    os << "not(" << std::endl;
    Print_bdd_structure_loc(os, 5, f.node());
    os << "   )" << std::endl;
  } else {
    Print_bdd_structure_loc(os, 0, f.node());
  }
}

void bddpp_manager::Print_bdd_structure(FILE*, bdd) {
  std::cerr << "bddpp_manager::Print_bdd_structure(FILE * file,bdd f) A FAIRE"
            << std::endl;
}
