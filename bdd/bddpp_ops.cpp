// Boolean operations on BDDs and the tests on single functions.

#include <cstdlib>
#include <iostream>

#include "bddpp.h"

// ---------------------------------------------------------------------------
// Memo of the apply.
//
// A sub-problem reached again gives the node it gave the first time, and
// walking it again would only find nodes that already exist, so remembering
// results changes neither the nodes created nor their order. What a repeated
// walk would still do is raise reference counts; the memo counts the walks
// it saves and, once the top-level operation is done, adds their increments
// in one pass over the sub-problems (parents before children, since a
// record's children are always recorded before it). The counts therefore end
// exactly as the plain recursion leaves them.

size_t bddpp_manager::apply_hash(const apply_key& k) {
  uint64_t h = static_cast<uint64_t>(k.x->internal_global_id) * 0x9E3779B97F4A7C15ULL;
  h ^= static_cast<uint64_t>(k.y->internal_global_id) * 0xC2B2AE3D27D4EB4FULL;
  h ^= static_cast<uint64_t>((k.xl + 1) * 3 + (k.yl + 1));
  h ^= h >> 29;
  return static_cast<size_t>(h);
}

namespace {
const size_t apply_slots_min = 1024;
}  // namespace

// Slot of the key's record, or of the empty slot where it would go.
size_t bddpp_manager::apply_probe(const apply_key& key) const {
  size_t mask = internal_apply_slots.size() - 1;
  size_t h = apply_hash(key) & mask;
  for (;;) {
    int32_t id = internal_apply_slots[h];
    if (id < 0 || internal_apply_records[id].key == key) return h;
    h = (h + 1) & mask;
  }
}

void bddpp_manager::apply_remember(const apply_record& record) {
  if (internal_apply_slots.empty()) internal_apply_slots.assign(apply_slots_min, -1);
  if (2 * (internal_apply_records.size() + 1) > internal_apply_slots.size()) {
    internal_apply_slots.assign(2 * internal_apply_slots.size(), -1);
    for (size_t i = 0; i < internal_apply_records.size(); i++) {
      size_t h = apply_probe(internal_apply_records[i].key);
      internal_apply_slots[h] = static_cast<int32_t>(i);
      internal_apply_records[i].slot = h;
    }
  }
  size_t h = apply_probe(record.key);
  internal_apply_slots[h] = static_cast<int32_t>(internal_apply_records.size());
  internal_apply_records.push_back(record);
  internal_apply_records.back().slot = h;
}

void bddpp_manager::Bdd_use_apply_cache(int on) {
  internal_apply_cache_on = on ? 1 : 0;
  apply_cache_clear();
}

void bddpp_manager::apply_cache_clear() {
  // Only the slots in use are reset, so a small operation stays cheap after
  // a large one has grown the index.
  for (const apply_record& rec : internal_apply_records) internal_apply_slots[rec.slot] = -1;
  internal_apply_records.clear();
}

void bddpp_manager::apply_settle_counts() {
  for (size_t i = internal_apply_records.size(); i-- > 0;) {
    apply_record& rec = internal_apply_records[i];
    uint64_t c = rec.repeats;
    if (c == 0) continue;
    // One saved walk returns r once, after finding it once when it is an
    // inner node, and walks both sub-problems.
    // The counts of the walks saved can pass 2^63 (a sub-problem reached
    // along exponentially many paths): add them modulo 2^64, as the walks
    // themselves would, without signed overflow.
    auto add_refs = [](bdd_node* n, uint64_t k) {
      n->internal_nb_refs = static_cast<int64_t>(static_cast<uint64_t>(n->internal_nb_refs) + k);
    };
    add_refs(rec.r, c * (1 + rec.foc_inc));
    if (rec.c1 >= 0)
      internal_apply_records[rec.c1].repeats += c;
    else
      add_refs(rec.tn, c);
    if (rec.c2 >= 0)
      internal_apply_records[rec.c2].repeats += c;
    else
      add_refs(rec.en, c);
  }
  apply_cache_clear();
}

