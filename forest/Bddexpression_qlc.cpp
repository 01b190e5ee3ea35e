// Compiled-automaton texts of the forest: qlc in versions 0.3.0 (covers),
// 2.0.4 (a node table and one line per equation) and current (2.0.4 plus
// each equation's dependencies), and the qla listing of every variable's
// neighbourhood. Variables are written as numbers from a renaming table.

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <vector>

#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "complement_set.h"
#include "g_ostream.h"
#include "forest_internal.h"

namespace {

using forest_internal::handle_present;
using forest_internal::own_late_date;

// Writes text after a comment head; every further line of it is a comment
// too, so that the text never mixes code into the expressions section.
void write_comment(std::ostream& os, const std::string& head, const std::string& text)
{
    // An empty text still yields the head and a line end, which matters for equations whose
    // comment writer prints nothing, such as a compatibility text without a right member.
    os << head;
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (!first) os << "// ";
        os << line << std::endl;
        first = false;
    }
    if (first) os << std::endl;
}

// The cover that the package's QLC_print writes, line for line, at the
// cost of the function's support and products rather than of every
// variable of the manager per row: a forest of 10^5 equations has as many
// variables, and the whole text would cost their square.
void qlc_cover(std::ostream& os, bddpp_manager* man, long* renaming, const bdd& left,
               const bdd& f, int opt)
{
    if (!man->Bdd_is_var(left) || left.manager_ref() != man) {
        man->QLC_print(os, renaming, left, f, opt);  // its own refusal
        return;
    }
    // The set iterates in ascending index order, and that order fixes the columns: the header and
    // every product row below must walk the same set.
    std::set<long> support = man->set_of_index_depend_on(f);
    std::vector<bdd> products;
    int n = man->Bdd_sop_vector(f, products, opt);
    if (n > 999999) {
        man->QLC_print(os, renaming, left, f, opt);  // its own limit
        return;
    }
    for (long i : support) os << renaming[i] << " ";
    os << renaming[man->Bdd_if_index(left)] << ":\n";
    // A constant function has no input columns, so its cover is the single value 0 or 1, and no
    // product is examined.
    if (support.empty()) {
        os << (man->Bdd_is_zero_tautologic(f) ? "0" : "1") << ";\n";
        return;
    }
    std::vector<std::pair<long, int>> lits;
    for (int k = 0; k < n; k++) {
        lits.clear();
        man->Bdd_node_to_literal_list(products[static_cast<size_t>(k)].link_type(),
                                      products[static_cast<size_t>(k)].node(), lits);
        // Merges two lists sorted by variable index, so each row costs one pass. With support
        // {2,5,7} and literals (2,1),(7,0), index 2 gives "1", index 5 has no literal and gives
        // "-", index 7 gives "0": the row reads "1 - 0  1". Literals out of ascending order would
        // be missed and written as "-".
        size_t at = 0;
        for (long i : support) {
            while (at < lits.size() && lits[at].first < i) at++;
            if (at < lits.size() && lits[at].first == i)
                os << (lits[at].second == 1 ? "1" : "0");
            else
                os << "-";
            os << " ";
        }
        os << " 1" << (k == n - 1 ? ";\n" : ",\n");
    }
}

// Selects only the text placed in comments; the equation line itself comes from the callback given
// to write_expressions.
enum class qlc_version { v0_3_0, v2_0_4, current };

std::string comment_text(Bddexpression* e, qlc_version v, int opt)
{
    std::ostringstream s;
    if (v == qlc_version::current)
        e->put_doc(s, "node");
    else
        e->put_lustre_compatibilite(s, v == qlc_version::v0_3_0 ? opt : 1);
    return s.str();
}

}  // namespace

// ---------------------------------------------------------------------------
// One equation

