#ifndef BDD_BDDPP_H
#define BDD_BDDPP_H

// BDD package: reduced ordered binary decision diagrams with complement
// edges. A bddpp_manager owns every node of one family of BDDs; bdd handles
// are values (manager, polarity, node) that must not outlive their manager.
// Constant 1 is the terminal node with polarity +1, constant 0 the terminal
// with polarity -1; then-edges are never complemented.
//
// A literal table is an int array indexed by variable index:
// 0 = negative literal / false, 1 = positive literal / true,
// 2 = absent / don't care / unknown.

#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class bddpp_manager;
class bdd_node;
class bdd;

// Set of variable indices of a node's sub-graph. Every index in it is at
// least the node's own index, so it is kept as a bit array starting at
// that index; this keeps wide supports small and unions cheap.
class bdd_index_set {
 public:
  bdd_index_set();
  bdd_index_set(const bdd_index_set& other);
  bdd_index_set& operator=(const bdd_index_set& other);
  ~bdd_index_set();

  // {index} united with a and b (every element of a and b is above index).
  static bdd_index_set make_union(long index, const bdd_index_set& a,
                                  const bdd_index_set& b);

  size_t size() const;
  bool empty() const { return nwords_ == 0; }
  size_t count(long index) const;  // 1 when present, else 0
  std::set<long> to_set() const;
  bool intersects(const bdd_index_set& other) const;
  bool operator==(const bdd_index_set& other) const;
  bool operator!=(const bdd_index_set& other) const { return !(*this == other); }

  class const_iterator {
   public:
    const_iterator(const bdd_index_set* s, long pos) : set_(s), pos_(pos) {}
    long operator*() const { return pos_; }
    const_iterator& operator++();
    bool operator==(const const_iterator& o) const { return pos_ == o.pos_; }
    bool operator!=(const const_iterator& o) const { return pos_ != o.pos_; }

   private:
    const bdd_index_set* set_;
    long pos_;  // -1 at the end
  };
  const_iterator begin() const;
  const_iterator end() const { return const_iterator(this, -1); }

 private:
  const uint64_t* words() const { return nwords_ <= 2 ? inline_ : heap_; }
  uint64_t* words() { return nwords_ <= 2 ? inline_ : heap_; }
  long next_from(long index) const;  // first element >= index, or -1
  long first_element() const;        // -1 when empty
  long last_element() const;         // -1 when empty
  void allocate(long base, int nwords, int sparse);
  void release();

  // Two forms, whichever is smaller: a bitmap of nwords_ words from base_,
  // or (sparse_) the nwords_ elements in ascending order. Supports of
  // circuit equations are few variables spread over a wide range, where a
  // bitmap would take a word per 64 indices of the range.
  long base_;
  int nwords_;
  int sparse_;
  uint64_t inline_[2];
  uint64_t* heap_;
};

// Key of a node in the unique table: the full (index, then node, else node,
// else polarity) tuple, ordered like the packed 64-bit signature while that
// one does not overflow, but without its limits on ids and indices.
struct bdd_node_key {
  long var_index;
  long then_id;   // global id of the then-child
  long else_id;   // global id of the else-child
  int else_plain; // 1 for a plain else-edge, 0 for a complemented one

  bool operator<(const bdd_node_key& o) const {
    if (var_index != o.var_index) return var_index < o.var_index;
    if (then_id != o.then_id) return then_id < o.then_id;
    if (else_id != o.else_id) return else_id < o.else_id;
    return else_plain < o.else_plain;
  }
  bool operator==(const bdd_node_key& o) const {
    return var_index == o.var_index && then_id == o.then_id &&
           else_id == o.else_id && else_plain == o.else_plain;
  }
};

// The unique table: a hash table on the node tuple, open addressing with
// linear probing over node pointers. The package finds nodes by their
// children; the key operations and the iteration (in key order, over a
// snapshot) serve diagnostics and printers.
class bdd_node_map {
 public:
  typedef std::pair<bdd_node_key, bdd_node*> value_type;
  class iterator {
   public:
    iterator() : pos_(0) {}
    iterator(std::shared_ptr<const std::vector<value_type>> snap, size_t pos)
        : snap_(std::move(snap)), pos_(pos) {}
    const value_type& operator*() const { return (*snap_)[pos_]; }
    const value_type* operator->() const { return &(*snap_)[pos_]; }
    iterator& operator++() {
      pos_++;
      return *this;
    }
    bool operator==(const iterator& o) const { return at_end() == o.at_end() && (at_end() || pos_ == o.pos_); }
    bool operator!=(const iterator& o) const { return !(*this == o); }

