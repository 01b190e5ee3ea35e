// The manager: construction, variables, lookups and renaming.

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "Stringpp.h"
#include "bddpp.h"

// Keeps the variables of a binary decision diagram and answers questions about them by name, index
// or id. Names, literal nodes and the id-to-index mapping sit in parallel arrays that grow
// together, while a separate map leads from a name to its index. Declaring a variable appends it
// at the end of the order, and lookups wrap the stored node in a counted handle. Both constants
// share one terminal node and differ in the handle's polarity, 1 or -1. That terminal must exist
// before the first variable, because both edges of each literal point to it. Renaming edits the
// names array first and then brings the map into line with it.
std::string Bdd_version() { return "3.4e"; }

namespace {

// Table size past which the connectives first reclaim dead nodes: 64 MB
// of nodes, far above what the programs' tests and examples build. A build
// may lower it to run the whole test suite with reclaiming on.
#ifndef BDD_DEFAULT_RECLAIM_THRESHOLD
#define BDD_DEFAULT_RECLAIM_THRESHOLD (1L << 20)
#endif
// Serves as both the floor and the first trigger point of a new manager. After a sweep,
// reclaim_now() moves the trigger to twice the live count when that is larger.
const long default_reclaim_threshold = BDD_DEFAULT_RECLAIM_THRESHOLD;

}  // namespace

// Ids given to nodes start at 2, because the terminal takes 1 and bdd_node::key() uses 0 for an
// absent child.
bddpp_manager::bddpp_manager()
    : internal_bdd_vars(0),
      internal_max_bdd_vars(16),
      internal_next_node_id(2),
      internal_names_table(new std::string[16]),
      internal_variables_table(new bdd_node*[16]),
      internal_idtoindex_table(new long[16]),
      internal_assoc_var_table(new bdd_node*[16]),
      internal_bdd_node_map(new bdd_node_map),
      internal_bdd_node_one(nullptr),
      internal_reclaim_threshold(default_reclaim_threshold),
      internal_reclaim_at(default_reclaim_threshold) {
  // Arrays of pointers and longs from new[] hold indeterminate values. The -1 marks an id that has
  // no variable yet.
  for (int k = 0; k < 16; k++) {
    internal_variables_table[k] = nullptr;
    internal_idtoindex_table[k] = -1;
    internal_assoc_var_table[k] = nullptr;
  }
  // Index -1 marks the terminal. The node constructor enters nodes of index 0 and up in the unique
  // table, so this one stays out of it.
  internal_bdd_node_one = new bdd_node(this, 1, -1, 1, 1, nullptr, nullptr);
}

// Copies the variables but none of the functions built on them. Literals are new nodes with ids of
// their own: three variables get ids 2, 3 and 4, whatever they had in pman, which must not be
// null.
bddpp_manager::bddpp_manager(bddpp_manager* pman)
    : internal_bdd_vars(pman->internal_bdd_vars),
      internal_max_bdd_vars(pman->internal_max_bdd_vars),
      internal_next_node_id(2),
      internal_names_table(new std::string[pman->internal_max_bdd_vars]),
      internal_variables_table(new bdd_node*[pman->internal_max_bdd_vars]),
      internal_idtoindex_table(new long[pman->internal_max_bdd_vars]),
      internal_assoc_var_table(new bdd_node*[pman->internal_max_bdd_vars]),
      internal_bdd_node_map(new bdd_node_map),
      internal_names_map(pman->internal_names_map),
      internal_bdd_node_one(nullptr),
      internal_reclaim_threshold(default_reclaim_threshold),
      internal_reclaim_at(default_reclaim_threshold) {
  for (long k = 0; k < internal_max_bdd_vars; k++) {
    internal_variables_table[k] = nullptr;
    internal_idtoindex_table[k] = -1;
    internal_assoc_var_table[k] = nullptr;
  }
  internal_bdd_node_one = new bdd_node(this, 1, -1, 1, 1, nullptr, nullptr);
  // The name map was copied whole in the initializer list, so just the arrays need filling.
  // Indexes are unchanged, which keeps the copied map valid.
  for (long k = 0; k < internal_bdd_vars; k++) {
    internal_names_table[k] = pman->internal_names_table[k];
    bdd_node* n = new bdd_node(this, internal_next_node_id, k, 1, -1,
                               internal_bdd_node_one, internal_bdd_node_one);
    internal_next_node_id++;
    internal_variables_table[k] = n;
    internal_idtoindex_table[k] = pman->internal_idtoindex_table[k];
    // Associations are not carried over: each variable starts out associated with its own new
    // literal.
    internal_assoc_var_table[k] = n;
  }
}