void Bddexpression::put_qlc_0_3_0(std::ostream& os, long* renaming, int opt)
{
    // Returning without output leaves the caller's line end in place, so a skipped equation shows
    // as an empty line.
    if (wood == nullptr || wood->pbddman == nullptr) return;
    if (!handle_present(bddvar) || !handle_present(bddexp)) return;
    os << early_date << " " << own_late_date(*this) << std::endl;
    qlc_cover(os, wood->pbddman, renaming, bddvar, bddexp, opt);
}

void Bddexpression::put_qlc_2_0_4(std::ostream& os, long* renaming)
{
    // Unlike the 0.3.0 form, a missing right member is accepted here, so an abstract equation
    // keeps its line.
    if (wood == nullptr || wood->pbddman == nullptr || !handle_present(bddvar)) return;
    long v = wood->pbddman->Bdd_if_index(bddvar);
    os << early_date << " " << own_late_date(*this) << " " << renaming[v] << ":";
    // The right member is given as its root node's local id and the sign of the link to it, -1
    // meaning the complement. Dates 3 and 7, number 12 and a complemented root 45 give "3 7
    // 12:45,-1"; -3,-3 stands for no right member.
    if (handle_present(bddexp))
        os << bddexp.node()->local_id() << "," << bddexp.link_type();
    else
        os << "-3,-3";
}

void Bddexpression::put_qlc(std::ostream& os, long* renaming)
{
    // Repeats the guard of put_qlc_2_0_4: without it, an equation that writes nothing there would
    // still get a stray dependency list.
    if (wood == nullptr || wood->pbddman == nullptr || !handle_present(bddvar)) return;
    put_qlc_2_0_4(os, renaming);
    os << ",(";
    for (long d : dependances) os << renaming[d] << " ";
    os << ")";
}

// ---------------------------------------------------------------------------
// The forest

namespace {

// Common loop of the three versions. A renaming of -1 leaves an equation out: it then appears only
// as a comment, followed by a blank line, and only when comments are wanted.
template <class Write>
void write_expressions(Bddexpressionwood* w, std::ostream& os, long* renaming, int comments,
                       qlc_version v, int opt, Write write)
{
    for (long i : w->expression_ids) {
        if (i < 0 || i >= w->nb_bdd_vars_used) continue;
        Bddexpression* e = w->exp_table[i];
        if (e == nullptr) continue;
        if (renaming[i] != -1) {
            if (comments)
                write_comment(os, "// expression " + std::to_string(i) + ":",
                              comment_text(e, v, opt));
            write(e);
            os << std::endl;
        } else if (comments) {
            write_comment(os, "// no generate expression about:" + std::to_string(i) + ":",
                          comment_text(e, v, opt));
            os << std::endl;
        }
    }
}

}  // namespace

void Bddexpressionwood::Put_qlc_0_3_0(std::ostream& os, long* renaming, int opt, int comments)
{
    if (!writable_forest("Put_qlc_0_3_0")) return;
    write_expressions(this, os, renaming, comments, qlc_version::v0_3_0, opt,
                      [&](Bddexpression* e) { e->put_qlc_0_3_0(os, renaming, opt); });
}

// Writes the node table that the 2.0.4 and current equation lines refer to by node id, so it has
// to come before them. It skips the same equations as write_expressions, those renamed to -1, so
// that table and lines cover the same roots.
void Bddexpressionwood::write_qlc_nodes(std::ostream& os, long* renaming)
{
    pbddman->Bdd_global_clear_marks();
    std::list<bdd> roots;
    for (long i : expression_ids) {
        if (i < 0 || i >= nb_bdd_vars_used || exp_table[i] == nullptr) continue;
        if (renaming[i] == -1) continue;
        roots.push_back(exp_table[i]->bddexp);
    }
    pbddman->Print_bdds_list_by_nodes_list(os, roots, renaming);
    os << "expressions:" << std::endl;
}

void Bddexpressionwood::Put_qlc_2_0_4(std::ostream& os, long* renaming, int comments)
{
    if (!writable_forest("Put_qlc_2_0_4")) return;
    write_qlc_nodes(os, renaming);
    write_expressions(this, os, renaming, comments, qlc_version::v2_0_4, 1,
                      [&](Bddexpression* e) { e->put_qlc_2_0_4(os, renaming); });
}