   private:
    bool at_end() const { return !snap_ || pos_ >= snap_->size(); }
    std::shared_ptr<const std::vector<value_type>> snap_;
    size_t pos_;
  };

  bdd_node_map();
  ~bdd_node_map();
  bdd_node_map(const bdd_node_map&) = delete;
  bdd_node_map& operator=(const bdd_node_map&) = delete;

  size_t size() const { return used_ + foreign_.size(); }
  bool empty() const { return size() == 0; }
  // Node stored under (index, then, else, else polarity), or null.
  bdd_node* find(long var_index, const bdd_node* then_node, const bdd_node* else_node,
                 int else_link_type) const;
  // Stores n under its own key, replacing the node stored there.
  void insert(bdd_node* n);
  // Erases the entry stored under n's key (whichever node it holds).
  void erase_key_of(const bdd_node* n);
  // Calls visit(node) for every stored node, in no particular order.
  template <class F>
  void for_each(F visit) const {
    for_each_hashed(visit);
    for_each_foreign(visit);
  }
  template <class F>
  void for_each_hashed(F visit) const {
    for (size_t i = 0; i < cap_; i++)
      if (slots_[i] != 0) visit(node_of(slots_[i]));
  }
  template <class F>
  void for_each_foreign(F visit) const {
    for (const auto& e : foreign_) visit(e.second);
  }
  // Bytes taken by the table itself (not the nodes).
  size_t memory_bytes() const { return cap_ * sizeof(uint64_t); }

  size_t count(const bdd_node_key& k) const;
  bdd_node* at(const bdd_node_key& k) const;
  size_t erase(const bdd_node_key& k);
  // Entry under k, made when absent; a node put there by hand is found
  // under k by the package, whatever its own fields.
  bdd_node*& operator[](const bdd_node_key& k);
  iterator begin() const;
  iterator end() const { return iterator(); }

 private:
  static uint64_t hash_of(long var_index, long then_id, long else_id, int else_plain);
  static uint64_t hash_of(const bdd_node* n);
  // A slot holds the node's address in its low 48 bits and the top 16 bits
  // of its hash above them: most probes end without reading a node.
  static bdd_node* node_of(uint64_t slot) {
    return reinterpret_cast<bdd_node*>(slot & ((uint64_t(1) << 48) - 1));
  }
  size_t slot_of_key(const bdd_node_key& k) const;  // cap_ when absent
  void remove_slot(size_t i);
  void grow();

  uint64_t* slots_;
  size_t cap_;   // a power of two
  size_t used_;
  // Entries set by hand under a key that is not their node's own.
  std::map<bdd_node_key, bdd_node*> foreign_;
};

// Dependency set of a node, computed from its children on first use and
// kept until the node goes: most nodes are never asked for theirs.
class bdd_dep_field {
 public:
  bdd_dep_field() : set_(nullptr) {}
  ~bdd_dep_field() { delete set_; }
  bdd_dep_field(const bdd_dep_field&) = delete;
  bdd_dep_field& operator=(const bdd_dep_field&) = delete;

  const bdd_index_set& get() const;
  operator const bdd_index_set&() const { return get(); }
  size_t size() const { return get().size(); }
  bool empty() const { return get().empty(); }
  size_t count(long index) const { return get().count(index); }
  std::set<long> to_set() const { return get().to_set(); }
  bool intersects(const bdd_index_set& other) const { return get().intersects(other); }
  bool operator==(const bdd_index_set& other) const { return get() == other; }
  bool operator!=(const bdd_index_set& other) const { return get() != other; }
  bdd_index_set::const_iterator begin() const { return get().begin(); }
  bdd_index_set::const_iterator end() const { return get().end(); }
  void reset() {
    delete set_;
    set_ = nullptr;
  }

 private:
  friend class bdd_node;
  mutable bdd_index_set* set_;
};

// 64 bytes: the fields the operations read together come first.
class bdd_node {
 public:
  bddpp_manager* internal_manager_ref;
  bdd_node* internal_then;
  bdd_node* internal_else;
  long internal_global_id;
  int64_t internal_nb_refs;
  bdd_dep_field internal_var_index_dep;
  int32_t internal_var_index;
  int32_t internal_local_id;
  // Live handles on the node; what the reclaiming of dead nodes starts from.
  uint32_t internal_handles;
  int16_t internal_else_link_type;
  int8_t internal_mark;
  uint8_t internal_gc_mark;  // scratch of the reclaiming walk only

