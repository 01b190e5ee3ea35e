// Editing operations of a chart: appending and deleting with renumbering,
// incoming and outgoing lists, connected components, action-table upkeep.

#include <cstdlib>
#include <iostream>
#include <vector>

#include "Stringexp.h"
#include "Stringpp.h"
#include "cvl_tpen_fichier.h"

// Appends a copy of e and gives it a component of its own, so composantes_ stays complete without
// a new search. In a chart of 3 states, 4 names are drawn, the new state gets index 3 and the
// component {3} is added at the end.
void cvl_tpen_fichier::add_fin_etat(cvl_tpen_etat& e)
{
    // Growing a table default-constructs a state per slot (the old ones
    // and the new one), and each of them draws a generated name: keep
    // those draws so that the names generated afterwards stay the same.
    for (size_t i = 0; i <= etats_.size(); i++) cvl_norm_genere_nom();
    etats_.push_back(e);
    // Must follow the push_back: the index of the new state is the size after growth, minus one.
    composantes_.push_back(std::list<int>(1, static_cast<int>(etats_.size()) - 1));
}

void cvl_tpen_fichier::add_fin_transition(cvl_tpen_transition& t)
{
    // Read before the push_back, so m is the index the new transition will have. Earlier indexes
    // do not move, so extending the lists of its two end states is enough and no rebuild is
    // needed.
    int m = nbr_transitions();
    transitions_.push_back(t);
    int n = nbr_etats();
    int s = t.mon_ident_etat_amont(), d = t.mon_ident_etat_aval();
    // An end of -1 stands for no state, as on an initial transition, and so enters no list.
    if (s >= 0 && s < n) etats_[s].add_post_transition(m);
    if (d >= 0 && d < n) etats_[d].add_pre_transition(m);
    update_simple_connexite();
}

// Deletes state i with each transition that touches it, then renumbers the rest. The transitions
// go first, while i still designates this state. Deleting state 2 of five removes 1->2 and turns
// 3->4 into 2->3.
void cvl_tpen_fichier::sup_etat(int i)
{
    if (i < 0 || i >= nbr_etats()) {
        std::cerr << "ERROR in cvl_tpen_fichier::sup_etat: out of range" << std::endl;
        return;
    }
    int m = nbr_transitions();
    if (m > 0) {
        // Marked by their ends rather than through the state's lists, which
        // a state appended as a copy may carry stale: a transition left
        // pointing at the deleted state would silently move to the next one.
        std::vector<char> marked(m, 0);
        for (int j = 0; j < m; j++)
            if (transitions_[j].mon_ident_etat_amont() == i ||
                transitions_[j].mon_ident_etat_aval() == i)
                marked[j] = 1;
        std::vector<cvl_tpen_transition> kept;
        kept.reserve(m);
        for (int j = 0; j < m; j++)
            if (!marked[j]) kept.push_back(std::move(transitions_[j]));
        transitions_.swap(kept);
    }
    etats_.erase(etats_.begin() + i);
    // No remaining end equals i at this point, so only the larger ones move down by one. An end of
    // -1 is never above i and keeps its meaning.
    for (auto& t : transitions_) {
        if (t.mon_ident_etat_amont() > i) t.modif_ident_etat_amont(t.mon_ident_etat_amont() - 1);
        if (t.mon_ident_etat_aval() > i) t.modif_ident_etat_aval(t.mon_ident_etat_aval() - 1);
    }
    // Both tables may have been renumbered, so the lists and the components are recomputed from
    // the transitions instead of being patched.
    internal_raj_pre_post_transitions();
    update_simple_connexite();
}

void cvl_tpen_fichier::sup_transition(int i)
{
    if (i < 0 || i >= nbr_transitions()) {
        std::cerr << "ERROR in cvl_tpen_fichier::sup_transition: out of range" << std::endl;
        return;
    }
    // Every later transition moves down by one index. The per-state lists hold such indexes, which
    // is why they are all rebuilt below; the component may also split in two.
    transitions_.erase(transitions_.begin() + i);
    internal_raj_pre_post_transitions();
    update_simple_connexite();
}

// Changes the content of a transition but never its ends: a different source or target is refused.
// The per-state lists and composantes_ therefore stay valid without an update.
void cvl_tpen_fichier::replace_transition(int i, cvl_tpen_transition& t)
{
    if (i < 0 || i >= nbr_transitions()) return;
    if (t.mon_ident_etat_amont() != transitions_[i].mon_ident_etat_amont()) {
        std::cerr << "probleme interne dans cvl_tpen_fichier::replace_transition() sur l'etat amont"
                  << std::endl;
        return;
    }
    if (t.mon_ident_etat_aval() != transitions_[i].mon_ident_etat_aval()) {
        std::cerr << "probleme interne dans cvl_tpen_fichier::replace_transition() sur l'etat aval"
                  << std::endl;
        return;
    }
    transitions_[i] = t;
}

