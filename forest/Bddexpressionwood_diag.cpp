// Human-readable diagnostics of an equation and of a whole forest: the
// one-line equation text, the forest statistics and dump, and the
// dependency tree that the simulator prints for each variable of a loop.
//
// The forest texts can be large (a loop report over 10^4 equations prints
// one tree per looping variable), so they are composed in memory and handed
// to the stream in large pieces, each followed by a flush, instead of one
// write per item.

#include <algorithm>
#include <iostream>
#include <sstream>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "Stringpp.h"
#include "g_ostream.h"
#include "forest_internal.h"

namespace {

using forest_internal::handle_present;
using forest_internal::own_late_date;

// Text after the equation's name and type: the defining part, the weight
// and the usertype (steps shared by the stream and the string forms).
template <class Number>
void write_equation_body(std::ostream& os, const Bddexpression& e, Number number,
                         bool to_string)
{
    if (e.wood == nullptr) {
        if (e.abstraction) os << "- = " << e.expdef << "()";
        return;
    }
    if (e.wood->pbddman == nullptr) {
        os << "- = ";
        if (e.abstraction)
            os << e.expdef << "()";
        else
            os << "--";
    } else {
        if (handle_present(e.bddvar))
            os << e.bddvar.manager_ref()->Name_var_by_bdd(e.bddvar);
        else
            os << "-";
        os << " = ";
        if (handle_present(e.bddexp)) {
            bddpp_manager* m = e.bddexp.manager_ref();
            if (to_string)
                os << m->Print_sop_to_String(" + ", " * ", "!", "", e.bddexp, 1);
            else
                m->Print_sop(" + ", " * ", "!", "", os, e.bddexp, 1);
            if (e.abstraction) os << "warning ABSTRACTION by " << e.expdef << "()!";
        } else if (e.abstraction) {
            os << e.expdef << "()";
        } else {
            os << "--";
        }
    }
    os << "  weight: ";
    number(os, e.weight);
    os << " usertype: ";
    number(os, static_cast<long>(e.usertype));
}

// Text of a forest composed in memory, passed on in pieces of about 1 MB.
class chunked_text {
 public:
    explicit chunked_text(std::ostream& os) : os_(os)
    {
        buf_.flags(os.flags());
        buf_.precision(os.precision());
        buf_.fill(os.fill());
    }
    ~chunked_text() { drain(); }
    chunked_text(const chunked_text&) = delete;
    chunked_text& operator=(const chunked_text&) = delete;

    std::ostream& out() { return buf_; }
    void newline()
    {
        buf_ << '\n';
        if (buf_.tellp() > (1 << 20)) drain();
    }
    void blanks(long count)
    {
        if (count <= 0) return;
        if (static_cast<long>(blanks_.size()) < count) blanks_.assign(count, ' ');
        buf_.write(blanks_.data(), count);
    }
    void drain()
    {
        std::string s = buf_.str();
        if (!s.empty()) os_.write(s.data(), static_cast<std::streamsize>(s.size()));
        os_.flush();
        buf_.str(std::string());
        buf_.clear();
    }

 private:
    std::ostream& os_;
    std::ostringstream buf_;
    std::string blanks_;
};

// (date, index) pairs in date order, then index order.
std::vector<std::pair<long, long>> by_date(std::vector<std::pair<long, long>> dated)
{
    std::sort(dated.begin(), dated.end());
    return dated;
}

void write_index_row(chunked_text& t, const char* title,
                     const std::vector<std::pair<long, long>>& dated, size_t& pos, long level)
{
    t.out() << title;
    while (pos < dated.size() && dated[pos].first == level) {
        t.out() << dated[pos].second << " ";
        pos++;
    }
    t.newline();
}

void write_stat(chunked_text& t, const Bddexpressionwood& w)
{
    std::ostream& os = t.out();
    long n = w.nb_bdd_vars_used;
    long mvars = w.pbddman != nullptr ? w.pbddman->Nb_bdd_vars() : 0;
    os << "wood Bddexpression statistics:";
    t.newline();
    os << "  - adress: " << static_cast<const void*>(&w);
    t.newline();
    os << "  - bbd variables number of the bdd manager: " << mvars;
    t.newline();
    os << "  - variables number used : " << n;
    t.newline();
    if (mvars != n) {
        os << "INTERNAL ERROR: bdd variables number doesn't corresponding !!!";
        t.newline();
    }
    os << "  - arrays's length  : " << w.arrays_length;
    t.newline();
    os << "  - expression ids set " << w.expression_ids;
    t.newline();
    os << "  - nb levels " << w.nb_level;
    t.newline();

    // One row per level: bucket the dates once instead of scanning every
    // variable at every level.
    std::vector<std::pair<long, long>> early, late;
    for (long j = 0; j < n; j++) {
        const Bddexpression* e = w.exp_table[j];
        if (e == nullptr) continue;
        if (e->early_date >= 0 && e->early_date <= w.nb_level) early.emplace_back(e->early_date, j);
        if (w.late_dates[j] >= 0 && w.late_dates[j] <= w.nb_level)
            late.emplace_back(w.late_dates[j], j);
    }
    early = by_date(std::move(early));
    late = by_date(std::move(late));
    size_t pe = 0, pl = 0;
    for (long i = 0; i <= w.nb_level; i++) {
        os << "      level: " << i;
        t.newline();
        write_index_row(t, "        early date: ", early, pe, i);
        write_index_row(t, "        late date: ", late, pl, i);
    }
    t.newline();

    os << "   earliest date sorting:";
    t.newline();
    for (long i : w.earliest_sort()) os << i << " ";
    t.newline();
    t.newline();
    os << "   latest date sorting:";
    t.newline();
    for (long i : w.latest_sort()) os << i << " ";
    t.newline();
    t.newline();
}

}  // namespace

