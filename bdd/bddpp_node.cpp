// Nodes, handles, the unique table and the walks over a node's sub-graph.

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <unordered_set>
#include <vector>

#include "Stringpp.h"
#include "bddpp.h"

// ---------------------------------------------------------------------------
// bdd_index_set

bdd_index_set::bdd_index_set() : base_(0), nwords_(0), sparse_(0), heap_(nullptr) {
  inline_[0] = inline_[1] = 0;
}

bdd_index_set::bdd_index_set(const bdd_index_set& other)
    : base_(0), nwords_(0), sparse_(0), heap_(nullptr) {
  inline_[0] = inline_[1] = 0;
  *this = other;
}

bdd_index_set& bdd_index_set::operator=(const bdd_index_set& other) {
  if (this == &other) return *this;
  release();
  allocate(other.base_, other.nwords_, other.sparse_);
  const uint64_t* src = other.words();
  uint64_t* dst = words();
  for (int k = 0; k < nwords_; k++) dst[k] = src[k];
  return *this;
}

bdd_index_set::~bdd_index_set() { release(); }

void bdd_index_set::release() {
  if (nwords_ > 2) delete[] heap_;
  heap_ = nullptr;
  nwords_ = 0;
  sparse_ = 0;
  base_ = 0;
  inline_[0] = inline_[1] = 0;
}

void bdd_index_set::allocate(long base, int nwords, int sparse) {
  base_ = base;
  nwords_ = nwords;
  sparse_ = sparse;
  inline_[0] = inline_[1] = 0;
  if (nwords > 2) {
    heap_ = new uint64_t[nwords];
    for (int k = 0; k < nwords; k++) heap_[k] = 0;
  }
}

namespace {

// ORs the bitmap (sbase, sw, sn) into (dbase, dw, dn); sbase >= dbase and the
// destination is wide enough.
void or_into(long dbase, uint64_t* dw, int dn, long sbase, const uint64_t* sw,
             int sn) {
  long offset = sbase - dbase;
  long wshift = offset / 64;
  int bshift = static_cast<int>(offset % 64);
  for (int k = 0; k < sn; k++) {
    uint64_t w = sw[k];
    if (w == 0) continue;
    long d = wshift + k;
    dw[d] |= w << bshift;
    if (bshift != 0 && d + 1 < dn) dw[d + 1] |= w >> (64 - bshift);
  }
}

}  // namespace

long bdd_index_set::first_element() const {
  if (nwords_ == 0) return -1;
  return sparse_ ? static_cast<long>(words()[0]) : next_from(base_);
}

long bdd_index_set::last_element() const {
  if (nwords_ == 0) return -1;
  const uint64_t* w = words();
  if (sparse_) return static_cast<long>(w[nwords_ - 1]);
  for (int k = nwords_ - 1; k >= 0; k--) {
    if (w[k] != 0) return base_ + 64L * k + (63 - __builtin_clzll(w[k]));
  }
  return -1;
}

bdd_index_set bdd_index_set::make_union(long index, const bdd_index_set& a,
                                        const bdd_index_set& b) {
  // Children come later in the order; a hand-made node may break that, so
  // the set starts at the lowest element whatever it is.
  long first = index, last = index;
  for (const bdd_index_set* s : {&a, &b}) {
    if (s->nwords_ == 0) continue;
    long lo = s->first_element(), hi = s->last_element();
    if (lo >= 0 && lo < first) first = lo;
    if (hi > last) last = hi;
  }
  size_t at_most = 1 + a.size() + b.size();
  long bitmap_words = (last - first) / 64 + 1;
  bdd_index_set r;
  if (static_cast<size_t>(bitmap_words) <= at_most) {
    r.allocate(first, static_cast<int>(bitmap_words), 0);
    uint64_t* w = r.words();
    w[(index - first) / 64] |= uint64_t(1) << ((index - first) % 64);
    for (const bdd_index_set* s : {&a, &b}) {
      if (s->nwords_ == 0) continue;
      if (!s->sparse_) {
        or_into(first, w, r.nwords_, s->base_, s->words(), s->nwords_);
      } else {
        for (long i : *s) w[(i - first) / 64] |= uint64_t(1) << ((i - first) % 64);
      }
    }
    return r;
  }
  std::vector<long> all;
  all.reserve(at_most);
  all.push_back(index);
  for (long i : a) all.push_back(i);
  for (long i : b) all.push_back(i);
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  r.allocate(0, static_cast<int>(all.size()), 1);
  uint64_t* w = r.words();
  for (size_t k = 0; k < all.size(); k++) w[k] = static_cast<uint64_t>(all[k]);
  return r;
}

