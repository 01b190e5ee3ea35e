// Appending, deleting, renumbering, components and action-table upkeep.

#include "chart_test_util.h"

using namespace charttest;

namespace {

// Builds a kind 0 chart with states s0, s1 and so on, and one transition per edge.
cvl_tpen_fichier chart_with(int states, std::vector<std::pair<int, int>> const& edges)
{
    cvl_tpen_fichier c;
    c.def_modele(0);
    for (int i = 0; i < states; i++) {
        cvl_tpen_etat s = state("s" + std::to_string(i), i, 0);
        c.add_fin_etat(s);
    }
    for (auto [a, b] : edges) {
        // The trigger records the original ends, such as "0>1", and keeps them when states are
        // renumbered later.
        cvl_tpen_transition t = transition(a, b, std::to_string(a) + ">" + std::to_string(b));
        c.add_fin_transition(t);
    }
    return c;
}

// Lists the current ends in table order, with a blank after each: transitions 1 to 0 and -1 to 1
// give "1>0 -1>1 ". One comparison thus checks the count, the order and the numbering.
std::string ends(cvl_tpen_fichier& c)
{
    std::string r;
    for (int i = 0; i < c.nbr_transitions(); i++) {
        cvl_tpen_transition& t = c.ma_table_transitions()[i];
        r += std::to_string(t.mon_ident_etat_amont()) + ">" +
             std::to_string(t.mon_ident_etat_aval()) + " ";
    }
    return r;
}

}  // namespace

// Components are read right after each append, with no call to update_simple_connexite, so
// appending must keep them up to date.
TEST(ChartEdit, ComponentsWhenAppending)
{
    cvl_tpen_fichier c = chart_with(2, {{0, 1}});
    EXPECT_EQ(components(c), "(0,1)");
    cvl_tpen_etat s = state("s2", 5, 5);
    c.add_fin_etat(s);
    EXPECT_EQ(components(c), "(0,1)(2)");
    cvl_tpen_transition t = transition(2, 0);
    c.add_fin_transition(t);
    // 2 enters 0 and is queued before 1, which 0 leaves to.
    EXPECT_EQ(components(c), "(0,2,1)");
    EXPECT_EQ(c.ma_table_etats()[2].mes_post_transitions(), ints({1}));
    EXPECT_EQ(c.ma_table_etats()[0].mes_pre_transitions(), ints({1}));
}

// Each component starts at its lowest state and grows breadth first, with predecessors ahead of
// successors. In the last row, 0 brings in 3, which enters it, then 4, which it leaves to, and 4
// brings in 1: (0,3,4,1).
TEST(ChartEdit, ComponentsTable)
{
    struct {
        int states;
        std::vector<std::pair<int, int>> edges;
        char const* expected;
    } cases[] = {
        {3, {}, "(0)(1)(2)"},
        {0, {}, ""},
        {3, {{-1, 1}, {2, -1}}, "(0)(1)(2)"},  // initial and exit transitions join nothing
        {4, {{3, 0}, {1, 2}}, "(0,3)(1,2)"},
        {5, {{0, 4}, {3, 0}, {4, 1}, {2, 2}}, "(0,3,4,1)(2)"},
    };
    for (auto const& k : cases) {
        cvl_tpen_fichier c = chart_with(k.states, k.edges);
        c.update_simple_connexite();
        EXPECT_EQ(components(c), k.expected);
    }
    cvl_tpen_fichier c = chart_with(4, {{3, 0}, {1, 2}});
    EXPECT_EQ(c.nombre_SC(), 2);
    EXPECT_EQ(c.SC_liste_etats(1), ints({1, 2}));
    // There are two components, numbered 0 and 1, so index 2 gives an empty list.
    EXPECT_EQ(c.SC_liste_etats(2), ints({}));
}

// Deleting state 1 also removes 0>1 and 1>2. State 2 becomes 1, so 2>0 and -1>2 turn into 1>0 and
// -1>1. These two move from indices 2 and 3 to 0 and 1, and the lists kept in the states must
// follow that shift as well.
TEST(ChartEdit, DeleteStateRenumbers)
{
    cvl_tpen_fichier c = chart_with(3, {{0, 1}, {1, 2}, {2, 0}, {-1, 2}});
    c.sup_etat(1);
    EXPECT_EQ(c.nbr_etats(), 2);
    EXPECT_EQ(ends(c), "1>0 -1>1 ");
    EXPECT_EQ(c.nom_etat(1), "s2");
    EXPECT_EQ(c.ma_table_etats()[1].mes_post_transitions(), ints({0}));
    EXPECT_EQ(c.ma_table_etats()[1].mes_pre_transitions(), ints({1}));
    EXPECT_EQ(c.ma_table_etats()[0].mes_pre_transitions(), ints({0}));
    EXPECT_EQ(components(c), "(0,1)");
}