  bdd_node();
  bdd_node(bddpp_manager* manager_ref, long global_id, long var_index,
           int64_t nb_refs, int else_link_type, bdd_node* then_node,
           bdd_node* else_node);
  ~bdd_node();
  bdd_node(const bdd_node&) = delete;
  bdd_node& operator=(const bdd_node&) = delete;

  bddpp_manager* my_manager() const { return internal_manager_ref; }
  int64_t signature() const;
  long var_index() const { return internal_var_index; }
  std::set<long> var_index_dep() const { return internal_var_index_dep.to_set(); }
  int var_index_dep(long index) const {
    return internal_var_index_dep.count(index) ? 1 : 0;
  }
  long local_id() const { return internal_local_id; }
  void local_id(long value) { internal_local_id = static_cast<int32_t>(value); }
  long global_id() const { return internal_global_id; }
  int else_link_type() const { return internal_else_link_type; }
  bdd_node* then_node() const { return internal_then; }
  bdd_node* else_node() const { return internal_else; }
  void clear_mark() { internal_mark = 0; }
  void mark() { internal_mark = 1; }
  int is_marked() const { return internal_mark != 0 ? 1 : 0; }
  void inc_nbrefs() { internal_nb_refs++; }
  void dec_nbrefs() { internal_nb_refs--; }
  int64_t nbrefs() const { return internal_nb_refs; }

  int is_correct();

  // Unique-table key of this node (children must be alive).
  bdd_node_key key() const;

  // Nodes come from blocks of the thread that makes them: no allocator
  // bookkeeping per node, and neighbours in creation order share pages.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

 private:
  friend class bdd_dep_field;
  void compute_dependencies() const;
};

int64_t bdd_node_signature(long var_index, int else_link_type,
                           bdd_node* then_node, bdd_node* else_node);
int operator==(const bdd_node& n1, const bdd_node& n2);

class bdd {
 public:
  bddpp_manager* internal_manager_ref;
  int internal_link_type;
  bdd_node* internal_bdd_node;

  bdd();
  bdd(bddpp_manager* manager_ref, int link_type_param, bdd_node* bdd_node_param);
  bdd(const bdd& instance);
  // A moved-from handle is empty; moves leave the counts as they are.
  bdd(bdd&& instance) noexcept;
  bdd& operator=(const bdd& instance);
  bdd& operator=(bdd&& instance) noexcept;
  ~bdd();

  bddpp_manager* manager_ref() const { return internal_manager_ref; }
  int link_type() const { return internal_link_type; }
  bdd_node* node() const { return internal_bdd_node; }
  int initialised() const { return internal_bdd_node != nullptr ? 1 : 0; }
  std::string vhdl_node_name(const std::string& generic_name) const;
};

int operator==(const bdd& inst1, const bdd& inst2);
int operator!=(const bdd& inst1, const bdd& inst2);
std::ostream& operator<<(std::ostream& os, const bdd& instance);

std::string Bdd_version();

class bddpp_manager {
 public:
  long internal_bdd_vars;
  long internal_max_bdd_vars;
  long internal_next_node_id;
  std::string* internal_names_table;
  bdd_node** internal_variables_table;
  long* internal_idtoindex_table;
  bdd_node** internal_assoc_var_table;
  bdd_node_map* internal_bdd_node_map;
  std::unordered_map<std::string, long> internal_names_map;
  bdd_node* internal_bdd_node_one;
  // Polarity of each association whose function is complemented (-1); the
  // association table holds nodes only, and indices absent here are plain.
  std::map<long, int> internal_assoc_link_table;

  // ---- construction --------------------------------------------------------
  bddpp_manager();
  explicit bddpp_manager(bddpp_manager* pman);
  ~bddpp_manager();
  bddpp_manager(const bddpp_manager&) = delete;
  bddpp_manager& operator=(const bddpp_manager&) = delete;

  long Nb_bdd_vars() const { return internal_bdd_vars; }

  // ---- nodes and unique table ----------------------------------------------
  bdd_node* Find_or_create_bdd_node(long index, int then_link_soon,
                                    int else_link_soon, bdd_node* then_soon,
                                    bdd_node* else_soon, int& toggle);
  void Map_integrate(bdd_node* f);
  void Map_suppress(bdd_node* f);
  void Bdd_gc();
  void Bdd_clear_marks(bdd_node* fnode);
  void Bdd_clear_marks(bdd f);
  void Bdd_global_clear_marks();
  long Bdd_incremental_id(bdd_node* f, long value);
  long Bdd_node_size(bdd_node* f);
  long Bdd_size(bdd f);
  long Bdd_total_size();
  int Bdd_is_correct(bdd f);