// ---------------------------------------------------------------------------
// Conjunction and disjunction on nodes

bdd_node* bddpp_manager::Bdd_and(int x_link_type, bdd_node* x, int y_link_type,
                                 bdd_node* y, int& link_type_result) {
  return apply_and(x_link_type, x, y_link_type, y, link_type_result, false);
}

bdd_node* bddpp_manager::Bdd_or(int x_link_type, bdd_node* x, int y_link_type,
                                bdd_node* y, int& link_type_result) {
  // x or y = not (not x and not y), level by level.
  int r = 1;
  bdd_node* n = apply_and(-x_link_type, x, -y_link_type, y, r, true);
  link_type_result = -r;
  return n;
}

bdd_node* bddpp_manager::apply_and(int xl, bdd_node* x, int yl, bdd_node* y,
                                   int& rl, bool is_or) {
  if (!internal_apply_cache_on) return apply_level(xl, x, yl, y, rl, is_or, nullptr);
  int32_t rec = -1;
  bdd_node* r = apply_level(xl, x, yl, y, rl, is_or, &rec);
  apply_settle_counts();
  return r;
}

bdd_node* bddpp_manager::apply_level(int xl, bdd_node* x, int yl, bdd_node* y,
                                     int& rl, bool is_or, int32_t* rec) {
  if (x == nullptr || y == nullptr) {
    if (is_or) {
      std::cerr << "ERROR: call bddpp_manager::Bdd_or() with null reference" << std::endl;
    } else {
      std::cerr << "ERROR: call bddpp_manager::Bdd_and() with null reference" << std::endl;
      std::cerr << "Bdd_and(" << static_cast<const void*>(x) << ","
                << static_cast<const void*>(y) << ")" << std::endl;
    }
    exit(1);
  }
  bdd_node* one = internal_bdd_node_one;
  bdd_node* r;
  int p;
  if (x == one) {
    if (xl == 1) {
      r = y;
      p = yl;
    } else {
      r = one;
      p = -1;
    }
  } else if (y == one) {
    if (yl == 1) {
      r = x;
      p = xl;
    } else {
      r = one;
      p = -1;
    }
  } else if (x == y) {
    if (xl == yl) {
      r = x;
      p = xl;
    } else {
      r = one;
      p = -1;
    }
  } else {
    // The conjunction is symmetric, and so is its recursion (nodes created
    // and counts raised): one record serves both operand orders.
    apply_key key{x, y, xl, yl};
    if (x->internal_global_id > y->internal_global_id) {
      std::swap(key.x, key.y);
      std::swap(key.xl, key.yl);
    }
    if (rec != nullptr && !internal_apply_slots.empty()) {
      int32_t id = internal_apply_slots[apply_probe(key)];
      if (id >= 0) {
        apply_record& seen = internal_apply_records[id];
        seen.repeats++;
        *rec = id;
        rl = seen.rl;
        return seen.r;
      }
    }
    int32_t c1 = -1, c2 = -1;
    int32_t* r1 = rec != nullptr ? &c1 : nullptr;
    int32_t* r2 = rec != nullptr ? &c2 : nullptr;
    long ix = x->internal_var_index;
    long iy = y->internal_var_index;
    long top;
    int tl = 1, el = 1;
    bdd_node* tn;
    bdd_node* en;
    if (ix < iy) {
      top = ix;
      tn = apply_level(xl, x->internal_then, yl, y, tl, is_or, r1);
      en = apply_level(xl * x->internal_else_link_type, x->internal_else, yl, y, el,
                       is_or, r2);
    } else if (iy < ix) {
      top = iy;
      tn = apply_level(xl, x, yl, y->internal_then, tl, is_or, r1);
      en = apply_level(xl, x, yl * y->internal_else_link_type, y->internal_else, el,
                       is_or, r2);
    } else {
      top = ix;
      tn = apply_level(xl, x->internal_then, yl, y->internal_then, tl, is_or, r1);
      en = apply_level(xl * x->internal_else_link_type, x->internal_else,
                       yl * y->internal_else_link_type, y->internal_else, el, is_or, r2);
    }
    int foc_inc = 0;
    if (tn == en && tl == el) {
      r = tn;
      p = tl;
    } else {
      p = 1;
      r = Find_or_create_bdd_node(top, tl, el, tn, en, p);
      // The lookup counts its result unless it is a literal or the terminal.
      foc_inc = (tn == one && en == one) ? 0 : 1;
    }
    if (r != one && r->internal_var_index < ix && r->internal_var_index < iy)
      apply_report(is_or, xl, x, yl, y, p, r);
    if (rec != nullptr) {
      *rec = static_cast<int32_t>(internal_apply_records.size());
      apply_remember(apply_record{key, r, tn, en, c1, c2, p, foc_inc, 0, 0});
    }
    r->inc_nbrefs();
    rl = p;
    return r;
  }
  if (rec != nullptr) *rec = -1;
  r->inc_nbrefs();
  rl = p;
  return r;
}

