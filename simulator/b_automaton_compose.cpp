// Composition of automata through connectors, merge of two automata, and
// the equivalence observer of two automata.

#include <iostream>
#include <map>
#include <vector>

#include "b_autom_dec.h"
#include "b_automaton.h"
#include "b_automaton_connector.h"
#include "b_automaton_writers_util.h"
#include "list.h"

// ---------------------------------------------------------------------------
// Connectors

b_automaton_connector::b_automaton_connector()
    : source_automaton(-1), source_output(-1), target_automaton(-1), target_input(-1)
{
}

b_automaton_connector::b_automaton_connector(int source_automaton_param, int source_output_param,
                                             int target_automaton_param, int target_input_param)
    : source_automaton(source_automaton_param),
      source_output(source_output_param),
      target_automaton(target_automaton_param),
      target_input(target_input_param)
{
}

b_automaton_connector& b_automaton_connector::operator=(b_automaton_connector& other)
{
    // The cast picks the const overload below; a plain assignment from the non-const other would
    // choose this same overload again and recurse without end.
    return *this = static_cast<const b_automaton_connector&>(other);
}

b_automaton_connector& b_automaton_connector::operator=(const b_automaton_connector& other)
{
    source_automaton = other.source_automaton;
    source_output = other.source_output;
    target_automaton = other.target_automaton;
    target_input = other.target_input;
    return *this;
}

// Writes automaton:output, an arrow, automaton:input and a newline, all positions counted from 0:
// output 2 of component 0 wired to input 0 of component 1 prints as 0:2 --> 1:0.
std::ostream& operator<<(std::ostream& os, const b_automaton_connector& c)
{
    os << c.source_automaton << ":" << c.source_output << " --> " << c.target_automaton << ":"
       << c.target_input << std::endl;
    return os;
}

// ---------------------------------------------------------------------------
// The names of a composition

using automaton_writers::prefixed;

