// Nodes, handles, the unique table and the walks over a node's sub-graph.

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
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
  // The set must be empty before the assignment, whose release() would otherwise read members that
  // were never set.
  inline_[0] = inline_[1] = 0;
  *this = other;
}

bdd_index_set& bdd_index_set::operator=(const bdd_index_set& other) {
  // Without this test release() would throw away the very words about to be copied.
  if (this == &other) return *this;
  release();
  // Copies the form too: a bitmap stays a bitmap and a sorted list stays a list.
  allocate(other.base_, other.nwords_, other.sparse_);
  const uint64_t* src = other.words();
  uint64_t* dst = words();
  for (int k = 0; k < nwords_; k++) dst[k] = src[k];
  return *this;
}

bdd_index_set::~bdd_index_set() { release(); }

void bdd_index_set::release() {
  // The word count decides whether heap_ is owned, so it has to be read before it is reset.
  if (nwords_ > 2) delete[] heap_;
  heap_ = nullptr;
  nwords_ = 0;
  sparse_ = 0;
  base_ = 0;
  inline_[0] = inline_[1] = 0;
}

// Takes an empty set and does not free earlier words. In a bitmap, base is the index that bit 0
// stands for; in the sparse form each word is one element. Up to two words stay inline.
void bdd_index_set::allocate(long base, int nwords, int sparse) {
  base_ = base;
  nwords_ = nwords;
  sparse_ = sparse;
  inline_[0] = inline_[1] = 0;
  if (nwords > 2) {
    heap_ = new uint64_t[nwords];
    // Bits are ORed in later, so the words must start at zero.
    for (int k = 0; k < nwords; k++) heap_[k] = 0;
  }
}

namespace {

// ORs the bitmap (sbase, sw, sn) into (dbase, dw, dn); sbase >= dbase and the
// destination is wide enough.
void or_into(long dbase, uint64_t* dw, int dn, long sbase, const uint64_t* sw,
             int sn) {
  // With dbase 3 and sbase 70 the offset is 67, so wshift is 1 and bshift 3: source word 0 lands
  // in word 1 moved up by 3 bits, and its top 3 bits spill into word 2.
  long offset = sbase - dbase;
  long wshift = offset / 64;
  int bshift = static_cast<int>(offset % 64);
  for (int k = 0; k < sn; k++) {
    uint64_t w = sw[k];
    if (w == 0) continue;
    long d = wshift + k;
    dw[d] |= w << bshift;
    // A shift by 64 is undefined, hence the test on bshift. At the last destination word nothing
    // is lost, because a wide enough destination leaves no set bits to spill.
    if (bshift != 0 && d + 1 < dn) dw[d + 1] |= w >> (64 - bshift);
  }
}

}  // namespace

long bdd_index_set::first_element() const {
  if (nwords_ == 0) return -1;
  // Sparse words are sorted, so the first one is the minimum.
  return sparse_ ? static_cast<long>(words()[0]) : next_from(base_);
}

long bdd_index_set::last_element() const {
  if (nwords_ == 0) return -1;
  const uint64_t* w = words();
  if (sparse_) return static_cast<long>(w[nwords_ - 1]);
  for (int k = nwords_ - 1; k >= 0; k--) {
    // The zero test is needed because __builtin_clzll is undefined for 0. With base 10 and bit 5
    // as the highest in word 1, the result is 10 + 64 + 5 = 79.
    if (w[k] != 0) return base_ + 64L * k + (63 - __builtin_clzll(w[k]));
  }
  return -1;
}

