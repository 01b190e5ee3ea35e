// Text writers of the equations: sums of products (plain text, SystemC,
// array assignments, LaTeX, Esterel), BLIF blocks, the structure dump, and
// straight-line node code (C, C#, Lustre, NuSMV-style, VHDL).
//
// A forest writer writes every equation in evaluation order. It first makes
// sure that order exists (no dependency loop, dates in step with the
// equations); otherwise it writes nothing and says why on the standard
// error stream, since a text with missing equations would only fail later,
// far from its cause. A name the target cannot take is written under a
// legal one, reported on the standard error stream; the manager's names
// are the same again afterwards.

#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "Stringpp.h"
#include "reserved_words.h"
#include "forest_internal.h"

namespace {

using forest_internal::handle_present;

// An equation with a forest, a manager, a left variable and a right member.
bool writable(const Bddexpression* e)
{
    return e != nullptr && e->wood != nullptr && e->wood->pbddman != nullptr &&
           handle_present(e->bddvar) && handle_present(e->bddexp);
}

bool in_list(const std::list<std::string>& l, const std::string& s)
{
    return std::find(l.begin(), l.end(), s) != l.end();
}

// ---------------------------------------------------------------------------
// Names a target can take

enum class target { c, cpp, csharp, lustre, nusmv, vhdl, esterel, blif };

code_language language(target t)
{
    switch (t) {
    case target::c: return code_language::c;
    case target::cpp: return code_language::cpp;
    case target::csharp: return code_language::csharp;
    case target::lustre: return code_language::lustre;
    case target::nusmv: return code_language::nusmv;
    case target::vhdl: return code_language::vhdl;
    case target::esterel: return code_language::esterel;
    case target::blif: break;
    }
    return code_language::c;
}

std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool blif_name(const std::string& s)
{
    if (s.empty() || s[0] == '.') return false;
    for (char c : s)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '#' || c == '\\') return false;
    return true;
}

// Whether s has the form prefix_<digits>, the name of a node of the code.
bool node_like(const std::string& s, const std::string& prefix, bool no_case)
{
    std::string a = no_case ? lower(s) : s;
    std::string p = (no_case ? lower(prefix) : prefix) + "_";
    if (a.size() <= p.size() || a.compare(0, p.size(), p) != 0) return false;
    for (size_t i = p.size(); i < a.size(); i++)
        if (!std::isdigit(static_cast<unsigned char>(a[i]))) return false;
    return true;
}

// What the code adds beside the variables: an array or node-name prefix
// whose names a variable must not take.
struct reserved_names {
    std::string array;        // the node array, or ""
    std::string node_prefix;  // prefix of the numbered node names, or ""
    std::list<std::string> extra;
};

}  // namespace

// ---------------------------------------------------------------------------
// Checks shared by the forest writers

bool Bddexpressionwood::writable_forest(const char* writer)
{
    if (nb_level == 0) compute_dates();
    long n = nb_bdd_vars_used;
    // Kahn's walk over the equations: what it cannot reach lies on a loop.
    std::vector<long> pending(static_cast<size_t>(n), 0);
    std::vector<long> ready;
    long count = 0;
    for (long i : expression_ids) {
        if (i < 0 || i >= n || exp_table[i] == nullptr) continue;
        count++;
        for (long d : exp_table[i]->dependances)
            if (d >= 0 && d < n && exp_table[d] != nullptr) pending[static_cast<size_t>(i)]++;
        if (pending[static_cast<size_t>(i)] == 0) ready.push_back(i);
    }
    long done = 0;
    while (!ready.empty()) {
        long d = ready.back();
        ready.pop_back();
        done++;
        for (long k : readers[d]) {
            if (k < 0 || k >= n || exp_table[k] == nullptr) continue;
            if (exp_table[k]->dependances.count(d) == 0) continue;
            if (--pending[static_cast<size_t>(k)] == 0) ready.push_back(k);
        }
    }
    if (done != count) {
        for (long i = 0; i < n; i++) {
            if (exp_table[i] != nullptr && pending[static_cast<size_t>(i)] != 0) {
                std::cerr << writer << ": the forest has a dependency loop through "
                          << pbddman->Name_var_by_index(i) << "; nothing written" << std::endl;
                break;
            }
        }
        return false;
    }
    // Evaluation order must put every equation after those it reads.
    std::vector<char> seen(static_cast<size_t>(n), 0);
    long listed = 0;
    for (long i : earliest_sort()) {
        for (long d : exp_table[i]->dependances) {
            if (d >= 0 && d < n && exp_table[d] != nullptr && !seen[static_cast<size_t>(d)]) {
                std::cerr << writer << ": the dates of the forest are out of step with "
                          << pbddman->Name_var_by_index(i) << " (date it again); nothing written"
                          << std::endl;
                return false;
            }
        }
        seen[static_cast<size_t>(i)] = 1;
        listed++;
    }
    if (listed != count) {
        std::cerr << writer << ": the forest is not dated; nothing written" << std::endl;
        return false;
    }
    return true;
}