TEST(ChartEdit, DeleteStateWithSelfLoopAndStaleLists)
{
    cvl_tpen_fichier c = chart_with(2, {{0, 0}, {0, 1}, {1, 1}});
    // The loop 0>0 both enters and leaves state 0 but must be removed just once. What remains is
    // 1>1, renumbered to 0>0.
    c.sup_etat(0);
    EXPECT_EQ(ends(c), "0>0 ");
    // A state appended as a copy carries its lists; deleting another state
    // must not follow them.
    cvl_tpen_fichier d = chart_with(2, {{0, 1}});
    cvl_tpen_etat copy = d.ma_table_etats()[0];  // outgoing list (0)
    d.add_fin_etat(copy);
    cvl_tpen_transition t = transition(1, 2);
    d.add_fin_transition(t);
    // Transition 1 goes, since it enters state 2. Transition 0 stays: the copied list names it,
    // but its real source is state 0.
    d.sup_etat(2);
    EXPECT_EQ(ends(d), "0>1 ");
}

TEST(ChartEdit, BadIndicesChangeNothing)
{
    cvl_tpen_fichier c = chart_with(2, {{0, 1}});
    // These are the nearest bad indices on each side of the valid range 0 to 1.
    for (int i : {-1, 2}) {
        testing::internal::CaptureStderr();
        c.sup_etat(i);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "ERROR in cvl_tpen_fichier::sup_etat: out of range\n");
        testing::internal::CaptureStderr();
        // The chart has a single transition, so 1 is already the first index past the end.
        c.sup_transition(i == 2 ? 1 : i);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "ERROR in cvl_tpen_fichier::sup_transition: out of range\n");
    }
    EXPECT_EQ(c.nbr_etats(), 2);
    EXPECT_EQ(ends(c), "0>1 ");
    testing::internal::CaptureStderr();
    // Queries with a bad index complain on stderr and return a neutral value, 0 or an empty
    // string.
    EXPECT_EQ(c.nbr_actions(7), 0);
    EXPECT_EQ(c.receptivite_transition(4), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "PROBLEME DANS L'UTILISATION DE `nbr_actions()':\nIDENT ETAT 7 DEMANDE\n"
              "PROBLEME DANS L'UTILISATION DE 'receptivite_transition()':\nIDENT 4 DEMANDE\n");
}

TEST(ChartEdit, DeleteTransition)
{
    cvl_tpen_fichier c = chart_with(3, {{0, 1}, {1, 2}, {2, 0}});
    // Removing the last entry shifts nothing. Removing entry 0 afterwards moves 1>2 down to index
    // 0, and the outgoing list of state 1 must then say 0.
    c.sup_transition(2);
    EXPECT_EQ(ends(c), "0>1 1>2 ");
    c.sup_transition(0);
    EXPECT_EQ(ends(c), "1>2 ");
    EXPECT_EQ(components(c), "(0)(1,2)");
    EXPECT_EQ(c.ma_table_etats()[1].mes_post_transitions(), ints({0}));
}

// A replacement is accepted only with the same source and target. The first attempt differs in its
// source and the second in its target, so each message appears once.
TEST(ChartEdit, ReplaceTransitionKeepsEnds)
{
    cvl_tpen_fichier c = chart_with(2, {{0, 1}});
    cvl_tpen_transition other = transition(1, 1, "x");
    testing::internal::CaptureStderr();
    c.replace_transition(0, other);
    cvl_tpen_transition other2 = transition(0, 0, "x");
    c.replace_transition(0, other2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "probleme interne dans cvl_tpen_fichier::replace_transition() sur l'etat amont\n"
              "probleme interne dans cvl_tpen_fichier::replace_transition() sur l'etat aval\n");
    cvl_tpen_transition same = transition(0, 1, "new");
    c.replace_transition(0, same);
    // No transition has index 5, and the trigger of transition 0 must stay as just replaced.
    c.replace_transition(5, same);
    EXPECT_EQ(c.receptivite_transition(0), "new");
}

// Actions that no state or transition uses leave the table, and the rest close up. In the last row
// B is unused, so A, C and D become 0, 1 and 2: the state's {3, 0} turns into {2, 0}, in the same
// order, and the transition's {2} into {1}.
TEST(ChartEdit, ActionUpkeep)
{
    struct {
        std::list<int> used_by_state;
        std::list<int> used_by_transition;
        std::vector<std::string> table;
        std::list<int> state_after;
        std::list<int> transition_after;
    } cases[] = {
        {{2}, {2}, {"C"}, {0}, {0}},
        {{1}, {}, {"B"}, {0}, {}},
        {{3, 0}, {2}, {"A", "C", "D"}, {2, 0}, {1}},
    };
    for (auto const& k : cases) {
        cvl_tpen_fichier c = chart_with(1, {});
        c.def_table_actions({"A", "B", "C", "D"});
        c.ma_table_etats()[0].modif_actions(k.used_by_state);
        cvl_tpen_transition t = transition(0, 0, "", k.used_by_transition);
        c.add_fin_transition(t);
        c.internal_raj_actions();
        EXPECT_EQ(c.table_actions(), k.table);
        EXPECT_EQ(c.ma_table_etats()[0].mes_actions(), k.state_after);
        EXPECT_EQ(c.ma_table_transitions()[0].mes_actions(), k.transition_after);
    }
}