bdd_index_set bdd_index_set::make_union(long index, const bdd_index_set& a,
                                        const bdd_index_set& b) {
  // Children come later in the order; a hand-made node may break that, so
  // the set starts at the lowest element whatever it is.
  long first = index, last = index;
  // Widens the range to cover both children; empty sets are skipped because their -1 is no
  // element.
  for (const bdd_index_set* s : {&a, &b}) {
    if (s->nwords_ == 0) continue;
    long lo = s->first_element(), hi = s->last_element();
    if (lo >= 0 && lo < first) first = lo;
    if (hi > last) last = hi;
  }
  // An upper bound on the words of a sparse result, since shared elements are counted twice.
  size_t at_most = 1 + a.size() + b.size();
  long bitmap_words = (last - first) / 64 + 1;
  bdd_index_set r;
  // Takes whichever form needs fewer words, with ties going to the bitmap. Elements 5, 100 and 200
  // would need 195 / 64 + 1 = 4 bitmap words against 3 sparse ones, so they are stored as a list.
  if (static_cast<size_t>(bitmap_words) <= at_most) {
    r.allocate(first, static_cast<int>(bitmap_words), 0);
    uint64_t* w = r.words();
    w[(index - first) / 64] |= uint64_t(1) << ((index - first) % 64);
    for (const bdd_index_set* s : {&a, &b}) {
      if (s->nwords_ == 0) continue;
      if (!s->sparse_) {
        // A bitmap built here has its own lowest element as its base, so s->base_ is not below
        // first, as or_into() requires.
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
  // count() and next_from() use binary search on the sparse form, so it must be sorted; removing
  // duplicates lets size() return the word count.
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
  // A negative index has to be rejected here, since the sparse branch converts it to a huge
  // unsigned value.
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

// Returns the smallest element at or above index, or -1 if there is none. Iteration rests on this
// for both forms.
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
  // Clears the bits below the start. With base 10 and index 15 the offset is 5, so bits 0 to 4 are
  // masked off. Later words are taken whole.
  uint64_t cur = w[k] & (~0ULL << (off % 64));
  while (true) {
    if (cur != 0) return base_ + 64 * k + __builtin_ctzll(cur);
    k++;
    if (k >= nwords_) return -1;
    cur = w[k];
  }
}

bdd_index_set::const_iterator& bdd_index_set::const_iterator::operator++() {
  // A position of -1 is the end, and advancing from there stays there.
  if (pos_ >= 0) pos_ = set_->next_from(pos_ + 1);
  return *this;
}

bdd_index_set::const_iterator bdd_index_set::begin() const {
  return const_iterator(this, first_element());
}

std::set<long> bdd_index_set::to_set() const {
  std::set<long> s;
  // Elements come in ascending order, so the end is the right insertion hint and spares a search
  // for each one.
  for (long i : *this) s.insert(s.end(), i);
  return s;
}

bool bdd_index_set::intersects(const bdd_index_set& other) const {
  if (nwords_ == 0 || other.nwords_ == 0) return false;
  // Walk the smaller set and probe the other one.
  const bdd_index_set& a = size() <= other.size() ? *this : other;
  // Repeats the comparison of the line above so that on equal sizes a and b are still different
  // sets.
  const bdd_index_set& b = size() <= other.size() ? other : *this;
  for (long i : a) {
    if (b.count(i)) return true;
  }
  return false;
}

// Compares elements, not words, because equal sets may be stored in different forms.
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
      internal_then(nullptr),
      internal_else(nullptr),
      internal_global_id(0),
      internal_nb_refs(0),
      internal_var_index(-3),
      internal_local_id(0),
      internal_handles(0),
      internal_else_link_type(1),
      internal_mark(0),
      internal_gc_mark(0) {}

// Both children must be non-null for a decision node with a manager. Their counts are not raised
// here; Find_or_create_bdd_node() does that for the nodes it makes.
bdd_node::bdd_node(bddpp_manager* manager_ref, long global_id, long var_index,
                   int64_t nb_refs, int else_link_type, bdd_node* then_node,
                   bdd_node* else_node)
    : internal_manager_ref(manager_ref),
      internal_then(then_node),
      internal_else(else_node),
      internal_global_id(global_id),
      internal_nb_refs(nb_refs),
      internal_var_index(static_cast<int32_t>(var_index)),
      internal_local_id(0),
      internal_handles(0),
      internal_else_link_type(static_cast<int16_t>(else_link_type)),
      internal_mark(0),
      internal_gc_mark(0) {
  // Comes after all fields are set, since the table hashes the index, polarity and child ids.
  if (var_index >= 0 && manager_ref != nullptr) manager_ref->Map_integrate(this);
}

bdd_node::~bdd_node() {
  // The lookup reads the children's ids, so both children must still be alive. Bulk deletion
  // removes the entries first and clears the manager pointer to skip this.
  if (internal_var_index >= 0 && internal_manager_ref != nullptr)
    internal_manager_ref->Map_suppress(this);
}

namespace {

// Large zeroed memory in 2 MB pages where the kernel offers them: a fresh
// page costs a fault, and one fault per 2 MB is far cheaper than 512.
const size_t huge_page = size_t(2) << 20;

// Works because huge_page is a power of two: 3 MB becomes 4 MB and exactly 2 MB stays as it is.
size_t huge_round(size_t bytes) { return (bytes + huge_page - 1) & ~(huge_page - 1); }

void* huge_zeroed(size_t bytes) {
  size_t size = huge_round(bytes);
  // One page more than needed is mapped, so an aligned range of the full size fits wherever the
  // kernel puts it.
  void* raw = mmap(nullptr, size + huge_page, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  // For 2 MB mapped from address 5 MB to 9 MB, the aligned start is 6 MB; the pieces 5 to 6 and 8
  // to 9 are given back.
  uintptr_t aligned = (start + huge_page - 1) & ~(uintptr_t(huge_page) - 1);
  if (aligned > start) munmap(raw, aligned - start);
  uintptr_t tail = aligned + size;
  uintptr_t raw_end = start + size + huge_page;
  if (raw_end > tail) munmap(reinterpret_cast<void*>(tail), raw_end - tail);
  // This is just advice: if the kernel refuses, the memory works with ordinary pages, so the
  // result is ignored.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

// Needs the byte count that was asked for, because it repeats the same rounding.
void huge_free(void* p, size_t bytes) {
  if (p != nullptr) munmap(p, huge_round(bytes));
}

// Free nodes of this thread, linked through their first word, and the rest
// of the current block. Blocks are kept for the thread's next nodes.
struct node_pool {
  void* free_list;
  char* next;
  char* end;
};
// One pool per thread means no locking. A node goes to the pool of the thread that deletes it, not
// the one that created it.
thread_local node_pool pool = {nullptr, nullptr, nullptr};
// Rounds down, so any remainder too small for a node stays unused.
const size_t pool_block_nodes = huge_page / sizeof(bdd_node);

}  // namespace

void* bdd_node::operator new(size_t size) {
  // A derived class of another size would not fit the fixed cells.
  if (size != sizeof(bdd_node)) return ::operator new(size);
  if (pool.free_list != nullptr) {
    void* p = pool.free_list;
    // The first word of a free cell links to the next one. A recycled cell still holds old bytes,
    // so the constructor has to set the fields.
    pool.free_list = *static_cast<void**>(p);
    return p;
  }
  // Both pointers start null, so the first request maps a block. Testing equality is enough
  // because a block is a whole number of nodes.
  if (pool.next == pool.end) {
    pool.next = static_cast<char*>(huge_zeroed(pool_block_nodes * sizeof(bdd_node)));
    pool.end = pool.next + pool_block_nodes * sizeof(bdd_node);
  }
  void* p = pool.next;
  pool.next += sizeof(bdd_node);
  return p;
}

void bdd_node::operator delete(void* p, size_t size) {
  if (p == nullptr) return;
  // Must mirror the test in operator new, or memory would go back to the wrong allocator.
  if (size != sizeof(bdd_node)) {
    ::operator delete(p);
    return;
  }
  *static_cast<void**>(p) = pool.free_list;
  pool.free_list = p;
}

int64_t bdd_node::signature() const {
  if (internal_var_index < 0) return internal_var_index;
  return bdd_node_signature(internal_var_index, internal_else_link_type, internal_then,
                            internal_else);
}

// Computes the set on first use and then keeps it, so a node's children must be settled before
// anyone asks.
const bdd_index_set& bdd_dep_field::get() const {
  static const bdd_index_set no_set;
  if (set_ != nullptr) return *set_;
  // Steps back from the field's own address to the node around it. This holds as long as the field
  // lives as internal_var_index_dep inside a bdd_node.
  const bdd_node* n = reinterpret_cast<const bdd_node*>(
      reinterpret_cast<const char*>(this) - offsetof(bdd_node, internal_var_index_dep));
  // The terminal depends on no variable.
  if (n->internal_var_index < 0) return no_set;
  n->compute_dependencies();
  return *set_;
}

void bdd_node::compute_dependencies() const {
  // Children before parents, without recursion: paths can be as long as
  // the variable count.
  static const bdd_index_set no_set;
  // True for a decision node whose set is still to be computed; a null child or the terminal has
  // nothing to wait for.
  auto pending = [](const bdd_node* c) {
    return c != nullptr && c->internal_var_index >= 0 &&
           c->internal_var_index_dep.set_ == nullptr;
  };
  std::vector<const bdd_node*> stack;
  stack.push_back(this);
  while (!stack.empty()) {
    const bdd_node* n = stack.back();
    // Two parents may each have pushed this node before it was computed.
    if (n->internal_var_index_dep.set_ != nullptr) {
      stack.pop_back();
      continue;
    }
    // A node that is its own child would wait for itself forever, so that edge counts as absent.
    const bdd_node* t = n->internal_then == n ? nullptr : n->internal_then;
    const bdd_node* e = n->internal_else == n ? nullptr : n->internal_else;
    bool ready = true;
    if (pending(t)) {
      stack.push_back(t);
      ready = false;
    }
    if (pending(e)) {
      stack.push_back(e);
      ready = false;
    }
    // The node stays on the stack below its children and is looked at again once they are done.
    if (!ready) continue;
    stack.pop_back();
    const bdd_index_set& ts = t != nullptr && t->internal_var_index >= 0
                                  ? *t->internal_var_index_dep.set_
                                  : no_set;
    const bdd_index_set& es = e != nullptr && e->internal_var_index >= 0
                                  ? *e->internal_var_index_dep.set_
                                  : no_set;
    // A node of index 0 with the literal of index 2 on one side and the terminal on the other gets
    // {0, 2}.
    n->internal_var_index_dep.set_ =
        new bdd_index_set(bdd_index_set::make_union(n->internal_var_index, ts, es));
  }
}

// Identifies children by id instead of address, which gives keys an order that does not depend on
// memory layout. Id 0 stands for an absent child.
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
  // Bit 0 is the polarity, the else id starts at bit 1, the then id at bit 23 and the index at bit
  // 45. Index 0 with then id 2, else id 1 and a plain edge gives 16777216 + 2 + 1 = 16777219. Ids
  // of 4194304 and up run into the next field.
  uint64_t s = (i << 45) | (t << 23) | (e << 1) | (else_link_type == 1 ? 1u : 0u);
  return static_cast<int64_t>(s);
}

// Ids, counts and marks take no part, and children are compared by address, not by structure.
int operator==(const bdd_node& n1, const bdd_node& n2) {
  return n1.internal_var_index == n2.internal_var_index &&
         n1.internal_else_link_type == n2.internal_else_link_type &&
         n1.internal_then == n2.internal_then &&
         n1.internal_else == n2.internal_else &&
         n1.internal_var_index_dep == n2.internal_var_index_dep;
}

// Checks that each path runs through strictly rising variable indexes down to the terminal, which
// also rules out cycles. The constant itself passes.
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
      // Also rejects a child with an unset index, since that is negative.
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

namespace {

// Two counts are kept: internal_nb_refs also covers edges from parents, while internal_handles
// covers handles alone and tells reclaim_now() where to start.
inline void take(bdd_node* n) {
  if (n != nullptr) {
    n->internal_nb_refs++;
    n->internal_handles++;
  }
}

// Reaching zero frees nothing. The node stays in the unique table, where a later lookup may find
// it again, until Bdd_gc() or a reclaim removes it.
inline void release(bdd_node* n) {
  if (n != nullptr) {
    n->internal_nb_refs--;
    n->internal_handles--;
  }
}

}  // namespace

bdd::bdd(bddpp_manager* manager_ref, int link_type_param,
         bdd_node* bdd_node_param)
    : internal_manager_ref(manager_ref), internal_link_type(link_type_param),
      internal_bdd_node(bdd_node_param) {
  take(internal_bdd_node);
}

bdd::bdd(const bdd& instance)
    : internal_manager_ref(instance.internal_manager_ref),
      internal_link_type(instance.internal_link_type),
      internal_bdd_node(instance.internal_bdd_node) {
  take(internal_bdd_node);
}

bdd::bdd(bdd&& instance) noexcept
    : internal_manager_ref(instance.internal_manager_ref),
      internal_link_type(instance.internal_link_type),
      internal_bdd_node(instance.internal_bdd_node) {
  // The count passes over with the pointer, so neither node count changes. The source becomes an
  // uninitialized handle whose destructor does nothing.
  instance.internal_manager_ref = nullptr;
  instance.internal_link_type = 0;
  instance.internal_bdd_node = nullptr;
}

bdd& bdd::operator=(const bdd& instance) {
  internal_manager_ref = instance.internal_manager_ref;
  internal_link_type = instance.internal_link_type;
  // On the same node the counts are already right, which also covers self-assignment.
  if (instance.internal_bdd_node != internal_bdd_node) {
    release(internal_bdd_node);
    internal_bdd_node = instance.internal_bdd_node;
    take(internal_bdd_node);
  }
  return *this;
}

bdd& bdd::operator=(bdd&& instance) noexcept {
  // Without this test a self-move would clear the handle and drop its count.
  if (this == &instance) return *this;
  bdd_node* old = internal_bdd_node;
  internal_manager_ref = instance.internal_manager_ref;
  internal_link_type = instance.internal_link_type;
  internal_bdd_node = instance.internal_bdd_node;
  instance.internal_manager_ref = nullptr;
  instance.internal_link_type = 0;
  instance.internal_bdd_node = nullptr;
  release(old);
  return *this;
}

bdd::~bdd() { release(internal_bdd_node); }

// A negated handle on node 5 with the name n gives "not n(5)". A handle without a node shows id 0.
std::string bdd::vhdl_node_name(const std::string& generic_name) const {
  std::string s;
  if (internal_link_type == -1) s = "not ";
  unsigned long id = internal_bdd_node
                         ? static_cast<unsigned long>(internal_bdd_node->internal_global_id)
                         : 0;
  return s + generic_name + "(" + unslong2S(id) + ")";
}

// Takes constant time. It amounts to comparing functions as long as the unique table holds one
// node per tuple.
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
    os << "node signature: " << instance.internal_bdd_node->signature();
  return os;
}

// ---------------------------------------------------------------------------
// Unique table

namespace {

// Capacities start at a power of two and double, so cap_ - 1 can serve as the mask for slot
// numbers.
const size_t map_min_capacity = 1024;

// Slot arrays of a large table take whole 2 MB pages, zeroed by the kernel.
const size_t map_huge_capacity = size_t(1) << 18;

// Both ways return zeroed memory, and a zero slot means empty. The limit of 262144 slots of 8
// bytes is exactly one 2 MB page.
uint64_t* map_new_slots(size_t cap) {
  if (cap < map_huge_capacity) return new uint64_t[cap]();
  return static_cast<uint64_t*>(huge_zeroed(cap * sizeof(uint64_t)));
}

// The capacity picks the allocator, so it must be the one the slots were made with.
void map_free_slots(uint64_t* slots, size_t cap) {
  if (cap < map_huge_capacity)
    delete[] slots;
  else
    huge_free(slots, cap * sizeof(uint64_t));
}

inline uint64_t slot_tag(uint64_t h) { return h >> 48; }

// The address takes the low 48 bits and the hash tag the top 16. A non-null node can therefore not
// look like an empty slot.
inline uint64_t make_slot(bdd_node* n, uint64_t h) {
  return reinterpret_cast<uint64_t>(n) | (slot_tag(h) << 48);
}

// Children are compared by address. This is the final check after a tag match, since different
// tuples can share a tag.
inline bool same_tuple(const bdd_node* m, long var_index, const bdd_node* then_node,
                       const bdd_node* else_node, int else_link_type) {
  return m->internal_then == then_node && m->internal_else == else_node &&
         m->internal_var_index == var_index && m->internal_else_link_type == else_link_type;
}

}  // namespace

bdd_node_map::bdd_node_map()
    : slots_(map_new_slots(map_min_capacity)), cap_(map_min_capacity), used_(0) {}

bdd_node_map::~bdd_node_map() { map_free_slots(slots_, cap_); }

// Built on ids, so a node's home slot does not depend on where it lies in memory. The closing
// shifts and multiply spread the input over both ends: the low bits choose the slot and the top 16
// form the tag.
uint64_t bdd_node_map::hash_of(long var_index, long then_id, long else_id,
                               int else_plain) {
  uint64_t h = static_cast<uint64_t>(var_index) * 0x9E3779B97F4A7C15ULL;
  h ^= static_cast<uint64_t>(then_id) * 0xC2B2AE3D27D4EB4FULL;
  // Else id 5 becomes 11 on a plain edge and 10 on a negated one, so the two hash apart.
  h ^= (static_cast<uint64_t>(else_id) << 1 | static_cast<uint64_t>(else_plain)) *
       0x165667B19E3779F9ULL;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 32;
  return h;
}

uint64_t bdd_node_map::hash_of(const bdd_node* n) {
  return hash_of(n->internal_var_index, n->internal_then->internal_global_id,
                 n->internal_else->internal_global_id,
                 n->internal_else_link_type == 1 ? 1 : 0);
}

bdd_node* bdd_node_map::find(long var_index, const bdd_node* then_node,
                             const bdd_node* else_node, int else_link_type) const {
  uint64_t h = hash_of(var_index, then_node->internal_global_id,
                       else_node->internal_global_id, else_link_type == 1 ? 1 : 0);
  uint64_t tag = slot_tag(h);
  size_t mask = cap_ - 1;
  // Probes one slot at a time, wrapping at the end. The load limit kept by insert() guarantees an
  // empty slot that ends the loop.
  for (size_t i = h & mask;; i = (i + 1) & mask) {
    uint64_t slot = slots_[i];
    if (slot == 0) break;
    // A differing tag rules the slot out without touching the node's memory.
    if (slot_tag(slot) != tag) continue;
    bdd_node* n = node_of(slot);
    if (same_tuple(n, var_index, then_node, else_node, else_link_type)) return n;
  }
  // Entries set by hand are looked up by key, so the node returned may have fields other than
  // those asked for.
  if (!foreign_.empty()) {
    bdd_node_key k{var_index, then_node->internal_global_id, else_node->internal_global_id,
                   else_link_type == 1 ? 1 : 0};
    auto it = foreign_.find(k);
    if (it != foreign_.end()) return it->second;
  }
  return nullptr;
}

void bdd_node_map::grow() {
  size_t old_cap = cap_;
  uint64_t* old_slots = slots_;
  cap_ = old_cap * 2;
  slots_ = map_new_slots(cap_);
  size_t mask = cap_ - 1;
  for (size_t j = 0; j < old_cap; j++) {
    if (old_slots[j] == 0) continue;
    // A slot keeps just 16 bits of the hash, so it has to be computed again from the node, whose
    // children must be alive.
    size_t i = hash_of(node_of(old_slots[j])) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    // The slot moves unchanged, because neither the address nor the tag depends on the capacity.
    slots_[i] = old_slots[j];
  }
  map_free_slots(old_slots, old_cap);
}

void bdd_node_map::insert(bdd_node* n) {
  // The top 16 bits are needed for the tag, so a higher address could not be restored from its
  // slot.
  if (reinterpret_cast<uint64_t>(n) >> 48) {
    std::cerr << "FATAL ERROR: bdd node address beyond 48 bits" << std::endl;
    exit(1);
  }
  // The new node takes over from an entry set by hand under its key, so a key is not held in both
  // places.
  if (!foreign_.empty()) foreign_.erase(n->key());
  // Kept at most 70% full: probes stay short.
  if (10 * (used_ + 1) > 7 * cap_) grow();
  // Comes after the possible grow(), which changes the mask. At 1024 slots holding 716 nodes the
  // next call doubles the table, as 7170 exceeds 7168.
  uint64_t h = hash_of(n);
  size_t mask = cap_ - 1;
  size_t i = h & mask;
  for (;; i = (i + 1) & mask) {
    uint64_t slot = slots_[i];
    if (slot == 0) break;
    if (slot_tag(slot) == slot_tag(h) &&
        same_tuple(node_of(slot), n->internal_var_index, n->internal_then,
                   n->internal_else, n->internal_else_link_type)) {
      // An equal tuple is replaced by the newer node. The count stays the same, and the older node
      // leaves the table without being freed.
      slots_[i] = make_slot(n, h);
      return;
    }
  }
  slots_[i] = make_slot(n, h);
  used_++;
}

// Rehashes the entries that follow, so their children must be alive even though their own nodes
// are staying.
void bdd_node_map::remove_slot(size_t i) {
  // Backward shift: later entries of the run move up, so that no probe
  // sequence is cut.
  size_t mask = cap_ - 1;
  slots_[i] = 0;
  used_--;
  for (size_t j = (i + 1) & mask; slots_[j] != 0; j = (j + 1) & mask) {
    size_t home = hash_of(node_of(slots_[j])) & mask;
    // An entry may stay if its home lies after the hole. With the hole at 5 and an entry at 7,
    // home 6 stays and home 5 moves. With the hole wrapped at 1022 and an entry at 1 in 1024
    // slots, home 1023 stays and home 1022 moves.
    bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (stays) continue;
    slots_[i] = slots_[j];
    slots_[j] = 0;
    // The moved entry leaves a new hole, which later entries are then tested against.
    i = j;
  }
}

// Takes out the entry without freeing the node, and does nothing if no entry matches. The children
// must be alive to give their ids.
void bdd_node_map::erase_key_of(const bdd_node* n) {
  if (!foreign_.empty() && foreign_.erase(n->key()) > 0) return;
  uint64_t h = hash_of(n);
  size_t mask = cap_ - 1;
  for (size_t i = h & mask; slots_[i] != 0; i = (i + 1) & mask) {
    if (slot_tag(slots_[i]) == slot_tag(h) &&
        same_tuple(node_of(slots_[i]), n->internal_var_index, n->internal_then,
                   n->internal_else, n->internal_else_link_type)) {
      remove_slot(i);
      return;
    }
  }
}

// Works from ids alone, for callers who have no child pointers. A miss returns cap_, which is one
// past the last valid slot.
size_t bdd_node_map::slot_of_key(const bdd_node_key& k) const {
  uint64_t h = hash_of(k.var_index, k.then_id, k.else_id, k.else_plain);
  size_t mask = cap_ - 1;
  for (size_t i = h & mask; slots_[i] != 0; i = (i + 1) & mask) {
    if (slot_tag(slots_[i]) == slot_tag(h) && node_of(slots_[i])->key() == k) return i;
  }
  return cap_;
}

size_t bdd_node_map::count(const bdd_node_key& k) const {
  if (foreign_.count(k)) return 1;
  return slot_of_key(k) < cap_ ? 1 : 0;
}

bdd_node* bdd_node_map::at(const bdd_node_key& k) const {
  auto it = foreign_.find(k);
  if (it != foreign_.end()) return it->second;
  size_t i = slot_of_key(k);
  if (i == cap_) throw std::out_of_range("bdd_node_map::at");
  return node_of(slots_[i]);
}

// Removes the entry but leaves the node itself alive.
size_t bdd_node_map::erase(const bdd_node_key& k) {
  if (foreign_.erase(k) > 0) return 1;
  size_t i = slot_of_key(k);
  if (i == cap_) return 0;
  remove_slot(i);
  return 1;
}

bdd_node*& bdd_node_map::operator[](const bdd_node_key& k) {
  auto it = foreign_.find(k);
  if (it != foreign_.end()) return it->second;
  // The entry may be given another node: keep it apart from the hashed
  // nodes, which are found by their own fields.
  bdd_node* held = nullptr;
  // A hashed node under this key is moved out of its slot, so the caller's reference becomes the
  // one entry for it. An absent key gets a null entry, even if the caller just reads.
  size_t i = slot_of_key(k);
  if (i < cap_) {
    held = node_of(slots_[i]);
    remove_slot(i);
  }
  return foreign_.emplace(k, held).first->second;
}

// Iterates over a sorted copy: changes made to the table afterwards are not seen, and each call
// pays for a full copy and sort.
bdd_node_map::iterator bdd_node_map::begin() const {
  auto snap = std::make_shared<std::vector<value_type>>();
  snap->reserve(size());
  for_each_hashed([&](bdd_node* n) { snap->emplace_back(n->key(), n); });
  for (const auto& e : foreign_) snap->emplace_back(e.first, e.second);
  std::sort(snap->begin(), snap->end(),
            [](const value_type& a, const value_type& b) { return a.first < b.first; });
  return iterator(snap, 0);
}

void bddpp_manager::Map_integrate(bdd_node* f) {
  if (internal_bdd_node_map == nullptr || f == nullptr) return;
  internal_bdd_node_map->insert(f);
}

void bddpp_manager::Map_suppress(bdd_node* f) {
  if (internal_bdd_node_map == nullptr || f == nullptr) return;
  internal_bdd_node_map->erase_key_of(f);
}

bdd_node* bddpp_manager::Find_or_create_bdd_node(long index, int then_link_soon,
                                                 int else_link_soon,
                                                 bdd_node* then_soon,
                                                 bdd_node* else_soon,
                                                 int& toggle) {
  // The then-edge is made plain by moving its polarity to the result.
  int e = else_link_soon * then_link_soon;
  // Negating the result flips both branches: with then -1 and else 1, e becomes -1 and toggle
  // changes sign. A function and its negation thus share a node. This happens before any return,
  // so toggle is updated even for a constant.
  toggle *= then_link_soon;
  if (index == -1) return internal_bdd_node_one;
  if (index < -1) return nullptr;
  if (then_soon == nullptr || else_soon == nullptr) return nullptr;
  // Equal polarities make both branches the same constant. Opposite ones give the variable itself,
  // whose literal already exists. Neither return raises a count, unlike the paths further down.
  if (then_soon == internal_bdd_node_one && else_soon == internal_bdd_node_one) {
    if (e == 1) return internal_bdd_node_one;
    // No literal node for an undeclared variable.
    if (index >= internal_bdd_vars) return nullptr;
    return internal_variables_table[index];
  }
  // Variables must rise strictly along each path, or equal functions could get different nodes.
  // The terminal is exempt because its index is -1.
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
  bdd_node* found = internal_bdd_node_map->find(index, then_soon, else_soon, e);
  if (found != nullptr) {
    // The count is for the caller. The children's counts stay, since the existing edges were
    // counted when the node was made.
    found->inc_nbrefs();
    return found;
  }
  // The new node starts with a count of 1 for the caller and enters the table through its
  // constructor.
  bdd_node* n = new bdd_node(this, internal_next_node_id, index, 1, e,
                             then_soon, else_soon);
  internal_next_node_id++;
  // One count for each new edge; reclaim_now() gives them back when the node goes.
  then_soon->inc_nbrefs();
  else_soon->inc_nbrefs();
  return n;
}

void bddpp_manager::Bdd_gc() {
  if (internal_bdd_node_map == nullptr) return;
  std::vector<bdd_node*> dead;
  internal_bdd_node_map->for_each([&](bdd_node* n) {
    if (n->internal_var_index == -1) return;
    // Literals stay whatever their count, because the variables table points to them.
    if (n->internal_var_index < internal_bdd_vars &&
        internal_variables_table[n->internal_var_index] == n)
      return;
    if (n->internal_nb_refs <= 0) dead.push_back(n);
  });
  if (dead.empty()) return;
  // Leave the table first, while every child is still alive to give its id.
  for (bdd_node* n : dead) Map_suppress(n);
  for (bdd_node* n : dead) {
    // The entry is already gone, so the destructor must not look it up again through children that
    // may be freed.
    n->internal_manager_ref = nullptr;
    delete n;
  }
  // Cached results could still name nodes that were just freed.
  apply_cache_clear();
}

// ---------------------------------------------------------------------------
// Reclaiming of dead nodes

void bddpp_manager::Bdd_set_reclaim_threshold(long nodes) {
  // Sets the floor and the next trigger together, so the new value counts at once instead of after
  // the next sweep.
  internal_reclaim_threshold = nodes;
  internal_reclaim_at = nodes;
}

long bddpp_manager::Bdd_reclaim() {
  if (internal_bdd_node_map == nullptr) return 0;
  size_t before = internal_bdd_node_map->size();
  // The trigger is saved and put back, so a sweep asked for by hand does not shift the automatic
  // one. The result is the number of nodes that left the table.
  long at = internal_reclaim_at;
  reclaim_now();
  internal_reclaim_at = at;
  return static_cast<long>(before - internal_bdd_node_map->size());
}

void bddpp_manager::reclaim_now() {
  bdd_node_map& table = *internal_bdd_node_map;
  // Live: what a handle, a variable, an association or an entry set by
  // hand holds, and everything below. The walk has a mark of its own, so
  // the walks' marks survive it.
  std::vector<bdd_node*> stack;
  // Marks a node when it is pushed, so a shared node goes on the stack once. The terminal is
  // skipped, as it is not subject to reclaiming.
  auto reach = [&](bdd_node* n) {
    if (n != nullptr && n->internal_var_index >= 0 && !n->internal_gc_mark) {
      n->internal_gc_mark = 1;
      stack.push_back(n);
    }
  };
  table.for_each([&](bdd_node* n) {
    // Starts from handles, not from internal_nb_refs: a node known just by a bare pointer is freed
    // even with a positive count, so it must be put in a handle before a sweep.
    if (n->internal_handles > 0) reach(n);
  });
  table.for_each_foreign([&](bdd_node* n) { reach(n); });
  for (long k = 0; k < internal_bdd_vars; k++) {
    reach(internal_variables_table[k]);
    reach(internal_assoc_var_table[k]);
  }
  while (!stack.empty()) {
    bdd_node* n = stack.back();
    stack.pop_back();
    reach(n->internal_then);
    reach(n->internal_else);
  }
  std::vector<bdd_node*> dead;
  table.for_each([&](bdd_node* n) {
    // Clearing here leaves the survivors unmarked for the next sweep without another pass.
    if (n->internal_gc_mark)
      n->internal_gc_mark = 0;
    else
      dead.push_back(n);
  });
  // Leave the table while every child is still alive to give its id; a
  // freed node gives back the counts it held on its children.
  for (bdd_node* n : dead) table.erase_key_of(n);
  for (bdd_node* n : dead) {
    // All counts are lowered before any node is deleted, because a child may itself be in the dead
    // list.
    n->internal_then->internal_nb_refs--;
    n->internal_else->internal_nb_refs--;
  }
  for (bdd_node* n : dead) {
    n->internal_manager_ref = nullptr;
    delete n;
  }
  long live = static_cast<long>(table.size());
  // Doubling keeps sweeps from coming too often as the live set grows. With a threshold of
  // 1048576, 900000 live nodes put the next trigger at 1800000, while 100000 leave it at 1048576.
  internal_reclaim_at = std::max(internal_reclaim_threshold, 2 * live);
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
    // Null children are pushed without a test and dropped here.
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
  // The constructors do not enter the terminal in the table, so its mark is cleared separately.
  internal_bdd_node_one->internal_mark = 0;
  internal_bdd_node_map->for_each([](bdd_node* n) { n->internal_mark = 0; });
}

// Numbers unmarked nodes from value upward, node first, then the then-side, then the else-side,
// and returns the next free number. Marks must be cleared beforehand. Recursion goes as deep as
// the longest path.
long bddpp_manager::Bdd_incremental_id(bdd_node* f, long value) {
  if (f == nullptr) {
    std::cerr << "Warning: call bddpp_manager::Bdd_incremental_id() with null reference!"
              << std::endl;
    return value;
  }
  // A node reached again keeps its first number and uses up none.
  if (f->internal_mark != 0) return value;
  f->internal_mark = 1;
  f->internal_local_id = static_cast<int32_t>(value);
  if (f->internal_var_index == -1) return value + 1;
  long after_then = Bdd_incremental_id(f->internal_then, value + 1);
  return Bdd_incremental_id(f->internal_else, after_then);
}

// Counts the terminal too: a constant has size 1. A literal takes 0, its terminal 1, and the
// second edge adds nothing, so its size is 2. A null node gives a warning and 0.
long bddpp_manager::Bdd_node_size(bdd_node* f) {
  Bdd_clear_marks(f);
  return Bdd_incremental_id(f, 0);
}

long bddpp_manager::Bdd_size(bdd f) { return Bdd_node_size(f.node()); }

// Returns the next id to hand out: 2 in a new manager, and not lowered when nodes are freed.
long bddpp_manager::Bdd_total_size() { return internal_next_node_id; }

int bddpp_manager::Bdd_is_correct(bdd f) {
  if (f.node() == nullptr) {
    std::cerr << "Warning: call  bddpp_manager::Bdd_is_correct() with a null reference!"
              << std::endl;
    return 0;
  }
  // As a side effect the marks stay set and the local ids run from 1. The check itself keeps its
  // own set of visited nodes and does not read them.
  Bdd_clear_marks(f.node());
  Bdd_incremental_id(f.node(), 1);
  return f.node()->is_correct();
}
