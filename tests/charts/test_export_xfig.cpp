// xfig export: object lines, transition ends clipped to the state circles,
// and acceptance of every exported drawing by fig2dev.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "cvl_tpen_fichier.h"
#include "export_test_util.h"

using namespace export_test;

namespace {

// Checks the text that put_xfig writes at three levels: one state or transition printed to a
// string, a whole file compared with its expected content, and files handed to the external
// converter. Charts are built in memory or read from the examples. Chart units become file units
// at 1000 to one, so a state's radius is 500 times its diameter. The closing test reads the
// numbers back from the file and holds them against the chart; like points_of, it finds its lines
// by their leading characters, so a change of indentation in the export breaks both.
const char* const header =
    "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n";

// The state refers to its program and actions by index, so it needs both tables to print their
// names.
std::string state_text(cvl_tpen_fichier& c, int i)
{
    std::ostringstream os;
    c.ma_table_etats()[i].put_xfig(os, c.ma_table_progs_externes(), c.ma_table_actions());
    return os.str();
}

// The state table supplies the circles that the ends are clipped to, the action table the names
// that follow the slash in the label.
std::string trans_text(cvl_tpen_fichier& c, int i)
{
    std::ostringstream os;
    c.ma_table_transitions()[i].put_xfig(os, c.ma_table_etats(), c.ma_table_actions());
    return os.str();
}

// The numbers of the points line of a transition's objects.
std::vector<long> points_of(std::string const& objects)
{
    // A points line is known by its nine leading spaces. The arrow line before it has only eight,
    // so its numbers are left out.
    std::vector<std::string> l = lines_of(objects);
    std::vector<long> v;
    for (std::string const& line : l)
        if (line.rfind("         ", 0) == 0) {
            std::istringstream in(line);
            long x;
            while (in >> x) v.push_back(x);
        }
    return v;
}

// Converts a .fig file to PNG; exit status and standard error stream.
void expect_fig2dev_accepts(std::string const& fig, std::string const& what)
{
    std::string err;
    int rc = run_command("fig2dev -L png '" + fig + "' '" + fig + ".png'", &err);
    EXPECT_EQ(rc, 0) << what << ": " << err << "\n" << read_file(fig);
    // A converter can end with status 0 and still complain, so the error stream has to be empty as
    // well.
    EXPECT_EQ(err, "") << what << "\n" << read_file(fig);
}

}  // namespace

TEST(XfigExport, EmptyChartIsTheHeaderAlone)
{
    temp_dir d;
    cvl_tpen_fichier c;
    // The module name leaves no trace in the file, which is why any text will do here.
    c.put_xfig(d.file("e.fig"), "ignored");
    // fig2dev refuses a drawing without objects; the file is still the
    // whole header.
    EXPECT_EQ(read_file(d.file("e.fig")), header);
}

