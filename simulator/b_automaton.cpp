// Synchronous automaton: construction from the declaration record, the
// variable layout by group, lookups, the initial state and the three-valued
// synchronous step.

#include "b_automaton.h"

#include <cstring>
#include <iostream>
#include <unordered_map>
#include <utility>

#include "b_autom_dec.h"
#include "formspp.h"

namespace {

std::string name_or_unknown(const std::string* names, int count, int i,
                            const char* operation)
{
    if (names == nullptr || i < 0 || i >= count) {
        std::cerr << "dans b_automaton::" << operation << "() : indice hors limite !"
                  << std::endl;
        return "?";
    }
    return names[i];
}

int position_of(const std::string* names, int count, const std::string& name)
{
    if (names == nullptr) return -1;
    for (int i = 0; i < count; i++)
        if (names[i] == name) return i;
    return -1;
}

std::list<std::string> list_of(const std::string* names, int count)
{
    std::list<std::string> l;
    if (names != nullptr)
        for (int i = 0; i < count; i++) l.push_back(names[i]);
    return l;
}

long index_at(const std::vector<long>& table, int i)
{
    if (i < 0 || static_cast<size_t>(i) >= table.size()) return -1;
    return table[i];
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

b_automaton::b_automaton(b_autom_dec* dec, int* initial_values_param,
                         bdd assertion_param, bdd invariant_param)
    : state_vars(dec->state_vars),
      next_state_vars(dec->next_state_vars),
      inputs(dec->inputs),
      outputs(dec->outputs),
      locals(dec->locals),
      nb_sv(dec->nb_sv),
      nb_in(dec->nb_in),
      nb_out(dec->nb_out),
      nb_loc(dec->nb_loc),
      nb_level(0),
      wood(dec->wood),
      initial_values(new int[nb_sv > 0 ? nb_sv : 1]),
      assertion(assertion_param),
      invariant(invariant_param)
{
    // BLIF also writes 2 (don't care) and 3 (unknown) as initial values:
    // both start the register unknown.
    for (int i = 0; i < nb_sv; i++) {
        int v = initial_values_param != nullptr ? initial_values_param[i] : 2;
        initial_values[i] = (v == 0 || v == 1) ? v : 2;
    }
    compute_indices();
    keep_outputs_registers_equations();
}

b_automaton::~b_automaton()
{
    // The handles must go before the manager that holds their nodes.
    assertion = bdd();
    invariant = bdd();
    delete[] state_vars;
    delete[] next_state_vars;
    delete[] inputs;
    delete[] outputs;
    delete[] locals;
    delete[] initial_values;
    if (wood != nullptr) {
        wood->shared_manager = 0;
        delete wood;
    }
}

// A name that stands in two groups is one variable: look every position up
// by name instead of trusting the group ranges.
void b_automaton::compute_indices()
{
    bddpp_manager* man = wood != nullptr ? wood->pbddman : nullptr;
    auto fill = [man](std::vector<long>& table, const std::string* names, int count) {
        table.assign(count > 0 ? count : 0, -1);
        if (man == nullptr || names == nullptr) return;
        for (int i = 0; i < count; i++) table[i] = man->Index_var_by_name(names[i]);
    };
    fill(idx_sv_, state_vars, nb_sv);
    fill(idx_nsv_, next_state_vars, nb_sv);
    fill(idx_in_, inputs, nb_in);
    fill(idx_out_, outputs, nb_out);
    fill(idx_loc_, locals, nb_loc);
    latch_buffer_.assign(nb_sv > 0 ? nb_sv : 0, 2);
}

void b_automaton::keep_outputs_registers_equations()
{
    if (wood == nullptr) return;
    auto keep = [this](long idx) {
        if (idx < 0 || idx >= wood->Nb_bdd_vars()) return;
        Bddexpression* e = wood->Exp_table()[idx];
        if (e != nullptr) e->setUserType(1);
    };
    for (long idx : idx_nsv_) keep(idx);
    for (long idx : idx_out_) keep(idx);
}

void b_automaton::set_common_bdd_manager(int flag)
{
    if (wood != nullptr) wood->shared_manager = flag;
}

// ---------------------------------------------------------------------------
// Counts and lookups

long b_automaton::nb_equ_def() const
{
    return wood != nullptr ? wood->exp_number() : 0;
}

Bddexpression* b_automaton::equ_def(int k) const
{
    return wood != nullptr ? wood->exp(k) : nullptr;
}

bddpp_manager* b_automaton::manager_associe()
{
    return wood != nullptr ? wood->pbddman : nullptr;
}

Bddexpressionwood* b_automaton::wood_associee() { return wood; }

long b_automaton::ident_associe(const std::string& name)
{
    return wood != nullptr ? wood->pbddman->Index_var_by_name(name) : -1;
}

long b_automaton::ident_associe(bdd f)
{
    return wood != nullptr ? wood->pbddman->Index_var_by_bdd(f) : -1;
}

std::string b_automaton::nom_ident_associe(bdd f)
{
    return wood != nullptr ? wood->pbddman->Name_var_by_bdd(f) : "?";
}

bdd b_automaton::bdd_ident_associe(const std::string& name)
{
    if (wood == nullptr) return bdd();
    return wood->pbddman->Bdd_var_by_name(name);
}

bdd b_automaton::bdd_exp_ident_associe(const std::string& name)
{
    long idx = ident_associe(name);
    Bddexpression* e = nullptr;
    if (wood != nullptr && idx >= 0 && idx < wood->Nb_bdd_vars()) e = wood->Exp_table()[idx];
    if (e == nullptr) {
        std::cerr << "dans b_automaton::bdd_exp_ident_associe() : pas d'equation pour "
                  << name << " !" << std::endl;
        return bdd();
    }
    return e->bddexp;
}

std::string b_automaton::nom_associe(long index)
{
    if (index < 0 || index >= nb_variables()) {
        std::cerr << "dans b_automaton::nom_associe() : indice hors limite !" << std::endl;
        return "?";
    }
    return wood->pbddman->Name_var_by_index(index);
}

int b_automaton::valeur_initiale_state_var(int i)
{
    if (i < 0 || i >= nb_sv) {
        std::cerr << "Warning: call of b_automaton::valeur_initiale_state_var() with an id "
                     "out of range ..."
                  << std::endl;
        return 2;
    }
    return initial_values[i];
}

std::string b_automaton::nom_state_var(int i)
{
    return name_or_unknown(state_vars, nb_sv, i, "nom_state_var");
}

std::string b_automaton::nom_next_state_var(int i)
{
    return name_or_unknown(next_state_vars, nb_sv, i, "nom_next_state_var");
}

std::string b_automaton::nom_input(int i)
{
    return name_or_unknown(inputs, nb_in, i, "nom_input");
}

std::string b_automaton::nom_output(int i)
{
    return name_or_unknown(outputs, nb_out, i, "nom_output");
}

std::string b_automaton::nom_local(int i)
{
    return name_or_unknown(locals, nb_loc, i, "nom_local");
}

void b_automaton::change_nom_input(int i, const std::string& name)
{
    if (inputs == nullptr || i < 0 || i >= nb_in) {
        std::cerr << "dans b_automaton::change_nom_input() : indice hors limite !" << std::endl;
        return;
    }
    inputs[i] = name;
}

void b_automaton::change_nom_output(int i, const std::string& name)
{
    if (outputs == nullptr || i < 0 || i >= nb_out) {
        std::cerr << "dans b_automaton::change_nom_output() : indice hors limite !" << std::endl;
        return;
    }
    outputs[i] = name;
}

int b_automaton::num_input(const std::string& name) { return position_of(inputs, nb_in, name); }
int b_automaton::num_output(const std::string& name) { return position_of(outputs, nb_out, name); }
int b_automaton::num_local(const std::string& name) { return position_of(locals, nb_loc, name); }

long b_automaton::index_state_var(int i) const { return index_at(idx_sv_, i); }
long b_automaton::index_next_state_var(int i) const { return index_at(idx_nsv_, i); }
long b_automaton::index_input(int i) const { return index_at(idx_in_, i); }
long b_automaton::index_output(int i) const { return index_at(idx_out_, i); }
long b_automaton::index_local(int i) const { return index_at(idx_loc_, i); }

long b_automaton::nb_variables() const
{
    return wood != nullptr ? wood->pbddman->Nb_bdd_vars() : 0;
}

std::list<std::string> b_automaton::state_vars_list() { return list_of(state_vars, nb_sv); }
std::list<std::string> b_automaton::next_state_vars_list() { return list_of(next_state_vars, nb_sv); }
std::list<std::string> b_automaton::inputs_list() { return list_of(inputs, nb_in); }
std::list<std::string> b_automaton::outputs_list() { return list_of(outputs, nb_out); }
std::list<std::string> b_automaton::locals_list() { return list_of(locals, nb_loc); }

// ---------------------------------------------------------------------------
// Printing

void b_automaton::putbdd(bdd f, std::ostream& os, int opt)
{
    wood->pbddman->Print_sop(" or ", " and ", "not ", "", os, f, opt);
    os.flush();
}

std::string b_automaton::bddtoString(bdd f, int opt)
{
    return wood->pbddman->Print_sop_to_String(" or ", " and ", " not ", "", f, opt);
}

// ---------------------------------------------------------------------------
// Simulation

void b_automaton::reverse_output(int i)
{
    if (wood == nullptr) return;
    long idx = index_output(i);
    if (idx < 0) return;
    wood->append_not_expression(idx);
    layout_valid_ = false;
}

void b_automaton::etat_init(int* values)
{
    // Every entry that a step copies, so that none is left unset.
    long n = nb_variables();
    for (long k = 0; k < n; k++) values[k] = 2;
    for (int i = 0; i < nb_sv; i++) {
        long idx = idx_sv_[i];
        if (idx >= 0) values[idx] = initial_values[i];
    }
}

std::list<long> b_automaton::sort()
{
    if (wood == nullptr) return std::list<long>();
    // Walk the index set rather than exp(k), which walks it at every call.
    for (long id : wood->expression_ids) {
        Bddexpression* e = (id >= 0 && id < wood->Nb_bdd_vars()) ? wood->Exp_table()[id] : nullptr;
        if (e == nullptr) continue;
        e->early_date = 0;
        e->setLateDate(0);
    }
    // The forest keeps a dating while it has a level count: clear it, or a
    // second sort() would leave the zeroed dates in place.
    wood->update_nb_level(0);
    nb_level = wood->compute_dates();
    std::list<long> loops = wood->loop_detection();
    // Ready the order now, so that the first step costs what the others do.
    rebuild_layout();
    return loops;
}

std::list<std::string> b_automaton::identify_undef_variables()
{
    std::list<std::string> undef;
    if (wood == nullptr) return undef;
    long n = wood->Nb_bdd_vars();
    // 0: not yet seen; 1: seen or defined outside the equations (an input,
    // or a latch output, which the step sets from its latch).
    std::vector<char> done(n > 0 ? n : 0, 0);
    for (long idx : idx_in_)
        if (idx >= 0 && idx < n) done[idx] = 1;
    for (long idx : idx_sv_)
        if (idx >= 0 && idx < n) done[idx] = 1;
    Bddexpression** table = wood->Exp_table();
    auto visit = [&](long idx, const std::string& name) {
        if (idx < 0 || idx >= n || done[idx]) return;
        done[idx] = 1;
        if (table[idx] == nullptr) undef.push_back(name);
    };
    for (int i = 0; i < nb_sv; i++) visit(idx_nsv_[i], next_state_vars[i]);
    for (int i = 0; i < nb_out; i++) visit(idx_out_[i], outputs[i]);
    for (int i = 0; i < nb_loc; i++) visit(idx_loc_[i], locals[i]);
    // Variables declared beyond the groups.
    for (long idx = 0; idx < n; idx++)
        if (!done[idx]) visit(idx, wood->pbddman->Name_var_by_index(idx));
    return undef;
}

// ---------------------------------------------------------------------------
// The step's layout

// The order earliest_sort() gives depends only on which equations the table
// holds, their early dates and the number of levels; the dates change only
// with the dating (sort() rebuilds), the rest is compared here, the table
// as one block of memory.
bool b_automaton::layout_holds() const
{
    if (!layout_valid_) return false;
    long n = wood->Nb_bdd_vars();
    if (wood->exp_table != layout_table_ || n != layout_vars_ || wood->nb_level != layout_levels_ ||
        wood->exp_number() != layout_count_)
        return false;
    return n == 0 ||
           std::memcmp(wood->exp_table, layout_entries_.data(), n * sizeof(Bddexpression*)) == 0;
}

void b_automaton::rebuild_layout()
{
    flat_nodes_.assign(1, flat_node{-1, 0, 0});  // the terminal
    flat_order_.clear();
    memo_.clear();
    Bddexpression** table = wood->Exp_table();
    long nb_vars = wood->pbddman->Nb_bdd_vars();
    for (long idx : wood->earliest_sort()) {
        flat_equation fe{idx, kByPackage, 0, table[idx]};
        flatten(fe, table[idx]->bddexp, nb_vars);
        flat_order_.push_back(fe);
    }
    flat_nodes_.shrink_to_fit();
    layout_table_ = wood->exp_table;
    layout_vars_ = wood->Nb_bdd_vars();
    layout_levels_ = wood->nb_level;
    layout_count_ = wood->exp_number();
    layout_entries_.assign(wood->exp_table, wood->exp_table + layout_vars_);
    layout_valid_ = true;
}

// Copies member's nodes into the flat array, children before parents. A
// member the copy cannot hold (empty, a variable outside the manager, more
// nodes than a reference can address) is left to the package's evaluation.
void b_automaton::flatten(flat_equation& fe, const bdd& member, long nb_vars)
{
    bdd_node* root = member.node();
    if (root == nullptr) return;
    const size_t start = flat_nodes_.size();
    std::unordered_map<const bdd_node*, uint32_t> position;
    auto ref_of = [&](const bdd_node* n) -> uint32_t {
        if (n->internal_var_index == -1) return 0;
        return position.at(n) << 1;
    };
    // Post-order without recursion: deep members must not exhaust the stack.
    std::vector<std::pair<const bdd_node*, bool>> stack{{root, false}};
    bool ok = true;
    while (!stack.empty() && ok) {
        auto [n, expanded] = stack.back();
        stack.pop_back();
        long v = n->internal_var_index;
        if (v == -1 || position.count(n) != 0) continue;
        if (v < 0 || v >= nb_vars) {
            ok = false;
            break;
        }
        if (!expanded) {
            stack.push_back({n, true});
            stack.push_back({n->internal_else, false});
            stack.push_back({n->internal_then, false});
            continue;
        }
        if (flat_nodes_.size() >= 0x7fffffffu) {
            ok = false;
            break;
        }
        uint32_t else_ref = ref_of(n->internal_else) | (n->internal_else_link_type == -1 ? 1u : 0u);
        position.emplace(n, static_cast<uint32_t>(flat_nodes_.size()));
        flat_nodes_.push_back(flat_node{static_cast<int32_t>(v), ref_of(n->internal_then), else_ref});
    }
    if (!ok) {
        flat_nodes_.resize(start);
        return;
    }
    uint32_t polarity = member.link_type() == -1 ? 1u : 0u;
    fe.root = ref_of(root) | polarity;
    fe.first = static_cast<uint32_t>(start);
    size_t block = flat_nodes_.size() - start;
    if (memo_.size() < block) memo_.resize(block);
}

namespace {

inline uint8_t neg3(uint8_t v) { return v == 2 ? 2 : v ^ 1; }

}  // namespace

// The package's three-valued evaluation on the flat copy: one path while
// the values are known; from the first unknown variable on, every node of
// the block below it is valued bottom-up (value(n) depends only on n, so
// this is the package's memoised walk, with unreachable nodes valued too).
int b_automaton::eval_flat(const flat_equation& fe)
{
    const flat_node* nodes = flat_nodes_.data();
    const uint8_t* values = values_.data();
    uint32_t ref = fe.root;
    while (true) {
        const flat_node& n = nodes[ref >> 1];
        if (n.var < 0) return (ref & 1) ? 0 : 1;
        uint8_t v = values[n.var];
        if (v == 2) break;
        ref = (v == 1 ? n.then_ref : n.else_ref) ^ (ref & 1);
    }
    const uint32_t first = fe.first, last = ref >> 1;
    uint8_t* memo = memo_.data();
    auto value_of = [&](uint32_t child) -> uint8_t {
        uint32_t at = child >> 1;
        uint8_t r = at == 0 ? 1 : memo[at - first];
        return (child & 1) ? neg3(r) : r;
    };
    for (uint32_t k = first; k <= last; k++) {
        const flat_node& n = nodes[k];
        uint8_t v = values[n.var];
        uint8_t r;
        if (v == 1) {
            r = value_of(n.then_ref);
        } else if (v == 0) {
            r = value_of(n.else_ref);
        } else {
            uint8_t t = value_of(n.then_ref), e = value_of(n.else_ref);
            r = t == e ? t : 2;
        }
        memo[k - first] = r;
    }
    uint8_t r = memo[last - first];
    return (ref & 1) ? neg3(r) : r;
}

int b_automaton::evaluation_etat_suivant(int* current, int verbose, int* next)
{
    if (wood == nullptr) return 0;
    bddpp_manager* man = wood->pbddman;
    const long nv = man->Nb_bdd_vars();
    if (nv > 0) std::memcpy(next, current, static_cast<size_t>(nv) * sizeof(int));
    if (!layout_holds()) rebuild_layout();

    // The package reads 1 as true, 2 as unknown and anything else as false.
    values_.resize(static_cast<size_t>(nv));
    for (long k = 0; k < nv; k++) {
        int c = current[k];
        values_[k] = c == 1 ? 1 : (c == 2 ? 2 : 0);
    }

    int success = 1;
    std::string report;
    for (const flat_equation& fe : flat_order_) {
        int r = fe.root != kByPackage ? eval_flat(fe)
                                      : man->Bdd_eval_for_literal(fe.equation->bddexp, next);
        next[fe.index] = r;
        values_[fe.index] = static_cast<uint8_t>(r);
        if (r == 2) {
            success = 0;
            if (verbose) {
                report += "ERROR IN EVALUATION: \n\n";
                report += " because the variable ";
                report += man->Print_sop_to_String("+", ".", "!", "", fe.equation->bddvar, 1);
                report += "  depends on ";
                report += man->Print_sop_to_String("+", ".", "!", "", man->Literals_to_bdd(next), 1);
                report += "\n\n and I don't know how to evaluate it!\n";
            }
        }
    }
    // Nothing to evaluate (latches only) is a step; an order that leaves
    // out the forest's equations is not.
    if (flat_order_.empty() && wood->exp_number() > 0) {
        if (verbose) fl_show_Smessages("ERROR IN SORTING EQUATIONS ... ");
        return 0;
    }
    if (!success) {
        if (verbose && !report.empty()) fl_show_Smessages(report);
        return 0;
    }

    // Read every next state before writing any register: a latch may read
    // another latch's output (a shift register) or its own.
    for (int i = 0; i < nb_sv; i++) {
        long from = idx_nsv_[i];
        latch_buffer_[i] = from >= 0 ? next[from] : 2;
    }
    for (int i = 0; i < nb_sv; i++) {
        long to = idx_sv_[i];
        if (to >= 0) next[to] = latch_buffer_[i];
    }
    return 1;
}

bool b_automaton::output_is_registered(int j) const
{
    long idx = index_at(idx_out_, j);
    if (idx < 0) return false;
    for (long sv : idx_sv_)
        if (sv == idx) return true;
    return false;
}

int b_automaton::output_of_step(int j, const int* before, const int* after) const
{
    long idx = index_at(idx_out_, j);
    if (idx < 0) return 2;
    return output_is_registered(j) ? before[idx] : after[idx];
}