namespace {

// The group of a port decides how it is named and, when one component variable stands in two
// groups, which side of the joining equation it takes.
enum group { g_state, g_next, g_input, g_output, g_local };

// One group position of a component and the name it takes in the result.
struct port {
    // Subscript into the arrays A and P of the composition, and the first half of the key under
    // which wired inputs and outputs are looked up.
    int component;
    group kind;
    int position;
    long variable;  // the component's variable index
    std::string name;
};

// The result's names, computed before anything is built so that a refusal leaves nothing to undo.
// states, nexts and initial run in parallel: entry r of each describes the same latch.
struct composition_plan {
    std::vector<std::string> states, nexts, inputs, outputs, locals;
    std::vector<int> initial;
    // The order matters: state and next-state ports come first, then inputs, outputs and locals,
    // and the first port that names a component variable fixes the variable it maps to.
    std::vector<port> ports;  // every group position of every component
};

// Keeps the order of first appearance. An x already present leaves v unchanged, which is how
// unwired inputs or outputs of one name in several components become a single entry.
bool append_unique(std::vector<std::string>& v, const std::string& x)
{
    for (const std::string& s : v)
        if (s == x) return false;
    v.push_back(x);
    return true;
}

// Checks the components and connectors and computes every name of the
// result; false, with a message on the standard error stream, when the
// composition cannot be built soundly.
bool plan_composition(int n, b_automaton** A, std::string* P, int m, b_automaton_connector* C,
                      composition_plan& plan)
{
    auto refuse = [](const std::string& why) {
        std::cerr << "composition refusee : " << why << std::endl;
        return false;
    };
    // The checks run from the cheapest to those that depend on them: counts, then array pointers,
    // then each component, so that the loops below can dereference A[k] freely. With n and m both
    // 0, null arrays are accepted.
    if (n < 0 || m < 0) return refuse("nombre de composants ou de connecteurs negatif");
    if (n > 0 && (A == nullptr || P == nullptr)) return refuse("composants absents");
    if (m > 0 && C == nullptr) return refuse("connecteurs absents");
    for (int k = 0; k < n; k++)
        if (A[k] == nullptr) return refuse("composant " + std::to_string(k) + " absent");
    // Both maps go from (component, position) to a connector number.
    std::map<std::pair<int, int>, int> wired_inputs;
    std::map<std::pair<int, int>, int> wired_outputs;
    for (int c = 0; c < m; c++) {
        const b_automaton_connector& x = C[c];
        // The two automaton numbers are tested first, and short-circuit evaluation then keeps
        // A[...] from being read with a number outside 0 to n - 1.
        bool ok = x.source_automaton >= 0 && x.source_automaton < n && x.target_automaton >= 0 &&
                  x.target_automaton < n && x.source_output >= 0 &&
                  x.source_output < A[x.source_automaton]->nb_outputs() && x.target_input >= 0 &&
                  x.target_input < A[x.target_automaton]->nb_inputs();
        if (!ok) return refuse("connecteur " + std::to_string(c) + " hors limite");
        auto in = std::make_pair(x.target_automaton, x.target_input);
        // An input takes its value from one connector at most, since each connector becomes the
        // equation of its input. An output may feed several inputs; its map entry is then
        // overwritten by the last connector, which is harmless because only its presence is looked
        // up.
        if (wired_inputs.count(in))
            return refuse("connecteurs " + std::to_string(wired_inputs[in]) + " et " +
                          std::to_string(c) + " sur la meme entree " +
                          A[x.target_automaton]->nom_input(x.target_input));
        wired_inputs[in] = c;
        wired_outputs[std::make_pair(x.source_automaton, x.source_output)] = c;
    }

    std::vector<std::string> wired;
    for (int k = 0; k < n; k++) {
        b_automaton* a = A[k];
        for (int i = 0; i < a->nb_state_vars(); i++) {
            // Latch names are prefixed whether wired or not, so latches of one name in two
            // components stay two latches.
            plan.states.push_back(prefixed(P[k], a->nom_state_var(i)));
            plan.nexts.push_back(prefixed(P[k], a->nom_next_state_var(i)));
            plan.initial.push_back(a->valeur_initiale_state_var(i));
            plan.ports.push_back({k, g_state, i, a->index_state_var(i), plan.states.back()});
            plan.ports.push_back({k, g_next, i, a->index_next_state_var(i), plan.nexts.back()});
        }
    }
    for (int k = 0; k < n; k++) {
        b_automaton* a = A[k];
        for (int j = 0; j < a->nb_inputs(); j++) {
            std::string name = a->nom_input(j);
            // A wired input is driven from inside the composition, so it takes a prefixed name and
            // becomes a local. An unwired one keeps its own name: if components 0 and 1 both have
            // a free input x, the result has one input x that feeds both.
            if (wired_inputs.count(std::make_pair(k, j))) {
                name = prefixed(P[k], name);
                wired.push_back(name);
            } else {
                append_unique(plan.inputs, name);
            }
            plan.ports.push_back({k, g_input, j, a->index_input(j), name});
        }
    }
    for (int k = 0; k < n; k++) {
        b_automaton* a = A[k];
        for (int j = 0; j < a->nb_outputs(); j++) {
            std::string name = a->nom_output(j);
            // The same rule for outputs: once wired, an output is a local of the result and no
            // longer appears among its outputs.
            if (wired_outputs.count(std::make_pair(k, j))) {
                name = prefixed(P[k], name);
                wired.push_back(name);
            } else {
                append_unique(plan.outputs, name);
            }
            plan.ports.push_back({k, g_output, j, a->index_output(j), name});
        }
    }
    plan.locals = wired;
    for (int k = 0; k < n; k++) {
        b_automaton* a = A[k];
        for (int j = 0; j < a->nb_locals(); j++) {
            plan.locals.push_back(prefixed(P[k], a->nom_local(j)));
            plan.ports.push_back({k, g_local, j, a->index_local(j), plan.locals.back()});
        }
    }

    // One name, one variable: inputs of one name are one input and outputs
    // of one name one output by design; any other meeting of names would
    // silently join variables that have nothing to do with each other.
    std::map<std::string, std::vector<const port*>> by_name;
    // The map stores pointers into plan.ports, so no port may be added from here on: a
    // reallocation of the vector would leave them dangling.
    for (const port& p : plan.ports) by_name[p.name].push_back(&p);
    for (const auto& entry : by_name) {
        const std::vector<const port*>& users = entry.second;
        bool all_inputs = true, all_outputs = true, same_variable = true;
        bool wired_name = false;
        for (const port* p : users) {
            all_inputs = all_inputs && p->kind == g_input;
            all_outputs = all_outputs && p->kind == g_output;
            // True while every user of the name is one variable of one component, such as a latch
            // output that is also a wired output: both ports get the same prefixed name, and that
            // is no clash.
            same_variable = same_variable && p->component == users[0]->component &&
                            p->variable == users[0]->variable;
            if ((p->kind == g_input && wired_inputs.count({p->component, p->position})) ||
                (p->kind == g_output && wired_outputs.count({p->component, p->position})))
                wired_name = true;
        }
        if (users.size() < 2 || same_variable) continue;
        // Only unwired ports may share a name across components. A free input x of component 0 and
        // a free output x of component 1 are refused, and so is a free input whose plain name
        // equals the prefixed name of a wired one.
        if ((all_inputs || all_outputs) && !wired_name) continue;
        return refuse("le nom " + entry.first + " designe plusieurs variables");
    }
    return true;
}

// The variable of the result that a port of a component stands for.
long composed_index(bddpp_manager* man, const port& p) { return man->Index_var_by_name(p.name); }

}  // namespace

