// Bend points, self loops, diameters and component bounds.

#include <cmath>

#include "chart_test_util.h"

using namespace charttest;

// Exercises the calculations that place things in a chart: editing bend points, lining them up
// between two states, spreading self loops around a state, sizing states by the name they show,
// and bounding connected components. The tests build small charts or lone transitions and compare
// stored coordinates, often exactly, so they fix the constants and the order of arithmetic too.
// Bad indexes are expected to leave the data as it was, in some calls with a message on the
// standard error stream.
TEST(ChartGeometry, BendPoints)
{
    cvl_tpen_transition t = transition(0, 1);
    t.add_point(1, 2);
    t.add_point(3, 4);
    t.add_point(5, 6);
    // A transition that already has two bend points ignores a third, so (5, 6) is missing.
    EXPECT_EQ(t.liste_positions(), (std::list<double>{1, 2, 3, 4}));
    // This call sets a position, whereas the two after it add an offset: (1, 2) becomes (2, 3),
    // and (7, 8) becomes (6, 7).
    t.modif_coords_point(1, 7, 8);
    t.modif_coords_premier_point(1, 1);
    t.modif_coords_dernier_point(-1, -1);
    EXPECT_EQ(t.liste_positions(), (std::list<double>{2, 3, 6, 7}));
    t.translation_points(10, 20);
    EXPECT_EQ(t.liste_positions(), (std::list<double>{12, 23, 16, 27}));
    // The label moves along with the points, from its initial (1, 1).
    EXPECT_EQ(t.posx_receptivite(), 11.0);
    EXPECT_EQ(t.posy_receptivite(), 21.0);

    // Covers an index just past the end, a negative one, and index 0 with no points at all.
    for (auto [k, before] : {std::pair<int, int>{2, 2}, {-1, 2}, {0, 0}}) {
        cvl_tpen_transition u = transition(0, 1);
        for (int i = 0; i < before; i++) u.add_point(i, i);
        std::list<double> was = u.liste_positions();
        testing::internal::CaptureStderr();
        u.modif_coords_point(k, 9, 9);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "probleme dans cvl_tpen_transition:: modif_coords_point();\npoint " +
                      std::to_string(k) + " non trouve ...\n");
        EXPECT_EQ(u.liste_positions(), was);
    }
    cvl_tpen_transition none = transition(0, 1);
    none.modif_coords_premier_point(1, 1);
    none.modif_coords_dernier_point(1, 1);
    EXPECT_TRUE(none.liste_positions().empty());
}

TEST(ChartGeometry, AlignPoints)
{
    cvl_tpen_etat states[2] = {state("a", 0, 0), state("b", 3, 0)};
    cvl_tpen_transition t = transition(0, 1);
    t.add_point(9, 9);
    t.aligne_points(states);
    // The old (9, 9) is discarded. The point lies on the line between the centres, and the label
    // sits at the midpoint, 0.2 to the side.
    EXPECT_EQ(t.liste_positions(), (std::list<double>{1, 0}));
    EXPECT_DOUBLE_EQ(t.posx_receptivite(), 1.5);
    EXPECT_DOUBLE_EQ(t.posy_receptivite(), 0.2);
    cvl_tpen_etat vertical[2] = {state("a", 0, 0), state("b", 0, 5)};
    cvl_tpen_transition v = transition(0, 1);
    v.add_point(0, 0);
    v.add_point(0, 0);  // D = 5
    v.aligne_points(vertical);
    EXPECT_EQ(v.liste_positions(), (std::list<double>{0, 1, 0, 2}));
    EXPECT_DOUBLE_EQ(v.posx_receptivite(), 0.2);
    // Without a source there is no line to align to, so the label stays put and even a null table
    // is accepted.
    cvl_tpen_transition init = transition(-1, 1);
    init.aligne_points(states);
    init.aligne_points(nullptr);
    EXPECT_EQ(init.posx_receptivite(), 1.0);
}

