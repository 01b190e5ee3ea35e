// Determinism and completeness check of a chart's triggers, its variant
// that closes the gaps with self-loops, and the awaited-inputs analysis.

#include <iostream>
#include <vector>

#include "Stringpp.h"
#include "bddpp.h"
#include "cvl_tpen_fichier.h"

namespace {

// Sum of products as the reports write it.
std::string sop_text(bddpp_manager& m, bdd const& f, int option)
{
    // The option is handed on to the package: the report texts here use 2, and the text stored as
    // a trigger uses 0.
    return m.Print_sop_to_String(" or ", " and ", "not ", "", f, option);
}

// Outgoing transitions of every state, in transition-table order.
std::vector<std::vector<int>> outgoing_by_state(cvl_tpen_fichier& chart)
{
    int ns = chart.nbr_etats(), nt = chart.nbr_transitions();
    // A negative count would turn into a huge unsigned size, hence the guard.
    std::vector<std::vector<int>> out(ns > 0 ? ns : 0);
    cvl_tpen_transition* t = chart.ma_table_transitions();
    for (int i = 0; i < nt; i++) {
        int s = t[i].mon_ident_etat_amont();
        // A transition whose source index lies outside the state table belongs to no state and is
        // left out of the check.
        if (s >= 0 && s < ns) out[s].push_back(i);
    }
    return out;
}

// The parsed triggers of one state with their priorities, reduced by them.
struct state_triggers {
    std::vector<bdd> B;  // as parsed
    std::vector<bdd> C;  // reduced by the priorities
    std::vector<long long> P;  // ranks (cvl_priority_ranks)
};

// Parses the triggers of the listed transitions. An empty trigger never
// holds: it covers nothing and overlaps nothing, so it is left out without
// a report (new transitions and normal terminations often have none). Each
// refused trigger goes to on_error.
template <class OnError>
state_triggers parse_state(bddpp_manager& m, cvl_tpen_fichier& chart,
                           std::vector<int> const& transitions, OnError on_error)
{
    state_triggers st;
    std::vector<int> prios;
    cvl_tpen_transition* t = chart.ma_table_transitions();
    for (int i : transitions) {
        std::string trigger = t[i].ma_receptivite();
        if (cancel_begin_end_spaces(trigger).empty()) continue;
        int prio = 0, error = 0;
        bdd f = m.Parse_expression(trigger, &prio, &error);
        if (error != 0) {
            on_error(trigger);
            continue;
        }
        // B and prios grow together, and skipped triggers leave no hole. A position in them is
        // therefore not a position in the transitions argument.
        st.B.push_back(f);
        prios.push_back(prio);
    }
    size_t n = st.B.size();
    if (n == 0) return st;
    // Ranks depend on the whole set of priorities, so they are computed only once every trigger of
    // the state has been collected.
    st.P = cvl_priority_ranks(prios);
    st.C = st.B;
    // Each trigger of rank above 1 loses the cases covered by triggers of lower positive rank.
    // With a, b and c at ranks 1, 2 and 3, c becomes "c and not a and not b". Ranks of 0 or less
    // neither reduce others nor get reduced. The subtraction uses the parsed B, so the result does
    // not depend on loop order.
    for (size_t i = 0; i < n; i++) {
        if (st.P[i] <= 1) continue;
        for (size_t j = 0; j < n; j++)
            if (j != i && st.P[j] > 0 && st.P[j] < st.P[i])
                st.C[i] = m.Bdd_and(st.C[i], m.Bdd_not(st.B[j]));
    }
    return st;
}

bdd union_of(bddpp_manager& m, std::vector<bdd> const& c)
{
    // Starting from constant 0 makes the union of an empty vector constant 0.
    bdd u = m.Bdd_zero();
    for (bdd const& f : c) u = m.Bdd_or(u, f);
    return u;
}

void declare_inputs(bddpp_manager& m, cvl_tpen_fichier& chart)
{
    cvl_declaration_variables* in = chart.ma_table_inputs();
    // Variables are created in input-table order, before any trigger is parsed, so the triggers do
    // not determine that order.
    for (int i = 0; i < chart.nbr_inputs(); i++) m.New_var_last(in[i].nom());
}

}  // namespace