// The order of the lists is part of the expected result. Removing 1 renumbers 2 and then 3, and
// each step reverses the list: {2, 3}, {3, 1}, {1, 2}. Removing 0 takes three steps, an odd
// number, and ends as {2, 1}.
TEST(ChartEdit, SupActionReversesListsPerStep)
{
    for (auto [removed, expected] :
         {std::pair<int, std::list<int>>{1, {1, 2}}, {0, {2, 1}}, {3, {2, 3}}}) {
        cvl_tpen_fichier c = chart_with(1, {});
        c.def_table_actions({"a", "b", "c", "d"});
        c.ma_table_etats()[0].modif_actions({2, 3});
        c.sup_action(removed);
        EXPECT_EQ(c.nbr_actions(), 3);
        EXPECT_EQ(c.ma_table_etats()[0].mes_actions(), expected) << removed;
    }
    cvl_tpen_fichier c = chart_with(1, {});
    c.def_table_actions({"a"});
    // A table of one action has 0 as its sole valid index, so neither call may change it.
    c.sup_action(1);
    c.sup_action(-1);
    EXPECT_EQ(c.nbr_actions(), 1);
}

TEST(ChartEdit, BootStateAndQueries)
{
    cvl_tpen_fichier c = chart_with(4, {{-1, 3}, {0, 1}, {-1, 1}});
    // The new state is appended as number 4, so existing numbers hold. Initial transitions now
    // lead to it, and it is left by a new transition whose trigger is the constant 1.
    c.add_bootstate();
    ASSERT_EQ(c.nbr_etats(), 5);
    EXPECT_EQ(c.nom_etat(4), "bootstate");
    EXPECT_EQ(ends(c), "-1>4 0>1 -1>4 4>1 ");
    EXPECT_EQ(c.receptivite_transition(3), "1");

    // Initial transitions leave no state, so all three states here count as having no way out.
    cvl_tpen_fichier d = chart_with(3, {{-1, 0}, {-1, 2}});
    EXPECT_EQ(d.liste_etats_puits(), ints({0, 1, 2}));
    // The loop 2>2 counts as an outgoing transition, which leaves state 1 alone in the list.
    cvl_tpen_fichier e = chart_with(3, {{0, 1}, {2, 2}});
    EXPECT_EQ(e.liste_etats_puits(), ints({1}));
    EXPECT_EQ(cvl_tpen_fichier().liste_etats_puits(), ints({}));
}

// The refusal ends the process with status 1, so each block runs in a child process through
// EXPECT_EXIT. Each chart has one reason to be refused: the first has an initial transition but
// kind 3, the second has kind 0 but no initial transition.
TEST(ChartEdit, BootStateRefusals)
{
    EXPECT_EXIT(
        {
            cvl_tpen_fichier c = chart_with(1, {{-1, 0}});
            c.def_modele(3);
            c.add_bootstate();
        },
        testing::ExitedWithCode(1), "not implemented about this model");
    EXPECT_EXIT(
        {
            cvl_tpen_fichier c = chart_with(1, {{0, 0}});
            c.add_bootstate();
        },
        testing::ExitedWithCode(1), "no initial state found");
}

TEST(ChartEdit, TriggerRewritesAndChecks)
{
    cvl_tpen_fichier c = chart_with(2, {{0, 1}, {1, 0}});
    c.ma_table_transitions()[0].modif_receptivite("a and ab or a_");
    // Replaces whole names only: a becomes 1, while ab and a_ merely begin with it and stay.
    c.element_neutre_transitions("a");
    EXPECT_EQ(c.receptivite_transition(0), "1 and ab or a_");
    cvl_declaration_variables in{std::string("bool"), std::string("go")};
    c.add_fin_input(in);
    // The checker reads blank-separated tokens and, with numbers accepted,
    // takes any token as an operand.
    struct {
        char const* text;
        int expected;
    } cases[] = {{"go", 1}, {"go + 1", 1}, {"go and", 0}, {"", 0}, {"go go", 0}};
    // Keeps whatever the checker prints about the rejected texts out of the test output.
    testing::internal::CaptureStderr();
    for (auto const& k : cases) EXPECT_EQ(c.expression_valide(k.text), k.expected) << k.text;
    testing::internal::GetCapturedStderr();
}

TEST(ChartEdit, AppendingStatesKeepsTheNameSequence)
{
    // Growing the state table default-constructs every slot, and each
    // construction draws a name: the names generated next depend on it.
    srand(11);
    cvl_tpen_fichier c;
    for (int i = 0; i < 3; i++) {
        cvl_tpen_etat s;
        c.add_fin_etat(s);
    }
    cvl_tpen_etat after;
    srand(11);
    // Nine names are drawn before "after": each round takes one for s and one per slot of the
    // grown table, so 1+1, 1+2 and 1+3. The tenth draw must therefore match.
    for (int i = 0; i < 1 + 1 + 1 + 2 + 1 + 3; i++) cvl_norm_genere_nom();
    EXPECT_EQ(after.mon_nom_genere(), cvl_norm_genere_nom());
}