  // Whether the Boolean apply memoises its sub-results (on by default).
  // Either way the same nodes are created in the same order and end with the
  // same reference counts: the memo adds, at the end of each operation, the
  // increments of the walks it saved.
  void Bdd_use_apply_cache(int on);

  // Reclaiming of dead nodes: once the unique table holds more than the
  // threshold (far above what small uses of the package reach), the
  // connectives first free every node that no handle, no variable or
  // association and no live node references, giving back the counts it
  // held on its children. Global ids are never reused. Bdd_reclaim runs it
  // now and returns the number of nodes freed; a threshold of 0 or less
  // turns it off.
  void Bdd_set_reclaim_threshold(long nodes);
  long Bdd_reclaim_threshold() const { return internal_reclaim_threshold; }
  long Bdd_reclaim();

  // ---- variables -----------------------------------------------------------
  bdd_node* New_node_var_last(const std::string& name_var);
  bdd New_var_last(const std::string& name_var);
  bdd New_var_before(const bdd& bddv, const std::string& name_var);
  bdd New_var_after(const bdd& bddv, const std::string& name_var);
  void Bdd_var_reorder();

  bdd Bdd_var_by_name(const std::string& name_var);
  long Index_var_by_name(const std::string& name_var);
  long Id_var_by_name(const std::string& name_var);
  bdd Bdd_var_by_index(long index);
  bdd Bdd_var_by_id(long id);
  std::string Name_var_by_index(long index);
  std::string Name_var_by_id(long id);
  long Bdd_if_index(bdd f);
  long Index_var_by_bdd(bdd f);
  long Bdd_if_id(bdd f);
  long Id_var_by_bdd(bdd f);
  std::string Name_var_by_bdd(bdd f);

  void Rename_var(const std::string& nouv, const std::string& actuel);
  void Change_name_by_index(long index, const std::string& nouvnom);
  void Change_name_by_id(long id, const std::string& nouvnom);
  void Replace_char_in_all_names(char anc, char nouv);
  void No_begin_underscore_name();

  std::string Bdd_version();
  long String_table_memory_size(std::string* table, int size);

  bdd Bdd_one();
  bdd Bdd_zero();
  bdd_node* Bdd_node_one();

  // ---- Boolean operations --------------------------------------------------
  bdd_node* Bdd_and(int x_link_type, bdd_node* x, int y_link_type, bdd_node* y,
                    int& link_type_result);
  bdd_node* Bdd_or(int x_link_type, bdd_node* x, int y_link_type, bdd_node* y,
                   int& link_type_result);
  bdd Bdd_and(const bdd& x, const bdd& y);
  bdd Bdd_or(const bdd& x, const bdd& y);
  bdd Bdd_not(const bdd& x);
  bdd Bdd_nand(const bdd& x, const bdd& y);
  bdd Bdd_nor(const bdd& x, const bdd& y);
  bdd Bdd_xor(const bdd& x, const bdd& y);
  bdd Bdd_xnor(const bdd& x, const bdd& y);
  bdd Bdd_eq(const bdd& f, const bdd& g);
  bdd Bdd_implication(const bdd& x, const bdd& y);
  bdd Bdd_ite(const bdd& bdd_if, const bdd& bdd_then, const bdd& bdd_else);
  bdd Bdd_ite(int linktype, long index, const bdd& bdd_then, const bdd& bdd_else);
  bdd Bdd_then(const bdd& f);
  bdd Bdd_else(const bdd& f);
  bdd Bdd_if(bdd f);
  bdd Bdd_dup(bdd x);
  void Bdd_free(bdd x);

  int Bdd_equiv(bdd f, bdd g);
  int Bdd_imply(bdd f, bdd g);
  int Bdds_excl(bdd bddf, bdd bddg);
  int Bdds_exclude(bdd f, bdd g);
  int Bdd_is_tautology(bdd f, int mode);
  int Bdd_is_tautology(bdd f);
  int Bdd_is_one_tautologic(bdd f);
  int Bdd_is_zero_tautologic(bdd f);
  int Bdd_is_var(bdd f);
  int Bdd_is_negvar(bdd f);
  int Bdd_is_cube(bdd bddf);
  int Bdd_depends_on(bdd bdd_init, bdd bdd_variable);
  int Bdd_node_depends_on(bdd_node* bdd_node_init, bdd_node* bdd_node_variable);
  int exists_common_variables(const bdd& f, const bdd& g);
  std::set<long> set_of_index_depend_on(bdd f);
  void Present_variables(bdd bddf, int* tablevar);

