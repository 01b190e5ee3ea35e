// Writers that describe the automaton: the plain dump, BLIF, Lustre,
// SystemC, the French description and LaTeX.

#include <algorithm>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "Stringpp.h"
#include "b_automaton.h"
#include "b_automaton_writers_util.h"

using namespace automaton_writers;

namespace {

// Joins the first n entries of a raw array, with sep between neighbours only. The caller supplies
// the true length, since nothing here can check it. For n = 0 the result is an empty string, so
// callers that want another text for an empty list test the count themselves.
std::string join(const std::string* names, int n, const char* sep = ", ")
{
    std::string s;
    for (int i = 0; i < n; i++) {
        if (i > 0) s += sep;
        s += names[i];
    }
    return s;
}

const char* bool_word(int v)
{
    return v == 1 ? "true" : (v == 0 ? "false" : "???");
}

// Plain equation text with the constants as the words Lustre reads.
void lustre_equations(b_automaton& a, std::ostream& os, int opt)
{
    bddpp_manager* man = a.wood->pbddman;
    // The indices are used on the expression table without a null test, so evaluation_order must
    // give only variables that have an equation.
    for (long i : evaluation_order(a)) {
        Bddexpression* e = a.wood->Exp_table()[i];
        // A constant right-hand side is written here by hand so that it comes out as true or
        // false; other equations go through put_basic_doc. Both branches leave out the semicolon,
        // which is added once below.
        if (man->Bdd_is_one_tautologic(e->bddexp) || man->Bdd_is_zero_tautologic(e->bddexp)) {
            os << man->Name_var_by_bdd(e->bddvar) << " = "
               << (man->Bdd_is_one_tautologic(e->bddexp) ? "true" : "false");
        } else {
            e->put_basic_doc(os, opt);
        }
        os << ";" << std::endl;
    }
}

}  // namespace

// ---------------------------------------------------------------------------

std::ostream& operator<<(std::ostream& os, b_automaton& a)
{
    if (a.nb_sv > 0) {
        os << "state ";
        for (int i = 0; i < a.nb_sv; i++) {
            if (i > 0) os << ", ";
            os << a.state_vars[i] << ":" << a.next_state_vars[i] << ":" << a.initial_values[i];
        }
        os << ";";
        line(os);
        line(os);
    }
    // One table drives the three name lists, so they share the same layout. A further list needs
    // only a new row with its heading, array and length.
    const struct {
        const char* head;
        const std::string* names;
        int n;
    } groups[] = {{"inputs ", a.inputs, a.nb_in},
                  {"outputs ", a.outputs, a.nb_out},
                  {"locals ", a.locals, a.nb_loc}};
    for (const auto& g : groups) {
        // An empty group is left out along with its heading, so the dump holds no "inputs ;".
        if (g.n == 0) continue;
        os << g.head << join(g.names, g.n) << ";";
        line(os);
        line(os);
    }
    // Equations by ascending variable index, gathered once.
    std::vector<Bddexpression*> eqs;
    // The dump accepts an automaton whose wood is null: eqs then stays empty and the definitions
    // section is left out. The other writers call ready_to_write first instead.
    if (a.wood != nullptr)
        for (long id : a.wood->expression_ids) {
            // An id outside the table's range becomes a null pointer rather than an out-of-range
            // read, and a slot without an equation is null as well. Both are dropped by the test
            // that follows.
            Bddexpression* e = (id >= 0 && id < a.wood->Nb_bdd_vars()) ? a.wood->Exp_table()[id]
                                                                        : nullptr;
            if (e != nullptr) eqs.push_back(e);
        }
    // This heading is printed even without state variables, unlike the state, inputs, outputs and
    // locals parts, which vanish when empty.
    os << "initial ";
    line(os);
    for (int i = 0; i < a.nb_sv; i++) {
        // Each latch by its own state variable: the equations in index
        // order name other variables as soon as a latch has none.
        os << a.state_vars[i];
        os << "' = " << a.initial_values[i];
        line(os);
    }
    line(os);
    if (!eqs.empty()) {
        os << "definitions";
        line(os);
        for (Bddexpression* e : eqs) {
            os << a.bddtoString(e->bddvar, 2) << " = ";
            a.putbdd(e->bddexp, os, 2);
            os << ";";
            line(os);
        }
        line(os);
    }
    // Both the manager and the node must be set before the BDD may be turned into text; an
    // assertion that was never given leaves no trace in the dump. The invariant below follows the
    // same rule.
    if (a.assertion.manager_ref() != nullptr && a.assertion.node() != nullptr) {
        os << "assertion " << a.bddtoString(a.assertion, 2) << ";";
        line(os);
        line(os);
    }
    if (a.invariant.manager_ref() != nullptr && a.invariant.node() != nullptr) {
        os << "invariant " << a.bddtoString(a.invariant, 2) << ";";
        line(os);
        line(os);
    }
    return os;
}

