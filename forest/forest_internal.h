// Small helpers shared by the forest's own sources (not part of its
// interface).
#ifndef FOREST_INTERNAL_H
#define FOREST_INTERNAL_H

#include "Bddexpression.h"
#include "Bddexpressionwood.h"

namespace forest_internal {

// A handle that belongs to a manager and points at a node.
inline bool handle_present(const bdd& f)
{
    return f.manager_ref() != nullptr && f.node() != nullptr;
}

// Index of e's left variable in its own forest, or -1 when that forest does
// not mirror it.
inline long left_index_in_wood(const Bddexpression* e)
{
    Bddexpressionwood* w = e->wood;
    if (w == nullptr || w->pbddman == nullptr || !handle_present(e->bddvar)) return -1;
    long i = w->pbddman->Bdd_if_index(e->bddvar);
    if (i < 0 || i >= w->nb_bdd_vars_used) return -1;
    return i;
}

// Late date that e's own forest holds for e's variable, 0 when it has none.
inline long own_late_date(const Bddexpression& e)
{
    long i = left_index_in_wood(&e);
    return i < 0 ? 0 : e.wood->late_dates[i];
}

}  // namespace forest_internal

#endif
