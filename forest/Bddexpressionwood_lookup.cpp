// Forest lookups by rank, index, BDD and name; forgetting and cleaning of
// equations; the early and late evaluation orders.

#include <algorithm>
#include <iostream>
#include <iterator>
#include <utility>
#include <vector>

#include "Bddexpressionwood.h"
#include "g_ostream.h"

// ---------------------------------------------------------------------------
// Rank lookup

Bddexpression* Bddexpressionwood::exp(int k)
{
    long count = exp_number();
    if (k < 0 || k >= count) {
        std::cerr << "ERROR in Bddexpressionwood::exp(): " << k << " bad number ..." << std::endl;
        std::cerr << "possible: " << expression_ids << std::endl;
        return nullptr;
    }
    // The k-th smallest index with an equation; walk from the nearer end.
    long index;
    if (k <= count / 2) {
        index = *std::next(expression_ids.begin(), k);
    } else {
        index = *std::prev(expression_ids.end(), count - k);
    }
    if (index < 0 || index >= nb_bdd_vars_used) return nullptr;
    return exp_table[index];
}

// ---------------------------------------------------------------------------
// Index and BDD lookups

Bddexpression* Bddexpressionwood::exp_by_index(long index)
{
    if (index >= 0 && index < nb_bdd_vars_used) return exp_table[index];
    std::cerr << "ERROR in Bddexpressionwood::exp_by_index : id `" << index
              << "' not found!" << std::endl;
    return nullptr;
}

Bddexpression* Bddexpressionwood::exp_by_bdd(bdd f)
{
    long i = pbddman->Index_var_by_bdd(f);
    if (i >= 0 && i < nb_bdd_vars_used) return exp_table[i];
    std::cerr << "ERROR in Bddexpressionwood::exp_by_bdd : bdd not found!" << std::endl;
    return nullptr;
}

