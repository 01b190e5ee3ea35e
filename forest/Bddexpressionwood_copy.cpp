// Whole-forest copies (over the source's manager or a manager of their own)
// and the inclusion of another forest's equations under suffixed names.

#include <vector>

#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "forest_internal.h"

using forest_internal::handle_present;
using forest_internal::own_late_date;

// ---------------------------------------------------------------------------
// Copies

void Bddexpressionwood::copy_from(const Bddexpressionwood& source)
{
    // The level count travels with the early and late dates copied below. When it is non-zero,
    // compute_dates() returns it at once, so the copy keeps the source's dating.
    nb_level = source.nb_level;
    shared_manager = source.shared_manager;
    // A shared forest borrows the source's manager. Otherwise the copy gets its own manager, and
    // the equations have to be carried over to it below.
    if (shared_manager == 1 || source.pbddman == nullptr)
        pbddman = source.pbddman != nullptr ? source.pbddman : new bddpp_manager();
    else
        pbddman = new bddpp_manager(source.pbddman);
    expression_ids = source.expression_ids;

    long n = pbddman->Nb_bdd_vars();
    // The source's capacity, unless its manager has outgrown it: a forest
    // whose tables lag behind its manager must not be copied past their end.
    long capacity = source.arrays_length < 1 ? 1 : source.arrays_length;
    if (capacity < n) {
        arrays_length = capacity;
        capacity = grown_capacity(n);
    }
    allocate_arrays(capacity, n);

    // Only entries present on both sides are copied. If the source uses 5 entries and the manager
    // has 8 variables, 0 to 4 are copied and 5 to 7 stay as allocate_arrays() left them.
    long m = source.nb_bdd_vars_used < n ? source.nb_bdd_vars_used : n;
    for (long i = 0; i < m; i++) {
        readers[i] = source.readers[i];
        late_dates[i] = source.late_dates[i];
    }
    // Over the source's own manager the handles are already this forest's:
    // they are shared as they stand. Carrying them over node by node would
    // walk every path of each right member, exponential in the worst case.
    bool same_manager = pbddman == source.pbddman;
    for (long i = 0; i < m; i++) {
        Bddexpression* e = source.exp_table[i];
        if (e == nullptr) continue;
        Bddexpression* c;
        if (same_manager && e->wood != nullptr && e->wood->pbddman == pbddman) {
            // Assignment touches no forest (the source stays as it is).
            c = new Bddexpression();
            *c = *static_cast<const Bddexpression*>(e);
            // The assignment also copied the link to the source's forest, so it is redirected here
            // before the dependencies are rebuilt.
            c->wood = this;
            c->internal_build_dependances();
        } else {
            c = new Bddexpression(this, *e);
        }
        exp_table[i] = c;
    }
    // Indices the copied tables do not cover hold no equation here.
    for (auto it = expression_ids.begin(); it != expression_ids.end();) {
        if (*it < 0 || *it >= n || exp_table[*it] == nullptr)
            it = expression_ids.erase(it);
        else
            ++it;
    }
}

// Destroys the equations and the arrays but leaves the manager alone, because operator= still has
// to decide what becomes of it. Afterwards the array pointers are null, so allocate_arrays() must
// run before the forest is used again.
void Bddexpressionwood::release_contents()
{
    for (long i = 0; i < nb_bdd_vars_used; i++) {
        delete exp_table[i];
        exp_table[i] = nullptr;
    }
    delete[] exp_table;
    exp_table = nullptr;
    delete[] readers;
    readers = nullptr;
    delete[] late_dates;
    late_dates = nullptr;
    expression_ids.clear();
    nb_bdd_vars_used = 0;
    arrays_length = 0;
}

Bddexpressionwood::Bddexpressionwood(const Bddexpressionwood& source)
    : shared_manager(0),
      pbddman(nullptr),
      nb_bdd_vars_used(0),
      arrays_length(0),
      exp_table(nullptr),
      readers(nullptr),
      late_dates(nullptr),
      nb_level(0)
{
    copy_from(source);
}

Bddexpressionwood::Bddexpressionwood(Bddexpressionwood& source)
    : Bddexpressionwood(static_cast<const Bddexpressionwood&>(source))
{
}

Bddexpressionwood::Bddexpressionwood(Bddexpressionwood* source)
    : shared_manager(0),
      pbddman(nullptr),
      nb_bdd_vars_used(0),
      arrays_length(0),
      exp_table(nullptr),
      readers(nullptr),
      late_dates(nullptr),
      nb_level(0)
{
    // A null source is accepted and gives an undated forest with capacity 1, no entry in use and a
    // manager it owns.
    if (source != nullptr) {
        copy_from(*source);
        return;
    }
    // No source: an empty forest over a manager of its own.
    pbddman = new bddpp_manager();
    allocate_arrays(1, 0);
}