// ---------------------------------------------------------------------------
// Composition

b_automaton::b_automaton(int n, b_automaton** A, std::string* P, int m, b_automaton_connector* C)
    : state_vars(nullptr),
      next_state_vars(nullptr),
      inputs(nullptr),
      outputs(nullptr),
      locals(nullptr),
      nb_sv(0),
      nb_in(0),
      nb_out(0),
      nb_loc(0),
      nb_level(0),
      wood(nullptr),
      initial_values(nullptr),
      assertion(),
      invariant()
{
    composition_plan plan;
    if (!plan_composition(n, A, P, m, C, plan)) {
        // A refused composition is an automaton without forest.
        initial_values = new int[1];
        compute_indices();
        return;
    }
    // An empty group gives a null array, so its count must be tested before the array is read.
    auto to_array = [](const std::vector<std::string>& v) -> std::string* {
        if (v.empty()) return nullptr;
        std::string* a = new std::string[v.size()];
        for (size_t i = 0; i < v.size(); i++) a[i] = v[i];
        return a;
    };
    nb_sv = static_cast<int>(plan.states.size());
    nb_in = static_cast<int>(plan.inputs.size());
    nb_out = static_cast<int>(plan.outputs.size());
    nb_loc = static_cast<int>(plan.locals.size());
    state_vars = to_array(plan.states);
    next_state_vars = to_array(plan.nexts);
    inputs = to_array(plan.inputs);
    outputs = to_array(plan.outputs);
    locals = to_array(plan.locals);

    bddpp_manager* man = new bddpp_manager();
    wood = new Bddexpressionwood(man);
    // Declares the groups in the layout order of the class. This has to come before the port loop
    // below, which finds each variable by its name.
    for (const auto* group : {&plan.states, &plan.nexts, &plan.inputs, &plan.outputs, &plan.locals})
        for (const std::string& name : *group) wood->New_var_last(name);

    // At least one entry is allocated, even without latches.
    initial_values = new int[nb_sv > 0 ? nb_sv : 1];
    for (int r = 0; r < nb_sv; r++) initial_values[r] = plan.initial[r];

    // Variable maps, one per component: its variable index -> ours. A
    // component variable that stands in two of its groups (a latch output
    // that is also an output, a latch fed straight by an input) keeps the
    // variable of its first group; the other group's variable of the result
    // is joined to it by an equation.
    std::vector<std::vector<int>> maps(static_cast<size_t>(n));
    std::vector<std::pair<long, long>> joins;  // (defined, read)
    // -1 marks a component variable that no port has mapped yet; bdd_isomorphe answers with the
    // empty handle for a function that depends on one.
    for (int k = 0; k < n; k++) maps[k].assign(static_cast<size_t>(A[k]->nb_variables()), -1);
    for (const port& p : plan.ports) {
        long ours = composed_index(man, p);
        if (p.variable < 0 || p.variable >= static_cast<long>(maps[p.component].size())) continue;
        int& slot = maps[p.component][static_cast<size_t>(p.variable)];
        if (slot < 0) {
            slot = static_cast<int>(ours);
        } else if (slot != ours) {
            // The direction follows the group. For a latch fed straight by free input x, the
            // next-state port came first and holds the slot, so the next-state variable must read
            // x: (slot, ours). For a latch output q that is also a free output, the state variable
            // holds the slot and output q reads it: (ours, slot). An input is thus never the
            // defined side.
            if (p.kind == g_input)
                joins.emplace_back(slot, ours);
            else
                joins.emplace_back(ours, slot);
        }
    }

    for (int k = 0; k < n; k++) {
        Bddexpressionwood* w = A[k]->wood_associee();
        if (w == nullptr) continue;
        for (long id : w->expression_ids) {
            Bddexpression* e = (id >= 0 && id < w->Nb_bdd_vars()) ? w->Exp_table()[id] : nullptr;
            if (e == nullptr || e->abstraction != 0 || e->bddexp.node() == nullptr) continue;
            // Both members are rebuilt in the new manager through the component's map, so the
            // result shares no nodes with its components.
            bdd left = A[k]->bdd_isomorphe(man, e->bddvar, maps[k].data());
            bdd right = A[k]->bdd_isomorphe(man, e->bddexp, maps[k].data());
            if (left.node() == nullptr || right.node() == nullptr) continue;
            long li = man->Bdd_if_index(left);
            Bddexpression* older = (li >= 0 && li < wood->Nb_bdd_vars()) ? wood->Exp_table()[li] : nullptr;
            // Reached when free outputs of one name are defined in two components: with o = f in
            // the first and o = g in the second, the single equation becomes o = f or g.
            if (older != nullptr && man->Bdd_equiv(older->bddvar, left)) {
                // Outputs of one name in several components: their disjunction.
                older->setBddExp(man->Bdd_or(older->bddexp, right), 0, 0);
            } else {
                // The new equation enters itself in the forest, where the table lookup above finds
                // it for later components; its pointer is therefore not kept.
                new Bddexpression(wood, left, right, 0, 0);
            }
        }
    }

    // Each connector becomes one equation in which the target input reads the source output. For
    // 0:2 --> 1:0, input 0 of component 1 is defined as output 2 of component 0, both taken
    // through the maps.
    for (int c = 0; c < m; c++) {
        b_automaton* target = A[C[c].target_automaton];
        b_automaton* source = A[C[c].source_automaton];
        long tv = target->index_input(C[c].target_input);
        long sv = source->index_output(C[c].source_output);
        if (tv < 0 || sv < 0) continue;
        long x = maps[C[c].target_automaton][static_cast<size_t>(tv)];
        long y = maps[C[c].source_automaton][static_cast<size_t>(sv)];
        if (x < 0 || y < 0) continue;
        new Bddexpression(wood, man->Bdd_var_by_index(x), man->Bdd_var_by_index(y), 0, 0);
    }
    for (const auto& j : joins) {
        if (wood->Exp_table()[j.first] != nullptr) continue;
        new Bddexpression(wood, man->Bdd_var_by_index(j.first), man->Bdd_var_by_index(j.second), 0, 0);
    }

    // Conjunction of one property over the components that have it. result stays the empty handle
    // until a first function is found, and is returned empty when none is; that function starts
    // the conjunction in place of a constant 1.
    auto conjoin = [&](bool of_assertion) {
        bdd result;
        for (int k = 0; k < n; k++) {
            bdd f = of_assertion ? A[k]->assertion : A[k]->invariant;
            if (f.manager_ref() == nullptr || f.node() == nullptr) continue;
            bdd g = A[k]->bdd_isomorphe(man, f, maps[k].data());
            if (g.node() == nullptr) continue;
            result = result.node() == nullptr ? g : man->Bdd_and(result, g);
        }
        return result;
    };
    assertion = conjoin(true);
    invariant = conjoin(false);
    // The group indices are read from the names, so this waits until the arrays are filled and
    // every variable is declared.
    compute_indices();
    keep_outputs_registers_equations();
}