TEST(XfigExport, StateObjects)
{
    cvl_tpen_fichier c = chart_ab(3);
    int x = add_action(c, "x"), y = add_action(c, "y"), z = add_action(c, "z");
    cvl_declaration_progs run("p", "f", "Sub", {}, {}, {});
    c.add_fin_progs_externes(run);
    add_state(c, "S1", 2.5, 3.0);
    // Type 2 is drawn as two circles on one centre, the inner one with radius 400 inside the usual
    // 500.
    add_state(c, "F", 2.5, 3.0, 2);
    // Run instance 0 points at the program added above. Its name Sub is drawn 100 below the
    // centre, while the actions stand 900 to the right of the centre, one every 300 downward.
    add_state(c, "A", 2, 1, 1, {x, y, z}, cvl_run_instance(0, ""));
    // Shows that a sum is truncated once, not part by part: the centre -1.5 becomes -1, and the
    // rightmost point -1.5 + 500 = 498.5 becomes 498, where -1 + 500 would have given 499.
    add_state(c, "", -0.0015, 0);

    EXPECT_EQ(state_text(c, 0),
              " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 2500 3000 500 500 2500 3000 3000 3000\n"
              "4 1 0 50 -1 0 24 0.0000 4 135 780 2500 2420 S1\\001\n");
    EXPECT_EQ(state_text(c, 1),
              " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 2500 3000 500 500 2500 3000 3000 3000\n"
              " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 2500 3000 400 400 2500 3000 2900 3000\n"
              "4 1 0 50 -1 0 24 0.0000 4 135 780 2500 2420 F\\001\n");
    EXPECT_EQ(state_text(c, 2),
              " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 2000 1000 500 500 2000 1000 2500 1000\n"
              "4 1 0 50 -1 0 24 0.0000 4 135 780 2000 420 A\\001\n"
              "4 1 0 50 -1 0 24 0.0000 4 135 780 2000 1100 Sub\\001\n"
              "4 0 0 50 -1 0 24 0.0000 4 135 780 2900 1100 x\\001\n"
              "4 0 0 50 -1 0 24 0.0000 4 135 780 2900 1400 y\\001\n"
              "4 0 0 50 -1 0 24 0.0000 4 135 780 2900 1700 z\\001\n");
    // Truncation toward zero; an unnamed state shows an empty text.
    EXPECT_EQ(state_text(c, 3),
              " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 -1 0 500 500 -1 0 498 0\n"
              "4 1 0 50 -1 0 24 0.0000 4 135 780 -1 -580 \\001\n");
}

TEST(XfigExport, TransitionEndsOnTheCircles)
{
    // Centres and bends are in chart units, the expected points in file units. Both bends and
    // expected hold x and y in turn, so two numbers make one point.
    struct tcase {
        const char* what;
        double sx, sy;  // source centre (NAN: no source)
        double tx, ty;  // target centre (NAN: no target)
        std::list<double> bends;
        std::vector<long> expected;
    };
    // Each end is moved from the state's centre toward its neighbour on the line, which is the
    // nearest bend or else the other state. For the diagonal, the distance is 5 and the radius
    // 0.5, so the start moves by (0.3, 0.4) to 300, 400. With bends, the start looks at (0, 2) and
    // the end at (4, 2), hence 0, 500 and 4000, 500. An initial transition without a bend has no
    // direction: it runs from the centre to one radius below it, 1000 + 500 = 1500.
    const std::vector<tcase> cases = {
        {"horizontal", 0, 0, 3, 0, {}, {500, 0, 2500, 0}},
        {"horizontal, right to left", 3, 0, 0, 0, {}, {2500, 0, 500, 0}},
        {"vertical", 0, 0, 0, 3, {}, {0, 500, 0, 2500}},
        {"vertical, upward", 0, 3, 0, 0, {}, {0, 2500, 0, 500}},
        {"diagonal", 0, 0, 3, 4, {}, {300, 400, 2700, 3600}},
        {"with bend points", 0, 0, 4, 0, {0, 2, 4, 2}, {0, 500, 0, 2000, 4000, 2000, 4000, 500}},
        {"initial with a bend", NAN, NAN, 3, 1, {1, 1}, {1000, 1000, 2500, 1000}},
        {"initial without a bend", NAN, NAN, 3, 1, {}, {3000, 1000, 3000, 1500}},
        {"exit with bends", 0, 0, NAN, NAN, {1, 0, 2, 0}, {500, 0, 1000, 0, 2000, 0}},
        {"exit without a bend", 0, 0, NAN, NAN, {}, {0, 0}},
    };
    for (tcase const& k : cases) {
        cvl_tpen_fichier c = chart_ab(3);
        // A missing end is index -1. Without a source the target becomes state 0, so the index
        // returned by add_state has to be used, not a fixed 1.
        int s = std::isnan(k.sx) ? -1 : add_state(c, "S", k.sx, k.sy);
        int t = std::isnan(k.tx) ? -1 : add_state(c, "T", k.tx, k.ty);
        std::list<double> bends = k.bends;
        cvl_tpen_transition tr(s, t, 1, bends, 0, 0);
        c.add_fin_transition(tr);
        std::string text = trans_text(c, 0);
        std::vector<long> got = points_of(text);
        ASSERT_EQ(got.size(), k.expected.size()) << k.what << "\n" << text;
        // One unit of slack, since a clipped coordinate that falls a hair below a whole number is
        // truncated to the one before.
        for (size_t i = 0; i < got.size(); i++)
            EXPECT_LE(std::labs(got[i] - k.expected[i]), 1) << k.what << " #" << i << "\n" << text;
        std::vector<std::string> l = lines_of(text);
        ASSERT_GE(l.size(), 3u);
        // The object line ends with the number of points, which is half the number of coordinates.
        std::string count = std::to_string(k.expected.size() / 2);
        if (k.expected.size() > 2) {
            EXPECT_EQ(l[0], "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 0 " + count) << k.what;
            EXPECT_EQ(l[1], "        1 1 1.00 120.00 240.00") << k.what;
        } else {
            // One point has no direction for an arrow head.
            EXPECT_EQ(l[0], "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 1") << k.what;
        }
    }
}