void Bddexpressionwood::Put_qlc(std::ostream& os, long* renaming, int comments)
{
    if (!writable_forest("Put_qlc")) return;
    write_qlc_nodes(os, renaming);
    write_expressions(this, os, renaming, comments, qlc_version::current, 1,
                      [&](Bddexpression* e) { e->put_qlc(os, renaming); });
}

namespace {

// Ends a line with the outside function's name when the equation has one, or, when a qlc name is
// given, with that file's name and the variable's number in it.
void write_qla_tail(std::ostream& os, Bddexpressionwood* w, long i, long* renaming,
                    const std::string* qlc_name)
{
    if (qlc_name == nullptr) {
        Bddexpression* e = w->exp_table[i];
        if (e != nullptr && !e->expdef.empty()) os << "[\"" << e->expdef << "\"]";
    } else {
        os << "[\"" << *qlc_name << ".qlc:" << renaming[i] << "\"]";
    }
    os << ";" << std::endl;
}

// The closures and critical paths of every variable at once, in evaluation
// order, on a forest without loops: each reader and dependency closure is
// kept as bits over the visible variables only. Per-variable walks would
// cost the forest's size for every line. Returns false (nothing written)
// when the bits would take too much memory or the forest is not in the
// shape the walks assume; the caller then walks.
bool qla_by_order(std::ostream& os, Bddexpressionwood* w, long* renaming,
                  const std::set<long>& visible, const std::string* qlc_name)
{
    long n = w->nb_bdd_vars_used;
    // Maps a variable to its bit, -1 when it is not visible; vis is the inverse map.
    std::vector<long> pos(static_cast<size_t>(n), -1);
    std::vector<long> vis;
    for (long v : visible)
        if (v >= 0 && v < n) {
            pos[static_cast<size_t>(v)] = static_cast<long>(vis.size());
            vis.push_back(v);
        }
    size_t words = (vis.size() + 63) / 64;
    if (words == 0) words = 1;
    // Two tables of n rows of 8-byte words, computed in double so the product cannot overflow. For
    // n = 100000, 10000 visible variables need 157 words a row, about 251 MB, and pass; 100000
    // visible ones need about 2.5 GB and do not.
    if (static_cast<double>(n) * static_cast<double>(words) * 2 * 8 > 512e6) return false;
    // The downward pass reads the weight of every reader, so each reader must be in range and have
    // an equation.
    for (long i = 0; i < n; i++)
        for (long k : w->readers[i])
            if (k < 0 || k >= n || w->exp_table[k] == nullptr) return false;
    std::list<long> order = w->earliest_sort();
    std::vector<uint64_t> up(static_cast<size_t>(n) * words, 0), down(up.size(), 0);
    std::vector<long> best_up(static_cast<size_t>(n), 0), best_down(static_cast<size_t>(n), 0);
    auto row = [&](std::vector<uint64_t>& b, long i) { return b.data() + static_cast<size_t>(i) * words; };
    // A hidden variable sets no bit, but its row is still merged into others, so closures pass
    // through it to visible ones.
    auto set_bit = [&](uint64_t* r, long v) {
        long p = pos[static_cast<size_t>(v)];
        if (p >= 0) r[p / 64] |= uint64_t(1) << (p % 64);
    };
    // Evaluation order puts an equation after those it reads, so the row of d is already complete
    // when it is merged. A variable without an equation adds its own bit and no weight.
    for (long i : order) {
        uint64_t* r = row(up, i);
        for (long d : w->exp_table[i]->dependances) {
            if (d < 0 || d >= n) continue;
            set_bit(r, d);
            if (w->exp_table[d] == nullptr) continue;
            const uint64_t* rd = row(up, d);
            for (size_t k = 0; k < words; k++) r[k] |= rd[k];
            best_up[static_cast<size_t>(i)] = std::max(best_up[static_cast<size_t>(i)],
                                                       w->exp_table[d]->weight + best_up[static_cast<size_t>(d)]);
        }
    }
    auto down_of = [&](long i) {
        uint64_t* r = row(down, i);
        for (long k : w->readers[i]) {
            set_bit(r, k);
            const uint64_t* rk = row(down, k);
            for (size_t q = 0; q < words; q++) r[q] |= rk[q];
            best_down[static_cast<size_t>(i)] = std::max(best_down[static_cast<size_t>(i)],
                                                         w->exp_table[k]->weight + best_down[static_cast<size_t>(k)]);
        }
    };
    // The reverse order finishes all readers of a variable before the variable itself.
    for (auto it = order.rbegin(); it != order.rend(); ++it) down_of(*it);
    // Variables without an equation are absent from the order. Their readers all have one, so
    // those rows are complete by now.
    for (long i = 0; i < n; i++)
        if (w->exp_table[i] == nullptr) down_of(i);

    std::vector<long> numbers;
    auto write_set = [&](const uint64_t* r) {
        numbers.clear();
        // b &= b - 1 drops the lowest set bit and the trailing-zero count gives its position: a
        // word of binary 1010 yields positions 1, then 3.
        for (size_t q = 0; q < words; q++)
            for (uint64_t b = r[q]; b != 0; b &= b - 1)
                numbers.push_back(renaming[vis[q * 64 + static_cast<size_t>(__builtin_ctzll(b))]]);
        // Renaming need not keep the order and may give several variables one number, so the
        // numbers are sorted and made unique after translation.
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        os << "{";
        for (size_t k = 0; k < numbers.size(); k++) os << (k ? "," : "") << numbers[k];
        os << "}";
    };
    for (long i = 0; i < n; i++) {
        if (renaming[i] < 0) continue;
        Bddexpression* e = w->exp_table[i];
        // The upward path counts the equation's own weight plus one; the downward path below
        // leaves both out. With weight 1 everywhere, an equation reading one equation that reads
        // only inputs gets 1 + 1 + 1 = 3.
        long up_path = e == nullptr ? 1 : 1 + e->weight + best_up[static_cast<size_t>(i)];
        os << renaming[i] << " : ";
        write_set(row(up, i));
        os << ":" << up_path << ", ";
        write_set(row(down, i));
        os << ":" << best_down[static_cast<size_t>(i)];
        write_qla_tail(os, w, i, renaming, qlc_name);
    }
    return true;
}

}  // namespace