  // ---- composition, substitution, copies -----------------------------------
  bdd Bdd_compose(bdd f, bdd x, bdd g);
  bdd Bdd_compose_loc(bdd f, bdd x, bdd g);
  bdd Bdd_replace_vars(bdd f, long* tablevar);
  bdd Bdd_follow_assoc(bdd f, int* pnum);
  bdd Bdd_keep_first_variables(bdd bddf, long length_index);
  bdd Bdd_swap_vars(bdd f, bdd v1, bdd v2);

  // ---- literal tables, cube restriction, three-valued evaluation -----------
  bdd Bdd_satisfy(bdd bddf);
  void Bdd_node_to_literals(int linktype, bdd_node* f, int* tablevar);
  // The literals that Bdd_node_to_literals writes, as (index, 0 or 1) in
  // ascending index order: the walk costs the path, not the variable count.
  void Bdd_node_to_literal_list(int linktype, bdd_node* f,
                                std::vector<std::pair<long, int>>& literals);
  void Bdd_to_literals(bdd bddf, int* tablevar);
  bdd Literals_to_bdd(int* tablevar);
  // The conjunction of the literals (index, 0 or 1), given in ascending
  // index order; built from the deepest literal up, one node per literal.
  bdd Bdd_cube(const std::vector<std::pair<long, int>>& literals);
  // The literals that f implies (Bdd_imply(f, literal) holds), as (index,
  // 0 or 1) in ascending index order, from one walk over f's nodes. None
  // for constant 1, and none for constant 0, which implies every literal.
  void Bdd_implied_literals(bdd f, std::vector<std::pair<long, int>>& literals);
  bdd Minterm(int v, int nb_bdds, bdd* table_bdds);
  int Bdd_eval_for_literal(bdd bddf, int* table_literals);
  bdd_node* Bdd_cube_reduce(int f_link_type, bdd_node* f, int* tablevar,
                            int& link_type_result);
  bdd_node* Bdd_cube_reduce(int f_link_type, bdd_node* f,
                            int assertion_link_type, bdd_node* assertion,
                            int& link_type_result);
  bdd Bdd_cube_reduce(bdd f, bdd assertion);
  int Variable_awaited(bdd f, long num_var);
  int Variable_true_awaited(bdd f, long num_var);
  int Variable_false_awaited(bdd f, long num_var);
  long Max_number_of_terms();

  // ---- reduction and quantification ----------------------------------------
  bdd Bdd_reduce(bdd f, bdd assertion);
  bdd Bdd_eval(bdd bddf, int* table_literals);
  void Truth_table(bdd f, int nb_entrees, bdd* table_vars, char* tverite);
  void Bdd_truth_table(bdd f, int nb_entrees, bdd* table_vars, bdd* tverite);
  bdd Bdd_exist(bdd bddf, bdd bddvar);
  bdd Bdd_forall(bdd bddf, bdd bddvar);

  // ---- implicants and sums of products -------------------------------------
  // Product tables: the operations store their products from index 0 and
  // return their count; they write exactly that many entries and nothing
  // beyond, so a table with room for the count is enough (a table of
  // Max_number_of_terms() entries always is). Their work tables are internal.
  // A handle that is empty or of another manager makes Bdd_one_implicant and
  // Bdd_sop end the program; the other operations report it on the standard
  // error stream and store nothing (the simplifications return bddf).
  bdd Bdd_one_implicant(bdd f);
  int Bdd_sop(bdd f, bdd* table_bdd, int opt);
  // Bdd_sop into a table that grows with the result (the printers use it, so
  // that no call allocates a table of Max_number_of_terms() entries).
  int Bdd_sop_vector(bdd f, std::vector<bdd>& table, int opt);
  int Bdd_prime_implicants(bdd f, bdd* table_bdd);
  void Bdd_essential_implicants(bdd f, int* p_nb_prod_es, bdd* table_bdd_es,
                                int* p_nb_prod_nes, bdd* table_bdd_nes);
  bdd Bdd_simplify(bdd bddf, bdd bddg);
  bdd Bdd_simplify2(bdd bddf, bdd bddg);
  bdd Bdd_simplify3(bdd bddf, bdd bddg, int opt);

  // ---- expression text -----------------------------------------------------
  // A refused text gives constant 0, a non-zero *perror and a message on the
  // standard error stream; *pprio is 0 unless the text is accepted.
  bdd Parse_expression(const std::string& chaine, int* pprio, int* perror);