void b_automaton::BAC_put(std::ostream&, int, const std::string&)
{
    std::cerr << "to do !" << std::endl;
}

// ---------------------------------------------------------------------------
// BLIF

namespace {

// A node prefix that no variable name of the form prefix_<digits> takes.
std::string blif_node_prefix(b_automaton& a)
{
    std::string p = "node";
    std::vector<std::string> names = all_names(a);
    // A clash restarts the scan from the first name, because the longer prefix may collide with a
    // name already passed. With the names node__7 and node_3, "node" clashes with node_3 and
    // becomes "node_"; the second scan finds node__7, and the prefix ends as "node__". The loop
    // ends because the prefix grows at each clash and the names are finite.
    for (bool clash = true; clash;) {
        clash = false;
        for (const std::string& s : names) {
            // A name matters only if it starts with the prefix and an underscore and has at least
            // one more character. "node_" alone is passed over, as it has no digits after the
            // underscore.
            if (s.size() <= p.size() + 1 || s.compare(0, p.size() + 1, p + "_") != 0) continue;
            bool digits = true;
            for (size_t k = p.size() + 1; k < s.size(); k++)
                if (!std::isdigit(static_cast<unsigned char>(s[k]))) digits = false;
            // Only an all-digit tail counts as a clash: node_12 forces a new prefix, node_1a does
            // not.
            if (digits) {
                clash = true;
                p += "_";
                break;
            }
        }
    }
    return p;
}

}  // namespace

// Writes the whole automaton as one model. The checks come before the first output, so a refusal
// leaves the stream untouched. The logic is left to wood, which receives a node prefix chosen
// against the automaton's own names.
bool b_automaton::BLIF_put(std::ostream& os, int, const std::string& module)
{
    if (!ready_to_write(*this, "BLIF_put")) return false;
    // BLIF names are written as they stand, with no renaming step as in the Lustre and SystemC
    // writers, so names that do not suit the format stop the export here.
    if (names_refused("BLIF_put", lang::blif, all_names(*this))) return false;
    os << ".model " << module;
    line(os);
    if (nb_in > 0) {
        os << ".inputs";
        for (int k = 0; k < nb_in; k++) os << " " << inputs[k];
    }
    line(os);
    if (nb_out > 0) {
        os << ".outputs";
        for (int k = 0; k < nb_out; k++) os << " " << outputs[k];
        line(os);
    }
    for (int i = 0; i < nb_sv; i++) {
        // A latch line gives the input first, then the output, then the initial value: next state
        // n and state s starting at 1 give ".latch n s 1". An initial value other than 1 is
        // written as 0.
        os << ".latch " << next_state_vars[i] << " " << state_vars[i] << " "
           << (initial_values[i] == 1 ? "1" : "0");
        line(os);
    }
    line(os);
    wood->Put_blif(os, blif_node_prefix(*this));
    line(os);
    os << ".end";
    line(os);
    line(os);
    return written("BLIF_put", os);
}