size_t bdd_index_set::size() const {
  if (sparse_) return static_cast<size_t>(nwords_);
  size_t n = 0;
  const uint64_t* w = words();
  for (int k = 0; k < nwords_; k++) n += __builtin_popcountll(w[k]);
  return n;
}

size_t bdd_index_set::count(long index) const {
  if (nwords_ == 0 || index < 0) return 0;
  if (sparse_) {
    const uint64_t* w = words();
    return std::binary_search(w, w + nwords_, static_cast<uint64_t>(index)) ? 1 : 0;
  }
  if (index < base_) return 0;
  long off = index - base_;
  if (off / 64 >= nwords_) return 0;
  return (words()[off / 64] >> (off % 64)) & 1;
}

long bdd_index_set::next_from(long index) const {
  if (nwords_ == 0) return -1;
  const uint64_t* w = words();
  if (sparse_) {
    if (index < 0) index = 0;
    const uint64_t* it = std::lower_bound(w, w + nwords_, static_cast<uint64_t>(index));
    return it == w + nwords_ ? -1 : static_cast<long>(*it);
  }
  if (index < base_) index = base_;
  long off = index - base_;
  long k = off / 64;
  if (k >= nwords_) return -1;
  uint64_t cur = w[k] & (~0ULL << (off % 64));
  while (true) {
    if (cur != 0) return base_ + 64 * k + __builtin_ctzll(cur);
    k++;
    if (k >= nwords_) return -1;
    cur = w[k];
  }
}

bdd_index_set::const_iterator& bdd_index_set::const_iterator::operator++() {
  if (pos_ >= 0) pos_ = set_->next_from(pos_ + 1);
  return *this;
}

bdd_index_set::const_iterator bdd_index_set::begin() const {
  return const_iterator(this, first_element());
}

std::set<long> bdd_index_set::to_set() const {
  std::set<long> s;
  for (long i : *this) s.insert(s.end(), i);
  return s;
}

bool bdd_index_set::intersects(const bdd_index_set& other) const {
  if (nwords_ == 0 || other.nwords_ == 0) return false;
  // Walk the smaller set and probe the other one.
  const bdd_index_set& a = size() <= other.size() ? *this : other;
  const bdd_index_set& b = size() <= other.size() ? other : *this;
  for (long i : a) {
    if (b.count(i)) return true;
  }
  return false;
}

bool bdd_index_set::operator==(const bdd_index_set& other) const {
  const_iterator i = begin(), j = other.begin();
  while (i != end() && j != other.end()) {
    if (*i != *j) return false;
    ++i;
    ++j;
  }
  return i == end() && j == other.end();
}

// ---------------------------------------------------------------------------
// bdd_node

bdd_node::bdd_node()
    : internal_manager_ref(nullptr),
      internal_signature(-3),
      internal_var_index(-3),
      internal_local_id(0),
      internal_global_id(0),
      internal_mark(0),
      internal_nb_refs(0),
      internal_else_link_type(1),
      internal_then(nullptr),
      internal_else(nullptr) {}

