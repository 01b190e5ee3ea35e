// Simplifications of a forest in place: constant propagation, elimination
// of wires and locals, reduction under an assertion and quantification of a
// variable. None of them may leave a variable that something still reads
// without its equation: an equation whose value cannot be substituted into
// every reader (abstract readers, readers of themselves) stays.

#include <algorithm>
#include <iostream>
#include <vector>

#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "complement_set.h"
#include "list.h"
#include "forest_internal.h"

namespace {

using forest_internal::handle_present;

// Whether e's value is given by its right member, which can then be folded
// or substituted: not an outside function, and a right member present.
bool substitutable(const Bddexpression* e)
{
    return e != nullptr && e->abstraction == 0 && handle_present(e->bddexp);
}

bool kept(const std::list<int>& keep, int usertype)
{
    return std::find(keep.begin(), keep.end(), usertype) != keep.end();
}

}  // namespace

// ---------------------------------------------------------------------------
// Constant propagation

void Bddexpressionwood::constants_propagation(std::list<int>& keep)
{
    if (expression_ids.empty()) return;
    long n = nb_bdd_vars_used;
    std::vector<long> removed;
    // Each pass walks ascending; a reader below the current index that
    // becomes constant waits for the next pass, as a full re-walk would
    // find it, but without visiting the equations nothing changed.
    std::set<long> current(expression_ids);
    while (!current.empty()) {
        std::set<long> next;
        for (auto it = current.begin(); it != current.end(); ++it) {
            long x = *it;
            if (x < 0 || x >= n) continue;
            Bddexpression* e = exp_table[x];
            if (!substitutable(e) || readers[x].empty()) continue;
            bdd assertion;
            if (pbddman->Bdd_is_tautology(e->bddexp, 1))
                assertion = pbddman->Bdd_var_by_index(x);
            else if (pbddman->Bdd_is_tautology(e->bddexp, 0))
                assertion = pbddman->Bdd_not(pbddman->Bdd_var_by_index(x));
            else
                continue;
            std::set<long> aside;
            bool still_read = false;
            std::set<long> rx(readers[x]);
            for (long k : rx) {
                Bddexpression* ek = (k >= 0 && k < n) ? exp_table[k] : nullptr;
                if (ek == nullptr) {
                    aside.insert(k);
                    continue;
                }
                if (!substitutable(ek)) {
                    // An outside function keeps reading x: x stays defined.
                    still_read = true;
                    continue;
                }
                ek->bddexp = pbddman->Bdd_reduce(ek->bddexp, assertion);
                ek->internal_build_dependances();
                if (k > x)
                    current.insert(k);
                else if (k != x)
                    next.insert(k);
            }
            if (!aside.empty()) readers[x] = priv(readers[x], aside);
            if (!kept(keep, e->usertype) && !still_read) {
                delete e;
                exp_table[x] = nullptr;
                removed.push_back(x);
            }
            readers[x].clear();
        }
        current.swap(next);
    }
    for (long x : removed) expression_ids.erase(x);
    internal_global_build_dependances();
}

void Bddexpressionwood::constants_propagation()
{
    std::list<int> none;
    constants_propagation(none);
}

