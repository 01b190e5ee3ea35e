// Breaking false combinational loops by Shannon expansion: every looped
// equation is split on a pivot variable into a copy for the pivot true and
// one for the pivot false, and the copies read each other.

#include <utility>
#include <vector>

#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "forest_internal.h"

namespace {

using forest_internal::handle_present;

bool name_taken(bddpp_manager* man, const std::string& name)
{
    return man->Index_var_by_name(name) >= 0;
}

}  // namespace

void Bddexpression::Shannon_expand(long x, long& t, long& f)
{
    t = -3;
    f = -3;
    if (wood == nullptr || wood->pbddman == nullptr) return;
    if (!handle_present(bddexp)) return;
    bddpp_manager* man = wood->pbddman;
    if (x < 0 || x >= man->Nb_bdd_vars()) return;
    bdd v = man->Bdd_var_by_id(x);
    bdd w = man->Bdd_not(v);

    // The copies need variables of their own: a name already in the manager
    // would hand back an existing variable (perhaps with a user's equation),
    // so a clash gets a numbered suffix on both names.
    std::string xname = man->Name_var_by_index(x);
    std::string tname = name + "_" + xname;
    std::string fname = name + "_not" + xname;
    for (long k = 1; name_taken(man, tname) || name_taken(man, fname); k++) {
        tname = name + "_" + xname + "_" + std::to_string(k);
        fname = name + "_not" + xname + "_" + std::to_string(k);
    }
    Bddexpressionwood* pwood = wood;
    bdd tv = pwood->New_var_last(tname);
    bdd fv = pwood->New_var_last(fname);

    bdd right = bddexp;
    bdd then_part = man->Bdd_cube_reduce(right, v);
    bdd else_part = man->Bdd_cube_reduce(right, w);
    new Bddexpression(pwood, tv, then_part, 0, 0);
    new Bddexpression(pwood, fv, else_part, 0, 0);
    setBddExp(man->Bdd_ite(v, tv, fv), 0, 0);
    t = man->Bdd_if_index(tv);
    f = man->Bdd_if_index(fv);
}

std::set<long> Bddexpressionwood::loop_breaking(std::set<long> candidates, int& ok)
{
    std::set<long> result;
    long n = nb_bdd_vars_used;
    // used[i] != 0: i may not become a pivot.
    std::vector<char> used(static_cast<size_t>(n), 1);
    for (long c : candidates)
        if (c >= 0 && c < n) used[static_cast<size_t>(c)] = 0;

    nb_level = 0;
    std::list<long> loops = loop_detection();
    ok = 1;
    while (!loops.empty() && ok == 1) {
        long s = nb_bdd_vars_used;
        std::vector<long> counts(static_cast<size_t>(s), 0);
        for (long e : loops) {
            Bddexpression* eq = exp_table[e];
            if (eq == nullptr) continue;
            for (long d : eq->dependances)
                if (d >= 0 && d < s) counts[static_cast<size_t>(d)]++;
        }
        long pivot = -1;
        long best = 0;
        for (long i = 0; i < s; i++) {
            if (i < static_cast<long>(used.size()) && used[static_cast<size_t>(i)]) continue;
            Bddexpression* eq = exp_table[i];
            if (eq != nullptr && !eq->dependances.empty()) continue;
            if (counts[static_cast<size_t>(i)] > best) {
                best = counts[static_cast<size_t>(i)];
                pivot = i;
            }
        }
        if (pivot < 0) {
            ok = 0;
            break;
        }
        used[static_cast<size_t>(pivot)] = 1;

        // The copies made in this pass, as (then index, else index) pairs:
        // kept explicitly rather than inferred from the index order.
        std::vector<std::pair<long, long>> pairs;
        std::vector<long> then_table(static_cast<size_t>(s));
        std::vector<long> else_table(static_cast<size_t>(s));
        for (long i = 0; i < s; i++) then_table[static_cast<size_t>(i)] = else_table[static_cast<size_t>(i)] = i;
        for (long e : loops) {
            Bddexpression* eq = exp_table[e];
            if (eq == nullptr) continue;
            long t = -3;
            long f = -3;
            eq->Shannon_expand(pivot, t, f);
            if (t >= 0) {
                then_table[static_cast<size_t>(e)] = t;
                result.insert(t);
            }
            if (f >= 0) {
                else_table[static_cast<size_t>(e)] = f;
                result.insert(f);
            }
            if (t >= 0 && f >= 0) pairs.emplace_back(t, f);
        }
        long m = nb_bdd_vars_used;
        if (static_cast<long>(used.size()) < m) used.resize(static_cast<size_t>(m), 1);
        // Tables over every variable now present; the copies read only
        // variables below s, the rest is the identity.
        then_table.resize(static_cast<size_t>(m));
        else_table.resize(static_cast<size_t>(m));
        for (long i = s; i < m; i++) then_table[static_cast<size_t>(i)] = else_table[static_cast<size_t>(i)] = i;
        for (const auto& p : pairs) {
            Bddexpression* te = exp_table[p.first];
            Bddexpression* fe = exp_table[p.second];
            if (te != nullptr)
                te->setBddExp(pbddman->Bdd_replace_vars(te->bddexp, then_table.data()), 0, 0);
            if (fe != nullptr)
                fe->setBddExp(pbddman->Bdd_replace_vars(fe->bddexp, else_table.data()), 0, 0);
        }
        nb_level = 0;
        loops = loop_detection();
    }
    return result;
}