Bddexpression* Bddexpressionwood::exp_by_bddname(const std::string& s)
{
    long i = pbddman->Index_var_by_name(s);
    if (i >= 0 && i < nb_bdd_vars_used) return exp_table[i];
    std::cerr << "ERROR in Bddexpressionwood::exp_by_bddname : `" << s
              << "' not found!" << std::endl;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Name lookups

Bddexpression* Bddexpressionwood::exp_by_name(const std::string& s)
{
    for (long i = 0; i < nb_bdd_vars_used; i++)
        if (exp_table[i] != nullptr && exp_table[i]->name == s) return exp_table[i];
    std::cerr << "ERROR in Bddexpressionwood::exp_by_name : `" << s
              << "' not found!" << std::endl;
    return nullptr;
}

long Bddexpressionwood::Index_exp_by_name(const std::string& s)
{
    for (long i = 0; i < nb_bdd_vars_used; i++)
        if (exp_table[i] != nullptr && exp_table[i]->name == s) return i;
    std::cerr << "ERROR in Bddexpressionwood::Index_exp_by_name : `" << s
              << "' not found!" << std::endl;
    return -1;
}

std::string Bddexpressionwood::Bddname_exp_by_index(long index)
{
    if (index >= 0 && index < nb_bdd_vars_used) {
        if (exp_table[index] == nullptr) return "";
        return exp_table[index]->my_bddname();
    }
    std::cerr << "ERROR: in Bddexpressionwood::Bddname_exp_by_index(): id " << index
              << " not found!" << std::endl;
    return "";
}

std::string Bddexpressionwood::Name_exp_by_index(long index)
{
    if (index >= 0 && index < nb_bdd_vars_used) {
        if (exp_table[index] == nullptr) return "";
        return exp_table[index]->name;
    }
    std::cerr << "ERROR: in Bddexpressionwood::Name_exp_by_index(): index " << index
              << " not found!" << std::endl;
    return "";
}

std::string Bddexpressionwood::Bddname_exp_by_bdd(bdd f)
{
    return pbddman->Name_var_by_bdd(f);
}

std::string Bddexpressionwood::Name_exp_by_bdd(bdd f)
{
    long i = pbddman->Index_var_by_bdd(f);
    if (i >= 0 && i < nb_bdd_vars_used) {
        if (exp_table[i] == nullptr) return "";
        return exp_table[i]->name;
    }
    std::cerr << "ERROR: in Bddexpressionwood::Name_exp_by_bdd(): bdd not found!" << std::endl;
    return "";
}

// ---------------------------------------------------------------------------
// Forgetting and cleaning

// Both forgetting forms unlink the equation from its dependencies' reader
// sets, so that no walk meets a reader without equation afterwards; only
// the relinking form also resets the late date.
void Bddexpressionwood::forget(long index, int reset_late)
{
    if (index < 0 || index >= nb_bdd_vars_used) {
        std::cerr << "Error in Bddexpressionwood::forget_expression_by_bddid(): " << std::endl;
        std::cerr << index << " value not found ..." << std::endl;
        return;
    }
    Bddexpression* e = exp_table[index];
    if (e == nullptr || !readers[index].empty()) return;
    unlink_readers(index, e->dependances);
    delete e;
    exp_table[index] = nullptr;
    expression_ids.erase(index);
    if (reset_late) late_dates[index] = 0;
}

void Bddexpressionwood::forget_expression_by_bddid(long index)
{
    forget(index, 1);
}

void Bddexpressionwood::absolute_forget_expression_by_bddid(long index)
{
    forget(index, 0);
}

void Bddexpressionwood::clean(std::set<long>& keep)
{
    for (auto it = expression_ids.begin(); it != expression_ids.end();) {
        long i = *it;
        if (i < 0 || i >= nb_bdd_vars_used) {
            ++it;
            continue;
        }
        Bddexpression* e = exp_table[i];
        if (e == nullptr) {
            std::cerr << "Warning in Bddexpressionwood::clean():"
                      << "  Expression for id var " << i << " should be existed ..."
                      << std::endl;
            ++it;
            continue;
        }
        if (keep.count(i) == 0 && readers[i].empty() && e->dependances.empty()) {
            // Taken out of the table, not deleted.
            exp_table[i] = nullptr;
            it = expression_ids.erase(it);
        } else {
            ++it;
        }
    }
}

void Bddexpressionwood::clean(std::list<long>& keep)
{
    std::set<long> keep_set(keep.begin(), keep.end());
    clean(keep_set);
}

// ---------------------------------------------------------------------------
// Evaluation orders

namespace {

// Indices ascending, stably grouped by date; dates in 0..levels only.
// Buckets cost O(n + levels); a level count far above the number of
// entries falls back to a stable sort.
std::list<long> sort_by_date(std::vector<std::pair<long, long>>& dated, long levels,
                             bool descending)
{
    std::list<long> result;
    if (dated.empty()) return result;
    long count = static_cast<long>(dated.size());
    if (levels <= 4 * count + 16) {
        std::vector<long> start(static_cast<size_t>(levels) + 2, 0);
        for (const auto& p : dated) {
            long key = descending ? levels - p.first : p.first;
            start[static_cast<size_t>(key) + 1]++;
        }
        for (size_t k = 1; k < start.size(); k++) start[k] += start[k - 1];
        std::vector<long> order(dated.size());
        for (const auto& p : dated) {
            long key = descending ? levels - p.first : p.first;
            order[static_cast<size_t>(start[static_cast<size_t>(key)]++)] = p.second;
        }
        result.assign(order.begin(), order.end());
        return result;
    }
    std::stable_sort(dated.begin(), dated.end(),
                     [descending](const std::pair<long, long>& a,
                                  const std::pair<long, long>& b) {
                         return descending ? a.first > b.first : a.first < b.first;
                     });
    for (const auto& p : dated) result.push_back(p.second);
    return result;
}

// Indices of the equations ordered by date(i); an equation dated outside
// 0 .. nb_level is left out.
template <class Date>
std::list<long> equations_by_date(const Bddexpressionwood& w, Date date,
                                  bool descending)
{
    std::vector<std::pair<long, long>> dated;
    long levels = w.nb_level;
    if (levels >= 0) {
        dated.reserve(w.expression_ids.size());
        for (long i = 0; i < w.nb_bdd_vars_used; i++) {
            if (w.exp_table[i] == nullptr) continue;
            long d = date(i);
            if (d >= 0 && d <= levels) dated.emplace_back(d, i);
        }
    }
    return sort_by_date(dated, levels, descending);
}

}  // namespace

std::list<long> Bddexpressionwood::earliest_sort() const
{
    return equations_by_date(
        *this, [this](long i) { return exp_table[i]->early_date; }, false);
}

std::list<long> Bddexpressionwood::latest_sort() const
{
    return equations_by_date(*this, [this](long i) { return late_dates[i]; }, true);
}

// ---------------------------------------------------------------------------
// Variables used

std::set<long> Bddexpressionwood::Set_of_index_used_variables()
{
    std::set<long> result;
    for (long id : expression_ids) {
        Bddexpression* e =
            (id >= 0 && id < nb_bdd_vars_used) ? exp_table[id] : nullptr;
        if (e == nullptr) {
            std::cerr << "internal error in Bddexpressionwood::Set_of_index_used_variables(): "
                         "expression not found!!!"
                      << "   about id:" << id << std::endl;
            continue;
        }
        std::set<long> used = e->set_of_index_used_variables();
        result.insert(used.begin(), used.end());
    }
    return result;
}

// ---------------------------------------------------------------------------

long normalise_min_min(long count, long* a, long* b)
{
    if (count <= 0) return 0;
    long ma = a[0];
    long mb = b[0];
    for (long j = 1; j < count; j++) {
        if (a[j] < ma) ma = a[j];
        if (b[j] < mb) mb = b[j];
    }
    long result = 0;
    for (long j = 0; j < count; j++) {
        a[j] -= ma;
        b[j] -= mb;
        if (a[j] > result) result = a[j];
        if (b[j] > result) result = b[j];
    }
    return result;
}