TEST(ChartGeometry, SelfLoops)
{
    cvl_tpen_fichier c;
    cvl_tpen_etat s = state("a", 3, 4);
    c.add_fin_etat(s);
    cvl_tpen_transition loop = transition(0, 0);
    loop.add_point(0, 0);
    loop.add_point(0, 0);
    c.add_fin_transition(loop);
    c.homogenise_boucles_etat(0);
    cvl_tpen_transition& t = c.ma_table_transitions()[0];
    // The points lie at distance 1 from the centre, at 6.283 / 8 radians on either side of the
    // label's direction; the label is at 1.2.
    EXPECT_EQ(t.liste_positions(), (std::list<double>{3 + 0.7071231599922605, 4 + 0.7070904020014415,
                                                      3 + 0.7071231599922605, 4 - 0.7070904020014415}));
    EXPECT_DOUBLE_EQ(t.posx_receptivite(), 4.2);
    EXPECT_DOUBLE_EQ(t.posy_receptivite(), 4.0);

    cvl_tpen_fichier two;
    cvl_tpen_etat o = state("o", 0, 0);
    two.add_fin_etat(o);
    for (int i = 0; i < 2; i++) {
        cvl_tpen_transition l = transition(0, 0);
        l.add_point(0, 0);
        // Only the first loop gets two points, so moving point 1 of the second fails and yields
        // the single message expected below.
        if (i == 0) l.add_point(0, 0);
        two.add_fin_transition(l);
    }
    testing::internal::CaptureStderr();
    two.homogenise_boucles_etat(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "probleme dans cvl_tpen_transition:: modif_coords_point();\npoint 1 non trouve ...\n");
    // The loops share a full turn, taken as 6.283. Using a more exact value of two pi here would
    // break the comparisons below.
    double step = 6.283 / 2;
    cvl_tpen_transition& first = two.ma_table_transitions()[0];
    cvl_tpen_transition& second = two.ma_table_transitions()[1];
    EXPECT_DOUBLE_EQ(first.posx_receptivite(), 1.2);
    EXPECT_DOUBLE_EQ(first.posy_receptivite(), 0.0);
    EXPECT_DOUBLE_EQ(second.posx_receptivite(), 1.2 * std::cos(step));
    EXPECT_DOUBLE_EQ(second.posy_receptivite(), 1.2 * std::sin(step));
    EXPECT_DOUBLE_EQ(second.liste_positions().front(), std::cos(0.8 * step));
    // Bad indices do nothing.
    two.homogenise_boucles_etat(1);
    two.homogenise_boucles_etat(-1);
}

TEST(ChartGeometry, Diameters)
{
    cvl_tpen_fichier c;
    std::list<cvl_declaration_variables> none;
    cvl_declaration_progs longer(std::string("."), std::string("f"), std::string("ABCDEFGHIJKLMNOPQ"),
                                 none, none, none);
    cvl_declaration_progs shorter(std::string("."), std::string("g"), std::string("AB"), none, none,
                                  none);
    c.add_fin_progs_externes(longer);
    c.add_fin_progs_externes(shorter);
    // Two valid programs, then no program and an index beyond the table.
    for (int run : {0, 1, -1, 5}) {
        cvl_tpen_etat s = state("s", 0, 0, run);
        s.change_mon_diametre(2.5);
        c.add_fin_etat(s);
    }
    c.def_modele(3);
    c.normalise_diametre_etats();
    std::vector<double> d;
    for (int i = 0; i < 4; i++) d.push_back(c.ma_table_etats()[i].mon_diametre());
    // The 17 letters at 3.4 per unit give 5.0. Two letters would give 0.59 and are raised to 1.0.
    // States without a valid program keep their 2.5.
    EXPECT_EQ(d, (std::vector<double>{5.0, 1.0, 2.5, 2.5}));
    c.def_modele(1);
    c.normalise_diametre_etats();
    EXPECT_EQ(c.ma_table_etats()[0].mon_diametre(), 1.0);
}

TEST(ChartGeometry, ComponentBounds)
{
    cvl_tpen_fichier c;
    cvl_tpen_etat a = state("a", 2, 3);
    cvl_tpen_etat b = state("b", 10, 10);
    c.add_fin_etat(a);
    c.add_fin_etat(b);
    // One entry per component; the two states are not linked, so each has its own, reaching 1.0
    // from the centre.
    EXPECT_EQ(c.SC_xmin(), (std::list<double>{1.0, 9.0}));
    EXPECT_EQ(c.SC_xmax(), (std::list<double>{3.0, 11.0}));
    EXPECT_EQ(c.SC_ymin(), (std::list<double>{2.0, 9.0}));
    EXPECT_EQ(c.SC_ymax(), (std::list<double>{4.0, 11.0}));
    cvl_tpen_transition t(0, 0, 1, 2.0, 8.0, "abcd", {});
    t.add_point(-3, 1);
    c.add_fin_transition(t);
    EXPECT_EQ(c.SC_xmin().front(), -3.5);
    // The label starts at x = 2 and its four letters take 4 / 3.4, plus a margin of 0.5: about
    // 3.68, beyond the state's own 3.0.
    EXPECT_DOUBLE_EQ(c.SC_xmax().front(), 2.0 + 4 / 3.4 + 0.5);
    EXPECT_EQ(c.SC_ymax().front(), 9.0);
    EXPECT_EQ(c.SC_ymin().front(), 0.5);
    // An empty chart still has a width of 10, though its height is 0.
    EXPECT_EQ(cvl_tpen_fichier().largueur_max(), 10.0);
    EXPECT_EQ(cvl_tpen_fichier().hauteur_max(), 0.0);
    EXPECT_EQ(c.largueur_max(), 20.0);
    EXPECT_EQ(c.hauteur_max(), 10.0);
}
