// States, transitions and the chart's tables.

#include <algorithm>
#include <cmath>
#include <set>

#include "chart_test_util.h"

using namespace charttest;

// Exercises the in-memory chart model: states, transitions, and the chart object that keeps them
// in tables. Objects are built directly or through the state() and transition() helpers, changed
// through their own methods, then checked by value or by the exact text they print. Some calls
// report on stderr, so a capture has to be opened before the call and fetched after it. The tests
// share no chart objects, but a state's generated name draws on the process-wide rand() sequence.
TEST(ChartState, DefaultStateAndGeneratedNames)
{
    cvl_tpen_etat a, b;
    EXPECT_EQ(a.mon_type(), 1);
    EXPECT_EQ(a.ma_posx(), 0.0);
    EXPECT_EQ(a.ma_posy(), 0.0);
    EXPECT_EQ(a.mon_diametre(), 1.0);
    EXPECT_EQ(a.mon_run().ident(), -1);
    std::string g = a.mon_nom_genere();
    ASSERT_EQ(g.size(), 16u);
    EXPECT_TRUE(std::all_of(g.begin(), g.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
    EXPECT_NE(g, b.mon_nom_genere());
    // Copying keeps the generated name instead of drawing a new one. un_nom() falls back on that
    // name until replace_nom() gives a real one.
    cvl_tpen_etat copy(a);
    EXPECT_EQ(copy.mon_nom_genere(), g);
    EXPECT_EQ(a.un_nom(), g);
    a.replace_nom("Idle");
    EXPECT_EQ(a.un_nom(), "Idle");
}

TEST(ChartState, GeneratedNameFollowsRand)
{
    // Seeding twice with the same value lets the state replay the 16 draws used for the expected
    // text, so both must draw in the same order. The divisor 2147483648 is 2^31: a draw of
    // 2147483647 gives 25.99..., cut to 25, which is 'Z'. The formula therefore needs a rand()
    // that stays below 2^31.
    srand(7);
    std::string expected;
    for (int i = 0; i < 16; i++)
        expected += static_cast<char>('A' + static_cast<int>(rand() * 26.0 / 2147483648.0));
    srand(7);
    cvl_tpen_etat e;
    EXPECT_EQ(e.mon_nom_genere(), expected);
}

TEST(ChartState, InequalityIgnoresDiameterGeneratedNameAndLists)
{
    cvl_tpen_etat a = state("S", 1, 2, 0, {1, 2});
    cvl_tpen_etat b = a;
    b.change_mon_diametre(4.0);
    b.add_pre_transition(3);
    b.add_post_transition(5);
    // The operator returns an int. It gives 0 here although b has another diameter and extra
    // entries in both transition lists.
    EXPECT_EQ(a != b, 0);
    cvl_tpen_etat c = state("S", 1, 2, 0, {1, 2});  // another generated name
    EXPECT_EQ(a != c, 0);
    // Action order counts: {2, 1} differs from {1, 2} even though both hold the same indices.
    cvl_tpen_etat d = state("S", 1, 2, 0, {2, 1});
    EXPECT_EQ(a != d, 1);
    cvl_tpen_etat e = state("S", 1, 2, 0, {1, 2});
    e.change_ma_posy(std::nan(""));
    cvl_tpen_etat f = e;
    EXPECT_EQ(e != f, 1);  // NaN never equal
}

TEST(ChartState, ConvertTypeAndPrinter)
{
    cvl_tpen_etat s = state("On", 2, 3, 4, {0, 5});
    EXPECT_EQ(s.convert_type(), "NS");
    s.change_mon_type(2);
    EXPECT_EQ(s.convert_type(), "FS");
    s.change_mon_type(3);
    EXPECT_EQ(s.convert_type(), "");
    // Type 1 is restored so that the printer below starts with "NS"; type 3 has no code and would
    // give an empty one.
    s.change_mon_type(1);
    s.add_pre_transition(1);
    s.add_post_transition(2);
    s.add_post_transition(7);
    std::ostringstream o;
    o << s;
    // Each index is printed after a comma, the first one included, hence "(,1)" and "(,2,7)".
    EXPECT_EQ(o.str(), "NS On 2 3 1 pre trans: (,1) post trans: (,2,7) ident run: 4 renommage: "
                       "table des actions:\n: 0: 5");
    std::ostringstream r;
    r << cvl_run_instance(2, "a/b");
    EXPECT_EQ(r.str(), "2 a/b ");
}

TEST(ChartState, ActionListsAreRebuiltReversed)
{
    // The list comes back reversed even when nothing matches: replacing the absent 7 in {1, 2, 3}
    // still gives {3, 2, 1}. Translating by 1 makes {2, 3, 4}, which ends up as {4, 3, 2}.
    struct Case {
        char const* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*op)(cvl_tpen_etat&);
        std::list<int> expected;
    } cases[] = {
        {"replace absent", [](cvl_tpen_etat& e) { e.replace_action(7, 9); }, {3, 2, 1}},
        {"replace present", [](cvl_tpen_etat& e) { e.replace_action(2, 9); }, {3, 9, 1}},
        {"translate", [](cvl_tpen_etat& e) { e.translate_ident_actions(1); }, {4, 3, 2}},
    };
    for (auto const& c : cases) {
        // A fresh state per case keeps one reversal from undoing the one before.
        cvl_tpen_etat e = state("S", 0, 0, -1, {1, 2, 3});
        c.op(e);
        EXPECT_EQ(e.mes_actions(), c.expected) << c.what;
    }
    cvl_tpen_transition t = transition(0, 1, "", {1, 2, 3});
    t.replace_action(2, 9);
    EXPECT_EQ(t.mes_actions(), ints({3, 9, 1}));
}

TEST(ChartState, ExistsActionByTextTracesEachIndex)
{
    std::string table[] = {"a", "b", "c"};
    cvl_tpen_etat e = state("S", 0, 0, -1, {2, 1});
    testing::internal::CaptureStderr();
    EXPECT_EQ(e.existe_action(table, "b"), 1);
    // The search follows list order and prints each index with its text: 2 gives "c", then 1 gives
    // "b" and matches. The indices must lie within the table passed in.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ident= 2\nc\nident= 1\nb\n");
    // This overload looks for the index itself and needs no table.
    EXPECT_EQ(e.existe_action(1), 1);
    EXPECT_EQ(e.existe_action(0), 0);
    cvl_tpen_transition t = transition(0, 1, "", {0});
    testing::internal::CaptureStderr();
    EXPECT_EQ(t.existe_action(table, "a"), 1);
    EXPECT_EQ(t.existe_action(table, "c"), 0);
    // The same search on a transition prints nothing, whether it finds the text or not.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ChartTransition, ConstructorsAndIndices)
{
    cvl_tpen_transition d;
    EXPECT_EQ(d.mon_type_trans(), 1);
    EXPECT_EQ(d.est_initiale(), 1);
    EXPECT_EQ(d.mon_ident_etat_aval(), -1);
    cvl_tpen_transition t(-1, 3, 0.0, 0.0);
    t.translate_ident_etats(2);
    // Shifting by 2 turns 3 into 5 but leaves -1 alone, so a transition without a source state
    // keeps that meaning.
    EXPECT_EQ(t.mon_ident_etat_amont(), -1);
    EXPECT_EQ(t.mon_ident_etat_aval(), 5);
    std::list<double> pts = {1, 2, 3, 4};
    cvl_tpen_transition e(0, 1, 2, pts, 5, 6);
    EXPECT_EQ(e.mon_type_trans(), 2);
    EXPECT_EQ(e.liste_positions(), pts);
    EXPECT_EQ(e.ma_receptivite(), "");
}

TEST(ChartTransition, TriggerSyntaxAndExtents)
{
    // In these cases a slash gives 1 even after an unclosed parenthesis. Without a slash, an
    // unclosed parenthesis gives 2, and balanced or empty text gives 0.
    struct {
        char const* trigger;
        int expected;
    } cases[] = {{"a / b", 1}, {"(a / b", 1}, {"(a", 2}, {"(a) and b", 0}, {"", 0}};
    for (auto const& c : cases) {
        cvl_tpen_transition t = transition(0, 1, c.trigger);
        EXPECT_EQ(t.test_syntaxe_receptivite(), c.expected) << c.trigger;
    }
    cvl_tpen_transition t(0, 1, 1, 2.0, 1.0, "abc", {});
    // The label's width counts 3.4 characters to one unit: "abc" at x 2.0 reaches 2.0 + 3 / 3.4,
    // about 2.88. Its height adds 0.5 to y.
    EXPECT_DOUBLE_EQ(t.posxmax(), 2.0 + 3 / 3.4);
    EXPECT_DOUBLE_EQ(t.posxmin(), 2.0);
    EXPECT_DOUBLE_EQ(t.posymax(), 1.5);
    EXPECT_DOUBLE_EQ(t.posymin(), 1.0);
    // Points widen the extents beyond the label: 9 exceeds 2.88 and -4 lies below 1.0.
    t.add_point(9, -4);
    EXPECT_DOUBLE_EQ(t.posxmax(), 9.0);
    EXPECT_DOUBLE_EQ(t.posymin(), -4.0);
    cvl_tpen_transition neg(0, 1, 1, -5.0, -5.0, "", {});
    EXPECT_DOUBLE_EQ(neg.posxmax(), 0.0);  // never below 0
}

TEST(ChartTransition, QuotedTextsAreRefusedWhereTheyEnter)
{
    cvl_tpen_transition t = transition(0, 1, "a");
    testing::internal::CaptureStderr();
    EXPECT_EQ(t.modif_receptivite("say \"hi\""), 0);
    cvl_tpen_etat s = state("S", 0, 0);
    EXPECT_EQ(s.replace_nom("x\"y"), 0);
    cvl_tpen_fichier c;
    std::string text = "emit \"x\"";
    // The failure value differs by call: the two setters above return 0, while adding an action
    // returns -1.
    EXPECT_EQ(c.add_fin_action(text), -1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("double quote"), std::string::npos);
    // A refused text leaves the previous value in place, and the action table does not grow.
    EXPECT_EQ(t.ma_receptivite(), "a");
    EXPECT_EQ(s.mon_nom(), "S");
    EXPECT_EQ(c.nbr_actions(), 0);
}

TEST(ChartFile, EmptyChartAndReaderConstructor)
{
    cvl_tpen_fichier c;
    EXPECT_EQ(c.mon_modele(), -1);
    EXPECT_EQ(c.nbr_etats(), 0);
    // Without entries the table pointers are null, so callers must look at the count before
    // indexing.
    EXPECT_EQ(c.ma_table_etats(), nullptr);
    EXPECT_EQ(c.ma_table_actions(), nullptr);
    EXPECT_EQ(c.encapsulated(), 0);
    EXPECT_EQ(c.ident_etat("x"), -1);

    std::string name = "M";
    std::list<std::string> types = {"bool"}, actions;
    std::list<cvl_declaration_variables> in = {{"bool", "a"}}, sen = {{"int", "s"}}, out, loc,
                                         var;
    std::list<cvl_declaration_progs> runs;
    std::list<cvl_declaration_functions> fns;
    std::list<cvl_declaration_constants> csts;
    // Inputs, sensors, outputs, locals and variables share one list type, so swapping two
    // arguments would still compile. The distinct names "a" and "s" let the sensor check below
    // notice such a swap.
    cvl_tpen_fichier r(&name, 3, &types, &in, &sen, &out, &loc, &var, &runs, &fns, &csts, &actions);
    EXPECT_EQ(r.mon_nom_module(), "M");
    EXPECT_EQ(r.mon_modele(), 3);
    EXPECT_EQ(r.nbr_actions(), 0);
    EXPECT_EQ(r.ma_table_actions(), nullptr);
    EXPECT_EQ(r.nbr_sensors(), 1);
    EXPECT_EQ(r.ma_table_sensors()[0].nom(), "s");
    EXPECT_EQ(r.nbr_inputs(), 1);
}

TEST(ChartFile, StateNamesByIndexAndName)
{
    cvl_tpen_fichier c;
    // "a" stands at 0 and 2, and the lookup by name must return the first. Five states make 4 the
    // last valid index and 5 the first one refused.
    for (char const* n : {"a", "b", "a", "c", "d"}) {
        cvl_tpen_etat s = state(n, 0, 0);
        c.add_fin_etat(s);
    }
    EXPECT_EQ(c.ident_etat("a"), 0);
    EXPECT_EQ(c.ident_etat("d"), 4);
    EXPECT_EQ(c.nom_etat(1), "b");
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.nom_etat(5), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "PROBLEME DANS L'UTILISATION DE 'nom_etat()':\nIDENT 5 DEMANDE\n");
}

TEST(ChartFile, CopiesOwnTheirTables)
{
    cvl_tpen_fichier a;
    cvl_tpen_etat s = state("S", 0, 0);
    a.add_fin_etat(s);
    std::string act = "x";
    a.add_fin_action(act);
    cvl_tpen_fichier b(a);
    cvl_tpen_etat t = state("T", 1, 1);
    b.add_fin_etat(t);
    // The change goes through b's own table. If the copy shared storage with a, a.nom_etat(0)
    // would read "changed" as well.
    b.ma_table_etats()[0].replace_nom("changed");
    EXPECT_EQ(a.nbr_etats(), 1);
    EXPECT_EQ(a.nom_etat(0), "S");
    EXPECT_NE(a.ma_table_etats(), b.ma_table_etats());
    // From here on only the new chart is examined, since b has been moved from.
    cvl_tpen_fichier moved(std::move(b));
    EXPECT_EQ(moved.nbr_etats(), 2);
    EXPECT_EQ(moved.nom_etat(0), "changed");
}
