// Straight-line evaluation code of a BDD: one definition per node, children
// first, each node once. The node marks record what is already written, so
// several equations printed in a row share their common nodes; the caller
// clears the marks before the first one.

#include <functional>
#include <ostream>
#include <string>

#include "bddpp.h"

namespace {

// A literal node stands for "if v then 1 else not 1", which is v itself, so its definition needs
// only the variable's name and no child. The test compares pointers with the terminal and
// dereferences f, so f must not be null.
bool is_literal_node(const bdd_node* f, const bdd_node* one) {
  return f->internal_then == one && f->internal_else == one &&
         f->internal_else_link_type == -1;
}

// Post-order walk over the unmarked nodes; literal nodes and the terminal
// are leaves of the code even though the literal nodes have children.
void walk_for_eval(bdd_node* f, const bdd_node* one,
                   const std::function<void(bdd_node*)>& write) {
  // Any non-zero mark stops the walk, whoever set it. A root that is already marked therefore
  // writes nothing at all.
  if (f == nullptr || f->internal_mark != 0) return;
  // A node of another manager has no name in this one: nothing to write.
  if (f->internal_manager_ref != one->internal_manager_ref) return;
  // The mark stays set after the walk. That is what lets a later equation reuse this definition,
  // and why printing the same root again without clearing the marks gives no output.
  f->internal_mark = 1;
  // Not descending from a literal keeps the constant out of the output unless it is the root or a
  // direct child of a non-literal node: a single variable gives one line and no definition of 1.
  if (f != one && !is_literal_node(f, one)) {
    walk_for_eval(f->internal_then, one, write);
    walk_for_eval(f->internal_else, one, write);
  }
  // Written only after both children, so each name on the right-hand side has been defined
  // earlier, in this walk or in a previous one.
  write(f);
}

std::string array_name(const std::string& generic_name, long id) {
  return generic_name + "[" + std::to_string(id) + "]";
}

std::string scalar_name(const std::string& generic_name, long id) {
  return generic_name + "_" + std::to_string(id);
}

std::string vhdl_name(const std::string& generic_name, long id) {
  return generic_name + "(" + std::to_string(id) + ")";
}

}  // namespace

// The four generic members differ only in the node names and line starts.
static void print_node_generic(
    bddpp_manager* man, const std::string& or_op, const std::string& and_op,
    const std::string& not_prefixe_op, const std::string& not_postfixe_op,
    const std::string& prefixe_var, const std::string& postfixe_var,
    const std::string& zero_constant, const std::string& separator,
    const std::string* marge, const std::string& generic_name,
    std::ostream& os, bdd_node* fnode,
    std::string (*name)(const std::string&, long)) {
  // The terminal is defined below under the fixed id 1, while its parents refer to it through
  // internal_global_id. The two names match only as long as the terminal's id is 1.
  const bdd_node* one = man->internal_bdd_node_one;
  walk_for_eval(fnode, one, [&](bdd_node* f) {
    if (f == one) {
      // A null marge selects the built-in indentation, whereas an empty string means none. The
      // constant one is spelled as the negation of zero_constant: with "!" and "0" the right-hand
      // side is "!0".
      os << (marge ? *marge : std::string("   ")) << name(generic_name, 1)
         << "= " << not_prefixe_op << zero_constant << not_postfixe_op
         << separator << std::endl;
      return;
    }
    // The terminal has returned before this point because its variable index is -1, which cannot
    // index the names table.
    std::string v = prefixe_var + man->internal_names_table[f->internal_var_index] +
                    postfixe_var;
    os << (marge ? *marge : std::string("  ")) << name(generic_name, f->internal_global_id)
       << "= " << v;
    if (!is_literal_node(f, one)) {
      // With "&", "|" and "!", variable a, then-child 5 and complemented else-child 3, node 7
      // becomes "n[7]= a&n[5]|!a&!n[3]". No parentheses are added, so the target language must
      // bind and_op tighter than or_op, or the operator strings must carry the grouping.
      os << and_op << name(generic_name, f->internal_then->internal_global_id)
         << or_op << not_prefixe_op << v << not_postfixe_op << and_op;
      std::string e = name(generic_name, f->internal_else->internal_global_id);
      // Only the else-edge can be complemented, so the then-child is always written plain.
      if (f->internal_else_link_type == -1)
        os << not_prefixe_op << e << not_postfixe_op;
      else
        os << e;
    }
    os << separator << std::endl;
  });
}