// Handles on these nodes must be gone before the manager, since ~bdd() still writes to the counts
// of the node it holds.
bddpp_manager::~bddpp_manager() {
  delete[] internal_names_table;
  delete[] internal_variables_table;
  delete[] internal_idtoindex_table;
  delete[] internal_assoc_var_table;
  if (internal_bdd_node_map != nullptr) {
    // Nodes are gathered first and deleted afterwards, so the table is not walked while its nodes
    // disappear.
    std::vector<bdd_node*> nodes;
    nodes.reserve(internal_bdd_node_map->size());
    bdd_node_map& table = *internal_bdd_node_map;
    table.for_each_hashed([&](bdd_node* n) { nodes.push_back(n); });
    // An entry set by hand may hold a node that is also under its own key.
    table.for_each_foreign([&](bdd_node* n) {
      // Reading an absent key through bdd_node_map::operator[] leaves an entry with a null node.
      if (n == nullptr) return;
      bool hashed = n->internal_var_index >= 0 && n->internal_then != nullptr &&
                    n->internal_else != nullptr &&
                    table.find(n->internal_var_index, n->internal_then, n->internal_else,
                               n->internal_else_link_type) == n;
      // Two entries set by hand may hold the same node; the search keeps it from being deleted
      // twice.
      if (!hashed && std::find(nodes.begin(), nodes.end(), n) == nodes.end())
        nodes.push_back(n);
    });
    // The whole table goes: no node needs to leave it one by one (and a
    // node's key reads children that may already be gone).
    for (bdd_node* n : nodes) {
      // With no manager, ~bdd_node() skips Map_suppress() and so reads no child.
      n->internal_manager_ref = nullptr;
      delete n;
    }
    delete internal_bdd_node_map;
    internal_bdd_node_map = nullptr;
  }
  // The constructors keep the terminal out of the table, so it is freed on its own.
  delete internal_bdd_node_one;
}

// ---------------------------------------------------------------------------
// Declaration

bdd_node* bddpp_manager::New_node_var_last(const std::string& name_var) {
  // The arrays double when full, from 16 to 32 at the 17th variable. They must grow together,
  // since one index addresses them all. This runs before the name check, so a known name can also
  // trigger it.
  if (internal_bdd_vars >= internal_max_bdd_vars) {
    long old_max = internal_max_bdd_vars;
    long new_max = old_max * 2;
    std::string* names = new std::string[new_max];
    bdd_node** vars = new bdd_node*[new_max];
    long* ids = new long[new_max];
    bdd_node** assoc = new bdd_node*[new_max];
    for (long k = 0; k < new_max; k++) {
      vars[k] = nullptr;
      ids[k] = -1;
      assoc[k] = nullptr;
    }
    // Slots from old_max upward keep the empty values set just above.
    for (long k = 0; k < old_max; k++) {
      names[k] = internal_names_table[k];
      vars[k] = internal_variables_table[k];
      ids[k] = internal_idtoindex_table[k];
      assoc[k] = internal_assoc_var_table[k];
    }
    delete[] internal_names_table;
    delete[] internal_variables_table;
    delete[] internal_idtoindex_table;
    delete[] internal_assoc_var_table;
    internal_names_table = names;
    internal_variables_table = vars;
    internal_idtoindex_table = ids;
    internal_assoc_var_table = assoc;
    internal_max_bdd_vars = new_max;
  }
  auto it = internal_names_map.find(name_var);
  // Declaring a known name again is not an error: the existing literal comes back and no id or
  // index is used up.
  if (it != internal_names_map.end()) return internal_variables_table[it->second];
  long k = internal_bdd_vars;
  internal_names_table[k] = name_var;
  internal_names_map[name_var] = k;
  // The literal is 1 on its then-edge and, through the -1 polarity, 0 on its else-edge. Its
  // constructor also enters it in the unique table.
  bdd_node* n = new bdd_node(this, internal_next_node_id, k, 1, -1,
                             internal_bdd_node_one, internal_bdd_node_one);
  internal_variables_table[k] = n;
  internal_next_node_id++;
  // An appended variable gets an id equal to its index.
  internal_idtoindex_table[k] = k;
  internal_assoc_var_table[k] = n;
  internal_bdd_vars = k + 1;
  return n;
}

// A fresh literal ends up with a reference count of 2: one from its creation and one from this
// handle.
bdd bddpp_manager::New_var_last(const std::string& name_var) {
  bdd_node* n = New_node_var_last(name_var);
  return bdd(this, 1, n);
}

bdd bddpp_manager::New_var_before(const bdd&, const std::string&) {
  std::cerr << "bddpp_manager::New_var_before() A FAIRE" << std::endl;
  return Bdd_zero();
}

bdd bddpp_manager::New_var_after(const bdd&, const std::string&) {
  std::cerr << "bddpp_manager::New_var_after() A FAIRE" << std::endl;
  return Bdd_zero();
}