// ---------------------------------------------------------------------------
// Merge and equivalence observers

b_automaton* merge(b_automaton* a, b_automaton* b)
{
    if (a == nullptr || b == nullptr) return nullptr;
    b_automaton* components[2] = {a, b};
    std::string prefixes[2] = {"inst0", "inst1"};
    std::list<b_automaton_connector> wires;
    std::list<std::string> outs_a = a->outputs_list(), outs_b = b->outputs_list();
    for (int j = 0; j < a->nb_inputs(); j++) {
        // item_where counts from 1 and gives 0 for an absent name, hence p - 1. If input 3 of a is
        // r and the outputs of b are q, r, then p is 2 and the connector is 1:1 --> 0:3.
        int p = item_where(outs_b, a->nom_input(j));
        if (p > 0) wires.push_back(b_automaton_connector(1, p - 1, 0, j));
    }
    // The other direction, so the two automata can feed each other.
    for (int j = 0; j < b->nb_inputs(); j++) {
        int p = item_where(outs_a, b->nom_input(j));
        if (p > 0) wires.push_back(b_automaton_connector(0, p - 1, 1, j));
    }
    int count = static_cast<int>(wires.size());
    b_automaton_connector* connectors = array_convert(wires);
    composition_plan plan;
    b_automaton* result = nullptr;
    // The plan serves here only as a test: the constructor computes its own, but could report a
    // refusal only as an automaton without forest, whereas this function returns null.
    if (plan_composition(2, components, prefixes, count, connectors, plan))
        result = new b_automaton(2, components, prefixes, count, connectors);
    delete[] connectors;
    return result;
}