// Puts a new state between the initial transition and its target. With three states, -1->0 becomes
// -1->3 and a transition 3->0 with trigger "1" is appended. Failures here end the whole program
// instead of returning an error.
void cvl_tpen_fichier::add_bootstate()
{
    if (modele_ != 0) {
        std::cerr << "ERROR: adding a boot state is not implemented about this model ..."
                  << std::endl;
        exit(1);
    }
    cvl_tpen_etat boot;
    boot.replace_nom("bootstate");
    add_fin_etat(boot);
    int b = nbr_etats() - 1;
    int target = -1;
    // Kept apart from target, because -1 is also a value that the target of an initial transition
    // can have.
    bool found = false;
    for (auto& t : transitions_)
        if (t.mon_ident_etat_amont() == -1) {
            target = t.mon_ident_etat_aval();
            t.modif_ident_etat_aval(b);
            found = true;
        }
    if (!found) {
        std::cerr << "ERROR: no initial state found !" << std::endl;
        exit(1);
    }
    cvl_tpen_transition t(b, target, 0.0, 0.0);
    std::string one("1");
    t.modif_receptivite(one);
    // Besides adding the transition, this call recomputes the components, which joins the boot
    // state to the component of its target.
    add_fin_transition(t);
}

// Replaces the whole state table by copies of the list's states, a null list giving an empty
// table. The list is not freed, and composantes_ is not refreshed here.
void cvl_tpen_fichier::parse_etats(std::list<cvl_tpen_etat>* l)
{
    // As many default constructions (and name draws) as slots, then the
    // parsed states replace them.
    std::vector<cvl_tpen_etat> v(l ? l->size() : 0);
    if (l != nullptr) {
        size_t k = 0;
        for (auto& e : *l) v[k++] = e;
    }
    // The former states go into v and are destroyed on return.
    etats_.swap(v);
}

// Replaces only the table. The per-state lists and the components keep their former content until
// internal_raj_pre_post_transitions() and update_simple_connexite() recompute them.
void cvl_tpen_fichier::parse_transitions(std::list<cvl_tpen_transition>* l)
{
    std::vector<cvl_tpen_transition> v;
    if (l != nullptr) v.assign(l->begin(), l->end());
    transitions_.swap(v);
}

void cvl_tpen_fichier::internal_raj_pre_post_transitions()
{
    // All lists are emptied first, so that no index from before a deletion survives. They are then
    // filled in ascending transition order; a self-loop is entered in both lists of its state.
    for (auto& e : etats_) e.clear_pre_post_transitions();
    int n = nbr_etats();
    for (int t = 0; t < nbr_transitions(); t++) {
        int s = transitions_[t].mon_ident_etat_amont();
        int d = transitions_[t].mon_ident_etat_aval();
        if (s >= 0 && s < n) etats_[s].add_post_transition(t);
        if (d >= 0 && d < n) etats_[d].add_pre_transition(t);
    }
}

void cvl_tpen_fichier::update_simple_connexite()
{
    // Breadth-first search ignoring directions. For each state taken from
    // the queue its predecessors come first, then its successors, each in
    // transition order; the per-state lists are built once so that the
    // search costs the size of the chart, not states times transitions.
    int n = nbr_etats();
    std::vector<std::vector<int>> preds(n), succs(n);
    for (auto const& t : transitions_) {
        int s = t.mon_ident_etat_amont(), d = t.mon_ident_etat_aval();
        // A transition with a missing end, initial or final, links no two states.
        if (s < 0 || s >= n || d < 0 || d >= n) continue;
        preds[d].push_back(s);
        succs[s].push_back(d);
    }
    std::vector<char> seen(n, 0);
    std::list<std::list<int>> result;
    std::vector<int> queue;
    queue.reserve(n);
    // Starting from the lowest state not yet seen orders the components by their smallest index.
    // With 2->0, 0->1 and an isolated state 3, the result is {0,2,1} then {3}.
    for (int s = 0; s < n; s++) {
        if (seen[s]) continue;
        std::list<int> comp;
        queue.clear();
        queue.push_back(s);
        seen[s] = 1;
        // The queue grows while it is read, so its size is tested again at each turn.
        for (size_t head = 0; head < queue.size(); head++) {
            int x = queue[head];
            comp.push_back(x);
            for (int p : preds[x])
                if (!seen[p]) {
                    // Marked when queued, not when taken out: otherwise parallel transitions or
                    // cycles could queue the same state twice.
                    seen[p] = 1;
                    queue.push_back(p);
                }
            for (int q : succs[x])
                if (!seen[q]) {
                    seen[q] = 1;
                    queue.push_back(q);
                }
        }
        result.push_back(std::move(comp));
    }
    composantes_.swap(result);
}

// Inverts composantes_: {0,2},{1} gives 0,1,0. A state found in no component keeps -1, which
// callers must test before using it as an index.
std::vector<int> cvl_tpen_fichier::component_of_states() const
{
    std::vector<int> comp_of(nbr_etats(), -1);
    int c = 0;
    for (std::list<int> const& comp : composantes_) {
        for (int s : comp)
            if (s >= 0 && s < nbr_etats()) comp_of[s] = c;
        c++;
    }
    return comp_of;
}