// Takes a node and not a handle, so the sign of a function is not printed: for a complemented
// handle the caller has to negate the root's name where it uses it.
void bddpp_manager::Print_node_for_eval(
    const std::string& or_op, const std::string& and_op,
    const std::string& not_prefixe_op, const std::string& not_postfixe_op,
    const std::string& prefixe_var, const std::string& postfixe_var,
    const std::string& zero_constant, const std::string& separator,
    const std::string& generic_name, std::ostream& os, bdd_node* fnode) {
  print_node_generic(this, or_op, and_op, not_prefixe_op, not_postfixe_op,
                     prefixe_var, postfixe_var, zero_constant, separator,
                     nullptr, generic_name, os, fnode, array_name);
}

void bddpp_manager::Print_node_for_eval(
    const std::string& or_op, const std::string& and_op,
    const std::string& not_prefixe_op, const std::string& not_postfixe_op,
    const std::string& prefixe_var, const std::string& postfixe_var,
    const std::string& zero_constant, const std::string& separator,
    const std::string& marge, const std::string& generic_name,
    std::ostream& os, bdd_node* fnode) {
  print_node_generic(this, or_op, and_op, not_prefixe_op, not_postfixe_op,
                     prefixe_var, postfixe_var, zero_constant, separator,
                     &marge, generic_name, os, fnode, array_name);
}

// Nodes become plain identifiers such as "n_7" instead of array elements, so generic_name must be
// chosen so that no variable's printed name collides with them.
void bddpp_manager::Print_node_for_eval_arrayless(
    const std::string& or_op, const std::string& and_op,
    const std::string& not_prefixe_op, const std::string& not_postfixe_op,
    const std::string& prefixe_var, const std::string& postfixe_var,
    const std::string& zero_constant, const std::string& separator,
    const std::string& generic_name, std::ostream& os, bdd_node* fnode) {
  print_node_generic(this, or_op, and_op, not_prefixe_op, not_postfixe_op,
                     prefixe_var, postfixe_var, zero_constant, separator,
                     nullptr, generic_name, os, fnode, scalar_name);
}

void bddpp_manager::Print_node_for_eval_arrayless(
    const std::string& or_op, const std::string& and_op,
    const std::string& not_prefixe_op, const std::string& not_postfixe_op,
    const std::string& prefixe_var, const std::string& postfixe_var,
    const std::string& zero_constant, const std::string& separator,
    const std::string& marge, const std::string& generic_name,
    std::ostream& os, bdd_node* fnode) {
  print_node_generic(this, or_op, and_op, not_prefixe_op, not_postfixe_op,
                     prefixe_var, postfixe_var, zero_constant, separator,
                     &marge, generic_name, os, fnode, scalar_name);
}

// The operators are fixed here, and "&" binds tighter than "|" in NuSMV, so "n_7:= a & n_5 | !a &
// !n_3;" needs no parentheses.
void bddpp_manager::Print_node_for_eval_NUSMV(const std::string& prefixe_var,
                                              const std::string& postfixe_var,
                                              const std::string& marge,
                                              const std::string& generic_name,
                                              std::ostream& os,
                                              bdd_node* fnode) {
  const bdd_node* one = internal_bdd_node_one;
  walk_for_eval(fnode, one, [&](bdd_node* f) {
    os << marge;
    if (f == one) {
      os << scalar_name(generic_name, 1) << ":= TRUE;" << std::endl;
      return;
    }
    std::string v =
        prefixe_var + internal_names_table[f->internal_var_index] + postfixe_var;
    os << scalar_name(generic_name, f->internal_global_id) << ":= " << v;
    if (!is_literal_node(f, one)) {
      os << " & " << scalar_name(generic_name, f->internal_then->internal_global_id)
         << " | " << "!" << v << " & "
         << (f->internal_else_link_type == -1 ? "!" : "")
         << scalar_name(generic_name, f->internal_else->internal_global_id);
    }
    os << ";" << std::endl;
  });
}