  // ---- association of a function with a variable ---------------------------
  void Bdd_assoc_bdd_to_var(bdd f, bdd v);
  // Function associated with the variable index, with its polarity; the
  // empty handle when the variable has none or the index is out of range.
  bdd Bdd_assoc_of_index(long index);

  // ---- structure dump ------------------------------------------------------
  void Chars(char c, int n, std::ostream& fp);
  void Print_bdd_structure_loc(std::ostream& os, int n, bdd_node* f);
  void Print_bdd_structure(std::ostream& os, bdd f);
  void Print_bdd_structure(FILE* file, bdd f);

  // ---- sum-of-products texts -----------------------------------------------
  // Operator texts are written verbatim; the stream members add no line end.
  std::string Print_product_to_String_pref_suff(const char* and_op,
                                                const char* not_prefixe_op,
                                                const char* not_postfixe_op,
                                                bdd bdd_v, const char* prefixe,
                                                const char* suffixe);
  std::string Print_product_to_String(const char* and_op,
                                      const char* not_prefixe_op,
                                      const char* not_postfixe_op, bdd bdd_v);
  void Print_product(const char* and_op, const char* not_prefixe_op,
                     const char* not_postfixe_op, std::ostream& os, bdd bdd_v);
  void Print_product_pref_suff(const char* and_op, const char* not_prefixe_op,
                               const char* not_postfixe_op, std::ostream& os,
                               bdd bdd_v, const char* prefixe,
                               const char* suffixe);
  std::string Print_sop_to_String_pref_suff(const char* or_op, const char* and_op,
                                            const char* not_prefixe_op,
                                            const char* not_postfixe_op,
                                            bdd bdd_v, const char* prefixe,
                                            const char* suffixe, int opt);
  std::string Print_sop_to_String(const char* or_op, const char* and_op,
                                  const char* not_prefixe_op,
                                  const char* not_postfixe_op, bdd bdd_v,
                                  int opt);
  void Print_sop(const char* or_op, const char* and_op,
                 const char* not_prefixe_op, const char* not_postfixe_op,
                 std::ostream& os, bdd bdd_v, int opt);
  void Print_sop_pref_suff(const char* or_op, const char* and_op,
                           const char* not_prefixe_op,
                           const char* not_postfixe_op, std::ostream& os,
                           bdd bddf, const char* prefixe, const char* suffixe,
                           int opt);
  void Print_cat_product(const char* and_op, const char* not_prefixe_op,
                         const char* not_postfixe_op, std::ostream& os,
                         bdd bdd_v, const std::string& contextname);
  void Print_cat_sop(const char* or_op, const char* and_op,
                     const char* not_prefixe_op, const char* not_postfixe_op,
                     std::ostream& os, bdd bdd_v,
                     const std::string& contextname, int opt);
  std::string Print_sop_to_ESTEREL_String(bdd bdd_v, int opt);
  std::string Print_sop_to_VHDL_String(bdd bdd_v, int opt);

  // ---- covers: PLA, BLIF, qlc ----------------------------------------------
  // left_member must be a variable of this manager; otherwise the cover is
  // refused with a message on the standard error stream.
  void PLA_print_pref_suff(std::ostream& os, bdd left_member, bdd bdd_v,
                           const std::string& prefixe_var,
                           const std::string& suffixe_var,
                           const std::string& prefixe_eq,
                           const std::string& pre_sep_eq,
                           const std::string& separat_eq,
                           const std::string& suffixe_eq,
                           const std::string& sep_table, int opt);
  void PLA_print_pref_suff_with_renaming(
      std::ostream& os, bdd left_member, bdd bdd_v,
      const std::string& prefixe_var, const std::string& suffixe_var,
      const std::string& prefixe_eq, const std::string& pre_sep_eq,
      const std::string& separat_eq, const std::string& suffixe_eq,
      const std::string& sep_table, int opt, long* renaming_table);
  void BLIF_print(std::ostream& os, bdd left_member, bdd bdd_v, int opt);
  void QLC_print(std::ostream& os, long* renaming_table, bdd left_member,
                 bdd bdd_v, int opt);

