// Forest simplifications behind the automaton's BDD-level analyses.

#include "b_automaton_work.h"

#include <algorithm>
#include <vector>

#include "Bddexpression.h"

namespace automaton_work {

namespace {

// Both pointers must be set before a handle goes to a manager operation; most functions here make
// this test through concrete().
bool present(const bdd& f) { return f.manager_ref() != nullptr && f.node() != nullptr; }

bool kept(const Bddexpression* e, const std::list<int>& keep)
{
    // Matching is by usertype value, so an empty keep list protects no equation.
    return std::find(keep.begin(), keep.end(), e->usertype) != keep.end();
}

// An equation that has a right member (abstract equations have none).
Bddexpression* concrete(Bddexpressionwood* w, long i)
{
    // Ids outside the table give null like missing equations do, so callers need a single null
    // test before using the right member.
    if (i < 0 || i >= w->nb_bdd_vars_used) return nullptr;
    Bddexpression* e = w->exp_table[i];
    if (e == nullptr || e->abstraction != 0 || !present(e->bddexp)) return nullptr;
    return e;
}

// Replaces one right member and moves the equation between reader sets as
// its used variables change.
void replace_member(Bddexpressionwood* w, long i, Bddexpression* e, const bdd& f)
{
    // The old variables must be read before bddexp is overwritten, otherwise the two sets could
    // not be compared.
    std::set<long> before = e->set_of_index_used_variables();
    e->bddexp = f;
    e->build_normal_dependances();
    std::set<long> after = e->set_of_index_used_variables();
    if (before == after) return;
    long n = w->nb_bdd_vars_used;
    // Only the differences are touched. If equation i read {2, 5} and now reads {2, 7}, i enters
    // readers[7] and leaves readers[5], while readers[2] stays as it is.
    for (long d : after)
        if (!before.count(d) && d >= 0 && d < n) w->readers[d].insert(i);
    for (long d : before)
        if (!after.count(d) && d >= 0 && d < n) w->readers[d].erase(i);
}

// Picks a name the manager does not know yet, so that a new variable is
// really new.
std::string fresh_name(bddpp_manager* m, const std::string& wanted)
{
    if (m->Index_var_by_name(wanted) < 0) return wanted;
    // Suffixes are tried from 1 upwards: with "a_x" and "a_x_1" both known, the result is "a_x_2".
    // The manager is only queried, so the name stays free until the caller creates the variable.
    for (long k = 1;; k++) {
        std::string candidate = wanted + "_" + std::to_string(k);
        if (m->Index_var_by_name(candidate) < 0) return candidate;
    }
}

}  // namespace

bool is_constant(bddpp_manager* m, const bdd& f)
{
    // An absent handle is not a constant, and the manager is not asked about it.
    return present(f) && m->Bdd_is_tautology(f) != 0;
}

Bddexpressionwood* share_copy(Bddexpressionwood* source)
{
    Bddexpressionwood* copy = new Bddexpressionwood(source->pbddman);
    copy->shared_manager = 1;
    copy->update_bdd_vars();
    for (long i : source->expression_ids) {
        Bddexpression* e = (i >= 0 && i < source->nb_bdd_vars_used) ? source->exp_table[i] : nullptr;
        if (e == nullptr) continue;
        long late = source->late_dates[i];
        Bddexpression* c;
        // Without a usable right member the equation is rebuilt from its dependency set. That
        // constructor receives neither name nor usertype, so both are set afterwards.
        if (e->abstraction != 0 || !present(e->bddexp)) {
            std::set<long> deps(e->dependances);
            c = new Bddexpression(i, copy, deps, e->expdef, e->early_date, late);
            c->name = e->name;
            c->usertype = e->usertype;
        } else {
            c = new Bddexpression(e->name, copy, e->bddvar, e->bddexp, e->early_date, late,
                                  e->usertype);
        }
        c->weight = e->weight;
    }
    // Late dates are copied for every index common to both tables, including variables that have
    // no equation and were passed over by the loop above.
    for (long i = 0; i < source->nb_bdd_vars_used && i < copy->nb_bdd_vars_used; i++)
        copy->late_dates[i] = source->late_dates[i];
    copy->nb_level = source->nb_level;
    return copy;
}

void constants_propagation(Bddexpressionwood* w, const std::list<int>& keep)
{
    bddpp_manager* m = w->pbddman;
    std::set<long> removed;
    bool changed = !w->expression_ids.empty();
    while (changed) {
        changed = false;
        for (long x : w->expression_ids) {
            Bddexpression* e = concrete(w, x);
            // A constant that nobody reads is left in place even when its usertype is not in keep,
            // so final results survive. This also stops a kept constant from being folded again
            // once its readers are cleared.
            if (e == nullptr || w->readers[x].empty()) continue;
            bdd v = m->Bdd_var_by_index(x);
            bdd assertion;
            if (m->Bdd_is_one_tautologic(e->bddexp))
                assertion = v;
            else if (m->Bdd_is_zero_tautologic(e->bddexp))
                assertion = m->Bdd_not(v);
            else
                continue;
            // The walk uses a copy because dependencies are rebuilt inside it and w->readers[x]
            // must be free to change.
            std::set<long> readers(w->readers[x]);
            for (long k : readers) {
                Bddexpression* r = concrete(w, k);
                if (r == nullptr) continue;
                // The assertion is the literal that holds for x: with x constant 1, a reader "x
                // and b" is left with b.
                r->bddexp = m->Bdd_reduce(r->bddexp, assertion);
                r->internal_build_dependances();
            }
            // Another pass is needed because a reader visited earlier may just have become
            // constant. If equation 3 is x5 and 5 folds to 1, equation 3 can be folded only on the
            // next pass.
            changed = true;
            w->readers[x].clear();
            if (!kept(e, keep)) {
                delete e;
                w->exp_table[x] = nullptr;
                // The id is erased after the passes, since expression_ids is being iterated here.
                // Until then the null table entry makes concrete() skip it.
                removed.insert(x);
            }
        }
    }
    for (long x : removed) w->expression_ids.erase(x);
    w->internal_global_build_dependances();
}

void reduce_expressions(Bddexpressionwood* w, bdd assertion, const std::list<int>& keep)
{
    bddpp_manager* m = w->pbddman;
    w->update_bdd_vars();
    std::set<long> ids(w->expression_ids);
    for (long i : ids) {
        Bddexpression* e = concrete(w, i);
        if (e == nullptr) continue;
        // The new member need agree with the old one only where the assertion holds, so the forest
        // is no longer equivalent outside it.
        replace_member(w, i, e, m->Bdd_reduce(e->bddexp, assertion));
    }
    constants_propagation(w, keep);
}

void forget_variable(Bddexpressionwood* w, long index, bool exist, const std::list<int>& keep)
{
    bddpp_manager* m = w->pbddman;
    // An unknown index returns before any change, without even propagating constants.
    if (index < 0 || index >= m->Nb_bdd_vars()) return;
    w->update_bdd_vars();
    bdd v = m->Bdd_var_by_index(index);
    std::set<long> ids(w->expression_ids);
    for (long i : ids) {
        Bddexpression* e = concrete(w, i);
        if (e == nullptr || !e->dependances.count(index)) continue;
        // For "v and b", exist gives b and for all gives 0; such a new constant is then folded by
        // the propagation below.
        replace_member(w, i, e, exist ? m->Bdd_exist(e->bddexp, v) : m->Bdd_forall(e->bddexp, v));
    }
    constants_propagation(w, keep);
}

bdd reduce_proposition_by_assertion(Bddexpressionwood* w)
{
    bddpp_manager* m = w->pbddman;
    auto open_member = [&](long i) -> Bddexpression* {
        Bddexpression* e = concrete(w, i);
        // Constant 0 and constant 1 are both passed over, as neither leaves anything to choose.
        return (e != nullptr && !m->Bdd_is_tautology(e->bddexp)) ? e : nullptr;
    };
    for (long i : w->latest_sort())
        if (Bddexpression* e = open_member(i)) return m->Bdd_one_implicant(e->bddexp);
    // Stale dates may leave equations out of the late-date order: none of
    // them may be taken for constant.
    for (long i : w->expression_ids)
        if (Bddexpression* e = open_member(i)) return m->Bdd_one_implicant(e->bddexp);
    // This is also the answer for a forest that is empty or holds only abstract equations.
    return m->Bdd_one();
}

int global_tautology(Bddexpressionwood* w)
{
    // Nothing is kept, so the caller's forest loses its folded equations; use a share_copy when it
    // must survive.
    constants_propagation(w, std::list<int>());
    for (long i : w->expression_ids) {
        Bddexpression* e = w->exp_table[i];
        if (e == nullptr) continue;
        // An abstract equation gives 0, since its value cannot be shown constant. An empty forest
        // gives 1.
        if (concrete(w, i) == nullptr || !w->pbddman->Bdd_is_tautology(e->bddexp)) return 0;
    }
    return 1;
}

std::set<long> loop_breaking(Bddexpressionwood* w, std::set<long> candidates, int& ok)
{
    bddpp_manager* m = w->pbddman;
    std::set<long> result;
    std::set<long> used;
    // Excluding all non-candidates at the start lets the pivot search test a single set, to which
    // spent pivots and created copies are added later.
    for (long i = 0; i < w->nb_bdd_vars_used; i++)
        if (!candidates.count(i)) used.insert(i);
    w->update_nb_level(0);
    std::list<long> loops = w->loop_detection();
    ok = 1;
    while (!loops.empty() && ok == 1) {
        long n = w->nb_bdd_vars_used;
        std::vector<long> reads(static_cast<size_t>(n), 0);
        for (long e : loops) {
            Bddexpression* eq = (e >= 0 && e < n) ? w->exp_table[e] : nullptr;
            if (eq == nullptr) continue;
            for (long d : eq->dependances)
                if (d >= 0 && d < n) reads[d]++;
        }
        long pivot = -1, best = 0;
        // A pivot must have no equation, or one without dependencies. The most read one wins and
        // ties go to the lowest index; starting from best 0 rules out variables that no looped
        // equation reads.
        for (long i = 0; i < n; i++) {
            if (used.count(i)) continue;
            Bddexpression* eq = w->exp_table[i];
            if (eq != nullptr && !eq->dependances.empty()) continue;
            if (reads[i] > best) {
                best = reads[i];
                pivot = i;
            }
        }
        if (pivot < 0) {
            // Expansions from earlier rounds stay in the forest, and their variables are still
            // returned.
            ok = 0;
            break;
        }
        // Each round spends one candidate, which bounds the number of rounds.
        used.insert(pivot);
        // The size is taken before new variables are added, so the tables cover just the older
        // ones, each mapped to itself until it is split.
        long s = w->nb_bdd_vars_used;
        std::vector<long> then_table(static_cast<size_t>(s)), else_table(static_cast<size_t>(s));
        for (long i = 0; i < s; i++) then_table[i] = else_table[i] = i;
        bdd v = m->Bdd_var_by_index(pivot);
        bdd not_v = m->Bdd_not(v);
        std::string pivot_name = m->Name_var_by_index(pivot);
        std::vector<std::pair<long, long>> pairs;
        for (long e : loops) {
            Bddexpression* eq = concrete(w, e);
            if (eq == nullptr) continue;
            // Shannon expansion of eq on the pivot: two cofactor copies and
            // eq turned into the choice between them.
            bdd t_var = w->New_var_last(fresh_name(m, eq->name + "_" + pivot_name));
            bdd f_var = w->New_var_last(fresh_name(m, eq->name + "_not" + pivot_name));
            // Both cofactors must be taken before eq is overwritten by the choice between them.
            bdd t_member = m->Bdd_cube_reduce(eq->bddexp, v);
            bdd f_member = m->Bdd_cube_reduce(eq->bddexp, not_v);
            new Bddexpression(w, t_var, t_member, 0, 0);
            new Bddexpression(w, f_var, f_member, 0, 0);
            eq->setBddExp(m->Bdd_ite(v, t_var, f_var), 0, 0);
            long t = m->Bdd_if_index(t_var), f = m->Bdd_if_index(f_var);
            then_table[e] = t;
            else_table[e] = f;
            used.insert(t);
            used.insert(f);
            result.insert(t);
            result.insert(f);
            pairs.emplace_back(t, f);
        }
        // Inside the copies for the pivot true, every looped variable is read
        // through its then copy; for the pivot false through its else copy.
        std::vector<long> full_then(static_cast<size_t>(m->Nb_bdd_vars())),
            full_else(static_cast<size_t>(m->Nb_bdd_vars()));
        for (long i = 0; i < m->Nb_bdd_vars(); i++)
            full_then[i] = full_else[i] = i;
        for (long i = 0; i < s; i++) {
            full_then[i] = then_table[i];
            full_else[i] = else_table[i];
        }
        // Renaming waits until every pair exists, because a copy may read an equation split later.
        // With x = v ? y : a and y = v ? b : x, the then copies become xt = yt, yt = b and the
        // else copies xf = a, yf = xf, which breaks the loop.
        for (const auto& p : pairs) {
            Bddexpression* te = w->exp_table[p.first];
            Bddexpression* fe = w->exp_table[p.second];
            te->setBddExp(m->Bdd_replace_vars(te->bddexp, full_then.data()), 0, 0);
            fe->setBddExp(m->Bdd_replace_vars(fe->bddexp, full_else.data()), 0, 0);
        }
        // Levels and loops are computed again on the changed forest; any loop left needs another
        // pivot.
        w->update_nb_level(0);
        loops = w->loop_detection();
    }
    return result;
}

}  // namespace automaton_work
