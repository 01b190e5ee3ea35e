// Round trip on generated charts: what the writer wrote reads back as the
// same chart, and writing that again gives the same bytes.

#include <random>

#include "chart_test_util.h"

using namespace charttest;

namespace {

// Builds a pseudo-random but valid chart from a seed, writes it, reads it back, compares the two,
// and writes the second one again to compare bytes. Everything random comes through pick(), so
// adding, removing or reordering its calls changes the chart a seed stands for. Runs and actions
// are made before the states and transitions that refer to them by index. Coordinates are compared
// as the text the writer gives them, not as raw doubles. Failures carry the seed so that a chart
// can be generated again with the same build.
struct Gen {
    std::mt19937 rng;
    explicit Gen(unsigned seed) : rng(seed) {}
    // Gives 0 to n - 1. n must be above zero, since a remainder by zero is undefined; callers with
    // a possibly empty table test for that first.
    int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    double coord()
    {
        // Magnitudes that default stream formatting would print with an exponent, such as 1.5e-05,
        // which the reader refuses as a word. The writer has to spell them out in plain digits.
        static const double odd[] = {1.5e-05, -2e-07, 2.5e7, -1234567.0, 0.333333, 1e12};
        if (pick(8) == 0) return odd[pick(6)];
        // Steps of one eighth from -500 to 500: a pick of 0 gives -4000 * 0.125 = -500. Eighths
        // are exact in binary, so these values carry no rounding of their own.
        return (pick(8001) - 4000) * 0.125;
    }
    std::string name()
    {
        // Several names match section keywords without their colon, and the reader must still take
        // them as plain words. The count in pick() has to follow the size of this array.
        static const char* const names[] = {"a", "go", "Input", "To", "NS", "Star", "x_1",
                                            "Transition", "basic_model", "By", "_", "v2"};
        return names[pick(12)];
    }
    std::string text()
    {
        // Quoted texts may hold line breaks, keywords and punctuation. None contains a double
        // quote, because the chart refuses such text on entry.
        static const char* const texts[] = {"", "a and b", "<1> go", "x := y + 1", "tick",
                                            "line\nbreak", "Input: To: ;,()/"};
        return texts[pick(7)];
    }
    std::list<cvl_declaration_variables> signals(int max)
    {
        std::list<cvl_declaration_variables> l;
        // The length is drawn once, from 0 to max. About one declaration in three has no type.
        for (int i = pick(max + 1); i > 0; i--)
            l.push_back({pick(3) == 0 ? std::string() : name(), name()});
        return l;
    }
    std::vector<cvl_declaration_variables> signal_table(int max)
    {
        auto l = signals(max);
        return std::vector<cvl_declaration_variables>(l.begin(), l.end());
    }