  // ---- per-node evaluation code --------------------------------------------
  // One definition per unmarked node, children first; the nodes written are
  // marked and the marks are left set (the caller clears them).
  void Print_node_for_eval(const std::string& or_op, const std::string& and_op,
                           const std::string& not_prefixe_op,
                           const std::string& not_postfixe_op,
                           const std::string& prefixe_var,
                           const std::string& postfixe_var,
                           const std::string& zero_constant,
                           const std::string& separator,
                           const std::string& generic_name, std::ostream& os,
                           bdd_node* fnode);
  void Print_node_for_eval(const std::string& or_op, const std::string& and_op,
                           const std::string& not_prefixe_op,
                           const std::string& not_postfixe_op,
                           const std::string& prefixe_var,
                           const std::string& postfixe_var,
                           const std::string& zero_constant,
                           const std::string& separator,
                           const std::string& marge,
                           const std::string& generic_name, std::ostream& os,
                           bdd_node* fnode);
  void Print_node_for_eval_arrayless(
      const std::string& or_op, const std::string& and_op,
      const std::string& not_prefixe_op, const std::string& not_postfixe_op,
      const std::string& prefixe_var, const std::string& postfixe_var,
      const std::string& zero_constant, const std::string& separator,
      const std::string& generic_name, std::ostream& os, bdd_node* fnode);
  void Print_node_for_eval_arrayless(
      const std::string& or_op, const std::string& and_op,
      const std::string& not_prefixe_op, const std::string& not_postfixe_op,
      const std::string& prefixe_var, const std::string& postfixe_var,
      const std::string& zero_constant, const std::string& separator,
      const std::string& marge, const std::string& generic_name,
      std::ostream& os, bdd_node* fnode);
  void Print_node_for_eval_NUSMV(const std::string& prefixe_var,
                                 const std::string& postfixe_var,
                                 const std::string& marge,
                                 const std::string& generic_name,
                                 std::ostream& os, bdd_node* fnode);
  void Print_node_for_eval_VHDL(const std::string& prefixe_var,
                                const std::string& postfixe_var,
                                const std::string& generic_name,
                                std::ostream& os, bdd_node* fnode);
  void Print_node_for_eval_BLIF(const std::string& prefixe_var,
                                const std::string& postfixe_var,
                                const std::string& generic_name,
                                std::ostream& os, bdd_node* fnode);
  void Print_node_for_eval_VHDL_input(const std::string& prefixe_var,
                                      const std::string& postfixe_var,
                                      const std::string& generic_name,
                                      std::ostream& os,
                                      const std::string& input_name);
  void Print_node_for_eval_VHDL_reset_input(const std::string& generic_name,
                                            std::ostream& os,
                                            const std::string& input_name);

  // ---- structure, node lists, statistics -----------------------------------
  void Print_bdd_node(std::ostream& os, bdd_node* f);
  void Print_bdd_node(std::ostream& os, bdd_node* f, long* ren_table);
  void Print_bdd_node_with_adress(std::ostream& os, bdd_node* f);
  void Print_bdd_by_nodes_list_loc(std::ostream& os, bdd_node* f);
  void Print_bdd_by_nodes_list_loc(std::ostream& os, bdd_node* f,
                                   long* ren_table);
  void Print_bdd_by_nodes_list(std::ostream& os, bdd f);
  void Print_bdd_by_nodes_list(std::ostream& os, bdd f, long* ren_table);
  void Print_bdds_list_by_nodes_list(std::ostream& os,
                                     const std::list<bdd>& lbdd);
  void Print_bdds_list_by_nodes_list(std::ostream& os,
                                     const std::list<bdd>& lbdd,
                                     long* ren_table);
  std::ostream& Bdd_stats(std::ostream& os);
  void Print_Fixes_Points(std::ostream& os, bdd f);
  void debug_variables(std::ostream& os);

 private:
  int Bdd_OneSat(bdd_node* nodef, int p, int* sat);
  int Bdd_sop_1(bdd f, std::vector<bdd>& table);
  int Bdd_sop_2(bdd f, std::vector<bdd>& table);
  int Bdd_sop_3(bdd f, std::vector<bdd>& table);
  // Growable-table forms behind the product-table operations above.
  int Bdd_sop_0_loc(bdd f, std::vector<bdd>& table);
  int Prime_implicants_loc(bdd f, std::vector<bdd>& table);
  void Essential_implicants_loc(bdd f, std::vector<bdd>& table_es,
                                std::vector<bdd>& table_nes);

  // Conjunction core shared by Bdd_and and Bdd_or (a disjunction is the
  // negated conjunction of the negated operands); is_or only selects the
  // texts of the error reports. apply_and is the top-level call, apply_level
  // one level of the recursion; rec receives the level's sub-problem record
  // (-1 for a terminal case) while the memo is on.
  bdd_node* apply_and(int xl, bdd_node* x, int yl, bdd_node* y, int& rl,
                      bool is_or);
  bdd_node* apply_level(int xl, bdd_node* x, int yl, bdd_node* y, int& rl,
                        bool is_or, int32_t* rec);
  void apply_report(bool is_or, int xl, bdd_node* x, int yl, bdd_node* y,
                    int rl, bdd_node* r);
  void names_map_refresh(const std::string& name);
  void names_map_rebuild();