bdd_node::bdd_node(bddpp_manager* manager_ref, long global_id, long var_index,
                   int64_t nb_refs, int else_link_type, bdd_node* then_node,
                   bdd_node* else_node)
    : internal_manager_ref(manager_ref),
      internal_signature(-1),
      internal_var_index(var_index),
      internal_local_id(0),
      internal_global_id(global_id),
      internal_mark(0),
      internal_nb_refs(nb_refs),
      internal_else_link_type(else_link_type),
      internal_then(then_node),
      internal_else(else_node) {
  if (var_index >= 0) {
    static const bdd_index_set no_set;
    internal_var_index_dep = bdd_index_set::make_union(
        var_index, then_node ? then_node->internal_var_index_dep : no_set,
        else_node ? else_node->internal_var_index_dep : no_set);
    internal_signature =
        bdd_node_signature(var_index, else_link_type, then_node, else_node);
    if (manager_ref != nullptr) manager_ref->Map_integrate(this);
  } else {
    internal_signature = var_index;
  }
}

bdd_node::~bdd_node() {
  if (internal_var_index >= 0 && internal_manager_ref != nullptr)
    internal_manager_ref->Map_suppress(this);
}

bdd_node_key bdd_node::key() const {
  bdd_node_key k;
  k.var_index = internal_var_index;
  k.then_id = internal_then ? internal_then->internal_global_id : 0;
  k.else_id = internal_else ? internal_else->internal_global_id : 0;
  k.else_plain = internal_else_link_type == 1 ? 1 : 0;
  return k;
}

int64_t bdd_node_signature(long var_index, int else_link_type,
                           bdd_node* then_node, bdd_node* else_node) {
  if (var_index == -1 || var_index == -3) return var_index;
  // Packed in unsigned arithmetic: past the field widths the bits overlap
  // (the unique table does not rely on this value).
  uint64_t i = static_cast<uint64_t>(var_index);
  uint64_t t = then_node ? static_cast<uint64_t>(then_node->internal_global_id) : 0;
  uint64_t e = else_node ? static_cast<uint64_t>(else_node->internal_global_id) : 0;
  uint64_t s = (i << 45) | (t << 23) | (e << 1) | (else_link_type == 1 ? 1u : 0u);
  return static_cast<int64_t>(s);
}

int operator==(const bdd_node& n1, const bdd_node& n2) {
  return n1.internal_var_index == n2.internal_var_index &&
         n1.internal_else_link_type == n2.internal_else_link_type &&
         n1.internal_then == n2.internal_then &&
         n1.internal_else == n2.internal_else &&
         n1.internal_var_index_dep == n2.internal_var_index_dep;
}

