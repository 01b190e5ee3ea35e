// Composition, substitution of variables and copies between managers.
//
// Every recursion below computes its sub-results into named locals, in the
// order then-side / else-side (except Bdd_replace_vars, which goes else
// first), so that nodes are created in a fixed order and global ids do not
// depend on the compiler's argument evaluation order.

#include <iostream>

#include "bddpp.h"

namespace {

// Top variable index of a handle; -3 for the empty handle.
long top_index(const bdd& f) {
  return f.node() != nullptr ? f.node()->internal_var_index : -3;
}

bool is_constant(const bdd& f) {
  return f.node() != nullptr && f.node()->internal_var_index == -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Substitution of a function for a variable

bdd bddpp_manager::Bdd_compose(bdd f, bdd x, bdd g) {
  if (!Bdd_is_var(x)) {
    std::cerr << "Warning in bddpp_manager::Bdd_compose(): second parametre is not a variable!"
              << std::endl;
    return Bdd_zero();
  }
  return Bdd_compose_loc(f, x, g);
}

bdd bddpp_manager::Bdd_compose_loc(bdd f, bdd x, bdd g) {
  // A constant, or the empty handle, is its own substitution.
  if (f.node() == nullptr || is_constant(f)) return f;
  long fi = top_index(f);
  bdd ft = Bdd_then(f);
  bdd c = Bdd_compose_loc(ft, x, g);
  bdd fe = Bdd_else(f);
  bdd d = Bdd_compose_loc(fe, x, g);
  if (top_index(x) == fi) return Bdd_ite(g, c, d);
  return Bdd_ite(+1, fi, c, d);
}

bdd bddpp_manager::Bdd_replace_vars(bdd f, long* tablevar) {
  if (f.node() == nullptr || is_constant(f)) return f;
  long i = Bdd_if_index(f);
  if (i < 0) return Bdd_zero();  // a handle of another manager, reported above
  bdd head = Bdd_var_by_index(tablevar[i]);
  bdd fe = Bdd_else(f);
  bdd else_part = Bdd_replace_vars(fe, tablevar);
  bdd ft = Bdd_then(f);
  bdd then_part = Bdd_replace_vars(ft, tablevar);
  return Bdd_ite(head, then_part, else_part);
}

// Associations are read with the polarity they were stored with
// (Bdd_assoc_of_index), so a complemented function comes back as itself.
bdd bddpp_manager::Bdd_follow_assoc(bdd f, int* pnum) {
  int dummy = -1;
  if (pnum == nullptr) pnum = &dummy;
  *pnum = -1;
  if (Bdd_is_var(f)) {
    long i = f.node()->internal_var_index;
    bdd result = Bdd_assoc_of_index(i);
    if (result.node() == nullptr) return f;
    if (Bdd_depends_on(result, f)) *pnum = static_cast<int>(i);
    return result;
  }
  bdd result = f;
  std::set<long> support = set_of_index_depend_on(f);
  for (long n : support) {
    bdd assoc = Bdd_assoc_of_index(n);
    if (assoc.node() == nullptr) continue;
    bdd var = Bdd_var_by_index(n);
    if (Bdd_depends_on(assoc, var)) {
      // Substituting a self-dependent association would loop: keep the
      // variable and report it.
      *pnum = static_cast<int>(n);
    } else {
      bdd next = Bdd_compose(result, var, assoc);
      result = next;
    }
  }
  return result;
}

bdd bddpp_manager::Bdd_keep_first_variables(bdd bddf, long length_index) {
  if (bddf.node() == nullptr || is_constant(bddf)) return bddf;
  long i = top_index(bddf);
  if (i >= length_index) return Bdd_one();
  bdd ft = Bdd_then(bddf);
  bdd t = Bdd_keep_first_variables(ft, length_index);
  bdd fe = Bdd_else(bddf);
  bdd e = Bdd_keep_first_variables(fe, length_index);
  return Bdd_ite(+1, i, t, e);
}

bdd bddpp_manager::Bdd_swap_vars(bdd f, bdd v1, bdd v2) {
  (void)f;
  (void)v1;
  (void)v2;
  std::cerr << "bddpp_manager::Bdd_swap_vars(bdd f) A FAIRE" << std::endl;
  return Bdd_zero();
}

// ---------------------------------------------------------------------------
// Copies between managers

namespace {

// Failure of a copy: no source node or no manager on either side.
bdd bad_copy(bddpp_manager* man_isomorphe) {
  std::cerr << "ERROR: Bad call of Bdd_isomorphe() !" << std::endl;
  if (man_isomorphe == nullptr) return bdd();
  return man_isomorphe->Bdd_zero();
}

}  // namespace

bdd_node* Bdd_isomorphe(bddpp_manager* man_isomorphe, bddpp_manager* man_orig,
                        bdd_node* bdd_node_orig) {
  if (man_isomorphe == nullptr) return nullptr;
  if (man_orig == nullptr || bdd_node_orig == man_orig->internal_bdd_node_one)
    return man_isomorphe->internal_bdd_node_one;
  if (bdd_node_orig == nullptr) return nullptr;
  long index = bdd_node_orig->internal_var_index;
  // A target without this variable cannot hold the copy.
  if (index < 0 || index >= man_isomorphe->internal_bdd_vars) return nullptr;
  bdd_node* then_copy =
      Bdd_isomorphe(man_isomorphe, man_orig, bdd_node_orig->internal_then);
  if (then_copy == nullptr) return nullptr;
  bdd_node* else_copy =
      Bdd_isomorphe(man_isomorphe, man_orig, bdd_node_orig->internal_else);
  if (else_copy == nullptr) return nullptr;
  int toggle = 1;
  bdd_node* r = man_isomorphe->Find_or_create_bdd_node(
      index, 1, bdd_node_orig->internal_else_link_type,
      then_copy, else_copy, toggle);
  if (toggle != 1)
    std::cerr << "erreur inattendue dans Bdd_isomorphe() avec correspondance!" << std::endl;
  return r;
}

bdd Bdd_isomorphe(bddpp_manager* man_isomorphe, bddpp_manager* man_orig,
                  bdd bddf_orig) {
  if (man_isomorphe == nullptr || bddf_orig.node() == nullptr)
    return bad_copy(man_isomorphe);
  bdd_node* n = Bdd_isomorphe(man_isomorphe, man_orig, bddf_orig.node());
  if (n == nullptr) return bad_copy(man_isomorphe);
  return bdd(man_isomorphe, bddf_orig.link_type(), n);
}

bdd Bdd_isomorphe(bddpp_manager* man_isomorphe, bddpp_manager* man_orig,
                  const bdd& bddf_orig, long* correspondance) {
  if (bddf_orig.node() == nullptr || man_isomorphe == nullptr || man_orig == nullptr)
    return bad_copy(man_isomorphe);
  if (man_orig->Bdd_is_zero_tautologic(bddf_orig)) return man_isomorphe->Bdd_zero();
  if (man_orig->Bdd_is_one_tautologic(bddf_orig)) return man_isomorphe->Bdd_one();
  bdd t = man_orig->Bdd_then(bddf_orig);
  bdd e = man_orig->Bdd_else(bddf_orig);
  long i = bddf_orig.node()->internal_var_index;
  bdd t_copy = Bdd_isomorphe(man_isomorphe, man_orig, t, correspondance);
  bdd e_copy = Bdd_isomorphe(man_isomorphe, man_orig, e, correspondance);
  bdd v = man_isomorphe->Bdd_var_by_index(correspondance[i]);
  bdd not_v = man_isomorphe->Bdd_not(v);
  bdd low = man_isomorphe->Bdd_and(not_v, e_copy);
  bdd high = man_isomorphe->Bdd_and(v, t_copy);
  return man_isomorphe->Bdd_or(low, high);
}

// The handle form does all the work; the node form gives its node, which
// always carries polarity +1 since the source's then-edge is plain.
bdd_node* Bdd_isomorphe(bddpp_manager* man_isomorphe, bddpp_manager* man_orig,
                        bdd_node* bdd_node_orig, long* correspondance) {
  bdd src(man_orig, 1, bdd_node_orig);
  bdd r = Bdd_isomorphe(man_isomorphe, man_orig, src, correspondance);
  if (r.node() != nullptr && r.link_type() != 1)
    std::cerr << "erreur inattendue dans Bdd_isomorphe() avec correspondance!" << std::endl;
  return r.node();
}

bdd_node* Bdd_isomorphe_by_name(bddpp_manager* man_isomorphe,
                                bddpp_manager* man_orig,
                                bdd_node* bdd_node_orig) {
  if (man_isomorphe == nullptr) return nullptr;
  if (man_orig == nullptr || bdd_node_orig == man_orig->internal_bdd_node_one)
    return man_isomorphe->internal_bdd_node_one;
  if (bdd_node_orig == nullptr) return nullptr;

  std::string name = man_orig->Name_var_by_index(bdd_node_orig->internal_var_index);
  long target = man_isomorphe->Index_var_by_name(name);
  if (target < 0) target = man_isomorphe->New_node_var_last(name)->internal_var_index;

  bdd_node* then_copy =
      Bdd_isomorphe_by_name(man_isomorphe, man_orig, bdd_node_orig->internal_then);
  // Held while the else side is copied: that copy may run connectives,
  // which reclaim what no handle holds.
  bdd then_held(man_isomorphe, 1, then_copy);
  bdd_node* else_copy =
      Bdd_isomorphe_by_name(man_isomorphe, man_orig, bdd_node_orig->internal_else);
  int else_type = bdd_node_orig->internal_else_link_type;

  int toggle = 1;
  bdd_node* r;
  if (target < then_copy->internal_var_index && target < else_copy->internal_var_index) {
    r = man_isomorphe->Find_or_create_bdd_node(target, 1, else_type, then_copy,
                                               else_copy, toggle);
  } else {
    // The name order differs from the source order here: rebuild by the
    // Shannon expansion on the target variable.
    bdd v = man_isomorphe->Bdd_var_by_index(target);
    bdd not_v = man_isomorphe->Bdd_not(v);
    bdd e(man_isomorphe, else_type, else_copy);
    bdd t(man_isomorphe, 1, then_copy);
    bdd low = man_isomorphe->Bdd_and(not_v, e);
    bdd high = man_isomorphe->Bdd_and(v, t);
    bdd sum = man_isomorphe->Bdd_or(low, high);
    r = sum.node();
    toggle = sum.link_type();
    r->inc_nbrefs();
  }
  if (toggle != 1)
    std::cerr << "erreur inattendue dans Bdd_isomorphe_by_name() !" << std::endl;
  return r;
}

bdd Bdd_isomorphe_by_name(bddpp_manager* man_isomorphe,
                          bddpp_manager* man_orig, bdd bddf_orig) {
  // Nothing to copy from, or nowhere to copy to.
  if (man_isomorphe == nullptr || bddf_orig.node() == nullptr) return bdd();
  bdd_node* n = Bdd_isomorphe_by_name(man_isomorphe, man_orig, bddf_orig.node());
  return bdd(man_isomorphe, bddf_orig.link_type(), n);
}