b_automaton* equiv_observer(std::list<std::string>& outs1, std::list<std::string>& outs2, int* count,
                            b_automaton_connector** connectors)
{
    // A common name uses two entries and is counted once in each list, so the sum is enough when
    // no list repeats a name: with 3 and 2 outputs, at most 2 are common and 4 of the 6 entries
    // serve.
    b_automaton_connector* wires = new b_automaton_connector[outs1.size() + outs2.size() + 1];
    // The caller receives the array and must release it with delete[]; without a connectors
    // argument it is freed below.
    if (connectors != nullptr) *connectors = wires;
    int q = 0;
    std::list<std::string> common, observer_inputs;
    int i = 0;
    for (const std::string& x : outs1) {
        int p = item_where(outs2, x);
        if (p > 0) {
            common.push_back(x);
            observer_inputs.push_back("equiv_observer_autom1_" + x);
            observer_inputs.push_back("equiv_observer_autom2_" + x);
            // The wires assume that the observer is component 2, after the two automata. If the
            // first common name is at i = 2 in outs1 and p = 1 in outs2, the entries are 0:2 -->
            // 2:0 and 1:0 --> 2:1.
            wires[q] = b_automaton_connector(0, i, 2, q);
            wires[q + 1] = b_automaton_connector(1, p - 1, 2, q + 1);
            q += 2;
        }
        // Advances for unmatched names too, since i is the position in outs1 that the connectors
        // need.
        i++;
    }
    if (count != nullptr) *count = q;
    if (connectors == nullptr) delete[] wires;

    std::list<std::string> none, none2, none3, equiv{"equiv"};
    b_autom_dec* dec = new b_autom_dec(none, none2, observer_inputs, equiv, none3);
    bddpp_manager* man = dec->manager_associe();
    // Starting from constant 1 makes equiv hold everywhere when there is no common output; each
    // common name then adds the condition that its two copies are equal.
    bdd e = man->Bdd_one();
    for (const std::string& x : common) {
        bdd a = man->Bdd_var_by_name("equiv_observer_autom1_" + x);
        bdd b = man->Bdd_var_by_name("equiv_observer_autom2_" + x);
        e = man->Bdd_and(e, man->Bdd_eq(a, b));
    }
    // The equation must be in the declaration's forest before the automaton takes that forest
    // over.
    new Bddexpression("equiv", dec->wood_associee(), man->Bdd_var_by_name("equiv"), e, 0, 0, 1);
    // The observer assumes nothing: its assertion holds everywhere. (A
    // constant-0 assertion would make every composition with it vacuous.)
    b_automaton* observer = new b_automaton(dec, nullptr, man->Bdd_one(), man->Bdd_zero());
    delete dec;  // the automaton took its arrays and forest
    return observer;
}

b_automaton* observateur_equivalence(b_automaton* a, b_automaton* b)
{
    if (a == nullptr || b == nullptr) return nullptr;
    std::list<std::string> outs1 = a->outputs_list(), outs2 = b->outputs_list();
    // An "equiv" output of one automaton only would be joined with the
    // observer's own and falsify it.
    for (int side = 0; side < 2; side++) {
        std::list<std::string>& mine = side == 0 ? outs1 : outs2;
        std::list<std::string>& other = side == 0 ? outs2 : outs1;
        // An equiv output present in both automata is accepted: it is then a common name, so both
        // copies are wired and prefixed, and the plain name is left to the observer.
        if (item_where(mine, std::string("equiv")) > 0 && item_where(other, std::string("equiv")) == 0) {
            std::cerr << "composition refusee : la sortie equiv d'un seul automate masquerait "
                         "celle de l'observateur"
                      << std::endl;
            return nullptr;
        }
    }
    int count = 0;
    b_automaton_connector* connectors = nullptr;
    b_automaton* observer = equiv_observer(outs1, outs2, &count, &connectors);
    // The order must match the component numbers used in the connectors. Free inputs of one name
    // in a and b become one input, so both automata are compared under the same stimulus; outputs
    // without a counterpart remain outputs of the result.
    b_automaton* components[3] = {a, b, observer};
    std::string prefixes[3] = {"autom1", "autom2", "observer"};
    // The observer has one input per connector, so this is also the length of the connector array.
    int m = observer->nb_inputs();
    composition_plan plan;
    b_automaton* result = nullptr;
    // Tested first so that a refusal gives null, for instance when a name is an input of a and an
    // output of b alone.
    if (plan_composition(3, components, prefixes, m, connectors, plan))
        result = new b_automaton(3, components, prefixes, m, connectors);
    // The composition holds its own copies of names and functions, so the observer can go; a and b
    // stay with the caller.
    delete observer;
    delete[] connectors;
    return result;
}
