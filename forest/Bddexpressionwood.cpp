// Forest storage: the per-variable arrays and their growth with the
// manager's variables, variable creation, and registration of equations
// with the upkeep of the reader sets.

#include "Bddexpressionwood.h"

#include <cstdlib>
#include <iostream>

namespace {

// Largest number of variables a forest mirrors.
const long max_forest_vars = 1L << 29;

// Doubles c until it holds wanted entries; past the limit the program stops,
// naming the class that asked.
long doubled_capacity(long c, long wanted, const char* who)
{
    while (c < wanted) {
        // The limit is tested before doubling, so a capacity of exactly 2^29 can be reached and
        // only a larger request stops the program. Starting from 1 with 5 wanted, c goes 1, 2, 4,
        // 8.
        if (c >= max_forest_vars) {
            std::cerr << "in " << who << ": Nb bdd vars reached!" << std::endl;
            std::cerr << "program aborted ..." << std::endl;
            exit(1);
        }
        c *= 2;
    }
    return c;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

void Bddexpressionwood::allocate_arrays(long capacity, long used)
{
    // The array pointers are overwritten without being freed, so a caller that grows the forest
    // must save the old ones first and delete them after copying.
    arrays_length = capacity;
    nb_bdd_vars_used = used;
    exp_table = new Bddexpression*[capacity];
    readers = new std::set<long>[capacity];
    late_dates = new long[capacity];
    for (long i = 0; i < capacity; i++) {
        exp_table[i] = nullptr;
        late_dates[i] = 0;
    }
}

Bddexpressionwood::Bddexpressionwood() : Bddexpressionwood(new bddpp_manager()) {}

Bddexpressionwood::Bddexpressionwood(bddpp_manager* pman)
    : shared_manager(0),
      pbddman(pman),
      nb_bdd_vars_used(0),
      arrays_length(0),
      exp_table(nullptr),
      readers(nullptr),
      late_dates(nullptr),
      nb_level(0)
{
    // A forest is never without a manager.
    if (pbddman == nullptr) pbddman = new bddpp_manager();
    // The manager may already hold variables, and these are mirrored at once. With none, the
    // capacity is still 1, which later doubling needs as a nonzero start.
    long m = pbddman->Nb_bdd_vars();
    allocate_arrays(doubled_capacity(1, m, "Bddexpression"), m);
}

Bddexpressionwood::~Bddexpressionwood()
{
    delete[] readers;
    readers = nullptr;
    delete[] late_dates;
    late_dates = nullptr;
    // Equations release their handles while the manager still exists.
    for (long i = 0; i < nb_bdd_vars_used; i++) {
        delete exp_table[i];
        exp_table[i] = nullptr;
    }
    delete[] exp_table;
    exp_table = nullptr;
    // With shared_manager at 0, as the constructor sets it, the forest owns its manager, including
    // one passed in by the caller.
    if (shared_manager == 0 && pbddman != nullptr) delete pbddman;
    pbddman = nullptr;
    expression_ids.clear();
}

// ---------------------------------------------------------------------------
// Following the manager's variables

long Bddexpressionwood::grown_capacity(long wanted) const
{
    return doubled_capacity(arrays_length < 1 ? 1 : arrays_length, wanted,
                            "Bddexpressionwood");
}

// Handles variables added after the existing ones, so old indices keep their meaning and entries
// are copied to the same slots. It does nothing when the forest is already level with the manager.
void Bddexpressionwood::update_bdd_vars()
{
    long m = pbddman->Nb_bdd_vars();
    long n = nb_bdd_vars_used;
    if (m <= n) return;
    if (arrays_length < m) {
        long c = grown_capacity(m);
        Bddexpression** old_table = exp_table;
        std::set<long>* old_readers = readers;
        long* old_late = late_dates;
        allocate_arrays(c, n);
        for (long i = 0; i < n; i++) {
            exp_table[i] = old_table[i];
            // Swapping hands over the set's contents without copying them; the old array is left
            // with empty sets to delete.
            readers[i].swap(old_readers[i]);
            late_dates[i] = old_late[i];
        }
        // This is a separate loop so that the whole table is in place before the first equation
        // rebuilds its dependances.
        for (long i = 0; i < n; i++)
            if (exp_table[i] != nullptr) exp_table[i]->internal_build_dependances();
        delete[] old_table;
        delete[] old_readers;
        delete[] old_late;
    }
    for (long i = n; i < m; i++) {
        exp_table[i] = nullptr;
        readers[i].clear();
        late_dates[i] = 0;
    }
    nb_bdd_vars_used = m;
}

// Handles one variable inserted at position: entries from there on move up by one. With n = 3 and
// position 1, old slots 0, 1, 2 go to 0, 2, 3, and slot 1 stays empty as allocate_arrays left it.
void Bddexpressionwood::update_bdd_vars(long position)
{
    long m = pbddman->Nb_bdd_vars();
    long n = nb_bdd_vars_used;
    // The shift is only valid for exactly one unseen variable, so any other difference is reported
    // and the arrays stay as they were.
    if (m != n + 1) {
        std::cerr << "Internal error in update_bdd_vars(nouv_index):" << std::endl;
        std::cerr << "awaited " << n + 1 << " variables, found: " << m << std::endl;
        return;
    }
    if (position < 0 || position > n) return;
    long c = arrays_length < m ? grown_capacity(m) : arrays_length;
    Bddexpression** old_table = exp_table;
    std::set<long>* old_readers = readers;
    long* old_late = late_dates;
    allocate_arrays(c, m);
    for (long i = 0; i < n; i++) {
        long j = i < position ? i : i + 1;
        exp_table[j] = old_table[i];
        // The sets hold variable indices too, so their contents are renumbered as well as their
        // slots. With position 1, a reader 2 becomes 3 while a reader 0 is unchanged.
        for (long k : old_readers[i]) readers[j].insert(k < position ? k : k + 1);
    }
    // The set of indices holding an equation moves with the table.
    std::set<long> ids;
    for (long k : expression_ids) ids.insert(k < position ? k : k + 1);
    expression_ids.swap(ids);
    // This must follow the renumbering, because unlink_readers later uses each equation's
    // dependances as indices into readers.
    for (long i = 0; i < m; i++)
        if (exp_table[i] != nullptr) exp_table[i]->internal_build_dependances();
    delete[] old_table;
    delete[] old_readers;
    delete[] old_late;
}

// ---------------------------------------------------------------------------
// Creating variables

bdd Bddexpressionwood::New_var_last(const std::string& name)
{
    bdd r = pbddman->New_var_last(name);
    update_bdd_vars();
    return r;
}

long Bddexpressionwood::Index_new_var_last(const std::string& name)
{
    bdd r = New_var_last(name);
    return pbddman->Bdd_if_index(r);
}

bdd Bddexpressionwood::New_var_before_by_bdd(bdd x, const std::string& name)
{
    // The index is read before the insertion, because the new variable takes x's place i and
    // pushes x to i + 1.
    long i = pbddman->Bdd_if_index(x);
    bdd r = pbddman->New_var_before(x, name);
    update_bdd_vars(i);
    return r;
}

bdd Bddexpressionwood::New_var_after_by_bdd(bdd x, const std::string& name)
{
    long i = pbddman->Bdd_if_index(x);
    bdd r = pbddman->New_var_after(x, name);
    // Here x keeps index i, so the new variable sits at i + 1 and only later entries move.
    update_bdd_vars(i + 1);
    return r;
}

bdd Bddexpressionwood::New_var_before_by_index(long index, const std::string& name)
{
    bdd x = pbddman->Bdd_var_by_index(index);
    bdd r = pbddman->New_var_before(x, name);
    // The index given by the caller is the one before insertion, which becomes the new variable's
    // own.
    update_bdd_vars(index);
    return r;
}

bdd Bddexpressionwood::New_var_after_by_index(long index, const std::string& name)
{
    bdd x = pbddman->Bdd_var_by_index(index);
    bdd r = pbddman->New_var_after(x, name);
    update_bdd_vars(index + 1);
    return r;
}

// ---------------------------------------------------------------------------
// Registration

void Bddexpressionwood::unlink_readers(long index, const std::set<long>& deps)
{
    long n = nb_bdd_vars_used;
    for (long d : deps)
        if (d >= 0 && d < n) readers[d].erase(index);
}

void Bddexpressionwood::link_readers(long index, const std::set<long>& deps)
{
    long n = nb_bdd_vars_used;
    for (long d : deps)
        if (d >= 0 && d < n) readers[d].insert(index);
}

// Files e under the index of its left-hand variable. All checks come before the first change to
// the tables, so a rejected equation leaves them untouched.
void Bddexpressionwood::register_expression(Bddexpression* e,
                                            std::set<long>* readers_param,
                                            int abstract_form)
{
    if (e == nullptr) {
        std::cerr << "INTERNAL ERROR in Bddexpressionwood::learn_expression():" << std::endl;
        std::cerr << "no expression !!!" << std::endl << std::endl;
        return;
    }
    // An equation is owned by one forest only: the one it was built for.
    if (e->wood != this) {
        std::cerr << "INTERNAL ERROR in Bddexpressionwood::learn_expression():" << std::endl;
        std::cerr << "expression owned by another wood" << std::endl << std::endl;
        return;
    }
    long v = pbddman->Bdd_if_index(e->bddvar);
    if (v < 0 || v >= pbddman->Nb_bdd_vars()) {
        std::cerr << "INTERNAL ERROR in Bddexpressionwood::learn_expression():" << std::endl;
        if (v < 0)
            std::cerr << "no left member in expression";
        else
            std::cerr << "bdd variable doesn't exist in Bdd manager";
        std::cerr << std::endl << std::endl;
        return;
    }
    // A variable created directly on the manager may not be mirrored yet, so the arrays catch up
    // before v is used as a slot.
    if (v >= nb_bdd_vars_used) update_bdd_vars();
    Bddexpression* older = exp_table[v];
    if (older == e) return;
    // The replaced equation's reader links are removed before the new ones are added, or v would
    // remain a reader of variables it no longer depends on. Its index is already in
    // expression_ids.
    if (older != nullptr)
        unlink_readers(v, older->dependances);
    else
        expression_ids.insert(v);
    exp_table[v] = e;
    link_readers(v, e->dependances);
    // These indices go into v's own set, the opposite direction to link_readers. With v = 4 and a
    // parameter of {6, 9}, readers[4] gains 6 and 9.
    if (abstract_form && readers_param != nullptr) {
        for (long k : *readers_param)
            if (k >= 0 && k < nb_bdd_vars_used) readers[v].insert(k);
    }
    // Registration only ever raises nb_level, whereas update_nb_level sets it to any value, even a
    // lower one.
    if (nb_level < e->early_date) nb_level = e->early_date;
    if (nb_level < late_dates[v]) nb_level = late_dates[v];
}

void Bddexpressionwood::learn_expression(Bddexpression* e)
{
    register_expression(e, nullptr, 0);
}

void Bddexpressionwood::learn_abstract_expression(Bddexpression* e,
                                                  std::set<long>* readers_param)
{
    register_expression(e, readers_param, 1);
}

// ---------------------------------------------------------------------------
// Small operations

void Bddexpressionwood::update_nb_level(long l) { nb_level = l; }

void Bddexpressionwood::append_not_expression(long index)
{
    // An index out of range or without an equation is silently ignored.
    if (index < 0 || index >= nb_bdd_vars_used) return;
    if (exp_table[index] != nullptr) exp_table[index]->append_not_exp();
}

long Bddexpressionwood::exp_number() const
{
    // Counting from the index set avoids scanning the table for filled slots.
    return static_cast<long>(expression_ids.size());
}

// This is the mirrored count, which can lag behind the manager until update_bdd_vars runs.
long Bddexpressionwood::Nb_bdd_vars() const { return nb_bdd_vars_used; }

long Bddexpressionwood::Nb_level() const { return nb_level; }

// The internal array itself is returned, so the pointer must be fetched again after variables are
// added, since growth or insertion replaces the array.
Bddexpression** Bddexpressionwood::Exp_table() { return exp_table; }

void Bddexpressionwood::delete_prefixe_names(const std::string&)
{
    std::cerr << "a faire" << std::endl;
}