TEST(XfigExport, LabelTextAndNoTrailingLineEnd)
{
    cvl_tpen_fichier c = chart_ab(3);
    int x = add_action(c, "x"), y = add_action(c, "y");
    int s = add_state(c, "S", 0, 0);
    int t = add_state(c, "T", 3, 0);
    // The label is drawn 500 below its stored position: y = 2 gives 2500, while x = 1.5 gives 1500
    // unchanged. The actions follow the text after a slash, separated by commas.
    add_trans(c, s, t, "<1> a", 1, {x, y}, 1.5, 2);
    // Without actions the slash is dropped as well.
    add_trans(c, s, t, "b", 1, {}, 0, 0);
    std::string text = trans_text(c, 0);
    EXPECT_EQ(text,
              "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 0 2\n"
              "        1 1 1.00 120.00 240.00\n"
              "         500 0 2500 0 \n"
              "4 0 0 50 -1 0 24 0.0000 4 135 780 1500 2500 <1> a/x,y\\001");
    EXPECT_EQ(lines_of(trans_text(c, 1)).back(), "4 0 0 50 -1 0 24 0.0000 4 135 780 0 500 b\\001");
    // Nothing at all for a transition that has no end and no bend point.
    cvl_tpen_transition loose(-1, -1, 1, 0, 0, "a", {});
    std::ostringstream os;
    loose.put_xfig(os, c.ma_table_etats(), c.ma_table_actions());
    EXPECT_EQ(os.str(), "");
}

TEST(XfigExport, WholeFileLayout)
{
    temp_dir d;
    cvl_tpen_fichier c = chart_ab(3);
    int s = add_state(c, "S", 0, 0);
    int t = add_state(c, "T", 3, 0);
    add_trans(c, s, t, "a");
    c.put_xfig(d.file("w.fig"), "M");
    // The file adds one line end after each object. A state's text already ends its own last line,
    // so a blank line follows it; a transition's text does not, so the same line end merely closes
    // its label.
    EXPECT_EQ(read_file(d.file("w.fig")),
              std::string(header) +
                  " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 0 0 500 500 0 0 500 0\n"
                  "4 1 0 50 -1 0 24 0.0000 4 135 780 0 -580 S\\001\n"
                  "\n"
                  " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 3000 0 500 500 3000 0 3500 0\n"
                  "4 1 0 50 -1 0 24 0.0000 4 135 780 3000 -580 T\\001\n"
                  "\n"
                  "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 0 2\n"
                  "        1 1 1.00 120.00 240.00\n"
                  "         500 0 2500 0 \n"
                  "4 0 0 50 -1 0 24 0.0000 4 135 780 0 500 a\\001\n");
    expect_fig2dev_accepts(d.file("w.fig"), "two states");
}