int cvl_tpen_fichier::test_determinisme(std::string& report)
{
    // Returns 1 when no problem was found and 0 otherwise. The report is emptied first, so text
    // from an earlier call does not survive.
    report.clear();
    if (mon_modele() == -1) {
        report = "Automaton Model undefined ...";
        return 0;
    }
    bddpp_manager m;
    declare_inputs(m, *this);
    if (nbr_etats() == 0) return 1;
    int result = 1;
    // Gaps count as errors only for kinds 0 and 1; overlaps are checked for every defined kind.
    bool completeness = mon_modele() == 0 || mon_modele() == 1;
    std::vector<std::vector<int>> out = outgoing_by_state(*this);
    for (int s = 0; s < nbr_etats(); s++) {
        // The callback changes report and result by reference. A refused trigger fails the check,
        // but the state's other triggers are still examined.
        state_triggers st = parse_state(m, *this, out[s], [&](std::string const& trigger) {
            report += "PARSING ERROR about transition :" + trigger + "\n";
            result = 0;
        });
        size_t n = st.C.size();
        // A state without any usable trigger is skipped, so it is not reported as incomplete.
        if (n == 0) continue;
        std::string name = etats_[s].mon_nom();
        if (completeness) {
            bdd u = union_of(m, st.C);
            // The second argument names the constant tested for. Triggers "a" and "not a and b" do
            // not add up to constant 1, and the gap reported is "not a and not b".
            if (!m.Bdd_is_tautology(u, 1)) {
                report += "ERROR: in state " + name + " :\n";
                report += "  behavior not defined when " + sop_text(m, m.Bdd_not(u), 2) + "\n";
                result = 0;
            }
        }
        // Each unordered pair is tested once: three triggers give 0-1, 0-2 and 1-2.
        for (size_t i = 0; i + 1 < n; i++)
            for (size_t j = i + 1; j < n; j++) {
                bdd g = m.Bdd_and(st.C[i], st.C[j]);
                // Any conjunction other than constant 0 is an overlap. Different positive ranks
                // were already made disjoint by parse_state, so what remains comes from equal
                // ranks or from ranks of 0 or less.
                if (!m.Bdd_is_tautology(g, 0)) {
                    report += "ERROR: in state " + name + " :\n";
                    report += "  several behaviors possible when " + sop_text(m, g, 2) + "\n\n";
                    result = 0;
                }
            }
    }
    return result;
}

int cvl_tpen_fichier::test_determinisme_avec_auto_completion()
{
    // An undefined model counts as success here, whereas test_determinisme returns 0 for it.
    if (mon_modele() == -1) return 1;
    bddpp_manager m;
    declare_inputs(m, *this);
    if (nbr_etats() == 0) return 1;
    int result = 1;
    // Taken before any completion: the new self-loops are not examined.
    std::vector<std::vector<int>> out = outgoing_by_state(*this);
    for (int s = 0; s < nbr_etats(); s++) {
        // parse_state fetches the transition table afresh for each state, so it keeps no pointer
        // from before a self-loop was added.
        state_triggers st = parse_state(m, *this, out[s], [&](std::string const& trigger) {
            std::cerr << "PARSING ERROR about transition :" << trigger << std::endl;
            result = 0;
        });
        size_t n = st.C.size();
        if (n == 0) continue;
        bdd u = union_of(m, st.C);
        if (!m.Bdd_is_tautology(u, 1)) {
            // The uncovered cases become the trigger of a transition from s to itself. Closing a
            // gap does not lower the result; only parsing errors and overlaps do. Unlike the
            // reporting check, this is done for every defined model kind.
            cvl_tpen_transition loop(s, s, 0.0, 0.0);
            loop.modif_receptivite(sop_text(m, m.Bdd_not(u), 0));
            add_fin_transition(loop);
        }
        std::string name = etats_[s].mon_nom();
        for (size_t i = 0; i + 1 < n; i++)
            for (size_t j = i + 1; j < n; j++) {
                bdd g = m.Bdd_and(st.C[i], st.C[j]);
                if (!m.Bdd_is_tautology(g, 0)) {
                    std::cerr << "ERROR: in state " << name << " :" << std::endl
                              << "  several behaviors possible when " << sop_text(m, g, 2)
                              << std::endl
                              << std::endl;
                    result = 0;
                }
            }
    }
    return result;
}