// The model declares what its logic needs and gives: the selected inputs
// and outputs, and as further inputs every signal that the written logic
// reads but does not define, so that the part stands as a model alone.
bool b_automaton::BLIF_restrict_put(std::ostream& os, int, const std::string& module, int* mask)
{
    if (!ready_to_write(*this, "BLIF_restrict_put")) return false;
    if (names_refused("BLIF_restrict_put", lang::blif, all_names(*this))) return false;
    bddpp_manager* man = wood->pbddman;
    long n = wood->Nb_bdd_vars();
    // The mask is indexed by BDD variable, not by position among the inputs or outputs, and needs
    // an entry for each of the n variables. Only the exact value 1 selects, and a negative or too
    // large index counts as not selected.
    auto selected = [&](long idx) { return idx >= 0 && idx < n && mask[idx] == 1; };
    // Two flags per variable: whether the written part gives it a value, and whether the written
    // part reads it. They must be complete before the header is written, because the .inputs line
    // depends on both.
    std::vector<char> defined(static_cast<size_t>(n), 0), read(static_cast<size_t>(n), 0);
    for (int k = 0; k < nb_in; k++)
        if (selected(index_input(k))) defined[static_cast<size_t>(index_input(k))] = 1;
    // A selected register defines its state variable and reads its next-state variable. If the
    // equation of that next-state variable is not selected, it therefore becomes an input of the
    // model.
    for (int i = 0; i < nb_sv; i++) {
        if (!selected(index_state_var(i))) continue;
        defined[static_cast<size_t>(index_state_var(i))] = 1;
        long nx = index_next_state_var(i);
        if (nx >= 0) read[static_cast<size_t>(nx)] = 1;
    }
    for (long id : wood->expression_ids) {
        // The same selection is passed to Put_blif below, so these flags must follow what is
        // written there: an equation left out of the model must neither define its variable nor
        // count as a reader.
        if (!selected(id) || wood->Exp_table()[id] == nullptr) continue;
        defined[static_cast<size_t>(id)] = 1;
        for (long d : wood->Exp_table()[id]->dependances)
            if (d >= 0 && d < n) read[static_cast<size_t>(d)] = 1;
    }
    os << ".model " << module;
    line(os);
    // Selected inputs come first, then what is read but undefined. Take inputs a and b and the
    // equation c = a & b. With only c selected, a and b are both added by the second loop. With a
    // and c selected, a comes from the first loop and, being marked as defined, is not listed
    // again by the second, which adds only b.
    std::vector<std::string> ins;
    for (int k = 0; k < nb_in; k++)
        if (selected(index_input(k))) ins.push_back(inputs[k]);
    for (long v = 0; v < n; v++)
        if (read[static_cast<size_t>(v)] && !defined[static_cast<size_t>(v)])
            ins.push_back(man->Name_var_by_index(v));
    if (!ins.empty()) {
        os << ".inputs";
        for (const std::string& s : ins) os << " " << s;
    }
    line(os);
    // A selected output is declared only if an input, a latch or an equation of this part defines
    // it; otherwise the model would announce a signal that nothing in it drives.
    std::vector<std::string> outs;
    for (int k = 0; k < nb_out; k++)
        if (selected(index_output(k)) && defined[static_cast<size_t>(index_output(k))])
            outs.push_back(outputs[k]);
    if (!outs.empty()) {
        os << ".outputs";
        for (const std::string& s : outs) os << " " << s;
        line(os);
    }
    for (int i = 0; i < nb_sv; i++) {
        if (!selected(index_state_var(i))) continue;
        os << ".latch " << next_state_vars[i] << " " << state_vars[i] << " "
           << (initial_values[i] == 1 ? "1" : "0");
        line(os);
    }
    line(os);
    // The mask goes along with the call, so that the logic written is the part for which the
    // header was worked out.
    wood->Put_blif(os, blif_node_prefix(*this), mask);
    line(os);
    os << ".end";
    line(os);
    line(os);
    return written("BLIF_restrict_put", os);
}

// ---------------------------------------------------------------------------
// Lustre

