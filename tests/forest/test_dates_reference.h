/*
 * Recomputes a forest's dates, orders, paths and diagnostic texts by plain recursion, so that
 * tests can compare them with the forest's own results. date_one starts both walks for one
 * variable: early dates rise from a variable towards its readers, late dates from an equation
 * towards its dependances, and both raise the shared nb_level. The sorts, stat and dump compute no
 * dates; they read what is stored in the equations and the late_dates array. loop_detection runs
 * compute_dates itself when nb_level is 0, then looks for dates that only a cycle or a high
 * starting date can reach.
 */
#ifndef TESTS_FOREST_TEST_DATES_REFERENCE_H
#define TESTS_FOREST_TEST_DATES_REFERENCE_H

// Word-for-word recursive forms of the forest's dating walks, orders,
// critical paths, closures and diagnostic texts, for small forests only:
// the forest's own forms must give the same dates and the same texts.

#include <iostream>
#include <list>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "g_ostream.h"

namespace ref {

// The date comes from the equation's own forest, not from the one being walked, so the two differ
// when a table holds an equation of another forest. Without a forest, manager, left variable or
// index in range the answer is 0, the same as for an undated variable.
inline long late_of(const Bddexpression* e)
{
    Bddexpressionwood* w = e->wood;
    if (w == nullptr || w->pbddman == nullptr || e->bddvar.node() == nullptr) return 0;
    long i = w->pbddman->Bdd_if_index(e->bddvar);
    if (i < 0 || i >= w->nb_bdd_vars_used) return 0;
    return w->late_dates[i];
}

// Dates only rise: an equation reached again with an equal or smaller depth stops the walk, so the
// longest path decides. A variable without an equation has nowhere to keep an early date and stops
// it too.
inline void early_propagation(Bddexpressionwood& w, long i, long depth)
{
    Bddexpression* e = w.exp_table[i];
    if (e == nullptr || e->early_date >= depth) return;
    e->early_date = depth;
    if (w.nb_level < depth + 1) w.nb_level = depth + 1;
    // On a cycle the depth would grow without end. The test comes after the date is stored, so the
    // high dates stay behind for loop_detection. With 3 variables the walk stops once nb_level
    // reaches 7.
    if (w.nb_level > 2 * w.nb_bdd_vars_used) return;
    for (long k : w.readers[i])
        if (k < w.nb_bdd_vars_used) early_propagation(w, k, depth + 1);
}

// Unlike the early walk, this one also dates variables without an equation, because late dates
// live in the forest's array; the null test therefore follows the store.
inline void late_propagation(Bddexpressionwood& w, long i, long depth)
{
    if (w.late_dates[i] != 0 && w.late_dates[i] >= depth) return;
    w.late_dates[i] = depth;
    if (w.nb_level < depth + 1) w.nb_level = depth + 1;
    if (w.exp_table[i] == nullptr || w.nb_level > 2 * w.nb_bdd_vars_used) return;
    for (long d : w.exp_table[i]->dependances)
        if (d < w.nb_bdd_vars_used) late_propagation(w, d, depth + 1);
}

inline void date_one(Bddexpressionwood& w, long i, const char* message)
{
    long n = w.nb_bdd_vars_used;
    if (!w.readers[i].empty()) {
        for (long k : w.readers[i]) {
            if (k < n) {
                // Read again for each reader, because on a cycle the walk from the previous reader
                // may have raised this very date.
                long e = w.exp_table[i] != nullptr ? w.exp_table[i]->early_date : 0;
                early_propagation(w, k, e + 1);
            } else {
                std::cerr << message << k << ">= " << n << std::endl;
            }
        }
    } else if (w.exp_table[i] != nullptr) {
        // No early walk starts from a variable without readers, so a starting early date of 4 has
        // to push nb_level to 5 here.
        if (w.nb_level < w.exp_table[i]->early_date + 1)
            w.nb_level = w.exp_table[i]->early_date + 1;
    }
    if (w.exp_table[i] != nullptr) {
        for (long d : w.exp_table[i]->dependances)
            if (d < n) late_propagation(w, d, late_of(w.exp_table[i]) + 1);
    }
}

inline long compute_dates(Bddexpressionwood& w)
{
    w.update_bdd_vars();
    if (w.nb_level != 0) return w.nb_level;
    long n = w.nb_bdd_vars_used;
    if (n <= 0) return w.nb_level;
    // Only late dates restart from 0. Early dates keep their values, so those given to
    // constructors act as starting points.
    for (long i = 0; i < n; i++) w.late_dates[i] = 0;
    for (long i = 0; i < n; i++)
        date_one(w, i, "ERREUR dans compute_date(): nombre de variables trop grand :");
    return w.nb_level;
}

inline long compute_dates(Bddexpressionwood& w, std::list<long>& l)
{
    w.update_bdd_vars();
    // With no dates yet the list is ignored and the whole forest is dated. Otherwise nothing is
    // reset, so the listed variables can only push dates up from their present values.
    if (w.nb_level <= 0) {
        w.nb_level = compute_dates(w);
        return w.nb_level;
    }
    for (long i : l)
        date_one(w, i, "ERREUR dans compute_date(list ident): numero de variables trop grand :");
    return w.nb_level;
}

inline std::list<long> loop_detection(Bddexpressionwood& w)
{
    std::list<long> r;
    if (w.nb_level == 0) compute_dates(w);
    long n = w.nb_bdd_vars_used;
    // Without a cycle and with starting dates of 0, n variables reach dates of at most n - 1,
    // hence at most n levels.
    if (w.nb_level <= n) return r;
    for (long i = 0; i < n; i++)
        if (w.exp_table[i] != nullptr && (w.exp_table[i]->early_date > n || w.late_dates[i] > n))
            r.push_back(i);
    return r;
}

// Each level is scanned in index order, so equal dates come out by rising index. An equation dated
// above nb_level is left out.
inline std::list<long> earliest_sort(const Bddexpressionwood& w)
{
    std::list<long> r;
    for (long l = 0; l <= w.nb_level; l++)
        for (long i = 0; i < w.nb_bdd_vars_used; i++)
            if (w.exp_table[i] != nullptr && w.exp_table[i]->early_date == l) r.push_back(i);
    return r;
}

inline std::list<long> latest_sort(const Bddexpressionwood& w)
{
    std::list<long> r;
    for (long l = w.nb_level; l >= 0; l--)
        for (long i = 0; i < w.nb_bdd_vars_used; i++)
            if (w.exp_table[i] != nullptr && w.late_dates[i] == l) r.push_back(i);
    return r;
}

// Critical paths; the up walk stops at the depth limit with its warning.
inline long down_critical_path(Bddexpressionwood& w, long i, long depth, long wt)
{
    // Starting from 0 means that readers whose paths sum to a negative weight never lower the
    // result.
    long m = 0;
    for (long k : w.readers[i]) {
        if (w.exp_table[k] == nullptr) continue;
        if (depth < w.nb_bdd_vars_used) {
            m = std::max(m, down_critical_path(w, k, depth + 1, w.exp_table[k]->getW()));
        } else {
            std::cerr << "WARNING in Bddexpressionwood::down_critical_path():" << std::endl;
            std::cerr << "   possible infinite recursion due to a signals cycle" << std::endl;
        }
    }
    return wt + m;
}

inline long up_critical_path(Bddexpressionwood& w, long i, long depth, long wt)
{
    Bddexpression* e = w.exp_table[i];
    if (e == nullptr) return wt;
    long c = e->getW();
    // The equation's weight is both the starting maximum and the wt handed down, so it counts once
    // on each path. For a chain of three weights of 1 called with wt 0, the calls return 2, 3 and
    // 3 from the innermost outwards.
    long b = c;
    std::set<long> deps(e->dependances);
    for (long d : deps) {
        if (d >= w.nb_bdd_vars_used || w.exp_table[d] == nullptr) continue;
        if (depth < w.nb_bdd_vars_used) {
            b = std::max(b, up_critical_path(w, d, depth + 1, c));
        } else {
            std::cerr << "WARNING in Bddexpressionwood::up_critical_path():" << std::endl;
            std::cerr << "   possible infinite recursion due to a signals cycle" << std::endl;
        }
    }
    return wt + b;
}

inline std::set<long> down_dependances(Bddexpressionwood& w, long i, long depth,
                                       const std::set<long>& seen)
{
    std::set<long> r(seen);
    for (long k : w.readers[i]) {
        if (r.count(k)) continue;
        // Inserted before the recursion, so a cycle ends at an index already in the set. The
        // starting index gets in only if a path leads back to it or the caller had put it in seen.
        r.insert(k);
        if (depth < w.nb_bdd_vars_used) {
            // The result replaces r, so the next readers skip what this branch has already found.
            r = down_dependances(w, k, depth + 1, r);
        } else {
            std::cerr << "WARNING in Bddexpressionwood::down_dependances():" << std::endl;
            std::cerr << "   possible infinite recusion due to a signals cycle" << std::endl;
        }
    }
    return r;
}

inline std::set<long> up_dependances(Bddexpressionwood& w, long i, long depth,
                                     const std::set<long>& seen)
{
    std::set<long> r(seen);
    // A variable without an equation is in the result, added by the caller, but leads no further.
    if (w.exp_table[i] == nullptr) return r;
    std::set<long> deps(w.exp_table[i]->dependances);
    for (long d : deps) {
        if (r.count(d)) continue;
        r.insert(d);
        if (depth < w.nb_bdd_vars_used) {
            r = up_dependances(w, d, depth + 1, r);
        } else {
            std::cerr << "WARNING in Bddexpressionwood::up_dependances():" << std::endl;
            std::cerr << "   possible infinite recursion due to a signals cycle" << std::endl;
        }
    }
    return r;
}

inline void stat(const Bddexpressionwood& w, std::ostream& os)
{
    // The spelling and spacing of these lines must stay as they are, since the forest has to write
    // the same characters.
    os << "wood Bddexpression statistics:" << std::endl;
    os << "  - adress: " << static_cast<const void*>(&w) << std::endl;
    os << "  - bbd variables number of the bdd manager: " << w.pbddman->Nb_bdd_vars() << std::endl;
    os << "  - variables number used : " << w.nb_bdd_vars_used << std::endl;
    if (w.pbddman->Nb_bdd_vars() != w.nb_bdd_vars_used)
        os << "INTERNAL ERROR: bdd variables number doesn't corresponding !!!" << std::endl;
    os << "  - arrays's length  : " << w.arrays_length << std::endl;
    os << "  - expression ids set " << w.expression_ids << std::endl;
    os << "  - nb levels " << w.nb_level << std::endl;
    // The last level is included, so nb_level 4 prints five levels. The walks keep nb_level above
    // each date they set, which leaves that last level blank.
    for (long i = 0; i <= w.nb_level; i++) {
        os << "      level: " << i << std::endl;
        os << "        early date: ";
        for (long j = 0; j < w.nb_bdd_vars_used; j++)
            if (w.exp_table[j] != nullptr && w.exp_table[j]->early_date == i) os << j << " ";
        os << std::endl;
        os << "        late date: ";
        for (long j = 0; j < w.nb_bdd_vars_used; j++)
            if (w.exp_table[j] != nullptr && w.late_dates[j] == i) os << j << " ";
        os << std::endl;
    }
    os << std::endl;
    os << "   earliest date sorting:" << std::endl;
    for (long i : earliest_sort(w)) os << i << " ";
    os << std::endl << std::endl;
    os << "   latest date sorting:" << std::endl;
    for (long i : latest_sort(w)) os << i << " ";
    os << std::endl << std::endl;
}

inline void dump(const Bddexpressionwood& w, std::ostream& os)
{
    stat(w, os);
    os << "Equations list:" << std::endl;
    for (long i = 0; i < w.nb_bdd_vars_used; i++) {
        os << i << ": ";
        const Bddexpression* e = w.exp_table[i];
        // An equation shows the late date of its own forest through late_of, while a variable
        // without one shows the late date of w.
        if (e != nullptr)
            os << *e << " dates (" << e->early_date << "," << late_of(e) << ")"
               << " from vars " << e->dependances;
        else
            os << w.pbddman->Name_var_by_index(i) << " = - dates (0," << w.late_dates[i] << ")";
        os << "  to vars " << w.readers[i] << std::endl;
    }
}

// The shown list is shared by the whole walk, so a variable is expanded at its first appearance
// and later ones end in an arrow. It is added before its dependances are visited, which is what
// stops the recursion on a cycle.
inline void tree(Bddexpressionwood& w, std::ostream& os, long i, int depth, std::list<long>& shown)
{
    if (depth > 0) {
        for (int k = 0; k < depth; k++) os << "   ";
        os << "| ";
    }
    bool seen = false;
    for (long s : shown)
        if (s == i) seen = true;
    if (seen) {
        os << w.pbddman->Name_var_by_index(i) << " (" << i << ") -->" << std::endl;
        return;
    }
    os << w.pbddman->Name_var_by_index(i) << " (" << i << ")" << std::endl;
    shown.push_back(i);
    if (w.exp_table[i] != nullptr) {
        std::set<long> deps(w.exp_table[i]->dependances);
        for (long d : deps) tree(w, os, d, depth + 1, shown);
    }
}

}  // namespace ref

#endif