    cvl_tpen_fichier chart()
    {
        cvl_tpen_fichier c;
        // Covers the four model kinds, 0 to 3.
        c.def_modele(pick(4));
        c.def_nom_module("M");
        c.def_table_types({"bool", "Input"});
        c.def_table_inputs(signal_table(3));
        c.def_table_sensors(signal_table(2));
        c.def_table_outputs(signal_table(3));
        c.def_table_locals(signal_table(2));
        c.def_table_variables(signal_table(2));
        std::vector<cvl_declaration_progs> runs;
        for (int i = pick(3); i > 0; i--) {
            if (pick(3) == 0)  // the oldest form: no file name, no interface
                runs.push_back(cvl_declaration_progs(std::string("old/dir"), std::string(), name(),
                                                     {}, {}, {}));
            else
                runs.push_back(cvl_declaration_progs(std::string("lib/x"), name(), name(),
                                                     signals(2), signals(2), signals(2)));
        }
        c.def_table_progs_externes(runs);
        std::string r = "int", f = name();
        std::list<std::string> args = {"bool", "Input"};
        c.def_table_functions({cvl_declaration_functions(r, f, args)});
        std::string ct = "int", cn = pick(2) ? name() : std::string(), cv = text();
        c.def_table_constants({cvl_declaration_constants(&ct, &cn, &cv)});
        std::vector<std::string> actions;
        for (int i = pick(4); i > 0; i--) actions.push_back(text());
        c.def_table_actions(actions);
        int n = pick(6);
        for (int i = 0; i < n; i++) {
            std::string nm = text();
            std::list<int> acts;
            // The empty check comes before the draw, as pick(0) would divide by zero.
            for (int k = pick(3); k > 0 && !actions.empty(); k--)
                acts.push_back(pick(static_cast<int>(actions.size())));
            // No run when none is declared, and otherwise about half the time. The test for an
            // empty table short-circuits, which keeps pick(0) from being reached.
            int run = runs.empty() || pick(2) ? -1 : pick(static_cast<int>(runs.size()));
            // Types 1 and 2 are the ones written as NS and FS. The renaming text is drawn
            // independently of the run, so it can be set while the run is -1.
            cvl_tpen_etat s(1 + pick(2), &nm, coord(), coord(),
                            cvl_run_instance(run, pick(2) ? text() : ""), &acts);
            c.add_fin_etat(s);
        }
        for (int i = pick(8); i > 0; i--) {
            std::list<int> acts;
            for (int k = pick(3); k > 0 && !actions.empty(); k--)
                acts.push_back(pick(static_cast<int>(actions.size())));
            std::list<double> pts;
            for (int k = pick(3); k > 0; k--) {
                // Two numbers per step, because the position list is read as x and y pairs and
                // needs an even length.
                pts.push_back(coord());
                pts.push_back(coord());
            }
            double lx = coord(), ly = coord();
            std::string trig = text();
            // Each end lies between -1 and n - 1. With no states, pick(1) - 1 leaves -1 as the
            // only value, so the index stays valid.
            cvl_tpen_transition t(pick(n + 1) - 1, pick(n + 1) - 1, pick(4), &pts, &lx, &ly,
                                  &trig, &acts);
            c.add_fin_transition(t);
        }
        return c;
    }
};

std::string coords(std::list<double> const& l)
{
    std::string r;
    // Using the writer's own formatting makes two values equal when they would be written the
    // same, even if the doubles differ in their last bits.
    for (double v : l) r += cvl_coord_text(v) + " ";
    return r;
}

void expect_same(cvl_tpen_fichier& a, cvl_tpen_fichier& b, unsigned seed)
{
    EXPECT_EQ(a.mon_modele(), b.mon_modele()) << seed;
    EXPECT_EQ(a.table_types(), b.table_types()) << seed;
    EXPECT_EQ(a.table_inputs(), b.table_inputs()) << seed;
    EXPECT_EQ(a.table_sensors(), b.table_sensors()) << seed;
    EXPECT_EQ(a.table_outputs(), b.table_outputs()) << seed;
    EXPECT_EQ(a.table_locals(), b.table_locals()) << seed;
    EXPECT_EQ(a.table_variables(), b.table_variables()) << seed;
    EXPECT_EQ(a.table_functions(), b.table_functions()) << seed;
    EXPECT_EQ(a.table_constants(), b.table_constants()) << seed;
    EXPECT_EQ(a.table_actions(), b.table_actions()) << seed;
    // Sizes are asserted before the loop because both tables are indexed with the same i. A failed
    // ASSERT leaves only this function and not the test that called it.
    ASSERT_EQ(a.nbr_progs_externes(), b.nbr_progs_externes()) << seed;
    for (int i = 0; i < a.nbr_progs_externes(); i++) {
        cvl_declaration_progs& p = a.ma_table_progs_externes()[i];
        cvl_declaration_progs& q = b.ma_table_progs_externes()[i];
        EXPECT_TRUE(p == q) << seed;
        EXPECT_EQ(p.my_inputs_list(), q.my_inputs_list()) << seed;
        EXPECT_EQ(p.sensors(), q.sensors()) << seed;
        EXPECT_EQ(p.my_outputs_list(), q.my_outputs_list()) << seed;
    }
    ASSERT_EQ(a.nbr_etats(), b.nbr_etats()) << seed;
    for (int i = 0; i < a.nbr_etats(); i++) {
        cvl_tpen_etat& s = a.ma_table_etats()[i];
        cvl_tpen_etat& t = b.ma_table_etats()[i];
        EXPECT_EQ(s.mon_type(), t.mon_type()) << seed;
        EXPECT_EQ(s.mon_nom(), t.mon_nom()) << seed;
        EXPECT_EQ(cvl_coord_text(s.ma_posx()), cvl_coord_text(t.ma_posx())) << seed;
        EXPECT_EQ(cvl_coord_text(s.ma_posy()), cvl_coord_text(t.ma_posy())) << seed;
        EXPECT_EQ(s.mon_run().ident(), t.mon_run().ident()) << seed;
        // A renaming without a run is not expected to survive the file, so it is compared only for
        // states that have one.
        if (s.mon_run().ident() != -1) {
            EXPECT_EQ(s.mon_run().renomage(), t.mon_run().renomage()) << seed;
        }
        EXPECT_EQ(s.mes_actions(), t.mes_actions()) << seed;
    }
    ASSERT_EQ(a.nbr_transitions(), b.nbr_transitions()) << seed;
    for (int i = 0; i < a.nbr_transitions(); i++) {
        cvl_tpen_transition& s = a.ma_table_transitions()[i];
        cvl_tpen_transition& t = b.ma_table_transitions()[i];
        EXPECT_EQ(s.mon_type_trans(), t.mon_type_trans()) << seed;
        EXPECT_EQ(s.ma_receptivite(), t.ma_receptivite()) << seed;
        EXPECT_EQ(s.mon_ident_etat_amont(), t.mon_ident_etat_amont()) << seed;
        EXPECT_EQ(s.mon_ident_etat_aval(), t.mon_ident_etat_aval()) << seed;
        EXPECT_EQ(coords(s.liste_positions()), coords(t.liste_positions())) << seed;
        EXPECT_EQ(cvl_coord_text(s.posx_receptivite()), cvl_coord_text(t.posx_receptivite()))
            << seed;
        EXPECT_EQ(s.mes_actions(), t.mes_actions()) << seed;
    }
    // The grouping follows from the transitions, so this checks what was derived on loading as
    // well as what was stored.
    EXPECT_EQ(components(a), components(b)) << seed;
}

}  // namespace

TEST(ChartRoundTrip, GeneratedCharts)
{
    TempDir dir;
    for (unsigned seed = 1; seed <= 300; seed++) {
        Gen g(seed);
        cvl_tpen_fichier c = g.chart();
        // The same two files are overwritten for each seed, so after a failure they belong to the
        // seed being reported.
        std::string first = dir.file("first.cvl"), second = dir.file("second.cvl");
        ASSERT_EQ(c.put_cvl(first, "M"), 0) << seed;
        Load l = load(first);
        ASSERT_TRUE(l.chart) << seed << ": " << l.err << read_file(first);
        expect_same(c, *l.chart, seed);
        ASSERT_EQ(l.chart->put_cvl(second, "M"), 0) << seed;
        // Byte equality catches what the comparison by fields leaves out, such as a change in
        // layout or number spelling on the second write.
        ASSERT_EQ(read_file(first), read_file(second)) << seed;
        // Failures inside expect_same do not end this test, so the loop stops here at the first
        // bad seed instead of repeating similar errors.
        if (HasFailure()) break;
    }
}