void bddpp_manager::apply_report(bool is_or, int xl, bdd_node* x, int yl,
                                 bdd_node* y, int rl, bdd_node* r) {
  // The conjunction core runs a disjunction on negated operands; report
  // the operands and result as the disjunction saw them.
  if (is_or) {
    xl = -xl;
    yl = -yl;
    rl = -rl;
  }
  std::cerr << "INTERNAL ERROR in " << (is_or ? "Bdd_or" : "Bdd_and")
            << "(): result has an index (" << r->internal_var_index
            << ") less than the operands (" << x->internal_var_index << ") and ("
            << y->internal_var_index << ")!" << std::endl;
  Bdd_global_clear_marks();
  long n = Bdd_incremental_id(x, 0);
  n = Bdd_incremental_id(y, n);
  Bdd_incremental_id(r, n);
  Bdd_clear_marks(x);
  Bdd_clear_marks(y);
  Bdd_clear_marks(r);
  std::cerr << std::endl << std::endl;
  std::cerr << "x= " << (xl == -1 ? "NOT" : "") << std::endl;
  Print_bdd_structure_loc(std::cerr, 5, x);
  std::cerr << "y=" << (yl == -1 ? "NOT" : "") << std::endl;
  Print_bdd_structure_loc(std::cerr, 5, y);
  std::cerr << "result=" << (rl == -1 ? "NOT" : "") << std::endl;
  Print_bdd_structure_loc(std::cerr, 5, r);
  exit(1);
}

// ---------------------------------------------------------------------------
// Connectives on handles. Operands of composed connectives are built one
// statement at a time so that nodes are always created in the same order.

bdd bddpp_manager::Bdd_and(const bdd& x, const bdd& y) {
  // Between two top-level operations no node is held but by a handle, a
  // variable, an association or another node: dead ones can go.
  reclaim_if_due();
  int r = 1;
  bdd_node* n = Bdd_and(x.link_type(), x.node(), y.link_type(), y.node(), r);
  return bdd(this, r, n);
}

bdd bddpp_manager::Bdd_or(const bdd& x, const bdd& y) {
  reclaim_if_due();
  int r = 1;
  bdd_node* n = Bdd_or(x.link_type(), x.node(), y.link_type(), y.node(), r);
  return bdd(this, r, n);
}

bdd bddpp_manager::Bdd_not(const bdd& x) { return bdd(this, -x.link_type(), x.node()); }

bdd bddpp_manager::Bdd_nand(const bdd& x, const bdd& y) {
  bdd a = Bdd_and(x, y);
  return Bdd_not(a);
}

bdd bddpp_manager::Bdd_nor(const bdd& x, const bdd& y) {
  bdd o = Bdd_or(x, y);
  return Bdd_not(o);
}

bdd bddpp_manager::Bdd_xor(const bdd& x, const bdd& y) {
  bdd ny = Bdd_not(y);
  bdd left = Bdd_and(x, ny);
  bdd nx = Bdd_not(x);
  bdd right = Bdd_and(nx, y);
  return Bdd_or(left, right);
}

