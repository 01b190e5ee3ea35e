// Association of a function with a variable: the manager's association
// table, kept developed over the variables that have no association of
// their own.

#include <cstdlib>
#include <iostream>

#include "bddpp.h"

bdd bddpp_manager::Bdd_assoc_of_index(long index)
{
    if (index < 0 || index >= internal_bdd_vars) return bdd();
    bdd_node* n = internal_assoc_var_table[index];
    if (n == nullptr) return bdd();
    std::map<long, int>::const_iterator it = internal_assoc_link_table.find(index);
    int link = (it == internal_assoc_link_table.end()) ? 1 : it->second;
    return bdd(this, link, n);
}

// The table keeps the node and, beside it, the polarity of the handle, so
// that a complemented function is not read back as its complement.
static void assoc_store(bddpp_manager* man, long index, const bdd& f)
{
    bdd_node* n = f.node();
    // The table holds the node like a handle would.
    n->inc_nbrefs();
    man->internal_assoc_var_table[index] = n;
    if (f.link_type() < 0)
        man->internal_assoc_link_table[index] = -1;
    else
        man->internal_assoc_link_table.erase(index);
}

void bddpp_manager::Bdd_assoc_bdd_to_var(bdd f, bdd v)
{
    // The table is indexed by this manager's variables and holds its nodes:
    // an empty handle or one of another manager would be stored or indexed
    // out of range.
    if (f.node() == nullptr || f.manager_ref() != this ||
        v.node() == nullptr || v.manager_ref() != this) {
        std::cerr << "error in bddpp_manager::Bdd_assoc_bdd_to_var():" << std::endl;
        std::cerr << "     bdd not allocated or associated with a bad BDD manager !" << std::endl;
        exit(1);
    }
    if (Bdd_is_var(v)) {
        long i = v.node()->var_index();
        bdd d = f;
        for (long n = 0; n < internal_bdd_vars; n++) {
            bdd lit = Bdd_var_by_index(n);
            if (!Bdd_depends_on(d, lit)) continue;
            bdd an = Bdd_assoc_of_index(n);
            if (an.node() == nullptr || Bdd_depends_on(an, lit)) continue;
            bdd next = Bdd_compose(d, lit, an);
            d = next;
        }
        assoc_store(this, i, d);
        if (!Bdd_depends_on(d, v)) {
            for (long k = 0; k < internal_bdd_vars; k++) {
                if (k == i) continue;
                bdd ak = Bdd_assoc_of_index(k);
                if (ak.node() == nullptr || !Bdd_depends_on(ak, v)) continue;
                bdd developed = Bdd_compose(ak, v, d);
                assoc_store(this, k, developed);
            }
        }
        return;
    }
    if ((Bdd_is_one_tautologic(v) && Bdd_is_one_tautologic(f)) ||
        (Bdd_is_zero_tautologic(v) && Bdd_is_zero_tautologic(f)))
        return;
    std::cerr << "error in bddpp_manager::Bdd_assoc_bdd_to_var():" << std::endl;
    std::cerr << "     second parameter is not a var !" << std::endl;
    std::cerr << "replace from: ";
    Print_sop("+", ".", "!", "", std::cerr, v, 1);
    std::cerr << " by expression: ";
    Print_sop("+", ".", "!", "", std::cerr, f, 1);
    std::cerr << std::endl;
    exit(1);
}
