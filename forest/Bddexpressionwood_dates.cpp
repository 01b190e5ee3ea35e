// Dates of a forest (early dates of the equations, late dates of the
// variables, number of levels), loop detection, the weighted critical paths,
// the closures of readers and dependencies, and the rebuilding and checking
// of the reader sets.
//
// Every walk here runs on an explicit stack: real circuits are hundreds of
// levels deep and a dependency cycle drives the dating walks up to 2 n
// levels, far beyond what the call stack holds for 10^5 variables.
//
// An acyclic forest is dated in topological order: there the dates are the
// unique longest-path values, whatever order the walks would take. Only a
// forest with a cycle runs the propagation walks themselves, because the
// dates they leave on a cycle (which the loop report prints) depend on the
// exact order of the walks.

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <unordered_map>
#include <vector>

#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "complement_set.h"
#include "g_ostream.h"
#include "forest_internal.h"

namespace {

using forest_internal::handle_present;
using forest_internal::left_index_in_wood;
using forest_internal::own_late_date;

void deep_walk_warning(const char* walk, const char* second_line)
{
    std::cerr << "WARNING in Bddexpressionwood::" << walk << "():" << std::endl;
    std::cerr << second_line << std::endl;
}

const char* const recursion_warning = "   possible infinite recursion due to a signals cycle";

// ---------------------------------------------------------------------------
// The propagation walk on an explicit stack. A graph policy G says whether a
// visit at some depth raises the date of a node and whether the walk goes on
// from it (enter), which successors a node has (begin/end) and which of them
// the walk may call (callable). The order of visits is that of the
// recursive form: successors in ascending order, each call finished before
// the next successor is taken.

template <class It>
struct walk_frame {
    long depth;
    It it;
    It end;
};

template <class G>
void propagation_walk(G& g, long start, long depth,
                      std::vector<walk_frame<typename G::iterator>>& stack)
{
    if (!g.enter(start, depth)) return;
    stack.clear();
    stack.push_back({depth, g.begin(start), g.end(start)});
    while (!stack.empty()) {
        walk_frame<typename G::iterator>& f = stack.back();
        if (f.it == f.end) {
            stack.pop_back();
            continue;
        }
        long k = *f.it;
        ++f.it;
        long d = f.depth + 1;
        if (!g.callable(k)) continue;
        if (g.enter(k, d)) stack.push_back({d, g.begin(k), g.end(k)});
    }
}

// Policies over the forest's own fields.

struct live_early {
    typedef std::set<long>::const_iterator iterator;
    Bddexpressionwood* w;
    bool callable(long k) const { return k >= 0 && k < w->nb_bdd_vars_used; }
    bool enter(long i, long depth)
    {
        if (!callable(i)) return false;
        Bddexpression* e = w->exp_table[i];
        if (e == nullptr || e->early_date >= depth) return false;
        e->early_date = depth;
        if (w->nb_level < depth + 1) w->nb_level = depth + 1;
        return w->nb_level <= 2 * w->nb_bdd_vars_used;
    }
    iterator begin(long i) const { return w->readers[i].begin(); }
    iterator end(long i) const { return w->readers[i].end(); }
};

struct live_late {
    typedef std::set<long>::const_iterator iterator;
    Bddexpressionwood* w;
    bool callable(long k) const { return k >= 0 && k < w->nb_bdd_vars_used; }
    bool enter(long i, long depth)
    {
        if (!callable(i)) return false;
        long& late = w->late_dates[i];
        if (late != 0 && late >= depth) return false;
        late = depth;
        if (w->nb_level < depth + 1) w->nb_level = depth + 1;
        if (w->exp_table[i] == nullptr) return false;
        return w->nb_level <= 2 * w->nb_bdd_vars_used;
    }
    iterator begin(long i) const { return w->exp_table[i]->dependances.begin(); }
    iterator end(long i) const { return w->exp_table[i]->dependances.end(); }
};

// A snapshot of the forest for the whole-forest dating: flat arrays instead
// of the equations and ordered sets, written back at the end. The walks
// change no reader or dependency set, so the snapshot stays exact.

struct dating_snapshot {
    long n = 0;
    long nb = 0;
    std::vector<char> has_eq;
    std::vector<char> has_readers;  // the full reader set is not empty
    std::vector<long> left;         // index of the equation's variable, or -1
    std::vector<long> foreign_late; // late date held by another forest (left -2)
    std::vector<long> early;
    std::vector<long> late;
    // Readers and dependencies below n, in ascending order (CSR form).
    std::vector<long> rd_start, rd;
    std::vector<long> dp_start, dp;
    // Readers at or beyond n, reported by the dating: (variable, reader).
    std::vector<std::pair<long, long>> too_large;