int bdd_node::is_correct() {
  if (internal_manager_ref == nullptr) return 0;
  long nvars = internal_manager_ref->internal_bdd_vars;
  if (internal_var_index < 0 || internal_var_index >= nvars)
    return internal_var_index == -1 ? 1 : 0;
  // Each decision node is checked once, however many paths reach it.
  std::unordered_set<bdd_node*> checked;
  std::vector<bdd_node*> stack;
  stack.push_back(this);
  while (!stack.empty()) {
    bdd_node* n = stack.back();
    stack.pop_back();
    if (!checked.insert(n).second) continue;
    if (n->internal_manager_ref == nullptr) return 0;
    if (n->internal_var_index < 0 || n->internal_var_index >= nvars) return 0;
    bdd_node* kids[2] = {n->internal_then, n->internal_else};
    for (bdd_node* c : kids) {
      if (c == nullptr || c == n) return 0;
      if (c->internal_var_index == -1) continue;
      if (c->internal_var_index <= n->internal_var_index) return 0;
      stack.push_back(c);
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// bdd handle

bdd::bdd()
    : internal_manager_ref(nullptr), internal_link_type(0),
      internal_bdd_node(nullptr) {}

bdd::bdd(bddpp_manager* manager_ref, int link_type_param,
         bdd_node* bdd_node_param)
    : internal_manager_ref(manager_ref), internal_link_type(link_type_param),
      internal_bdd_node(bdd_node_param) {
  if (internal_bdd_node != nullptr) internal_bdd_node->inc_nbrefs();
}

bdd::bdd(const bdd& instance)
    : internal_manager_ref(instance.internal_manager_ref),
      internal_link_type(instance.internal_link_type),
      internal_bdd_node(instance.internal_bdd_node) {
  if (internal_bdd_node != nullptr) internal_bdd_node->inc_nbrefs();
}

bdd& bdd::operator=(const bdd& instance) {
  internal_manager_ref = instance.internal_manager_ref;
  internal_link_type = instance.internal_link_type;
  if (instance.internal_bdd_node != internal_bdd_node) {
    if (internal_bdd_node != nullptr) internal_bdd_node->dec_nbrefs();
    internal_bdd_node = instance.internal_bdd_node;
    if (internal_bdd_node != nullptr) internal_bdd_node->inc_nbrefs();
  }
  return *this;
}

bdd::~bdd() {
  if (internal_bdd_node != nullptr) internal_bdd_node->dec_nbrefs();
}

std::string bdd::vhdl_node_name(const std::string& generic_name) const {
  std::string s;
  if (internal_link_type == -1) s = "not ";
  unsigned long id = internal_bdd_node
                         ? static_cast<unsigned long>(internal_bdd_node->internal_global_id)
                         : 0;
  return s + generic_name + "(" + unslong2S(id) + ")";
}

int operator==(const bdd& inst1, const bdd& inst2) {
  return inst1.internal_manager_ref == inst2.internal_manager_ref &&
         inst1.internal_link_type == inst2.internal_link_type &&
         inst1.internal_bdd_node == inst2.internal_bdd_node;
}

int operator!=(const bdd& inst1, const bdd& inst2) { return !(inst1 == inst2); }

std::ostream& operator<<(std::ostream& os, const bdd& instance) {
  os << "adr manager= " << static_cast<const void*>(instance.internal_manager_ref)
     << ", link type =" << instance.internal_link_type
     << ", adr node= " << static_cast<const void*>(instance.internal_bdd_node)
     << ", ";
  if (instance.internal_bdd_node != nullptr)
    os << "node signature: " << instance.internal_bdd_node->internal_signature;
  return os;
}

// ---------------------------------------------------------------------------
// Unique table

void bddpp_manager::Map_integrate(bdd_node* f) {
  if (internal_bdd_node_map == nullptr || f == nullptr) return;
  (*internal_bdd_node_map)[f->key()] = f;
}

void bddpp_manager::Map_suppress(bdd_node* f) {
  if (internal_bdd_node_map == nullptr || f == nullptr) return;
  internal_bdd_node_map->erase(f->key());
}

bdd_node* bddpp_manager::Find_or_create_bdd_node(long index, int then_link_soon,
                                                 int else_link_soon,
                                                 bdd_node* then_soon,
                                                 bdd_node* else_soon,
                                                 int& toggle) {
  // The then-edge is made plain by moving its polarity to the result.
  int e = else_link_soon * then_link_soon;
  toggle *= then_link_soon;
  if (index == -1) return internal_bdd_node_one;
  if (index < -1) return nullptr;
  if (then_soon == nullptr || else_soon == nullptr) return nullptr;
  if (then_soon == internal_bdd_node_one && else_soon == internal_bdd_node_one) {
    if (e == 1) return internal_bdd_node_one;
    // No literal node for an undeclared variable.
    if (index >= internal_bdd_vars) return nullptr;
    return internal_variables_table[index];
  }
  bool then_bad = then_soon != internal_bdd_node_one &&
                  then_soon->internal_var_index <= index;
  bool else_bad = else_soon != internal_bdd_node_one &&
                  else_soon->internal_var_index <= index;
  if (then_bad || else_bad) {
    std::cerr << "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():"
              << std::endl;
    std::cerr << "  index " << index << " is not less than ";
    if (then_bad)
      std::cerr << " its then node index (" << then_soon->internal_var_index << ")";
    else
      std::cerr << " its else node index (" << else_soon->internal_var_index << ")";
    std::cerr << std::endl;
    exit(1);
  }
  bdd_node_key k;
  k.var_index = index;
  k.then_id = then_soon->internal_global_id;
  k.else_id = else_soon->internal_global_id;
  k.else_plain = e == 1 ? 1 : 0;
  auto it = internal_bdd_node_map->lower_bound(k);
  if (it != internal_bdd_node_map->end() && it->first == k) {
    it->second->inc_nbrefs();
    return it->second;
  }
  bdd_node* n = new bdd_node(this, internal_next_node_id, index, 1, e,
                             then_soon, else_soon);
  internal_next_node_id++;
  then_soon->inc_nbrefs();
  else_soon->inc_nbrefs();
  return n;
}

void bddpp_manager::Bdd_gc() {
  if (internal_bdd_node_map == nullptr) return;
  std::vector<bdd_node*> dead;
  for (auto& entry : *internal_bdd_node_map) {
    bdd_node* n = entry.second;
    if (n->internal_var_index == -1) continue;
    if (n->internal_var_index < internal_bdd_vars &&
        internal_variables_table[n->internal_var_index] == n)
      continue;
    if (n->internal_nb_refs <= 0) dead.push_back(n);
  }
  if (dead.empty()) return;
  // Leave the table first, while every child is still alive to give its id.
  for (bdd_node* n : dead) Map_suppress(n);
  for (bdd_node* n : dead) {
    n->internal_manager_ref = nullptr;
    delete n;
  }
  apply_cache_clear();
}

// ---------------------------------------------------------------------------
// Marks and numbering

void bddpp_manager::Bdd_clear_marks(bdd_node* fnode) {
  if (fnode == nullptr) return;
  // Each node once: a shared graph has far more paths than nodes.
  std::unordered_set<bdd_node*> seen;
  std::vector<bdd_node*> stack;
  stack.push_back(fnode);
  while (!stack.empty()) {
    bdd_node* n = stack.back();
    stack.pop_back();
    if (n == nullptr || !seen.insert(n).second) continue;
    n->internal_mark = 0;
    if (n->internal_var_index >= 0 && n->internal_var_index < internal_bdd_vars) {
      stack.push_back(n->internal_else);
      stack.push_back(n->internal_then);
    }
  }
}

void bddpp_manager::Bdd_clear_marks(bdd f) { Bdd_clear_marks(f.node()); }

void bddpp_manager::Bdd_global_clear_marks() {
  if (internal_bdd_node_map == nullptr) return;
  internal_bdd_node_one->internal_mark = 0;
  for (auto& entry : *internal_bdd_node_map) entry.second->internal_mark = 0;
}

long bddpp_manager::Bdd_incremental_id(bdd_node* f, long value) {
  if (f == nullptr) {
    std::cerr << "Warning: call bddpp_manager::Bdd_incremental_id() with null reference!"
              << std::endl;
    return value;
  }
  if (f->internal_mark != 0) return value;
  f->internal_mark = 1;
  f->internal_local_id = value;
  if (f->internal_var_index == -1) return value + 1;
  long after_then = Bdd_incremental_id(f->internal_then, value + 1);
  return Bdd_incremental_id(f->internal_else, after_then);
}

long bddpp_manager::Bdd_node_size(bdd_node* f) {
  Bdd_clear_marks(f);
  return Bdd_incremental_id(f, 0);
}

long bddpp_manager::Bdd_size(bdd f) { return Bdd_node_size(f.node()); }

long bddpp_manager::Bdd_total_size() { return internal_next_node_id; }

int bddpp_manager::Bdd_is_correct(bdd f) {
  if (f.node() == nullptr) {
    std::cerr << "Warning: call  bddpp_manager::Bdd_is_correct() with a null reference!"
              << std::endl;
    return 0;
  }
  Bdd_clear_marks(f.node());
  Bdd_incremental_id(f.node(), 1);
  return f.node()->is_correct();
}