Bddexpressionwood& Bddexpressionwood::operator=(const Bddexpressionwood& source)
{
    // Self-assignment must stop here, since release_contents() would destroy the very equations
    // about to be copied.
    if (this == &source) return *this;
    bddpp_manager* old_man = pbddman;
    // Ownership is noted now because copy_from() overwrites shared_manager with the source's
    // value.
    int owned = shared_manager == 0;
    release_contents();
    copy_from(source);
    // The old manager is dealt with only after the copy, since the source may be borrowing it. If
    // both use the same one, this forest stays its owner; if the copy brought another, the old one
    // is destroyed. A manager that was only borrowed is left alone.
    if (owned && old_man != nullptr) {
        if (old_man == pbddman)
            shared_manager = 0;  // still ours: the source only borrowed it
        else
            delete old_man;
    }
    return *this;
}

Bddexpressionwood& Bddexpressionwood::operator=(Bddexpressionwood& source)
{
    return operator=(static_cast<const Bddexpressionwood&>(source));
}

// ---------------------------------------------------------------------------
// Instancing

void Bddexpressionwood::Include_wood_instance(Bddexpressionwood& other,
                                              std::string& suffix)
{
    if (&other == this) return;
    update_bdd_vars();
    std::set<long> used = other.Set_of_index_used_variables();
    bddpp_manager* om = other.pbddman;
    bool same = om == pbddman;

    std::vector<long> table;
    // With a common manager, all new variables are created before the table is sized, so that it
    // covers them too. Unused variables map to themselves. With a, b, c at 0, 1, 2, used = {0, 2}
    // and the new variables placed at 3 and 4, the table is {3, 1, 4, 3, 4}.
    if (same) {
        for (long v : used) New_var_last(om->Name_var_by_index(v) + suffix);
        long n = pbddman->Nb_bdd_vars();
        table.resize(static_cast<size_t>(n));
        for (long i = 0; i < n; i++) table[static_cast<size_t>(i)] = i;
        for (long v : used)
            table[static_cast<size_t>(v)] =
                pbddman->Index_var_by_name(om->Name_var_by_index(v) + suffix);
    } else {
        // With two managers, the table is indexed by the other manager's variables and gives
        // indices in this one; -1 marks a variable that is not used. It holds at least one entry
        // even when the other manager has none.
        long on = om->Nb_bdd_vars();
        table.assign(static_cast<size_t>(on > 0 ? on : 1), -1);
        for (long v : used) {
            bdd nv = New_var_last(om->Name_var_by_index(v) + suffix);
            if (v >= 0 && v < on) table[static_cast<size_t>(v)] = pbddman->Bdd_if_index(nv);
        }
    }
    long* map = table.data();

    std::set<long> ids(other.expression_ids);
    for (long id : ids) {
        if (id < 0 || id >= other.nb_bdd_vars_used) continue;
        Bddexpression* e = other.exp_table[id];
        if (e == nullptr) continue;
        std::string copy_name = e->name + suffix;
        bdd left = pbddman->Bdd_var_by_name(e->my_bddname() + suffix);
        long late = own_late_date(*e);
        // An abstract equation without a right member has no function to translate; only its
        // dependency set can be carried over, which the second half of the loop does.
        bool abstract = e->abstraction != 0 && !handle_present(e->bddexp);
        if (!abstract) {
            bdd right;
            if (same) {
                // Both sides live in one manager, so renaming the variables is enough. In the
                // other branch the function has to be rebuilt in this manager through the same
                // table.
                right = pbddman->Bdd_replace_vars(e->bddexp, map);
            } else {
                right = Bdd_isomorphe(pbddman, om, e->bddexp, map);
                left = Bdd_isomorphe(pbddman, om, e->bddvar, map);
            }
            new Bddexpression(copy_name, this, left, right, e->expdef, e->early_date, late,
                              e->usertype);
            continue;
        }
        std::set<long> deps;
        for (long d : e->dependances)
            if (d >= 0 && d < static_cast<long>(table.size())) deps.insert(map[d]);
        // The constructors below take the variable's index rather than its handle; an equation
        // whose renamed variable has no index is skipped.
        long var = pbddman->Bdd_if_index(left);
        if (var < 0) continue;
        Bddexpression* c;
        if (same) {
            if (id < nb_bdd_vars_used && var < nb_bdd_vars_used) {
                std::set<long> ur(readers[id]);
                for (long u : ur)
                    if (u >= 0 && u < static_cast<long>(table.size())) readers[var].insert(map[u]);
            }
            std::set<long> none;
            c = new Bddexpression(var, this, &none, &deps, e->expdef, e->early_date, late);
        } else {
            c = new Bddexpression(var, this, deps, e->expdef, e->early_date, late);
        }
        // Neither constructor used for abstract equations receives the user type, so it is set
        // afterwards.
        c->setUserType(e->usertype);
    }
    // If the manager is common, the new variables enlarged it for the other forest as well, whose
    // arrays must grow to match.
    other.update_bdd_vars();
    // The copies keep their dates, so the level count must cover both forests: 4 here and 6 there
    // gives 6.
    if (nb_level < other.nb_level) nb_level = other.nb_level;
}