bool b_automaton::LUSTRE_put(std::ostream& os, int opt, const std::string& module)
{
    if (!ready_to_write(*this, "LUSTRE_put", code_language::lustre, module)) return false;
    // The node's own name is reserved in the rule, so that no variable ends up sharing it.
    naming rule{code_language::lustre, "", "", {module}, nullptr};
    std::optional<renaming> r = automaton_renaming(*this, "Lustre export:", rule);
    if (!r) return refuse_module("LUSTRE_put", module, not_a_name);
    // This object is not mentioned again: it acts through its construction and lifetime. The name
    // groups and lists below are gathered after it, so that they hold the names in force while the
    // text is written. Keep that order.
    renamed_automaton renamed(*this, *r);
    name_groups grp(*this);
    std::vector<std::string> names = all_names(*this);
    std::set<std::string> used(names.begin(), names.end());
    used.insert(module);
    os << "node " << module;
    if (nb_in == 0)
        os << "(" << fresh_name("useless", used) << " : bool)";
    else
        os << "(" << join(inputs, nb_in) << ": bool)";
    line(os);
    // Lustre has no node without outputs: one that stays true stands in.
    std::string no_output;
    if (nb_out > 0)
        os << "     returns (" << join(outputs, nb_out) << ": bool);";
    else {
        no_output = fresh_name("useless_out", used);
        os << "     returns (" << no_output << ": bool);";
    }
    line(os);
    line(os);
    std::cerr << "nb_var locale detecte: " << nb_loc << std::endl;
    // Every defined name that is neither input nor output is declared.
    std::vector<std::string> vars;
    std::set<std::string> declared;
    // Inputs and outputs are already declared in the node's header and must not appear again under
    // var. The set also drops repeats: a next-state variable that is listed as a local too is
    // declared once, at its first place.
    auto declare = [&](const std::string& s) {
        if (grp.input.count(s) != 0 || grp.output.count(s) != 0) return;
        if (declared.insert(s).second) vars.push_back(s);
    };
    for (int k = 0; k < nb_loc; k++) declare(locals[k]);
    for (int i = 0; i < nb_sv; i++) declare(state_vars[i]);
    for (int i = 0; i < nb_sv; i++) declare(next_state_vars[i]);
    if (!vars.empty()) {
        os << "var ";
        for (size_t k = 0; k < vars.size(); k++) os << (k > 0 ? ", " : "") << vars[k];
        os << ": bool;";
    }
    line(os);
    os << "let";
    line(os);
    // The arrow gives the value at the first instant, and pre gives the next-state value of the
    // instant before. With initial value 0 and next-state values 1, 0, 1, the state runs 0, 1, 0.
    for (int i = 0; i < nb_sv; i++) {
        os << "  " << state_vars[i] << "= " << (initial_values[i] == 1 ? "true" : "false")
           << "-> pre(" << next_state_vars[i] << ");";
        line(os);
    }
    // The name is empty unless the automaton has no outputs, so it also serves as the flag for the
    // extra equation. An output declared in the header needs its definition here.
    if (!no_output.empty()) {
        os << "  " << no_output << "= true;";
        line(os);
    }
    line(os);
    if (wood->exp_number() > 0) {
        os << "  /* internal definitions */";
        line(os);
        lustre_equations(*this, os, opt);
        line(os);
    }
    os << "tel";
    line(os);
    line(os);
    return written("LUSTRE_put", os);
}

// ---------------------------------------------------------------------------
// SystemC