int Bddexpressionwood::global_tautology()
{
    constants_propagation();
    for (long i : expression_ids) {
        if (i < 0 || i >= nb_bdd_vars_used || exp_table[i] == nullptr) continue;
        const Bddexpression* e = exp_table[i];
        if (!handle_present(e->bddexp) || e->abstraction != 0) return 0;
        if (!pbddman->Bdd_is_tautology(e->bddexp)) return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Wires and locals

namespace {

// Substitutes e (the equation of variable i) into every reader of i and
// moves i's place in the reader sets to e's dependencies. Every reader must
// be substitutable.
void dissolve(Bddexpressionwood* w, long i, Bddexpression* e)
{
    long n = w->nb_bdd_vars_used;
    std::set<long> deps(e->dependances);
    for (long d : deps)
        if (d >= 0 && d < n) w->readers[d].erase(i);
    std::set<long> ri(w->readers[i]);
    for (long k : ri) {
        Bddexpression* ek = w->exp_table[k];
        for (long d : ek->dependances)
            if (d >= 0 && d < n) w->readers[d].erase(k);
        ek->bddexp = w->pbddman->Bdd_compose(ek->bddexp, e->bddvar, e->bddexp);
        ek->dependances.erase(i);
        ek->internal_build_dependances();
        for (long d : ek->dependances)
            if (d >= 0 && d < n) w->readers[d].insert(k);
    }
    delete e;
    w->exp_table[i] = nullptr;
    w->readers[i].clear();
    w->expression_ids.erase(i);
}

// Whether every reader of i can take i's right member in place of i.
bool readers_substitutable(const Bddexpressionwood* w, long i)
{
    for (long k : w->readers[i]) {
        if (k < 0 || k >= w->nb_bdd_vars_used) return false;
        if (!substitutable(w->exp_table[k])) return false;
    }
    return true;
}

// The dates that up_critical_path(b, 1, 1) and down_critical_path(b, 1, 0)
// give every equation b, from a single pass each way in dependency order;
// one walk per equation would cost its whole cone. False, with nothing
// changed, when the forest has a loop: the walks then run as written.
bool redate_by_order(Bddexpressionwood* w)
{
    long n = w->nb_bdd_vars_used;
    auto eq = [&](long k) { return k >= 0 && k < n && w->exp_table[k] != nullptr; };
    std::vector<long> pending(static_cast<size_t>(n), 0);
    std::vector<long> order;
    long count = 0;
    for (long i = 0; i < n; i++) {
        if (!eq(i)) continue;
        count++;
        for (long d : w->exp_table[i]->dependances)
            if (eq(d)) pending[static_cast<size_t>(i)]++;
        if (pending[static_cast<size_t>(i)] == 0) order.push_back(i);
    }
    for (size_t at = 0; at < order.size(); at++) {
        long d = order[at];
        for (long k : w->readers[d])
            if (eq(k) && w->exp_table[k]->dependances.count(d) != 0 &&
                --pending[static_cast<size_t>(k)] == 0)
                order.push_back(k);
    }
    if (static_cast<long>(order.size()) != count) return false;
    std::vector<long> up(static_cast<size_t>(n), 0), down(static_cast<size_t>(n), 0);
    for (long i : order)
        for (long d : w->exp_table[i]->dependances)
            if (eq(d))
                up[static_cast<size_t>(i)] = std::max(up[static_cast<size_t>(i)],
                                                      w->exp_table[d]->weight + up[static_cast<size_t>(d)]);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        long i = *it;
        for (long k : w->readers[i])
            if (eq(k))
                down[static_cast<size_t>(i)] = std::max(down[static_cast<size_t>(i)],
                                                        w->exp_table[k]->weight + down[static_cast<size_t>(k)]);
    }
    for (long i : order) {
        Bddexpression* e = w->exp_table[i];
        e->early_date = 1 + e->weight + up[static_cast<size_t>(i)];
        e->setLateDate(down[static_cast<size_t>(i)]);
    }
    return true;
}

}  // namespace

void Bddexpressionwood::suppress_wires(std::list<int>& keep)
{
    for (long i = 0; i < nb_bdd_vars_used; i++) {
        Bddexpression* e = exp_table[i];
        if (!substitutable(e) || kept(keep, e->usertype)) continue;
        if (readers[i].empty() || e->dependances.size() != 1) continue;
        // A wire reading itself (x = not x) has nothing to substitute.
        if (*e->dependances.begin() == i || readers[i].count(i) != 0) continue;
        if (!readers_substitutable(this, i)) continue;
        dissolve(this, i, e);
        late_dates[i] = 0;
    }
    std::list<int> none;
    constants_propagation(none);
    if (redate_by_order(this)) return;
    for (long b = 0; b < nb_bdd_vars_used; b++) {
        Bddexpression* e = exp_table[b];
        if (e == nullptr) continue;
        e->early_date = up_critical_path(b, 1, 1);
        e->setLateDate(down_critical_path(b, 1, 0));
    }
}

void Bddexpressionwood::suppress_wires()
{
    std::list<int> none;
    suppress_wires(none);
}

void Bddexpressionwood::suppress_locals(std::list<int>& keep)
{
    for (long i = 0; i < nb_bdd_vars_used; i++) {
        Bddexpression* e = exp_table[i];
        if (e == nullptr || kept(keep, e->usertype)) continue;
        if (readers[i].empty() || e->dependances.empty()) continue;
        // Outside functions have nothing to substitute and cannot take a
        // substitution; a variable reading itself would stay read.
        if (!substitutable(e) || !readers_substitutable(this, i)) continue;
        if (e->dependances.count(i) != 0 || readers[i].count(i) != 0) continue;
        dissolve(this, i, e);
    }
    std::list<int> none;
    constants_propagation(none);
}

void Bddexpressionwood::suppress_locals()
{
    std::list<int> none;
    suppress_locals(none);
}

void Bddexpressionwood::suppress_local(long x)
{
    if (x < 0 || x >= nb_bdd_vars_used) return;
    Bddexpression* e = exp_table[x];
    if (e == nullptr || readers[x].empty() || e->dependances.empty()) return;
    if (readers[x].count(x) != 0 || e->dependances.count(x) != 0) {
        std::cerr << "ERROR: detected self-dependance about variable : " << x << " !!!" << std::endl;
        std::cerr << "in associated wood:" << std::endl;
        std::cerr << *this << std::endl;
        return;
    }
    if (!substitutable(e) || !readers_substitutable(this, x)) return;
    dissolve(this, x, e);
    std::list<int> none;
    constants_propagation(none);
}

// ---------------------------------------------------------------------------
// Reductions and quantification

namespace {

// Replaces every present right member by op(right member) and keeps the
// reader sets in step with the changed dependencies.
template <class Op>
void rewrite_right_members(Bddexpressionwood* w, Op op)
{
    std::set<long> ids(w->expression_ids);
    for (long i : ids) {
        if (i < 0 || i >= w->nb_bdd_vars_used) continue;
        Bddexpression* e = w->exp_table[i];
        if (e == nullptr || !handle_present(e->bddexp)) continue;
        std::set<long> before = e->set_of_index_used_variables();
        e->bddexp = op(e->bddexp);
        e->build_normal_dependances();
        std::set<long> after = e->set_of_index_used_variables();
        if (before == after) continue;
        long n = w->nb_bdd_vars_used;
        for (long d : priv(after, before))
            if (d >= 0 && d < n) w->readers[d].insert(i);
        for (long d : priv(before, after))
            if (d >= 0 && d < n) w->readers[d].erase(i);
    }
}

}  // namespace

void Bddexpressionwood::reduce_expressions(bdd assertion, std::list<int>& keep)
{
    rewrite_right_members(this, [&](const bdd& f) { return pbddman->Bdd_reduce(f, assertion); });
    constants_propagation(keep);
}

void Bddexpressionwood::reduce_expressions(bdd assertion)
{
    std::list<int> none;
    reduce_expressions(assertion, none);
}

void Bddexpressionwood::reduce_expressions_when_var_forgotten_by_exist_op(long x)
{
    std::list<int> none;
    reduce_expressions_when_var_forgotten_by_exist_op(x, none);
}

void Bddexpressionwood::reduce_expressions_when_var_forgotten_by_forall_op(long x)
{
    std::list<int> none;
    reduce_expressions_when_var_forgotten_by_forall_op(x, none);
}

void Bddexpressionwood::reduce_expressions_when_var_forgotten_by_exist_op(long x,
                                                                         std::list<int>& keep)
{
    // A variable the manager does not have is read by nobody: quantifying
    // over the handle the manager gives for it would not mean that.
    if (x >= 0 && x < pbddman->Nb_bdd_vars()) {
        bdd v = pbddman->Bdd_var_by_index(x);
        rewrite_right_members(this, [&](const bdd& f) { return pbddman->Bdd_exist(f, v); });
    }
    constants_propagation(keep);
}

void Bddexpressionwood::reduce_expressions_when_var_forgotten_by_forall_op(long x,
                                                                          std::list<int>& keep)
{
    if (x >= 0 && x < pbddman->Nb_bdd_vars()) {
        bdd v = pbddman->Bdd_var_by_index(x);
        rewrite_right_members(this, [&](const bdd& f) { return pbddman->Bdd_forall(f, v); });
    }
    constants_propagation(keep);
}

bdd Bddexpressionwood::reduce_proposition_by_assertion()
{
    // An equation whose late date lies outside 0 .. nb_level (stale or
    // missing dates) is not in the late-date order; it is looked at after
    // it, by index, so that an open member is never taken for constant.
    std::list<long> order = latest_sort();
    std::vector<char> listed(static_cast<size_t>(nb_bdd_vars_used > 0 ? nb_bdd_vars_used : 0), 0);
    for (long i : order)
        if (i >= 0 && i < nb_bdd_vars_used) listed[static_cast<size_t>(i)] = 1;
    for (long i : expression_ids)
        if (i >= 0 && i < nb_bdd_vars_used && !listed[static_cast<size_t>(i)]) order.push_back(i);
    for (long i : order) {
        const Bddexpression* e = exp_table[i];
        if (e == nullptr) continue;
        if (!handle_present(e->bddexp)) {
            // An outside function has no implicant to offer.
            std::cerr << "In Bddexpressionwood::reduce_proposition_by_assertion(): "
                      << "abstract expression " << e->name << " (" << i << ") passed over"
                      << std::endl;
            continue;
        }
        if (pbddman->Bdd_is_tautology(e->bddexp)) continue;
        return pbddman->Bdd_one_implicant(e->bddexp);
    }
    return pbddman->Bdd_one();
}

long Bddexpressionwood::reduce_proposition_by_variable()
{
    if (nb_level < 0) return -1;
    for (long d = 0; d <= nb_level; d++) {
        for (long j = 0; j < nb_bdd_vars_used; j++) {
            const Bddexpression* e = exp_table[j];
            if (e == nullptr || e->early_date != d) continue;
            if (readers[j].empty() || e->dependances.empty()) continue;
            return *e->dependances.begin();
        }
    }
    return -1;
}