void Bddexpressionwood::write_qla(std::ostream& os, long* renaming, std::set<long>& visible,
                                  const std::string* qlc_name)
{
    // The walks behind each line end the program on a loop: refuse first.
    if (!writable_forest("Put_qla")) return;
    // A false return guarantees an untouched stream, so the walks below can write the whole
    // listing from its start.
    if (qla_by_order(os, this, renaming, visible, qlc_name)) return;
    std::set<long> none;
    for (long i = 0; i < nb_bdd_vars_used; i++) {
        std::set<long> down = set_reencoding(set_inter(down_dependances(i, 1, none), visible),
                                             renaming);
        std::set<long> up = set_reencoding(set_inter(up_dependances(i, 1, none), visible),
                                           renaming);
        if (renaming[i] < 0) continue;
        os << renaming[i] << " : " << up << ":" << up_critical_path(i, 1, 1) << ", " << down
           << ":" << down_critical_path(i, 1, 0);
        write_qla_tail(os, this, i, renaming, qlc_name);
    }
}

// The unnamed int is ignored. The null name makes each line end with the equation's outside
// function, if any.
void Bddexpressionwood::Put_qla(std::ostream& os, long* renaming, std::set<long>& visible,
                                int)
{
    write_qla(os, renaming, visible, nullptr);
}

// The name is held by value here, so the pointer passed on stays valid for the whole call.
void Bddexpressionwood::Put_qla(std::ostream& os, long* renaming, std::set<long>& visible,
                                int, std::string qlc_name)
{
    write_qla(os, renaming, visible, &qlc_name);
}