void cvl_tpen_fichier::construction_awaits_triggers(
    bddpp_manager* manager, bdd* triggers, long* variables, std::set<int>* awaited_true,
    std::set<int>* awaited_false, std::set<std::set<int>>* implicants, std::set<int>* stay_true,
    std::set<int>* stay_false, int* action_flags)
{
    int ns = nbr_etats();
    // The caller supplies each result array with at least one entry per state, and triggers
    // indexed like the transition table. Clearing comes before the test for inputs, so a chart
    // without inputs still leaves empty results and zero flags.
    for (int s = 0; s < ns; s++) {
        awaited_true[s].clear();
        awaited_false[s].clear();
        implicants[s].clear();
        stay_true[s].clear();
        stay_false[s].clear();
        action_flags[s] = 0;
    }
    int N = nbr_inputs();
    if (N == 0) return;
    bddpp_manager& m = *manager;
    long nvars = m.Nb_bdd_vars();
    std::vector<int> literals(nvars > 0 ? nvars : 1);
    const int table_size = 1000;
    for (int s = 0; s < ns; s++) {
        bdd covered = m.Bdd_zero();
        std::vector<char> want_true(N, 0), want_false(N, 0);
        for (int t : etats_[s].mes_post_transitions()) {
            if (t < 0 || t >= nbr_transitions()) continue;
            // Self-loops do not leave the state. Their triggers stay out of covered, so those
            // cases count as part of rest below.
            if (transitions_[t].mon_ident_etat_aval() == s) continue;
            bdd f = triggers[t];
            covered = m.Bdd_or(covered, f);
            // A trigger over k inputs has at most 3^k prime implicants: the
            // table is made that large, so the package never writes past it.
            int k = 0;
            // k counts the inputs that f awaits in at least one polarity; an input awaited in both
            // counts once.
            for (int i = 0; i < N; i++)
                if (m.Variable_true_awaited(f, variables[i]) ||
                    m.Variable_false_awaited(f, variables[i]))
                    k++;
            // The limit allows 3^13 = 1594323 entries. Beyond it only the implicants are skipped;
            // the awaited sets below are still filled for this trigger.
            if (k > 13) {
                std::cerr << "ERREUR trop d'implicants ..." << std::endl;
            } else {
                size_t room = 1;
                for (int i = 0; i < k; i++) room *= 3;
                // Two inputs need 9 entries and get 1000; seven need 2187 and keep that size.
                if (room < static_cast<size_t>(table_size)) room = table_size;
                std::vector<bdd> table(room);
                int count = m.Bdd_prime_implicants(f, table.data());
                // The table may hold more than 1000 results, but only the first 1000 are used
                // after the message.
                if (count > table_size) {
                    std::cerr << "ERREUR trop d'implicants ..." << std::endl;
                    count = table_size;
                }
                for (int c = 0; c < count; c++) {
                    // A cube holds i for input i true and N + i for input i false. With N = 3,
                    // input 1 gives 1 or 4. Constant 1 leaves the cube empty, and that empty set
                    // is inserted too.
                    std::set<int> cube;
                    // Constant 1 is the product of no literal; the package
                    // refuses to turn it into a literal table.
                    if (!m.Bdd_is_tautology(table[c], 1)) {
                        m.Bdd_to_literals(table[c], literals.data());
                        for (int i = 0; i < N; i++) {
                            long v = variables[i];
                            if (v < 0 || v >= nvars) continue;
                            if (literals[v] == 1) cube.insert(i);
                            if (literals[v] == 0) cube.insert(N + i);
                        }
                    }
                    // Equal cubes from different transitions of the state merge, because the
                    // container is a set.
                    implicants[s].insert(cube);
                }
            }
            for (int i = 0; i < N; i++) {
                if (m.Variable_true_awaited(f, variables[i])) {
                    want_true[i] = 1;
                    awaited_true[s].insert(i);
                }
                if (m.Variable_false_awaited(f, variables[i])) {
                    want_false[i] = 1;
                    awaited_false[s].insert(i);
                }
            }
        }
        // rest holds the cases in which no transition to another state fires. It can only be
        // formed after the loop has gathered every such trigger.
        bdd rest = m.Bdd_not(covered);
        bool inserted = false;
        for (int i = 0; i < N; i++) {
            // The polarities are crossed: an input enters stay_false when a leaving trigger awaits
            // it false and rest awaits it true. The next test is the mirror case, and one input
            // can enter both sets.
            if (want_false[i] && m.Variable_true_awaited(rest, variables[i])) {
                stay_false[s].insert(i);
                inserted = true;
            }
            if (want_true[i] && m.Variable_false_awaited(rest, variables[i])) {
                stay_true[s].insert(i);
                inserted = true;
            }
        }
        if (!inserted) {
            // The flag is considered only when neither stay set received an input. It is raised if
            // the state or any of its outgoing transitions has actions, and self-loops count here
            // although the first loop skipped them.
            bool acts = !etats_[s].mes_actions().empty();
            for (int t : etats_[s].mes_post_transitions())
                if (t >= 0 && t < nbr_transitions() && !transitions_[t].mes_actions().empty())
                    acts = true;
            if (acts) action_flags[s] = 1;
        }
    }
}