bdd bddpp_manager::Bdd_xnor(const bdd& x, const bdd& y) {
  bdd e = Bdd_xor(x, y);
  return Bdd_not(e);
}

bdd bddpp_manager::Bdd_eq(const bdd& f, const bdd& g) { return Bdd_xnor(f, g); }

bdd bddpp_manager::Bdd_implication(const bdd& x, const bdd& y) {
  bdd nx = Bdd_not(x);
  return Bdd_or(nx, y);
}

bdd bddpp_manager::Bdd_ite(const bdd& bdd_if, const bdd& bdd_then, const bdd& bdd_else) {
  bdd left = Bdd_and(bdd_if, bdd_then);
  bdd nif = Bdd_not(bdd_if);
  bdd right = Bdd_and(nif, bdd_else);
  return Bdd_or(left, right);
}

bdd bddpp_manager::Bdd_ite(int linktype, long index, const bdd& bdd_then, const bdd& bdd_else) {
  bdd_node* cond = nullptr;
  if (index == -1) {
    cond = internal_bdd_node_one;
  } else if (index >= 0 && index < internal_bdd_vars) {
    cond = internal_variables_table[index];
  } else {
    std::cerr << "ERROR: abnormal index in bddpp_manager::Bdd_ite()" << std::endl;
  }
  bdd c(this, linktype, cond);
  return Bdd_ite(c, bdd_then, bdd_else);
}

// ---------------------------------------------------------------------------
// Cofactors

bdd bddpp_manager::Bdd_then(const bdd& f) {
  bdd_node* n = f.node();
  if (n == nullptr) return bdd();
  if (n->internal_var_index == -1) return Bdd_one();
  return bdd(this, f.link_type(), n->internal_then);
}

bdd bddpp_manager::Bdd_else(const bdd& f) {
  bdd_node* n = f.node();
  if (n == nullptr) return bdd();
  if (n->internal_var_index == -1) return Bdd_one();
  return bdd(this, f.link_type() * n->internal_else_link_type, n->internal_else);
}

bdd bddpp_manager::Bdd_if(bdd f) {
  long index = f.node() ? f.node()->internal_var_index : -3;
  if (index < 0 || index >= internal_bdd_vars) {
    std::cerr << std::endl;
    std::cerr << "calling bddpp_manager::Bdd_if() with bdd index= " << index
              << " :out of range!" << std::endl;
    return Bdd_zero();
  }
  return bdd(this, 1, internal_variables_table[index]);
}

bdd bddpp_manager::Bdd_dup(bdd x) {
  std::cerr << "Warning: bddpp_manager::Bdd_dup() is became useless ..." << std::endl;
  return x;
}

void bddpp_manager::Bdd_free(bdd) {
  std::cerr << "bddpp_manager::Bdd_free() is now became useless" << std::endl;
}

// ---------------------------------------------------------------------------
// Tests

int bddpp_manager::Bdd_equiv(bdd f, bdd g) {
  bdd e = Bdd_xnor(f, g);
  return Bdd_is_one_tautologic(e);
}

int bddpp_manager::Bdd_imply(bdd f, bdd g) {
  bdd nf = Bdd_not(f);
  bdd i = Bdd_or(nf, g);
  return Bdd_is_one_tautologic(i);
}

int bddpp_manager::Bdds_excl(bdd bddf, bdd bddg) {
  bdd a = Bdd_and(bddf, bddg);
  return Bdd_is_zero_tautologic(a);
}

int bddpp_manager::Bdds_exclude(bdd f, bdd g) { return Bdds_excl(f, g); }

int bddpp_manager::Bdd_is_tautology(bdd f, int mode) {
  return mode != 0 ? Bdd_is_one_tautologic(f) : Bdd_is_zero_tautologic(f);
}

int bddpp_manager::Bdd_is_tautology(bdd f) {
  return f.node() != nullptr && f.node()->internal_var_index == -1 ? 1 : 0;
}