  // Memo of one top-level apply: every sub-problem computed so far, with what
  // a repeated walk of it would have added to the reference counts.
  struct apply_key {
    const bdd_node* x;
    const bdd_node* y;
    int xl;
    int yl;
    bool operator==(const apply_key& o) const {
      return x == o.x && y == o.y && xl == o.xl && yl == o.yl;
    }
  };
  struct apply_record {
    apply_key key;
    bdd_node* r;        // result node
    bdd_node* tn;       // then and else results, for terminal sub-cases
    bdd_node* en;
    int32_t c1;         // then and else sub-problems, -1 when terminal
    int32_t c2;
    int rl;             // result polarity
    int foc_inc;        // 1 when a repeated walk's node lookup counts too
    uint64_t repeats;   // walks saved by the memo
    size_t slot;        // its place in internal_apply_slots
  };
  void reclaim_if_due() {
    if (internal_reclaim_at > 0 &&
        static_cast<long>(internal_bdd_node_map->size()) > internal_reclaim_at)
      reclaim_now();
  }
  void reclaim_now();
  long internal_reclaim_threshold;
  long internal_reclaim_at;  // table size that starts the next reclaiming
  // Scratch literal table of Bdd_cube_reduce by a cube: every entry 2.
  std::vector<int> internal_cube_table;
  int internal_apply_cache_on = 1;
  std::vector<apply_record> internal_apply_records;
  // Open-addressing index over the records (-1 empty); a power of two long.
  std::vector<int32_t> internal_apply_slots;
  static size_t apply_hash(const apply_key& key);
  size_t apply_probe(const apply_key& key) const;
  void apply_remember(const apply_record& record);
  void apply_cache_clear();
  void apply_settle_counts();
};

// Node line of f with its own manager's numbering; nothing for a null node.
void Print_bdd_node(std::ostream& os, bdd_node* f);
// Sum of products of f (option 0), no line end.
void Print_debug_bdd(std::ostream& os, bdd f);

// Copies between managers.
bdd Bdd_isomorphe(bddpp_manager* man_isomorphe, bddpp_manager* man_orig,
                  bdd bddf_orig);
bdd_node* Bdd_isomorphe(bddpp_manager* man_isomorphe, bddpp_manager* man_orig,
                        bdd_node* bdd_node_orig);
bdd Bdd_isomorphe(bddpp_manager* man_isomorphe, bddpp_manager* man_orig,
                  const bdd& bddf_orig, long* correspondance);
bdd_node* Bdd_isomorphe(bddpp_manager* man_isomorphe, bddpp_manager* man_orig,
                        bdd_node* bdd_node_orig, long* correspondance);
bdd Bdd_isomorphe_by_name(bddpp_manager* man_isomorphe,
                          bddpp_manager* man_orig, bdd bddf_orig);
bdd_node* Bdd_isomorphe_by_name(bddpp_manager* man_isomorphe,
                                bddpp_manager* man_orig,
                                bdd_node* bdd_node_orig);

// The disjoint cubes whose union is f, one at a time, as repeated
// Bdd_satisfy and removal of the cube found give them (none for constant
// 0). A cube and its removal cost the length of its path, so the whole
// enumeration is linear in the number of cubes.
class bdd_disjoint_cubes {
 public:
  explicit bdd_disjoint_cubes(const bdd& f) : rest_(f) {}
  // The next cube into cube; false when there is none left.
  bool next(bdd& cube);

 private:
  bdd rest_;  // f less the cubes given so far
};

// Ternary decision tree of a function: then, else and don't-care cofactors.
class Tdd {
 public:
  bddpp_manager* pbddman;
  bdd node_var;
  Tdd* positive_son;
  Tdd* negative_son;
  Tdd* dontcare_son;

  Tdd(bddpp_manager* pman, bdd f);
  ~Tdd();
  Tdd(const Tdd&) = delete;
  Tdd& operator=(const Tdd&) = delete;

  int Bdd_prime_implicants(bdd* table_bdd);

  // Indented dump of the tree, two blanks per level.
  void Print_bdd_structure_loc(std::ostream& os, int tab);
  void Print_bdd_structure(std::ostream& os);

 private:
  friend class bddpp_manager;
  int Prime_implicants_loc(std::vector<bdd>& table);
  int Bdd_implicants_loc(bdd bddline, int nb_table, std::vector<bdd>& table_bdd);
};

#endif