    void take(const Bddexpressionwood& w)
    {
        n = w.nb_bdd_vars_used;
        nb = w.nb_level;
        has_eq.assign(n, 0);
        has_readers.assign(n, 0);
        left.assign(n, -1);
        early.assign(n, 0);
        late.assign(n, 0);
        rd_start.assign(n + 1, 0);
        dp_start.assign(n + 1, 0);
        rd.clear();
        dp.clear();
        for (long i = 0; i < n; i++) {
            const std::set<long>& r = w.readers[i];
            has_readers[i] = r.empty() ? 0 : 1;
            for (long k : r) {
                if (k >= n)
                    too_large.emplace_back(i, k);
                else if (k >= 0)
                    rd.push_back(k);
            }
            rd_start[i + 1] = static_cast<long>(rd.size());
            late[i] = w.late_dates[i];
            const Bddexpression* e = w.exp_table[i];
            if (e != nullptr) {
                has_eq[i] = 1;
                early[i] = e->early_date;
                if (e->wood == &w) {
                    left[i] = left_index_in_wood(e);
                } else {
                    // Its late date lives in its own forest, which the walks
                    // do not change.
                    if (foreign_late.empty()) foreign_late.assign(n, 0);
                    left[i] = -2;
                    foreign_late[i] = own_late_date(*e);
                }
                for (long d : e->dependances)
                    if (d >= 0 && d < n) dp.push_back(d);
            }
            dp_start[i + 1] = static_cast<long>(dp.size());
        }
    }
    long equation_late(long i) const
    {
        if (left[i] == -2) return foreign_late[i];
        return left[i] >= 0 ? late[left[i]] : 0;
    }
};

struct snap_early {
    typedef const long* iterator;
    dating_snapshot* s;
    bool callable(long) const { return true; }  // the snapshot holds only k < n
    bool enter(long i, long depth)
    {
        if (!s->has_eq[i] || s->early[i] >= depth) return false;
        s->early[i] = depth;
        if (s->nb < depth + 1) s->nb = depth + 1;
        return s->nb <= 2 * s->n;
    }
    iterator begin(long i) const { return s->rd.data() + s->rd_start[i]; }
    iterator end(long i) const { return s->rd.data() + s->rd_start[i + 1]; }
};

struct snap_late {
    typedef const long* iterator;
    dating_snapshot* s;
    bool callable(long) const { return true; }
    bool enter(long i, long depth)
    {
        long& late = s->late[i];
        if (late != 0 && late >= depth) return false;
        late = depth;
        if (s->nb < depth + 1) s->nb = depth + 1;
        if (!s->has_eq[i]) return false;
        return s->nb <= 2 * s->n;
    }
    iterator begin(long i) const { return s->dp.data() + s->dp_start[i]; }
    iterator end(long i) const { return s->dp.data() + s->dp_start[i + 1]; }
};

// The dating of an acyclic forest, in topological order. Returns false,
// leaving s unchanged, when a cycle exists or when the walks would have
// stopped on the level limit (2 n): their order then shapes the result.
bool date_in_topological_order(dating_snapshot& s)
{
    const long n = s.n;
    for (long i = 0; i < n; i++)
        if (s.has_eq[i] && s.left[i] != i) return false;

    // Early dates along the reader sets: a reader is at least one above the
    // variable it reads (a variable without equation counting 0), and an
    // equation keeps a higher date it already had.
    std::vector<long> early(s.early);
    std::vector<long> indeg(n, 0);
    long equations = 0;
    for (long i = 0; i < n; i++) {
        if (s.has_eq[i]) equations++;
        for (long p = s.rd_start[i]; p < s.rd_start[i + 1]; p++) {
            long k = s.rd[p];
            if (!s.has_eq[k]) continue;
            if (s.has_eq[i])
                indeg[k]++;
            else if (early[k] < 1)
                early[k] = 1;
        }
    }
    std::vector<long> queue;
    queue.reserve(n);
    for (long i = 0; i < n; i++)
        if (s.has_eq[i] && indeg[i] == 0) queue.push_back(i);
    for (size_t q = 0; q < queue.size(); q++) {
        long i = queue[q];
        for (long p = s.rd_start[i]; p < s.rd_start[i + 1]; p++) {
            long k = s.rd[p];
            if (!s.has_eq[k]) continue;
            if (early[k] < early[i] + 1) early[k] = early[i] + 1;
            if (--indeg[k] == 0) queue.push_back(k);
        }
    }
    if (static_cast<long>(queue.size()) != equations) return false;

    // Late dates: a variable is one above every equation that reads it.
    std::vector<long> late(n, 0);
    std::fill(indeg.begin(), indeg.end(), 0);
    for (long p = 0; p < static_cast<long>(s.dp.size()); p++) indeg[s.dp[p]]++;
    queue.clear();
    for (long i = 0; i < n; i++)
        if (indeg[i] == 0) queue.push_back(i);
    for (size_t q = 0; q < queue.size(); q++) {
        long k = queue[q];
        for (long p = s.dp_start[k]; p < s.dp_start[k + 1]; p++) {
            long d = s.dp[p];
            if (late[d] < late[k] + 1) late[d] = late[k] + 1;
            if (--indeg[d] == 0) queue.push_back(d);
        }
    }
    if (static_cast<long>(queue.size()) != n) return false;

    // The levels the walks would have reached: every raised date, and the
    // early date of every equation that nobody reads.
    long nb = s.nb;
    for (long i = 0; i < n; i++) {
        if (s.has_eq[i] && (early[i] > s.early[i] || !s.has_readers[i]))
            nb = std::max(nb, early[i] + 1);
        if (late[i] > 0) nb = std::max(nb, late[i] + 1);
    }
    if (nb > 2 * n) return false;
    s.early.swap(early);
    s.late.swap(late);
    s.nb = nb;
    return true;
}

// The dating walks themselves, in the order of compute_dates().
void date_by_walks(dating_snapshot& s)
{
    snap_early ge{&s};
    snap_late gl{&s};
    std::vector<walk_frame<const long*>> stack;
    for (long i = 0; i < s.n; i++) {
        if (s.has_readers[i]) {
            for (long p = s.rd_start[i]; p < s.rd_start[i + 1]; p++) {
                long e = s.has_eq[i] ? s.early[i] : 0;
                propagation_walk(ge, s.rd[p], e + 1, stack);
            }
        } else if (s.has_eq[i] && s.nb < s.early[i] + 1) {
            s.nb = s.early[i] + 1;
        }
        if (s.has_eq[i]) {
            for (long p = s.dp_start[i]; p < s.dp_start[i + 1]; p++)
                propagation_walk(gl, s.dp[p], s.equation_late(i) + 1, stack);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Late date of an equation

void Bddexpression::setLateDate(long late)
{
    if (wood == nullptr) {
        std::cerr << "internal error in Bddexpression::setLateDate(): no wood found!" << std::endl;
        return;
    }
    long i = left_index_in_wood(this);
    if (i >= 0) wood->late_dates[i] = late;
}

// ---------------------------------------------------------------------------
// Propagation walks

void Bddexpressionwood::early_propagation(long index, long depth)
{
    live_early g{this};
    std::vector<walk_frame<live_early::iterator>> stack;
    propagation_walk(g, index, depth, stack);
}

void Bddexpressionwood::late_propagation(long index, long depth)
{
    live_late g{this};
    std::vector<walk_frame<live_late::iterator>> stack;
    propagation_walk(g, index, depth, stack);
}

// ---------------------------------------------------------------------------
// Dating

long Bddexpressionwood::compute_dates()
{
    update_bdd_vars();
    if (nb_level != 0) return nb_level;
    long n = nb_bdd_vars_used;
    if (n <= 0) return nb_level;
    for (long i = 0; i < n; i++) late_dates[i] = 0;

    dating_snapshot s;
    s.take(*this);
    // Readers beyond the tables are skipped; the walks write nothing else,
    // so reporting them first keeps the text in order.
    for (const auto& p : s.too_large)
        std::cerr << "ERREUR dans compute_date(): nombre de variables trop grand :" << p.second
                  << ">= " << n << std::endl;
    if (!date_in_topological_order(s)) date_by_walks(s);

    for (long i = 0; i < n; i++) {
        if (s.has_eq[i]) exp_table[i]->early_date = s.early[i];
        late_dates[i] = s.late[i];
    }
    nb_level = s.nb;
    return nb_level;
}

long Bddexpressionwood::compute_dates(std::list<long>& indices)
{
    update_bdd_vars();
    if (nb_level <= 0) {
        nb_level = compute_dates();
        return nb_level;
    }
    // Adds to an existing dating; rare, so the walks run on the live fields.
    live_early ge{this};
    live_late gl{this};
    std::vector<walk_frame<std::set<long>::const_iterator>> stack;
    for (long i : indices) {
        if (i < 0 || i >= nb_bdd_vars_used) continue;
        if (!readers[i].empty()) {
            for (long k : readers[i]) {
                if (k < nb_bdd_vars_used) {
                    long e = exp_table[i] != nullptr ? exp_table[i]->early_date : 0;
                    propagation_walk(ge, k, e + 1, stack);
                } else {
                    std::cerr << "ERREUR dans compute_date(list ident): numero de variables trop grand :"
                              << k << ">= " << nb_bdd_vars_used << std::endl;
                }
            }
        } else if (exp_table[i] != nullptr && nb_level < exp_table[i]->early_date + 1) {
            nb_level = exp_table[i]->early_date + 1;
        }
        if (exp_table[i] != nullptr) {
            const Bddexpression* e = exp_table[i];
            for (long d : e->dependances)
                if (d < nb_bdd_vars_used) propagation_walk(gl, d, own_late_date(*e) + 1, stack);
        }
    }
    return nb_level;
}

long PERT(Bddexpressionwood* pwood)
{
    if (pwood == nullptr) return 0;
    return pwood->compute_dates();
}

std::list<long> Bddexpressionwood::loop_detection()
{
    std::list<long> loops;
    if (nb_level == 0) compute_dates();
    long n = nb_bdd_vars_used;
    if (nb_level <= n) return loops;
    for (long i = 0; i < n; i++) {
        const Bddexpression* e = exp_table[i];
        if (e != nullptr && (e->early_date > n || late_dates[i] > n)) loops.push_back(i);
    }
    return loops;
}

// ---------------------------------------------------------------------------
// Critical paths
//
// Both walks sum weights along reader (down) or dependency (up) chains. On
// a graph without cycle, and when no chain is long enough to meet the depth
// limit, the heaviest sum behind a variable does not depend on how it was
// reached: it is computed once per variable. Otherwise the walk runs as
// written, visiting a variable once per chain, with its warnings.

namespace {

// Successors of i that have an equation, for one direction of the walks.
struct chain_edges {
    const Bddexpressionwood* w;
    bool down;  // readers when true, dependencies otherwise
    bool has_eq(long k) const
    {
        return k >= 0 && k < w->nb_bdd_vars_used && w->exp_table[k] != nullptr;
    }
    const std::set<long>* successors(long i) const
    {
        if (down) return (i >= 0 && i < w->nb_bdd_vars_used) ? &w->readers[i] : nullptr;
        return has_eq(i) ? &w->exp_table[i]->dependances : nullptr;
    }
};

struct chain_value {
    long best;    // heaviest continuation: max(0, max over successors)
    long length;  // longest chain of edges starting here
};

// Heaviest continuation behind start, computed once per variable. Returns
// false when a cycle is met. For a successor k the walks add weight(k) plus
// k's own continuation.
bool chain_values(const chain_edges& g, long start, chain_value& out)
{
    struct frame {
        long node;
        std::set<long>::const_iterator it, end;
        chain_value acc;
    };
    std::unordered_map<long, chain_value> done;
    std::unordered_map<long, char> on_stack;
    std::vector<frame> stack;
    auto open = [&](long i) {
        const std::set<long>* s = g.successors(i);
        static const std::set<long> none;
        if (s == nullptr) s = &none;
        stack.push_back({i, s->begin(), s->end(), {0, 0}});
        on_stack[i] = 1;
    };
    open(start);
    while (!stack.empty()) {
        frame& f = stack.back();
        if (f.it == f.end) {
            chain_value v = f.acc;
            long node = f.node;
            on_stack.erase(node);
            stack.pop_back();
            done[node] = v;
            if (stack.empty()) {
                out = v;
                return true;
            }
            frame& parent = stack.back();
            long sum = g.w->exp_table[node]->weight + v.best;
            parent.acc.best = std::max(parent.acc.best, sum);
            parent.acc.length = std::max(parent.acc.length, v.length + 1);
            continue;
        }
        long k = *f.it;
        ++f.it;
        if (!g.has_eq(k)) continue;
        if (on_stack.count(k)) return false;
        auto d = done.find(k);
        if (d != done.end()) {
            long sum = g.w->exp_table[k]->weight + d->second.best;
            f.acc.best = std::max(f.acc.best, sum);
            f.acc.length = std::max(f.acc.length, d->second.length + 1);
            continue;
        }
        open(k);
    }
    return true;
}

// The walk as written: every chain followed, the depth tested at each node.
// The continuation value of a node is max(base, weight(k) + continuation of
// k) over its successors k; base is 0 (down) or the node's own weight (up).
long chain_walk(const chain_edges& g, long start, long depth, const char* walk)
{
    struct frame {
        long node;
        long depth;
        std::set<long>::const_iterator it, end;
        long acc;
    };
    const Bddexpressionwood* w = g.w;
    auto base = [&](long i) { return g.down ? 0 : w->exp_table[i]->weight; };
    std::vector<frame> stack;
    auto open = [&](long i, long d) {
        const std::set<long>* s = g.successors(i);
        static const std::set<long> none;
        if (s == nullptr) s = &none;
        stack.push_back({i, d, s->begin(), s->end(), base(i)});
    };
    open(start, depth);
    long result = 0;
    while (!stack.empty()) {
        frame& f = stack.back();
        if (f.it == f.end) {
            long v = f.acc;
            long node = f.node;
            stack.pop_back();
            if (stack.empty()) {
                result = v;
                break;
            }
            frame& parent = stack.back();
            // The recursive call returns its weight argument plus this value:
            // the reader's own weight (down), the caller's weight (up).
            long ret = g.down ? w->exp_table[node]->weight + v : base(parent.node) + v;
            parent.acc = std::max(parent.acc, ret);
            continue;
        }
        long k = *f.it;
        ++f.it;
        if (!g.has_eq(k)) continue;
        if (f.depth < w->nb_bdd_vars_used) {
            open(k, f.depth + 1);
        } else {
            deep_walk_warning(walk, recursion_warning);
        }
    }
    return result;
}

}  // namespace

long Bddexpressionwood::down_critical_path(long index, long depth, long w)
{
    chain_edges g{this, true};
    if (g.successors(index) == nullptr) return w;
    chain_value v;
    if (chain_values(g, index, v) &&
        (v.length == 0 || depth + v.length <= nb_bdd_vars_used))
        return w + v.best;
    return w + chain_walk(g, index, depth, "down_critical_path");
}

// Stops at the depth limit with its warning like down_critical_path, and
// changes nothing: a cycle is reported, never dissolved here.
long Bddexpressionwood::up_critical_path(long index, long depth, long w)
{
    chain_edges g{this, false};
    if (!g.has_eq(index)) return w;
    long own = exp_table[index]->weight;
    chain_value v;
    if (chain_values(g, index, v) &&
        (v.length == 0 || depth + v.length <= nb_bdd_vars_used)) {
        return w + own + v.best;
    }
    return w + chain_walk(g, index, depth, "up_critical_path");
}

// ---------------------------------------------------------------------------
// Dissolving a local into its readers

void Bddexpressionwood::useless_local(long x)
{
    if (x < 0 || x >= nb_bdd_vars_used) return;
    Bddexpression* e = exp_table[x];
    if (e == nullptr || readers[x].empty() || e->dependances.empty()) return;
    // An abstract equation has no right member to substitute.
    if (!handle_present(e->bddexp)) return;
    e->internal_build_dependances();
    if (e->dependances.count(x) != 0) {
        std::cerr << "ERROR: detected self-dependance about variable : " << x << " !!!" << std::endl;
        std::cerr << "in associated wood:" << std::endl;
        std::cerr << *this << std::endl;
        exit(1);
    }
    std::set<long> deps(e->dependances);
    for (long d : deps) {
        if (d < 0 || d >= nb_bdd_vars_used) continue;
        readers[d].erase(x);
        std::set<long> aside;
        std::set<long> x_readers(readers[x]);
        for (long k : x_readers) {
            Bddexpression* ek = (k >= 0 && k < nb_bdd_vars_used) ? exp_table[k] : nullptr;
            if (ek != nullptr) {
                if (handle_present(ek->bddexp))
                    ek->bddexp = pbddman->Bdd_compose(ek->bddexp, e->bddvar, e->bddexp);
                ek->internal_build_dependances();
            } else {
                aside.insert(k);
            }
            readers[d].erase(x);
            readers[d].insert(k);
        }
        if (!aside.empty()) readers[x] = priv(readers[x], aside);
    }
    readers[x].clear();
}

// ---------------------------------------------------------------------------
// Closures

namespace {

// Depth-first closure over the successors given by next(i) (null: none);
// result holds the variables already met, as the recursive form's result
// threaded through its calls.
template <class Next>
void closure_walk(const Bddexpressionwood* w, long start, long depth, std::set<long>& result,
                  Next next, const char* walk, const char* second_line)
{
    struct frame {
        long depth;
        std::set<long>::const_iterator it, end;
    };
    std::vector<frame> stack;
    const std::set<long>* s = next(start);
    if (s == nullptr) return;
    stack.push_back({depth, s->begin(), s->end()});
    while (!stack.empty()) {
        frame& f = stack.back();
        if (f.it == f.end) {
            stack.pop_back();
            continue;
        }
        long k = *f.it;
        ++f.it;
        if (!result.insert(k).second) continue;
        if (f.depth < w->nb_bdd_vars_used) {
            long d = f.depth + 1;
            const std::set<long>* sk = next(k);
            if (sk != nullptr) stack.push_back({d, sk->begin(), sk->end()});
        } else {
            deep_walk_warning(walk, second_line);
        }
    }
}

}  // namespace

std::set<long> Bddexpressionwood::down_dependances(long index, long depth,
                                                   const std::set<long>& seen)
{
    std::set<long> result(seen);
    closure_walk(
        this, index, depth, result,
        [this](long i) -> const std::set<long>* {
            return (i >= 0 && i < nb_bdd_vars_used) ? &readers[i] : nullptr;
        },
        "down_dependances", "   possible infinite recusion due to a signals cycle");
    return result;
}

std::set<long> Bddexpressionwood::up_dependances(long index, long depth,
                                                 const std::set<long>& seen)
{
    std::set<long> result(seen);
    closure_walk(
        this, index, depth, result,
        [this](long i) -> const std::set<long>* {
            if (i < 0 || i >= nb_bdd_vars_used || exp_table[i] == nullptr) return nullptr;
            return &exp_table[i]->dependances;
        },
        "up_dependances", recursion_warning);
    return result;
}

// ---------------------------------------------------------------------------
// Reader sets

void Bddexpressionwood::internal_global_build_dependances()
{
    long n = nb_bdd_vars_used;
    for (long i = 0; i < n; i++) readers[i].clear();
    for (long i = 0; i < n; i++) {
        Bddexpression* e = exp_table[i];
        if (e == nullptr) continue;
        e->internal_build_dependances();
        for (long d : e->dependances)
            if (d >= 0 && d < n) readers[d].insert(i);
    }
}

void Bddexpressionwood::coherence_dependances_check(std::ostream&) const
{
    long n = nb_bdd_vars_used;
    std::vector<std::set<long>> computed(n > 0 ? n : 0);
    for (long i = 0; i < n; i++) {
        const Bddexpression* e = exp_table[i];
        if (e == nullptr) continue;
        for (long d : e->dependances)
            if (d >= 0 && d < n) computed[d].insert(i);
    }
    for (long b = 0; b < n; b++) {
        if (computed[b] == readers[b]) continue;
        std::cerr << "incoherence sur table des amonts pour la variable " << b
                  << ": calcule: " << computed[b] << " trouve" << readers[b] << std::endl;
    }
}

std::set<long> set_reencoding(const std::set<long>& s, long* table)
{
    std::set<long> r;
    for (long x : s) r.insert(table[x]);
    return r;
}

// ---------------------------------------------------------------------------
// Older stand-alone dating over an array of equations

namespace {

int learn_dependance(long count, long* dates, Bddexpression& e, int* overflow, bool upstream,
                     const char* name)
{
    *overflow = 0;
    long x = -1;
    if (e.wood != nullptr && e.wood->pbddman != nullptr && handle_present(e.bddvar))
        x = e.wood->pbddman->Bdd_if_index(e.bddvar);
    if (x < 0 || x >= count) {
        std::cerr << "INTERNAL ERROR in " << name << "()" << std::endl;
        return 0;
    }
    int changed = 0;
    for (long d : e.dependances) {
        if (d < 0 || d >= count) continue;
        long* from = upstream ? &dates[d] : &dates[x];
        long* to = upstream ? &dates[x] : &dates[d];
        if (*to <= *from) {
            *to = *from + 1;
            if (*overflow == 1 || *to >= 2 * count) *overflow = 1;
            changed = 1;
        }
    }
    return changed;
}

long equation_index(const Bddexpression& e, long m)
{
    if (e.wood == nullptr || e.wood->pbddman == nullptr || !handle_present(e.bddvar)) return -1;
    long x = e.wood->pbddman->Bdd_if_index(e.bddvar);
    return (x >= 0 && x < m) ? x : -1;
}

// One fixed point of PERT_original_version: passes that stop at the first
// equation that changes a date, until a pass changes nothing or overflows.
template <class At>
int fixed_point(long count, long m, long* dates, At at, bool upstream)
{
    int flag = 0;
    for (;;) {
        int changed = 0;
        for (long j = 0; j < count; j++) {
            changed = upstream ? learn_upstream_dependance(m, dates, at(j), &flag)
                               : learn_downstream_dependance(m, dates, at(j), &flag);
            if (flag || changed) break;
        }
        if (flag || !changed) return flag;
    }
}

template <class At>
long pert_original(long count, At at)
{
    if (count <= 0) return 0;
    const Bddexpression& first = at(0);
    long m = 0;
    if (first.wood != nullptr && first.wood->pbddman != nullptr)
        m = first.wood->pbddman->Nb_bdd_vars();
    std::vector<long> early(m > 0 ? m : 0, 0), late(m > 0 ? m : 0, 0);
    for (long j = 0; j < count; j++) {
        Bddexpression& e = at(j);
        long x = equation_index(e, m);
        if (x < 0) continue;
        early[x] = e.early_date;
        late[x] = own_late_date(e);
    }
    int early_flag = fixed_point(count, m, early.data(), at, true);
    int late_flag = fixed_point(count, m, late.data(), at, false);
    if (early_flag || late_flag) {
        std::cout << "CYCLE DE CAUSALITE SUR:" << std::endl;
        for (long j = 0; j < count; j++) {
            Bddexpression& e = at(j);
            long x = equation_index(e, m);
            if (x >= 0 && early[x] >= m && late[x] >= m) std::cout << e << std::endl;
        }
        std::cout << std::endl;
        return -1;
    }
    long levels = normalise_min_min(m, early.data(), late.data()) + 1;
    for (long j = 0; j < count; j++) {
        Bddexpression& e = at(j);
        long x = equation_index(e, m);
        if (x < 0) continue;
        e.early_date = early[x];
        e.setLateDate(late[x]);
    }
    return levels;
}

}  // namespace

int learn_upstream_dependance(long count, long* dates, Bddexpression& e, int* overflow)
{
    return learn_dependance(count, dates, e, overflow, true, "learn_upstream_dependance");
}

int learn_downstream_dependance(long count, long* dates, Bddexpression& e, int* overflow)
{
    return learn_dependance(count, dates, e, overflow, false, "learn_downstream_dependance");
}

long PERT_original_version(long count, Bddexpression** table)
{
    return pert_original(count, [table](long j) -> Bddexpression& { return *table[j]; });
}

long PERT_original_version(long count, Bddexpression* table)
{
    return pert_original(count, [table](long j) -> Bddexpression& { return table[j]; });
}
