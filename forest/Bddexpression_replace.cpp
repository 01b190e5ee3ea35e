// Replacing a registered equation's right member while the forest keeps its
// reader links in step; the two critical-path walks that follow act as a
// check of the new right member (their warnings and self-dependence stop).

#include "Bddexpression.h"
#include "Bddexpressionwood.h"

void Bddexpression::setBddExp(bdd f)
{
    if (lacks_wood("setBddExp")) return;
    long v = unlink_from_readers();
    bddexp = f;
    abstraction = 0;
    build_normal_dependances();
    if (v < 0) return;
    wood->down_critical_path(v, 0, 0);
    // The walks may rebuild this equation's dependencies: go over a copy.
    std::set<long> deps(dependances);
    for (long d : deps) {
        if (d < 0 || d >= wood->nb_bdd_vars_used) continue;
        wood->readers[d].insert(v);
        wood->up_critical_path(v, 0, 1);
    }
}

// With no right member (an abstract equation) the appended term stands alone.
void Bddexpression::append_or_exp(bdd g)
{
    if (lacks_wood("append_or_exp")) return;
    bdd f = bddexp.node() != nullptr ? wood->pbddman->Bdd_or(g, bddexp) : g;
    setBddExp(f);
}

void Bddexpression::append_and_exp(bdd g)
{
    if (lacks_wood("append_and_exp")) return;
    bdd f = bddexp.node() != nullptr ? wood->pbddman->Bdd_and(g, bddexp) : g;
    setBddExp(f);
}