// ---------------------------------------------------------------------------
// One equation

std::ostream& operator<<(std::ostream& os, const Bddexpression& e)
{
    os << "(" << static_cast<const void*>(&e) << ") <" << e.name << "> "
       << "[type:" << e.usertype << "]";
    write_equation_body(os, e, [](std::ostream& o, long v) { o << v; }, false);
    return os;
}

std::string Bddexpression::debug_in_string() const
{
    std::ostringstream os;
    os << "<" << name << "> ";
    write_equation_body(
        os, *this, [](std::ostream& o, long v) { o << unslong2S(static_cast<uint64_t>(v)); },
        true);
    return os.str();
}

std::ostream& affiche_level(long count, bddpp_manager* pman, long* values)
{
    for (long i = 0; i < count; i++)
        std::cout << pman->Name_var_by_index(i) << ":" << values[i] << " ";
    std::cout << std::endl;
    return std::cout;
}

// ---------------------------------------------------------------------------
// The forest

void Bddexpressionwood::stat(std::ostream& os) const
{
    chunked_text t(os);
    write_stat(t, *this);
}

std::ostream& operator<<(std::ostream& os, const Bddexpressionwood& w)
{
    chunked_text t(os);
    write_stat(t, w);
    std::ostream& o = t.out();
    o << "Equations list:";
    t.newline();
    for (long i = 0; i < w.nb_bdd_vars_used; i++) {
        o << i << ": ";
        const Bddexpression* e = w.exp_table[i];
        if (e != nullptr) {
            o << *e << " dates (" << e->early_date << "," << own_late_date(*e) << ")"
              << " from vars " << e->dependances;
        } else {
            o << w.pbddman->Name_var_by_index(i) << " = - dates (0," << w.late_dates[i] << ")";
        }
        o << "  to vars " << w.readers[i];
        t.newline();
    }
    return os;
}

// ---------------------------------------------------------------------------
// Dependency tree
//
// Depth first over the dependency sets, on an explicit stack: a loop report
// may print trees hundreds of levels deep. Every variable is expanded once;
// `shown` is the list the caller sees, `met` the same indices for lookup.

void Bddexpressionwood::internal_stat_early_dep(std::ostream& os, long index, int depth,
                                                std::list<long>& shown)
{
    chunked_text t(os);
    std::unordered_set<long> met(shown.begin(), shown.end());
    struct frame {
        int depth;
        std::set<long>::const_iterator it, end;
    };
    std::vector<frame> stack;
    // Writes the line of one variable; true when its dependencies follow.
    auto visit = [&](long i, int d) -> bool {
        std::ostream& o = t.out();
        if (d > 0) {
            t.blanks(3L * d);
            o << "| ";
        }
        if (met.count(i) != 0) {
            o << pbddman->Name_var_by_index(i) << " (" << i << ") -->";
            t.newline();
            return false;
        }
        o << pbddman->Name_var_by_index(i) << " (" << i << ")";
        t.newline();
        shown.push_back(i);
        met.insert(i);
        return i >= 0 && i < nb_bdd_vars_used && exp_table[i] != nullptr;
    };
    if (!visit(index, depth)) return;
    stack.push_back({depth, exp_table[index]->dependances.begin(),
                     exp_table[index]->dependances.end()});
    while (!stack.empty()) {
        frame& f = stack.back();
        if (f.it == f.end) {
            stack.pop_back();
            continue;
        }
        long k = *f.it;
        ++f.it;
        int d = f.depth + 1;
        if (visit(k, d))
            stack.push_back({d, exp_table[k]->dependances.begin(), exp_table[k]->dependances.end()});
    }
}

void Bddexpressionwood::stat_early_dep(std::ostream& os, long index)
{
    std::list<long> shown;
    internal_stat_early_dep(os, index, 0, shown);
}