// Outputs, locals and next-state values are plain variables of the process,
// so that an equation reads the value computed in this step (a signal
// would give the one of the step before); the outputs are written to their
// ports at the end. The registers are signals, read before the step.
bool b_automaton::SYSTEMC_put(std::ostream& cpp, std::ostream& h, int opt,
                              const std::string& module)
{
    if (!ready_to_write(*this, "SYSTEMC_put", code_language::cpp, module)) return false;
    // Names the class's text uses: its ports, and those the expansions of
    // SC_CTOR and SC_METHOD use within the class.
    const std::set<std::string> text_names = {
        "reset",     "clk",       "sensitive", "sensitive_pos", "sensitive_neg",
        "SC_CURRENT_USER_MODULE", "sc_core", "sc_dt", "std", "sc_in", "sc_out", "sc_signal",
        "sc_module", "sc_module_name", "sc_main", "main"};
    // The two lists are used differently. Macros are replaced wherever they occur, so no name at
    // all may match one. Global names matter only for the class itself, because a port or a signal
    // is a member and may hide a global name.
    const std::vector<std::string>& macros = visible_names(c_family_output::systemc);
    const std::vector<std::string>& globals = visible_names(c_family_output::systemc_globals);
    auto among = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    // The class stands in the global scope, beside what <systemc.h> puts
    // there; its own names and include guard must be no macro.
    if (text_names.count(module) != 0 || among(macros, module) || among(globals, module) ||
        among(macros, module + "_H") || among(macros, module + "_thread"))
        return refuse_module("SYSTEMC_put", module, name_of_the_code);
    // Besides the module's own names, those of the module's base class and
    // of SystemC that its text uses, and every macro it sees.
    std::set<std::string> taken = {module, module + "_thread", module + "_H", "wait", "name",
                                   "kind", "next_trigger", "dont_initialize", "SC_MODULE",
                                   "SC_CTOR", "SC_METHOD", "SC_THREAD"};
    // The globals are left out of this set on purpose: it limits the variable names, which live
    // inside the class or the process.
    taken.insert(text_names.begin(), text_names.end());
    taken.insert(macros.begin(), macros.end());
    naming rule{code_language::cpp, "", "", {taken.begin(), taken.end()}, nullptr};
    std::optional<renaming> r = automaton_renaming(*this, "SystemC export:", rule);
    if (!r) return refuse_module("SYSTEMC_put", module, not_a_name);
    // From here on the names are read from the automaton again, so grp, the reserved names and the
    // register names must all be worked out after this line.
    renamed_automaton renamed(*this, *r);
    name_groups grp(*this);
    h << "#ifndef " << module << "_H";
    line(h);
    h << "#define " << module << "_H";
    line(h);
    line(h);
    h << "#include <systemc.h>";
    line(h);
    line(h);
    h << "SC_MODULE(" << module << ")";
    line(h);
    h << "{";
    line(h);
    h << "    // Port Declaration";
    line(h);
    for (int k = 0; k < nb_in; k++) {
        h << "    sc_in<bool> " << inputs[k] << ";";
        line(h);
    }
    h << "    sc_in<bool> reset;";
    line(h);
    h << "    sc_in<bool> clk;";
    line(h);
    for (int k = 0; k < nb_out; k++) {
        h << "    sc_out<bool> " << outputs[k] << ";";
        line(h);
    }
    line(h);
    h << "   // Data Members";
    line(h);
    // A registered output keeps its register in a signal of its own: the
    // port shows the register's value of the step, as every other output
    // shows the step's value, while the register takes the next state.
    std::set<std::string> used(taken.begin(), taken.end());
    // The variable names join the reserved ones before any register name is made. A local already
    // called q_reg thus keeps its name, and the register of output q gets another.
    for (const std::string& x : all_names(*this)) used.insert(x);
    std::vector<std::string> reg(static_cast<size_t>(nb_sv));
    for (int i = 0; i < nb_sv; i++) {
        const std::string& s = state_vars[i];
        // A state variable that is also an input gets no register. Its entry in reg stays empty,
        // and the loops below that reset, read and update registers skip it by that mark.
        if (grp.input.count(s) != 0) continue;
        // An ordinary register keeps the variable's name. For a state variable q that is also an
        // output, q is taken by the port, so the signal becomes q_reg or a fresh variant. Later
        // code tells the two cases apart by comparing reg with the state name.
        reg[i] = grp.output.count(s) != 0 ? fresh_name(s + "_reg", used) : s;
        h << "    sc_signal<bool> " << reg[i] << ";";
        line(h);
    }
    line(h);
    h << "    // Constructor";
    line(h);
    h << "    SC_CTOR(" << module << ")";
    line(h);
    h << "    {";
    line(h);
    // The process runs on both changes of reset. When reset falls, the generated code finds
    // neither an active reset nor, without a clock edge, a step to make, so it changes nothing.
    h << "      SC_METHOD(" << module << "_thread);";
    line(h);
    // The clock's rising edge alone steps (and reset): an input written
    // in the same delta as a clock edge must not make a second step.
    h << "      sensitive(reset);";
    line(h);
    h << "      sensitive << clk.pos();";
    line(h);
    h << "    }";
    line(h);
    line(h);
    h << "    // Processes";
    line(h);
    h << "    void " << module << "_thread();";
    line(h);
    h << "};";
    line(h);
    line(h);
    h << "#endif";
    line(h);

    cpp << "#include <systemc.h>";
    line(cpp);
    cpp << "#include \"" << module << ".h\"";
    line(cpp);
    line(cpp);
    cpp << "// Processes";
    line(cpp);
    cpp << "void " << module << "::" << module << "_thread()";
    line(cpp);
    cpp << "{";
    line(cpp);
    cpp << "  // state and output computation";
    line(cpp);
    // Reset is tested before the clock edge and therefore wins when both come together. The
    // condition reads as "reset is true".
    cpp << "  if (reset == !false){";
    line(cpp);
    for (int k = 0; k < nb_out; k++) {
        cpp << "    " << outputs[k] << " = false;";
        line(cpp);
    }
    line(cpp);
    for (int i = 0; i < nb_sv; i++) {
        if (reg[i].empty()) continue;
        cpp << "    " << reg[i] << " = " << (initial_values[i] == 1 ? "!false" : "false")
            << ";";
        line(cpp);
    }
    cpp << "  }";
    line(cpp);
    cpp << "  else if ( clk.posedge()){ ";
    line(cpp);
    // A registered output reads as its register's value inside the step.
    std::set<std::string> registered_outputs;
    for (int i = 0; i < nb_sv; i++) {
        if (reg[i].empty() || reg[i] == state_vars[i]) continue;
        registered_outputs.insert(state_vars[i]);
        // The local variable hides the port of the same name for the rest of the step. Equations
        // that mention q then read the register's value from before the step, not the output port.
        cpp << "    bool " << state_vars[i] << " = " << reg[i] << ".read();";
        line(cpp);
    }
    // Process variables: computed outputs (shadowing their ports), locals
    // and next-state values that are no input or register.
    std::set<std::string> vars;
    std::vector<std::string> computed_outputs;
    // Returns true only when it has written a declaration. Inputs and state variables are refused
    // because they already have a member or a local to be read from, and the set stops a name from
    // being declared twice in the block.
    auto declare = [&](const std::string& s) {
        if (grp.input.count(s) != 0 || grp.state.count(s) != 0) return false;
        if (!vars.insert(s).second) return false;
        cpp << "    bool " << s << " = false;";
        line(cpp);
        return true;
    };
    // The result of declare filters the list: an output that is also an input or a register is not
    // recorded as computed, and so is not copied to its port by the first loop below.
    for (int k = 0; k < nb_out; k++)
        if (declare(outputs[k])) computed_outputs.push_back(outputs[k]);
    for (int k = 0; k < nb_loc; k++) declare(locals[k]);
    for (int i = 0; i < nb_sv; i++) declare(next_state_vars[i]);
    if (wood->exp_number() > 0) {
        cpp << " //internal definitions";
        line(cpp);
        // The order matters because these are plain assignments run from top to bottom. With n = a
        // & b and o = !n, writing o first would read the false that n was initialised with.
        for (long i : evaluation_order(*this)) {
            cpp << "    ";
            wood->Exp_table()[i]->put_systemc(cpp, opt);
            line(cpp);
        }
        line(cpp);
    }
    // Inside the block the bare name means the local variable, so this-> is needed to reach the
    // port it hides. The copy comes after the equations, when the value is final.
    for (const std::string& o : computed_outputs) {
        cpp << "    this->" << o << " = " << o << ";";
        line(cpp);
    }
    // The port receives the value read at the start of the step. If q_reg holds 0 and the next
    // state is 1, q shows 0 for this step and 1 only after the next clock edge.
    for (const std::string& o : registered_outputs) {
        cpp << "    this->" << o << " = " << o << ";";
        line(cpp);
    }
    // The order of these writes does not matter, because a signal keeps its old value until the
    // process has ended. In a shift chain where s1 takes n and s2 takes s1, s2 still receives the
    // old s1 although s1 was assigned on the line before.
    for (int i = 0; i < nb_sv; i++) {
        if (reg[i].empty()) continue;
        cpp << "    " << reg[i] << " = " << next_state_vars[i] << ";";
        line(cpp);
    }
    cpp << "  }";
    line(cpp);
    cpp << "};";
    line(cpp);
    // Both streams must have been written well. The header is checked first, and if it failed the
    // source stream is not checked.
    return written("SYSTEMC_put", h) && written("SYSTEMC_put", cpp);
}