TEST(XfigExport, DegenerateGeometryStaysFiniteAndReadable)
{
    // Two states at one place, a state of no size and a backslash in a text.
    temp_dir d;
    cvl_tpen_fichier c = chart_ab(3);
    // The name holds a real backslash followed by 001, the very mark that ends a text in the
    // format. Left single, it would cut the label short.
    int act = add_action(c, "o\\001p");
    int s = add_state(c, "S", 1, 1);
    int t = add_state(c, "T", 1, 1);
    int z = add_state(c, "Z", 4, 4, 2);
    // With no radius, the inner circle of a final state has no room to be smaller than the outer
    // one.
    c.ma_table_etats()[z].change_mon_diametre(0.0);
    // Both ends have the same centre, so there is no direction to clip along. Each goes to one
    // radius below, 1000 + 500 = 1500, and the two points coincide.
    add_trans(c, s, t, "a", 1, {act});
    add_trans(c, z, z, "b", 1);
    add_trans(c, z, s, "a");
    add_trans(c, -1, z, "");
    c.put_xfig(d.file("g.fig"), "M");
    std::string text = read_file(d.file("g.fig"));
    // The number is the smallest 32-bit int, which x86 commonly gives when NaN or a value out of
    // range is converted. It would look like a valid coordinate to the converter.
    for (const char* bad : {"nan", "inf", "-2147483648"})
        EXPECT_EQ(text.find(bad), std::string::npos) << bad << "\n" << text;
    // The action text keeps its backslash, doubled as the format wants.
    EXPECT_NE(text.find(" a/o\\\\001p\\001"), std::string::npos) << text;
    // Coincident ends give no arrow head; the zero-size final state is drawn
    // as the smallest circles fig2dev reads.
    EXPECT_NE(text.find("2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n         1000 1500 1000 1500 \n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 4000 4000 5 5 4000 4000 4005 4000\n"
                        " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 4000 4000 5 5 4000 4000 4005 4000\n"),
              std::string::npos)
        << text;
    expect_fig2dev_accepts(d.file("g.fig"), "degenerate geometry");
}

TEST(XfigExport, ExampleChartsConvert)
{
    temp_dir d;
    for (std::string const& name : example_charts()) {
        cvl_tpen_fichier* c = read_example(d, name);
        ASSERT_NE(c, nullptr) << name;
        std::string fig = d.file(name + ".fig");
        c->put_xfig(fig, c->mon_nom_module());
        // An example without states or transitions is the header alone,
        // which fig2dev refuses as a drawing without objects.
        if (c->nbr_etats() + c->nbr_transitions() > 0) expect_fig2dev_accepts(fig, name);
        // The chart from read_example belongs to the caller, so it is released on each round.
        delete c;
    }
}

TEST(XfigExport, BoundaryPoint)
{
    struct bcase {
        // The centre goes in through x and y and is overwritten with the point on the circle of
        // radius r that faces (xo, yo); ex and ey are the expected result.
        double xo, yo, r, x, y, ex, ey;
    };
    // The snapped case takes its x from the other point and moves y by the full radius, giving
    // (0.01, 1). Exact clipping would give about (0.002, 1), which the tolerance of 1e-9 tells
    // apart.
    const std::vector<bcase> cases = {
        {5, 0, 1, 0, 0, 1, 0},       // toward the right
        {-5, 0, 1, 0, 0, -1, 0},     // toward the left
        {0, 5, 1, 0, 0, 0, 1},       // downward (larger y)
        {0, -5, 1, 0, 0, 0, -1},     // upward
        {0.01, 5, 1, 0, 0, 0.01, 1}, // nearly vertical: snapped onto the vertical
        {3, 4, 0.5, 0, 0, 0.3, 0.4}, // diagonal
        {0, 0, 0.5, 0, 0, 0, 0.5},   // coincident: one radius below
        {0, 0, 0, 0, 0, 0, 0},       // coincident and no size
    };
    for (bcase const& k : cases) {
        // Fresh copies, because the call writes its result over them and the case is const.
        double x = k.x, y = k.y;
        frontieres_corrections(k.xo, k.yo, k.r, &x, &y);
        EXPECT_NEAR(x, k.ex, 1e-9) << k.xo << "," << k.yo;
        EXPECT_NEAR(y, k.ey, 1e-9) << k.xo << "," << k.yo;
    }
}