int bddpp_manager::Bdd_is_one_tautologic(bdd f) {
  return f.node() != nullptr && f.node()->internal_var_index == -1 &&
                 f.link_type() == 1
             ? 1
             : 0;
}

int bddpp_manager::Bdd_is_zero_tautologic(bdd f) {
  return f.node() != nullptr && f.node()->internal_var_index == -1 &&
                 f.link_type() == -1
             ? 1
             : 0;
}

namespace {

// Positive-literal node: both children the terminal, complemented else-edge.
bool is_literal_node(const bdd_node* n) {
  if (n == nullptr || n->internal_var_index == -1) return false;
  const bdd_node* t = n->internal_then;
  const bdd_node* e = n->internal_else;
  return t != nullptr && e != nullptr && t->internal_var_index == -1 &&
         e->internal_var_index == -1 && n->internal_else_link_type == -1;
}

}  // namespace

int bddpp_manager::Bdd_is_var(bdd f) {
  return is_literal_node(f.node()) && f.link_type() == 1 ? 1 : 0;
}

int bddpp_manager::Bdd_is_negvar(bdd f) {
  return is_literal_node(f.node()) && f.link_type() == -1 ? 1 : 0;
}

int bddpp_manager::Bdd_is_cube(bdd bddf) {
  bdd f = bddf;
  while (true) {
    if (f.node() != nullptr && f.node()->internal_var_index == -1) return 1;
    bdd t = Bdd_then(f);
    if (Bdd_is_zero_tautologic(t)) {
      f = Bdd_else(f);
      continue;
    }
    bdd e = Bdd_else(f);
    if (Bdd_is_zero_tautologic(e)) {
      f = t;
      continue;
    }
    return 0;
  }
}

int bddpp_manager::Bdd_depends_on(bdd bdd_init, bdd bdd_variable) {
  return Bdd_node_depends_on(bdd_init.node(), bdd_variable.node());
}

int bddpp_manager::Bdd_node_depends_on(bdd_node* bdd_node_init,
                                       bdd_node* bdd_node_variable) {
  if (bdd_node_init == nullptr || bdd_node_variable == nullptr ||
      bdd_node_init->internal_manager_ref != this ||
      bdd_node_init->internal_manager_ref != bdd_node_variable->internal_manager_ref) {
    std::cerr << "Error in bddpp_manager::Bdd_node_depends_on():  bad Bdd manager or bdd(s) not initialized!"
              << std::endl;
    return 0;
  }
  if (bdd_node_init->internal_var_index == bdd_node_variable->internal_var_index)
    return 1;
  if (bdd_node_init->internal_var_index == -1) return 0;
  return bdd_node_init->internal_var_index_dep.count(
             bdd_node_variable->internal_var_index)
             ? 1
             : 0;
}

int bddpp_manager::exists_common_variables(const bdd& f, const bdd& g) {
  bool f_ok = f.manager_ref() == this && f.node() != nullptr;
  bool g_ok = g.manager_ref() == this && g.node() != nullptr;
  if (f_ok && g_ok)
    return f.node()->internal_var_index_dep.intersects(g.node()->internal_var_index_dep)
               ? 1
               : 0;
  // The slow way, for its warnings.
  std::set<long> sf = set_of_index_depend_on(f);
  std::set<long> sg = set_of_index_depend_on(g);
  for (long i : sf) {
    if (sg.count(i)) return 1;
  }
  return 0;
}

std::set<long> bddpp_manager::set_of_index_depend_on(bdd f) {
  if (f.manager_ref() != this || f.node() == nullptr) {
    std::cerr << "Warning: call  bddpp_manager::set_of_index_depend_on() with a bad manager"
              << std::endl;
    return std::set<long>();
  }
  return f.node()->internal_var_index_dep.to_set();
}

void bddpp_manager::Present_variables(bdd bddf, int* tablevar) {
  for (long k = 0; k < internal_bdd_vars; k++) tablevar[k] = 0;
  std::set<long> s = set_of_index_depend_on(bddf);
  for (long i : s) {
    if (i >= 0 && i < internal_bdd_vars) tablevar[i] = 1;
  }
}