// ---------------------------------------------------------------------------
// Description and LaTeX

bool b_automaton::DOC_put(std::ostream& os, int opt, const std::string& module)
{
    // Names go into this text unfiltered, with neither renaming nor refusal, since the description
    // is meant to be read by people and not by a tool.
    if (!ready_to_write(*this, "DOC_put")) return false;
    os << "module: " << module;
    line(os);
    line(os);
    if (nb_in == 0)
        os << "Aucune Entree ...";
    else
        os << "Entree(s) booleenne(s): " << join(inputs, nb_in);
    line(os);
    line(os);
    if (nb_out == 0)
        os << "Aucune Sortie ...";
    else
        os << "Sortie(s) booleenne(s): " << join(outputs, nb_out);
    line(os);
    line(os);
    os << "Registre(s):";
    line(os);
    for (int i = 0; i < nb_sv; i++) {
        os << " - " << state_vars[i] << "valeur initiale: " << bool_word(initial_values[i])
           << ", prochaine valeur: " << next_state_vars[i];
        line(os);
    }
    line(os);
    if (wood->exp_number() > 0) {
        os << "Equation(s):";
        line(os);
        // Constants are not treated apart here, as they are for Lustre: wood writes all its
        // equations itself.
        wood->Put_basic_doc(os, opt);
        line(os);
    }
    os << "fin de la documentation ...";
    line(os);
    line(os);
    return written("DOC_put", os);
}