TEST(XfigExport, DrawingMatchesTheChartGeometry)
{
    // For every example chart: one circle per state at its centre with its
    // radius, and every transition end on the circle of its state.
    temp_dir d;
    for (std::string const& name : example_charts()) {
        cvl_tpen_fichier* c = read_example(d, name);
        ASSERT_NE(c, nullptr) << name;
        std::string fig = d.file(name + ".fig");
        c->put_xfig(fig, "");
        std::vector<std::string> l = lines_of(read_file(fig));
        std::vector<std::vector<long>> circles, polylines;
        for (size_t i = 0; i < l.size(); i++) {
            std::istringstream in(l[i]);
            std::vector<long> v;
            if (l[i].rfind(" 1 3 ", 0) == 0) {
                std::string skip;
                // Twelve fields of style and angle come before the numbers wanted here. After them
                // v holds the centre in 0 and 1 and the radius in 2.
                for (int k = 0; k < 12; k++) in >> skip;
                long x;
                while (in >> x) v.push_back(x);
                circles.push_back(v);
            } else if (l[i].rfind("         ", 0) == 0) {
                long x;
                while (in >> x) v.push_back(x);
                polylines.push_back(v);
            }
        }
        size_t ci = 0;
        for (int s = 0; s < c->nbr_etats(); s++) {
            cvl_tpen_etat& e = c->ma_table_etats()[s];
            ASSERT_LT(ci, circles.size()) << name;
            std::vector<long> const& k = circles[ci];
            // The cast truncates toward zero just as the export does, so these comparisons can be
            // exact.
            EXPECT_EQ(k[0], long(1000 * e.ma_posx())) << name << " state " << s;
            EXPECT_EQ(k[1], long(1000 * e.ma_posy())) << name << " state " << s;
            EXPECT_EQ(k[2], long(500 * e.mon_diametre())) << name << " state " << s;
            // A final state wrote two circles. Skipping the inner one keeps ci on the outer circle
            // of the next state.
            ci += e.mon_type() == 2 ? 2 : 1;
        }
        size_t pi = 0;
        for (int t = 0; t < c->nbr_transitions(); t++) {
            cvl_tpen_transition& tr = c->ma_table_transitions()[t];
            int s = tr.mon_ident_etat_amont(), g = tr.mon_ident_etat_aval();
            // Such a transition draws nothing, so pi must not move on or later transitions would
            // be compared with the wrong line.
            if (s < 0 && g < 0 && tr.mes_points().empty()) continue;
            ASSERT_LT(pi, polylines.size()) << name;
            std::vector<long> const& p = polylines[pi++];
            auto on_circle = [&](int state, long x, long y) {
                cvl_tpen_etat& e = c->ma_table_etats()[state];
                double dist = std::hypot(x - 1000 * e.ma_posx(), y - 1000 * e.ma_posy());
                // Truncation shifts each coordinate by less than 1, so the distance can be off by
                // up to about 1.41; 2 leaves room for that.
                EXPECT_NEAR(dist, 500 * e.mon_diametre(), 2) << name << " transition " << t;
            };
            // An exit without a bend is a single point at the centre, not on the circle, so at
            // least two points are required.
            if (s >= 0 && p.size() >= 4) on_circle(s, p[0], p[1]);
            if (g >= 0) on_circle(g, p[p.size() - 2], p.back());
        }
        // Catches points lines that belong to no transition.
        EXPECT_EQ(pi, polylines.size()) << name;
        delete c;
    }
}