// Components are numbered from 0 in the order of composantes_; a k outside that range gives an
// empty list.
std::list<int> cvl_tpen_fichier::SC_liste_etats(int k) const
{
    int i = 0;
    for (auto const& c : composantes_)
        if (i++ == k) return c;
    return std::list<int>();
}

// Removes the actions that no state or transition refers to. All marking is done before the first
// deletion, since deletions renumber the references.
void cvl_tpen_fichier::internal_raj_actions()
{
    int n = nbr_actions();
    if (n < 1) return;
    std::vector<char> used(n, 0);
    for (auto const& e : etats_)
        for (int a : e.mes_actions())
            if (a >= 0 && a < n) used[a] = 1;
    for (auto const& t : transitions_)
        for (int a : t.mes_actions())
            if (a >= 0 && a < n) used[a] = 1;
    int removed = 0;
    for (int j = 0; j < n; j++)
        if (!used[j]) {
            // Each deletion has moved the later actions down by one. If only 0 and 3 are used, j=1
            // deletes slot 1, j=2 deletes slot 1 again, and action 3 ends as 1.
            sup_action(j - removed);
            removed++;
        }
}

// Closes the gap left by action i. References to i itself are not removed and would then mean the
// action that follows it, so i should be unused, as it is when internal_raj_actions() calls.
void cvl_tpen_fichier::sup_action(int i)
{
    int n = nbr_actions();
    if (i < 0 || i >= n) return;
    // The ascending order matters: 2 becomes 1 before 3 becomes 2. In descending order 3 would
    // become 2, then both would become 1.
    for (int j = i + 1; j < n; j++) {
        replace_action(j, j - 1);
        actions_[j - 1] = actions_[j];
    }
    actions_.pop_back();
}

void cvl_tpen_fichier::replace_action(int old_id, int new_id)
{
    for (auto& e : etats_) e.replace_action(old_id, new_id);
    for (auto& t : transitions_) t.replace_action(old_id, new_id);
}

int cvl_tpen_fichier::nbr_actions(int i) const
{
    if (i < 0 || i >= nbr_etats()) {
        std::cerr << "PROBLEME DANS L'UTILISATION DE `nbr_actions()':" << "\n"
                  << "IDENT ETAT " << i << " DEMANDE" << std::endl;
        return 0;
    }
    return static_cast<int>(etats_[i].mes_actions().size());
}

std::string cvl_tpen_fichier::receptivite_transition(int i) const
{
    if (i < 0 || i >= nbr_transitions()) {
        std::cerr << "PROBLEME DANS L'UTILISATION DE 'receptivite_transition()':" << "\n"
                  << "IDENT " << i << " DEMANDE" << std::endl;
        return "";
    }
    return transitions_[i].ma_receptivite();
}

// Lists the states that no transition leaves. A self-loop or a transition without a target state
// counts as leaving, so a state with only one of these is not listed.
std::list<int> cvl_tpen_fichier::liste_etats_puits() const
{
    int n = nbr_etats();
    std::vector<int> count(n, 0);
    for (auto const& t : transitions_) {
        int s = t.mon_ident_etat_amont();
        if (s >= 0 && s < n) count[s]++;
    }
    std::list<int> r;
    for (int i = 0; i < n; i++)
        if (count[i] == 0) r.push_back(i);
    return r;
}

void cvl_tpen_fichier::element_neutre_transitions(std::string const& name)
{
    for (auto& t : transitions_) t.modif_receptivite(substitute_token(t.ma_receptivite(), name, "1"));
}

int cvl_tpen_fichier::expression_valide(std::string const& text) const
{
    // The checker is built again at each call, so it follows the current inputs_. The only names
    // declared to it are those inputs, "1", "0" and "tick".
    expressions_checker c;
    c.accept_numbers();
    static const char* const binary[] = {"+", "or", "OR", "*", "and", "AND"};
    for (const char* op : binary) c.add_operator(op, 2);
    c.add_operator("!", 1);
    c.add_operator("not", 1);
    c.add_operator("NOT", 1);
    static const char* const compare[] = {">", ">=", "<", "<=", "==", "!="};
    for (const char* op : compare) c.add_operator(op, 2);
    c.add_factor("(", ")");
    c.add_factor("[", "]");
    for (auto const& v : inputs_) c.add_variable(v.nom());
    c.add_variable("1");
    c.add_variable("0");
    c.add_variable("tick");
    // check() returns 0 on success, whereas this method returns 1 for a valid text.
    return c.check(text) == 0 ? 1 : 0;
}

std::set<std::string> cvl_tpen_fichier::ens_entrees(std::string type) const
{
    // The type must match exactly; the set sorts the names and merges duplicates.
    std::set<std::string> r;
    for (auto const& v : inputs_)
        if (v.typev() == type) r.insert(v.nom());
    return r;
}