void bddpp_manager::Bdd_var_reorder() {
  std::cerr << "bddpp_manager::Bdd_var_reorder(void) A FAIRE" << std::endl;
}

// ---------------------------------------------------------------------------
// Lookups

bdd bddpp_manager::Bdd_var_by_name(const std::string& name_var) {
  // An unknown name gives the constant zero, with no message, so a caller who must tell the two
  // apart should test Index_var_by_name() first.
  auto it = internal_names_map.find(name_var);
  if (it == internal_names_map.end()) return Bdd_zero();
  return Bdd_var_by_index(it->second);
}

// A miss gives -1, which is also the index of the constants. Passed on to Bdd_var_by_index() it
// yields the constant one, whereas Bdd_var_by_name() yields zero for the same miss.
long bddpp_manager::Index_var_by_name(const std::string& name_var) {
  auto it = internal_names_map.find(name_var);
  if (it == internal_names_map.end()) return -1;
  return it->second;
}

// Goes from name to index to literal, then searches the id table backwards, so the cost grows with
// the number of variables.
long bddpp_manager::Id_var_by_name(const std::string& name_var) {
  auto it = internal_names_map.find(name_var);
  if (it == internal_names_map.end()) return -1;
  return Bdd_if_id(Bdd_var_by_index(it->second));
}

bdd bddpp_manager::Bdd_var_by_index(long index) {
  if (index >= 0 && index < internal_bdd_vars)
    return bdd(this, 1, internal_variables_table[index]);
  // Index -1 belongs to the terminal, so it maps to the constant one. Other bad indexes give an
  // uninitialized handle, unlike Bdd_var_by_id(), which falls back to zero.
  if (index == -1) return Bdd_one();
  std::cerr << "calling bddpp_manager::Bdd_var_by_index() with index= " << index
            << " :out of range!" << std::endl;
  return bdd();
}

bdd bddpp_manager::Bdd_var_by_id(long id) {
  if (id >= 0 && id < internal_bdd_vars) {
    // The index is checked as well as the id, because an unfilled entry of the table holds -1.
    long index = internal_idtoindex_table[id];
    if (index >= 0 && index < internal_bdd_vars)
      return bdd(this, 1, internal_variables_table[index]);
  }
  std::cerr << "calling bddpp_manager::Bdd_var_by_id() with id= " << id
            << " :out of range!" << std::endl;
  return Bdd_zero();
}

std::string bddpp_manager::Name_var_by_index(long index) {
  if (index >= 0 && index < internal_bdd_vars) return internal_names_table[index];
  std::cerr << "calling bddpp_manager::Name_var_by_index() with index= " << index
            << " :out of range!" << std::endl;
  return "?";
}

std::string bddpp_manager::Name_var_by_id(long id) {
  if (id >= 0 && id < internal_bdd_vars) {
    long index = internal_idtoindex_table[id];
    if (index >= 0 && index < internal_bdd_vars) return internal_names_table[index];
  }
  std::cerr << "calling bddpp_manager::Name_var_by_id() with id= " << id
            << " :out of range!" << std::endl;
  return "?";
}

// Results of 0 and up are variables, -1 is a constant and -3 an error. For a compound function
// this is the index of its top variable.
long bddpp_manager::Bdd_if_index(bdd f) {
  if (f.manager_ref() != this || f.node() == nullptr) {
    std::cerr << "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not initialized!"
              << std::endl;
    return -3;
  }
  return f.node()->internal_var_index;
}

long bddpp_manager::Index_var_by_bdd(bdd f) { return Bdd_if_index(f); }

// Inverts the id table by a linear scan. A constant gives -1 and a failure -3, as in
// Bdd_if_index().
long bddpp_manager::Bdd_if_id(bdd f) {
  if (f.manager_ref() != this || f.node() == nullptr) {
    std::cerr << "Error in bddpp_manager::Bdd_if_id(): bad Bdd manager or bdd not initialized!"
              << std::endl;
    return -3;
  }
  long index = f.node()->internal_var_index;
  if (index == -1) return -1;
  if (index < -1) {
    std::cerr << "Error in bddpp_manager::Bdd_if_id(): incorrect index!" << std::endl;
    return -3;
  }
  for (long id = 0; id < internal_bdd_vars; id++) {
    if (internal_idtoindex_table[id] == index) return id;
  }
  std::cerr << "Warning in bddpp_manager::Bdd_if_id(): id not found!" << std::endl;
  return -3;
}

long bddpp_manager::Id_var_by_bdd(bdd f) { return Bdd_if_id(f); }