void bddpp_manager::Print_node_for_eval_VHDL(const std::string& prefixe_var,
                                             const std::string& postfixe_var,
                                             const std::string& generic_name,
                                             std::ostream& os, bdd_node* fnode) {
  const bdd_node* one = internal_bdd_node_one;
  walk_for_eval(fnode, one, [&](bdd_node* f) {
    os << "      ";
    if (f == one) {
      os << vhdl_name(generic_name, 1) << " <= '1';" << std::endl;
      return;
    }
    std::string v =
        prefixe_var + internal_names_table[f->internal_var_index] + postfixe_var;
    os << vhdl_name(generic_name, f->internal_global_id) << " <= ";
    if (is_literal_node(f, one)) {
      os << v;
    } else {
      // VHDL gives "and" and "or" the same precedence and rejects mixing them unparenthesized, so
      // each product needs its own parentheses.
      os << "(" << v << " and "
         << vhdl_name(generic_name, f->internal_then->internal_global_id) << ")"
         << " or " << "(not " << v << " and "
         << (f->internal_else_link_type == -1 ? "not " : "")
         << vhdl_name(generic_name, f->internal_else->internal_global_id) << ")";
    }
    os << ";" << std::endl;
  });
}

void bddpp_manager::Print_node_for_eval_BLIF(const std::string& prefixe_var,
                                             const std::string& postfixe_var,
                                             const std::string& generic_name,
                                             std::ostream& os, bdd_node* fnode) {
  const bdd_node* one = internal_bdd_node_one;
  walk_for_eval(fnode, one, [&](bdd_node* f) {
    if (f == one) {
      // A .names with no input and a single "1" row is the BLIF form of constant one.
      os << ".names " << scalar_name(generic_name, 1) << std::endl;
      os << "1" << std::endl;
      os << std::endl;
      return;
    }
    std::string v =
        prefixe_var + internal_names_table[f->internal_var_index] + postfixe_var;
    if (is_literal_node(f, one)) {
      os << ".names " << v << " " << scalar_name(generic_name, f->internal_global_id)
         << std::endl;
      os << "1 1" << std::endl;
    } else {
      // The column order of the rows below follows this list: variable, then-child, else-child,
      // with the output last.
      os << ".names " << v << " "
         << scalar_name(generic_name, f->internal_then->internal_global_id) << " "
         << scalar_name(generic_name, f->internal_else->internal_global_id) << " "
         << scalar_name(generic_name, f->internal_global_id) << std::endl;
      os << "11- 1" << std::endl;
      // The complement is absorbed in the row instead of needing an inverter: "0-0 1" gives 1 when
      // the variable is 0 and the else-child is 0, "0-1 1" when that child is 1.
      os << "0-" << (f->internal_else_link_type == -1 ? "0" : "1") << " 1"
         << std::endl;
    }
    os << std::endl;
  });
}

// ---- VHDL assignments of named inputs ---------------------------------------

// Calls visit for every literal node of the unique table whose variable is
// named input_name, in the table's order.
static void for_each_input_literal(bddpp_manager* man,
                                   const std::string& input_name,
                                   const std::function<void(bdd_node*)>& visit) {
  if (man->internal_bdd_node_map == nullptr) return;
  const bdd_node* one = man->internal_bdd_node_one;
  // The loop runs directly over the unique table, so visit must not create or remove nodes.
  for (auto& entry : *man->internal_bdd_node_map) {
    bdd_node* f = entry.second;
    if (f == nullptr || !is_literal_node(f, one)) continue;
    // Matching is by name, not by index; a name without a literal node in the table produces no
    // output and no warning.
    if (man->internal_names_table[f->internal_var_index] == input_name) visit(f);
  }
}

// Has to run after the marks are cleared and before the node printer, otherwise its marks are lost
// or come too late. It does not test the mark itself, so a second call writes the assignments
// again.
void bddpp_manager::Print_node_for_eval_VHDL_input(
    const std::string& prefixe_var, const std::string& postfixe_var,
    const std::string& generic_name, std::ostream& os,
    const std::string& input_name) {
  for_each_input_literal(this, input_name, [&](bdd_node* f) {
    // Marked so that the node printer does not define it a second time.
    f->internal_mark = 1;
    os << "      " << vhdl_name(generic_name, f->internal_global_id) << " <= "
       << prefixe_var << input_name << postfixe_var << ";" << std::endl;
  });
}

// Drives to '0' the same signals that the input assignments define. Marks are neither read nor
// set, so calling it does not affect what the node printer writes.
void bddpp_manager::Print_node_for_eval_VHDL_reset_input(
    const std::string& generic_name, std::ostream& os,
    const std::string& input_name) {
  for_each_input_literal(this, input_name, [&](bdd_node* f) {
    os << "      " << vhdl_name(generic_name, f->internal_global_id)
       << " <= '0';" << std::endl;
  });
}