bool b_automaton::LATEX_put(std::ostream& os, int opt, const std::string& module)
{
    if (!ready_to_write(*this, "LATEX_put")) return false;
    // The module name is checked together with the variables because it is printed in the title.
    // The refusal comes before the preamble, so no half-written document is left behind.
    std::vector<std::string> names = all_names(*this);
    names.push_back(module);
    if (names_refused("LATEX_put", lang::latex, names)) return false;
    // Each name printed goes through this filter, the title included. The names of signals are
    // also set between dollar signs, so the filtered text must be valid in math mode.
    auto f = [](const std::string& s) { return latex_String_filter(s); };
    const char* preamble[] = {
        "\\documentclass[11pt,a4paper]{article}", "\\usepackage[francais]{babel}",
        "\\usepackage{epsfig}", "\\usepackage{float}", "\\usepackage{amsmath}",
        "\\usepackage{amssymb}", "\\usepackage{times}", "\\setlength{\\textheight}{23.5cm}",
        "\\setlength{\\hoffset}{-2cm}", "\\setlength{\\oddsidemargin}{1cm}",
        "\\setlength{\\voffset}{-1cm}", "\\setlength{\\textwidth}{17cm}", "",
        "\\pagestyle{empty}", "", "\\begin{document}",
        "{\\bf \\noindent Universit\\'e de Nordvale}\\", "\\vspace{1cm}", "\\begin{center}"};
    for (const char* p : preamble) {
        os << p;
        line(os);
    }
    os << "{\\huge module: " << f(module) << "}";
    line(os);
    os << "\\end{center}";
    line(os);
    // Without inputs the whole section is dropped, which also avoids an itemize list with no item.
    // The outputs are handled in the same way, while the register section is kept and filled with
    // a dash.
    if (nb_in > 0) {
        os << "\\section{Entr\\'ee(s) bool\\'eenne(s):} ";
        line(os);
        os << "\\begin{itemize}";
        line(os);
        for (int k = 0; k < nb_in; k++) {
            os << "\\item $" << f(inputs[k]) << "$: ";
            line(os);
        }
        os << "\\end{itemize}";
        line(os);
        line(os);
    }
    line(os);
    if (nb_out > 0) {
        os << "\\section{Sortie(s) bool\\'eenne(s):} ";
        line(os);
        os << "\\begin{itemize}";
        line(os);
        for (int k = 0; k < nb_out; k++) {
            os << "\\item $" << f(outputs[k]) << "$";
            line(os);
        }
        os << "\\end{itemize}";
        line(os);
        line(os);
    }
    os << "\\section{Registre(s):}";
    line(os);
    os << "\\begin{itemize}";
    line(os);
    // An empty list is an error in LaTeX: an item says there is none.
    if (nb_sv == 0) {
        os << "\\item ---";
        line(os);
    }
    for (int i = 0; i < nb_sv; i++) {
        os << "\\item $" << f(state_vars[i]) << "$ valeur initiale: $"
           << bool_word(initial_values[i]) << "$"
           << ", nouvelle valeur sur front: $" << f(next_state_vars[i]) << "$";
        line(os);
    }
    os << "\\end{itemize}";
    line(os);
    line(os);
    if (wood->exp_number() > 0) {
        os << "\\section{\\'Equation(s):}";
        line(os);
        wood->Put_latex(os, opt);
        line(os);
    }
    os << "\\end{document}";
    line(os);
    line(os);
    return written("LATEX_put", os);
}