// Polarity matters for constants alone: a variable and its negation give the same name. A handle
// that is neither ends the process.
std::string bddpp_manager::Name_var_by_bdd(bdd f) {
  long index = Index_var_by_bdd(f);
  if (index >= 0 && index < internal_bdd_vars) return internal_names_table[index];
  // The two constants share a node, so the link type is what tells "1" from "0".
  if (f.node() != nullptr && f.node()->internal_var_index == -1)
    return f.link_type() == 1 ? "1" : "0";
  std::cerr << "error in bddpp_manager::Name_var_by_bdd()" << std::endl;
  std::cerr << "bdd defined by: " << f << ", is not correct ..." << std::endl;
  if (f.node() != nullptr)
    std::cerr << "(typebdd = " << f.node()->internal_var_index << ")" << std::endl;
  exit(1);
}

// ---------------------------------------------------------------------------
// Renaming. The name map follows the names table: each name maps to the
// first variable, by index, that carries it.

void bddpp_manager::names_map_refresh(const std::string& name) {
  // Must run after the names array has changed. With names a, b, a, renaming index 0 to c makes
  // the refresh of a find index 2, so the map then leads from a to 2.
  for (long k = 0; k < internal_bdd_vars; k++) {
    if (internal_names_table[k] == name) {
      internal_names_map[name] = k;
      return;
    }
  }
  // Reached when no variable carries the name any more.
  internal_names_map.erase(name);
}

void bddpp_manager::names_map_rebuild() {
  internal_names_map.clear();
  // emplace() leaves an existing key alone, so going upward keeps the lowest index for a shared
  // name.
  for (long k = 0; k < internal_bdd_vars; k++)
    internal_names_map.emplace(internal_names_table[k], k);
}

void bddpp_manager::Rename_var(const std::string& nouv, const std::string& actuel) {
  // The new name must be free, so renaming a variable to its present name is refused too.
  for (long k = 0; k < internal_bdd_vars; k++) {
    if (internal_names_table[k] == nouv) {
      std::cerr << "in bdd_manager::Rename_var(): WARNING " << nouv
                << " ALREADY DEFINED !" << std::endl;
      std::cerr << "renaming process aborted ..." << std::endl;
      return;
    }
  }
  for (long k = 0; k < internal_bdd_vars; k++) {
    if (internal_names_table[k] == actuel) {
      internal_names_table[k] = nouv;
      names_map_refresh(actuel);
      names_map_refresh(nouv);
      return;
    }
  }
  std::cerr << "in bdd_manager::Rename_var(): WARNING " << actuel << " NOT FOUND !"
            << std::endl;
  std::cerr << "renaming process aborted ..." << std::endl;
}

// Unlike Rename_var() this accepts a name already in use; the map then keeps the lowest index
// carrying it. An index out of range is ignored silently.
void bddpp_manager::Change_name_by_index(long index, const std::string& nouvnom) {
  if (index < 0 || index >= internal_bdd_vars) return;
  // A copy is needed, because the entry is overwritten before the old name is refreshed.
  std::string old = internal_names_table[index];
  internal_names_table[index] = nouvnom;
  names_map_refresh(old);
  names_map_refresh(nouvnom);
}

void bddpp_manager::Change_name_by_id(long id, const std::string& nouvnom) {
  if (id < 0 || id >= internal_bdd_vars) return;
  Change_name_by_index(internal_idtoindex_table[id], nouvnom);
}

// Substitution may make two names equal. The map is rebuilt once at the end, which costs less than
// two scans per changed name.
void bddpp_manager::Replace_char_in_all_names(char anc, char nouv) {
  for (long k = 0; k < internal_bdd_vars; k++) {
    if (!internal_names_table[k].empty())
      internal_names_table[k] = substitute_char(internal_names_table[k], anc, nouv);
  }
  names_map_rebuild();
}

// For example _x becomes v_x. The result may clash with an existing name, which the rebuild
// settles in favour of the lower index.
void bddpp_manager::No_begin_underscore_name() {
  for (long k = 0; k < internal_bdd_vars; k++) {
    if (!internal_names_table[k].empty() && internal_names_table[k][0] == '_')
      internal_names_table[k] = "v" + internal_names_table[k];
  }
  names_map_rebuild();
}

// ---------------------------------------------------------------------------
// Other

std::string bddpp_manager::Bdd_version() { return ::Bdd_version(); }

// Adds up string capacities, not lengths; the string objects themselves are not counted.
long bddpp_manager::String_table_memory_size(std::string* table, int size) {
  long total = 0;
  for (int k = 0; k < size; k++) total += static_cast<long>(table[k].capacity());
  return total;
}

bdd bddpp_manager::Bdd_one() { return bdd(this, 1, internal_bdd_node_one); }

// Zero is the negated terminal, so negating a constant needs no second node.
bdd bddpp_manager::Bdd_zero() { return bdd(this, -1, internal_bdd_node_one); }

// Hands out the bare pointer without raising a count.
bdd_node* bddpp_manager::Bdd_node_one() { return internal_bdd_node_one; }