namespace {

// The names the equations write, their variables and what they read, in
// ascending index order.
std::vector<std::string> written_names(Bddexpressionwood* w)
{
    bddpp_manager* man = w->pbddman;
    long n = w->nb_bdd_vars_used;
    std::vector<char> shown(static_cast<size_t>(n), 0);
    auto add = [&](long v) {
        if (v >= 0 && v < n) shown[static_cast<size_t>(v)] = 1;
    };
    for (long i : w->expression_ids) {
        const Bddexpression* e = (i >= 0 && i < n) ? w->exp_table[i] : nullptr;
        if (!writable(e)) continue;
        add(man->Bdd_if_index(e->bddvar));
        for (long d : e->dependances) add(d);
    }
    std::vector<std::string> names;
    for (long v = 0; v < n; v++)
        if (shown[static_cast<size_t>(v)]) names.push_back(man->Name_var_by_index(v));
    return names;
}

// The renamings that make the written names legal in the target, reported
// on the standard error stream; none, with a message, when a name has no
// legal form (the caller writes nothing). prefix: the caller's text before
// every name.
std::optional<renaming> target_renaming(Bddexpressionwood* w, const char* writer, target t,
                                        const reserved_names& r, const std::string& prefix = "",
                                        const std::string& suffix = "")
{
    naming n;
    n.lang = language(t);
    n.prefix = prefix;
    n.suffix = suffix;
    if (!r.array.empty()) n.taken.push_back(r.array);
    for (const std::string& x : r.extra) n.taken.push_back(x);
    if (!r.node_prefix.empty()) {
        bool no_case = ignores_case(n.lang);
        std::string p = r.node_prefix;
        n.taken_form = [p, no_case](const std::string& s) { return node_like(s, p, no_case); };
    }
    std::string no_form;
    std::optional<renaming> ren = legal_names(n, written_names(w), {}, &no_form);
    if (!ren) {
        std::cerr << writer << ": variable name \"" << no_form
                  << "\" has no legal form in the target; nothing written" << std::endl;
        return ren;
    }
    report_renaming(std::string(writer) + ":", *ren);
    return ren;
}

// The list with the names of r renamed.
std::list<std::string> renamed_list(const std::list<std::string>& l, const renaming& r)
{
    std::list<std::string> out;
    for (const std::string& s : l) {
        auto it = std::find_if(r.begin(), r.end(), [&](const auto& p) { return p.first == s; });
        out.push_back(it == r.end() ? s : it->second);
    }
    return out;
}

// BLIF takes every name the BLIF reader gives: refuses (with a message) only
// what no BLIF text can hold, or a node's name.
bool blif_names_refused(Bddexpressionwood* w, const std::string& node_prefix)
{
    for (const std::string& s : written_names(w)) {
        const char* why = nullptr;
        if (!blif_name(s))
            why = "is not an identifier";
        else if (node_like(s, node_prefix, false))
            why = "is the name of a node";
        if (why != nullptr) {
            std::cerr << "Put_blif: variable name \"" << s << "\" " << why
                      << " in BLIF; nothing written" << std::endl;
            return true;
        }
    }
    return false;
}

// Each equation in evaluation order, one per line; the marks are cleared
// first, since the equation writers mark the nodes they have named.
template <class Put>
void put_each_line(Bddexpressionwood* w, std::ostream& os, Put put)
{
    w->pbddman->Bdd_global_clear_marks();
    for (long i : w->earliest_sort()) {
        put(i);
        os << std::endl;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Sums of products and covers, one equation

void Bddexpression::put_basic_doc(std::ostream& os, int opt)
{
    if (!writable(this)) return;
    bddpp_manager* man = wood->pbddman;
    os << man->Name_var_by_bdd(bddvar) << " = ";
    man->Print_sop(" or ", " and ", "not ", "", os, bddexp, opt);
}

// An assignment, not the comparison "<=": as a C++ statement that would
// compute a value and drop it. "=" assigns a local and writes a signal.
void Bddexpression::put_systemc(std::ostream& os, int opt)
{
    if (!writable(this)) return;
    bddpp_manager* man = wood->pbddman;
    os << man->Name_var_by_bdd(bddvar) << " = ";
    man->Print_sop(" || ", " && ", "! ", "", os, bddexp, opt);
    os << ";";
}

void Bddexpression::put_cat(std::ostream& os, const std::string& array_name, int opt)
{
    if (!writable(this)) return;
    bddpp_manager* man = wood->pbddman;
    long i = man->Index_var_by_bdd(bddvar);
    os << "   " << array_name << "[" << unslong2S(static_cast<unsigned long>(i)) << "]= ";
    man->Print_cat_sop(" || ", " && ", "!", "", os, bddexp, array_name, opt);
    os << ";";
}

void Bddexpression::put_latex(std::ostream& os, int opt)
{
    if (!writable(this)) return;
    bddpp_manager* man = wood->pbddman;
    os << "$" << latex_String_filter(man->Name_var_by_bdd(bddvar)) << " = "
       << latex_String_filter(
              man->Print_sop_to_String(" + ", ".", "\\overline{", "}", bddexp, opt))
       << "$";
}

void Bddexpression::put_esterel(std::ostream& os, int opt)
{
    if (!writable(this)) return;
    bddpp_manager* man = wood->pbddman;
    os << "  present [" << man->Print_sop_to_ESTEREL_String(bddexp, opt) << "] then"
       << std::endl;
    os << "    emit " << man->Name_var_by_bdd(bddvar) << std::endl;
    os << "  end present";
}

void Bddexpression::put_blif(std::ostream& os, const std::string& prefix)
{
    if (!writable(this)) return;
    bddpp_manager* man = wood->pbddman;
    std::string var = man->Name_var_by_bdd(bddvar);
    if (man->Bdd_is_var(bddexp)) {
        os << ".names " << man->Name_var_by_bdd(bddexp) << " " << var << std::endl;
        os << "1 1" << std::endl;
        return;
    }
    man->Print_node_for_eval_BLIF("", "", prefix, os, bddexp.node());
    os << ".names " << prefix << "_" << bddexp.node()->global_id() << " " << var << std::endl;
    os << (bddexp.link_type() == -1 ? "0 1" : "1 1") << std::endl;
}

void Bddexpression::put_tree(std::ostream& os)
{
    if (!writable(this)) return;
    bddpp_manager* man = wood->pbddman;
    os << man->Name_var_by_bdd(bddvar) << "=" << std::endl;
    man->Print_bdd_structure(os, bddexp);
}

// ---------------------------------------------------------------------------
// Sums of products and covers, the forest

void Bddexpressionwood::Put_basic_doc(std::ostream& os, int opt)
{
    if (!writable_forest("Put_basic_doc")) return;
    for (long i : earliest_sort()) {
        exp_table[i]->put_basic_doc(os, opt);
        os << ";" << std::endl;
    }
}

void Bddexpressionwood::Put_systemc(std::ostream& os, int opt)
{
    if (!writable_forest("Put_systemc")) return;
    // The text stands in a module that includes <systemc.h>: its macros and
    // g++'s own names too.
    reserved_names r;
    const std::vector<std::string>& macros = visible_names(c_family_output::systemc);
    r.extra.assign(macros.begin(), macros.end());
    std::optional<renaming> ren = target_renaming(this, "Put_systemc", target::cpp, r);
    if (!ren) return;
    manager_renaming renamed(pbddman, *ren);
    for (long i : earliest_sort()) {
        os << "    ";
        exp_table[i]->put_systemc(os, opt);
        os << std::endl;
    }
}

void Bddexpressionwood::Put_cat(std::ostream& os, const std::string& array_name, int opt)
{
    if (!writable_forest("Put_cat")) return;
    for (long i : earliest_sort()) {
        exp_table[i]->put_cat(os, array_name, opt);
        os << std::endl;
    }
}

void Bddexpressionwood::Put_latex(std::ostream& os, int opt)
{
    if (!writable_forest("Put_latex")) return;
    os << "\\begin{itemize}" << std::endl;
    for (long i : earliest_sort()) {
        os << "\\item ";
        exp_table[i]->put_latex(os, opt);
        os << std::endl;
    }
    os << "\\end{itemize}" << std::endl;
}

void Bddexpressionwood::Put_esterel(std::ostream& os, int opt)
{
    if (!writable_forest("Put_esterel")) return;
    reserved_names none;
    std::optional<renaming> ren = target_renaming(this, "Put_esterel", target::esterel, none);
    if (!ren) return;
    manager_renaming renamed(pbddman, *ren);
    bool first = true;
    for (long i : earliest_sort()) {
        if (!first) os << "  ||" << std::endl;
        first = false;
        exp_table[i]->put_esterel(os, opt);
        os << std::endl;
    }
}

void Bddexpressionwood::Put_blif(std::ostream& os, const std::string& prefix)
{
    if (pbddman == nullptr) return;
    if (!writable_forest("Put_blif")) return;
    if (blif_names_refused(this, prefix)) return;
    put_each_line(this, os, [&](long i) { exp_table[i]->put_blif(os, prefix); });
}

void Bddexpressionwood::Put_blif(std::ostream& os, const std::string& prefix, int* mask)
{
    if (pbddman == nullptr) return;
    if (!writable_forest("Put_blif")) return;
    if (blif_names_refused(this, prefix)) return;
    put_each_line(this, os, [&](long i) {
        if (mask[i] == 1) exp_table[i]->put_blif(os, prefix);
    });
}

// ---------------------------------------------------------------------------
// Node code, one equation

namespace {

// The common shape: the node lines, then HEAD and the root reference (or a
// plain copy of a single positive variable).
template <class Printer>
void node_code(std::ostream& os, const Bddexpression* e, const std::string& head,
               const std::string& decorated_y_prefix, const std::string& decorated_y_suffix,
               Printer print_nodes, const std::string& negated,
               const std::string& root_before, const std::string& root_after)
{
    bddpp_manager* man = e->wood->pbddman;
    if (man->Bdd_is_var(e->bddexp)) {
        os << head << "= " << decorated_y_prefix << man->Name_var_by_bdd(e->bddexp)
           << decorated_y_suffix << ";";
        return;
    }
    print_nodes(e->bddexp.node());
    os << head << (e->bddexp.link_type() == -1 ? negated : std::string("= ")) << root_before
       << e->bddexp.node()->global_id() << root_after;
}

bool literal_node(const bdd_node* f, const bdd_node* one)
{
    return f->then_node() == one && f->else_node() == one && f->else_link_type() == -1;
}

// The node lines of the C form: those of the package's node printer, with
// each product in parentheses. Without them gcc's -Wall asks for them
// ("&&" within "||"), and a C text meant for -Werror builds must not.
// Marks are read and set as the node printer does.
void c_node_lines(bddpp_manager* man, std::ostream& os, bdd_node* root,
                  const std::string& array, const std::string& prefix,
                  const std::string& suffix)
{
    const bdd_node* one = man->Bdd_node_one();
    auto ref = [&](const bdd_node* f) {
        return array + "[" + std::to_string(f->global_id()) + "]";
    };
    // Post-order without recursion: a node is written after its children.
    std::vector<std::pair<bdd_node*, int>> stack;
    if (root != nullptr && !root->is_marked() && root->my_manager() == man)
        stack.emplace_back(root, 0);
    if (!stack.empty()) root->mark();
    while (!stack.empty()) {
        bdd_node* f = stack.back().first;
        int& step = stack.back().second;
        if (f != one && !literal_node(f, one) && step < 2) {
            bdd_node* c = step == 0 ? f->then_node() : f->else_node();
            step++;
            if (c != nullptr && !c->is_marked() && c->my_manager() == man) {
                c->mark();
                stack.emplace_back(c, 0);
            }
            continue;
        }
        stack.pop_back();
        if (f == one) {
            os << "   " << ref(f) << "= !0;" << std::endl;
            continue;
        }
        std::string v = prefix + man->Name_var_by_index(f->var_index()) + suffix;
        os << "  " << ref(f) << "= ";
        if (literal_node(f, one))
            os << v;
        else
            os << "(" << v << " && " << ref(f->then_node()) << ") || (!" << v << " && "
               << (f->else_link_type() == -1 ? "!" : "") << ref(f->else_node()) << ")";
        os << ";" << std::endl;
    }
}

std::string csharp_margin(int indent)
{
    if (indent == 0) return "  ";
    return std::string(indent > 0 ? static_cast<size_t>(indent) : 0, ' ');
}

}  // namespace

void Bddexpression::put_c(std::ostream& os, const std::string& array_name,
                          std::list<std::string>& pointer_outputs)
{
    put_c(os, array_name, pointer_outputs, "", "");
}

void Bddexpression::put_c(std::ostream& os, const std::string& array_name,
                          std::list<std::string>& pointer_outputs,
                          const std::string& name_prefix, const std::string& name_suffix)
{
    if (!writable(this)) return;
    bddpp_manager* man = wood->pbddman;
    std::string var = man->Name_var_by_bdd(bddvar);
    std::string head = (in_list(pointer_outputs, var) ? "  *" : "   ") + name_prefix + var +
                       name_suffix;
    node_code(
        os, this, head, name_prefix, name_suffix,
        [&](bdd_node* f) { c_node_lines(man, os, f, array_name, name_prefix, name_suffix); },
        "= !", array_name + "[", "];");
}

void Bddexpression::put_csharp(std::ostream& os, const std::string& array_name, int indent)
{
    put_csharp(os, array_name, "", "", indent);
}

void Bddexpression::put_csharp(std::ostream& os, const std::string& array_name)
{
    put_csharp(os, array_name, "", "", 0);
}

void Bddexpression::put_csharp(std::ostream& os, const std::string& array_name,
                               const std::string& name_prefix,
                               const std::string& name_suffix, int indent)
{
    if (!writable(this)) return;
    bddpp_manager* man = wood->pbddman;
    std::string margin = csharp_margin(indent);
    std::string head = margin + name_prefix + man->Name_var_by_bdd(bddvar) + name_suffix;
    node_code(
        os, this, head, name_prefix, name_suffix,
        [&](bdd_node* f) {
            man->Print_node_for_eval(" || ", " && ", "!", "", name_prefix, name_suffix,
                                     "false", ";", margin, array_name, os, f);
        },
        "= !", array_name + "[", "];");
}

void Bddexpression::put_csharp(std::ostream& os, const std::string& array_name,
                               const std::string& name_prefix,
                               const std::string& name_suffix)
{
    put_csharp(os, array_name, name_prefix, name_suffix, 0);
}

void Bddexpression::put_lustre(std::ostream& os, const std::string& array_name)
{
    if (!writable(this)) return;
    bddpp_manager* man = wood->pbddman;
    node_code(
        os, this, "   " + man->Name_var_by_bdd(bddvar), "", "",
        [&](bdd_node* f) {
            man->Print_node_for_eval(" or ", " and ", "not ", "", "", "", "false", ";",
                                     array_name, os, f);
        },
        "= not ", array_name + "[", "];");
}

void Bddexpression::put_lustre_arrayless(std::ostream& os, const std::string& node_prefix)
{
    if (!writable(this)) return;
    bddpp_manager* man = wood->pbddman;
    node_code(
        os, this, "   " + man->Name_var_by_bdd(bddvar), "", "",
        [&](bdd_node* f) {
            man->Print_node_for_eval_arrayless(" or ", " and ", "not ", "", "", "", "false",
                                               ";", node_prefix, os, f);
        },
        "= not ", node_prefix + "_", ";");
}

void Bddexpression::put_doc(std::ostream& os, const std::string& node_prefix)
{
    if (wood == nullptr || wood->pbddman == nullptr) return;
    bddpp_manager* man = wood->pbddman;
    if (!handle_present(bddvar)) {
        os << "   not defined!";
        return;
    }
    std::string head = "   " + man->Name_var_by_bdd(bddvar);
    if (!handle_present(bddexp)) {
        os << head << "= ???";
        return;
    }
    if (man->Bdd_is_tautology(bddexp)) {
        os << head << (bddexp.link_type() == 1 ? "= true;" : "= false;");
        return;
    }
    if (man->Bdd_is_var(bddexp)) {
        os << head << "= " << man->Name_var_by_bdd(bddexp) << ";";
        return;
    }
    man->Print_node_for_eval_NUSMV("", "", "   ", node_prefix, os, bddexp.node());
    os << head << (bddexp.link_type() == -1 ? "= !" : "= ") << node_prefix << "_"
       << bddexp.node()->global_id() << ";";
}

void Bddexpression::put_lustre_compatibilite(std::ostream& os, int opt)
{
    if (!writable(this)) return;
    bddpp_manager* man = wood->pbddman;
    os << "  " << man->Name_var_by_bdd(bddvar) << "= ";
    man->Print_sop(" or ", " and ", "not ", "", os, bddexp, opt);
    os << ";";
}

namespace {

// One equation of the VHDL text; is_output tells the outputs, which the
// process assigns.
template <class IsOutput>
void vhdl_equation(std::ostream& os, const Bddexpression* e, const std::string& signal_name,
                   IsOutput is_output)
{
    if (!writable(e)) return;
    bddpp_manager* man = e->wood->pbddman;
    std::string var = man->Name_var_by_bdd(e->bddvar);
    const bdd& f = e->bddexp;
    if (is_output(var)) {
        man->Print_node_for_eval_VHDL("", "", signal_name, os, f.node());
        os << "      -- final output evaluation of " << var << " in process";
        return;
    }
    if (man->Bdd_is_var(f)) {
        os << "      " << var << " <= " << man->Name_var_by_bdd(f) << ";";
        return;
    }
    man->Print_node_for_eval_VHDL("", "", signal_name, os, f.node());
    os << "      " << var << (f.link_type() == -1 ? " <= not " : " <= ") << signal_name << "("
       << f.node()->global_id() << ");";
}

}  // namespace

void Bddexpression::put_vhdl(std::ostream& os, const std::string& signal_name,
                             std::list<std::string>& outputs)
{
    vhdl_equation(os, this, signal_name,
                  [&](const std::string& var) { return in_list(outputs, var); });
}

void Bddexpression::Lustre_writing_node_used(int* flags)
{
    if (!writable(this)) return;
    if (wood->pbddman->Bdd_is_var(bddexp)) return;
    flags[bddexp.node()->global_id()] = 1;
}

// ---------------------------------------------------------------------------
// Node code, the forest

void Bddexpressionwood::Put_c(std::ostream& os, const std::string& array_name,
                              std::list<std::string>& pointer_outputs)
{
    Put_c(os, array_name, pointer_outputs, "", "");
}

void Bddexpressionwood::Put_c(std::ostream& os, const std::string& array_name,
                              std::list<std::string>& pointer_outputs,
                              const std::string& name_prefix, const std::string& name_suffix)
{
    if (!writable_forest("Put_c")) return;
    reserved_names r;
    r.array = array_name;
    // The compiler's own macros (the text includes nothing).
    const std::vector<std::string>& macros = visible_names(c_family_output::c);
    r.extra.assign(macros.begin(), macros.end());
    std::optional<renaming> ren =
        target_renaming(this, "Put_c", target::c, r, name_prefix, name_suffix);
    if (!ren) return;
    manager_renaming renamed(pbddman, *ren);
    std::list<std::string> pointers = renamed_list(pointer_outputs, *ren);
    put_each_line(this, os, [&](long i) {
        exp_table[i]->put_c(os, array_name, pointers, name_prefix, name_suffix);
    });
}

void Bddexpressionwood::Put_csharp(std::ostream& os, const std::string& array_name,
                                   int indent)
{
    Put_csharp(os, array_name, "", "", indent);
}

void Bddexpressionwood::Put_csharp(std::ostream& os, const std::string& array_name)
{
    Put_csharp(os, array_name, "", "", 0);
}

void Bddexpressionwood::Put_csharp(std::ostream& os, const std::string& array_name,
                                   const std::string& name_prefix,
                                   const std::string& name_suffix, int indent)
{
    if (!writable_forest("Put_csharp")) return;
    reserved_names r;
    r.array = array_name;
    std::optional<renaming> ren =
        target_renaming(this, "Put_csharp", target::csharp, r, name_prefix, name_suffix);
    if (!ren) return;
    manager_renaming renamed(pbddman, *ren);
    put_each_line(this, os, [&](long i) {
        exp_table[i]->put_csharp(os, array_name, name_prefix, name_suffix, indent);
    });
}

void Bddexpressionwood::Put_csharp(std::ostream& os, const std::string& array_name,
                                   const std::string& name_prefix,
                                   const std::string& name_suffix)
{
    Put_csharp(os, array_name, name_prefix, name_suffix, 0);
}

void Bddexpressionwood::Put_lustre(std::ostream& os, const std::string& array_name)
{
    if (!writable_forest("Put_lustre")) return;
    reserved_names r;
    r.array = array_name;
    std::optional<renaming> ren = target_renaming(this, "Put_lustre", target::lustre, r);
    if (!ren) return;
    manager_renaming renamed(pbddman, *ren);
    put_each_line(this, os, [&](long i) { exp_table[i]->put_lustre(os, array_name); });
}

void Bddexpressionwood::Put_lustre_arrayless(std::ostream& os, const std::string& node_prefix)
{
    if (!writable_forest("Put_lustre_arrayless")) return;
    reserved_names r;
    r.node_prefix = node_prefix;
    std::optional<renaming> ren = target_renaming(this, "Put_lustre_arrayless", target::lustre, r);
    if (!ren) return;
    manager_renaming renamed(pbddman, *ren);
    put_each_line(this, os, [&](long i) {
        exp_table[i]->put_lustre_arrayless(os, node_prefix);
    });
}

void Bddexpressionwood::Put_doc(std::ostream& os, const std::string& node_prefix)
{
    if (!writable_forest("Put_doc")) return;
    reserved_names r;
    r.node_prefix = node_prefix;
    std::optional<renaming> ren = target_renaming(this, "Put_doc", target::nusmv, r);
    if (!ren) return;
    manager_renaming renamed(pbddman, *ren);
    put_each_line(this, os, [&](long i) { exp_table[i]->put_doc(os, node_prefix); });
}

void Bddexpressionwood::Put_vhdl(std::ostream& os, const std::string& signal_name,
                                 std::list<std::string>& input_names,
                                 std::list<std::string>& output_names,
                                 std::list<std::string>& reset_lines,
                                 std::list<std::string>& clock_lines)
{
    if (!writable_forest("Put_vhdl")) return;
    reserved_names r;
    r.array = signal_name;
    // The process's own ports, and the libraries and types of the design
    // it stands in.
    r.extra = {"clk", "reset", "bit", "std_logic", "ieee", "std_logic_1164", "std", "work"};
    // The reset and clock lines are the caller's text, written as given.
    std::optional<renaming> ren = target_renaming(this, "Put_vhdl", target::vhdl, r);
    if (!ren) return;
    manager_renaming renamed(pbddman, *ren);
    std::list<std::string> inputs = renamed_list(input_names, *ren);
    std::list<std::string> outputs = renamed_list(output_names, *ren);
    pbddman->Bdd_global_clear_marks();
    std::list<long> order = earliest_sort();
    os << "process (reset,clk)" << std::endl;
    os << "begin" << std::endl;
    os << "  if (reset = '0') then " << std::endl;
    for (const std::string& o : outputs) os << "    " << o << " <= '0';" << std::endl;
    for (const std::string& l : reset_lines) os << "    " << l << ";" << std::endl;
    // The package's input printers look for the input's literal node through
    // the whole unique table, once per input; a variable has exactly one
    // literal node, so the same lines come straight from it.
    std::vector<bdd_node*> literal(inputs.size(), nullptr);
    size_t k = 0;
    for (const std::string& in : inputs) {
        long idx = pbddman->Index_var_by_name(in);
        if (idx >= 0) literal[k] = pbddman->Bdd_var_by_index(idx).node();
        k++;
    }
    auto node_ref = [&](const bdd_node* f) {
        return "      " + signal_name + "(" + std::to_string(f->global_id()) + ") <= ";
    };
    for (bdd_node* f : literal)
        if (f != nullptr) os << node_ref(f) << "'0';" << std::endl;
    os << "  elsif ( clk'event and clk='1') then " << std::endl;
    k = 0;
    for (const std::string& in : inputs) {
        bdd_node* f = literal[k++];
        if (f == nullptr) continue;
        f->mark();  // the node code must not define it again
        os << node_ref(f) << in << ";" << std::endl;
    }
    os << "  elsif ( clk'event and clk='0') then " << std::endl;
    // Looked up once per equation: a list search each time would cost the
    // number of equations times the number of outputs.
    std::unordered_set<std::string> output_set(outputs.begin(), outputs.end());
    auto is_output = [&](const std::string& var) { return output_set.count(var) != 0; };
    for (long i = 0; i < nb_bdd_vars_used; i++) {
        Bddexpression* e = exp_table[i];
        if (!writable(e)) continue;
        std::string name = pbddman->Name_var_by_bdd(e->bddvar);
        if (!is_output(name)) continue;
        os << "      " << name << " <= " << e->bddexp.vhdl_node_name(signal_name) << ";"
           << std::endl;
    }
    for (const std::string& l : clock_lines) os << "    " << l << ";" << std::endl;
    os << "   end if;" << std::endl;
    os << "end process;" << std::endl;
    os << std::endl;
    os << "-- actualisation" << std::endl;
    for (long i : order) {
        vhdl_equation(os, exp_table[i], signal_name, is_output);
        os << std::endl;
    }
}

void Bddexpressionwood::Lustre_writing_node_used(long count, int* flags)
{
    for (long k = 0; k < count; k++) flags[k] = 0;
    if (pbddman == nullptr) return;
    pbddman->Bdd_global_clear_marks();
    for (long i : earliest_sort()) exp_table[i]->Lustre_writing_node_used(flags);
}
