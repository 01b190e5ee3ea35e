// The chart view without a display: coordinates, set-up and teardown, and
// what each mouse mode does to the chart.

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include <FL/Fl.H>

#include "editor_test_util.h"

using namespace edtest;

namespace {

// The sink function receives the text alone, so what it collects has to live outside it. Sink
// empties the list at the start of a test.
std::vector<std::string> messages;
void keep_message(std::string const& text) { messages.push_back(text); }

// Routes the chart's messages into the list for as long as the object lives. The destructor resets
// the static sink, so the next test does not inherit it.
struct Sink {
  Sink()
  {
    messages.clear();
    visusynccharts::message_sink = keep_message;
  }
  ~Sink() { visusynccharts::message_sink = nullptr; }
};

// An empty chart of the given kind named M, attached.
struct Fresh {
  // The chart is declared before its attachment, so it is built first and destroyed last. The
  // comma expression below sets kind and name before the chart is attached.
  visusynccharts chart;
  Attached a;
  explicit Fresh(int kind) : chart(), a((chart.select_modele(kind), chart.def_nom_module("M"), &chart)) {}
};

// Appends a state of type 1 without run or actions. Tests refer to states by the order of these
// calls, starting at 0.
void add_state(visusynccharts& c, double x, double y, std::string name = "")
{
    cvl_tpen_etat e(1, &name, x, y, cvl_run_instance(-1, ""), nullptr);
    c.add_fin_etat(e);
}

// Appends a transition of kind 1. The points are a flat list of x, y pairs, and an empty list
// makes a straight line. -1 as the source makes an initial transition.
void add_transition(visusynccharts& c, int from, int to, std::list<double> pts, double lx, double ly)
{
    cvl_tpen_transition t(from, to, 1, pts, lx, ly);
    c.add_fin_transition(t);
}

}  // namespace

// ---- Coordinates and set-up ----------------------------------------------------

TEST(ChartView, WindowPointToModel)
{
    visusynccharts c;
    Attached a(&c);
    // The sheet starts at 10, 60, and the slides add to the pixel offset. Grid values add half a
    // unit and cut off: at scale 30, 14 gives 29 / 30 = 0 and 15 gives 30 / 30 = 1. With a slide
    // of 60, 44 becomes 104, and 119 / 30 = 3. Half of 25 counts as 12, so 37 gives 1 and 38 gives
    // 2. Free values are the plain quotient.
    struct {
        int scale, hslide, vslide, px, py, gx, gy;
        double fx, fy;
    } cases[] = {
        {30, 0, 0, 10 + 44, 60 + 44, 1, 1, 44.0 / 30, 44.0 / 30},
        {30, 0, 0, 10 + 14, 60 + 15, 0, 1, 14.0 / 30, 0.5},
        {30, 0, 0, 10, 60, 0, 0, 0.0, 0.0},
        {30, 60, 90, 10 + 44, 60 + 44, 3, 4, 104.0 / 30, 134.0 / 30},
        {25, 0, 0, 10 + 37, 60 + 38, 1, 2, 37.0 / 25, 38.0 / 25},
        {5, 0, 0, 10 + 7, 60 + 8, 1, 2, 1.4, 1.6},
    };
    for (auto const& k : cases) {
        c.change_scale(k.scale);
        c.xforms_hslide(k.hslide);
        c.xforms_vslide(k.vslide);
        EXPECT_EQ(c.grid_x(k.px), k.gx) << k.scale << " " << k.px;
        EXPECT_EQ(c.grid_y(k.py), k.gy) << k.scale << " " << k.py;
        EXPECT_DOUBLE_EQ(c.free_x(k.px), k.fx);
        EXPECT_DOUBLE_EQ(c.free_y(k.py), k.fy);
    }
}

TEST(ChartView, FontSizeByScale)
{
    // The two arrays run in parallel. Each step includes its upper end: 0 up to scale 10, then 7
    // up to 15, 9 up to 20, 12 up to 30, 14 up to 40, and 18 above.
    int scales[] = {5, 8, 10, 11, 15, 16, 20, 21, 25, 30, 31, 40, 41, 50};
    int sizes[] = {0, 0, 0, 7, 7, 9, 9, 12, 12, 12, 14, 14, 18, 18};
    for (size_t i = 0; i < sizeof scales / sizeof *scales; i++)
        EXPECT_EQ(visusynccharts::scale2font_size(scales[i]), sizes[i]) << scales[i];
}

TEST(ChartView, InitialViewState)
{
    visusynccharts c;
    EXPECT_EQ(c.back_colour, 49);
    EXPECT_EQ(c.scale, 30);
    EXPECT_EQ(c.hslide, 0);
    EXPECT_EQ(c.vslide, 0);
    EXPECT_EQ(c.mode, 1);
    EXPECT_EQ(c.highlight_kind, 0);
    EXPECT_EQ(c.insert_kind, 0);
    EXPECT_EQ(c.next_state_number, 0);
    // -1 means that no kind has been chosen; the sheet stays null until the chart is attached to a
    // window.
    EXPECT_EQ(c.mon_modele(), -1);
    EXPECT_EQ(c.sheet, nullptr);
}

TEST(ChartView, AttachmentMakesTheSheetTheWindowsLastResizableChild)
{
    visusynccharts c;
    Fl_Window* w = new Fl_Window(1000, 600);
    w->end();
    OFL_feuille* s = c.fl_add_visusynccharts(w, 10, 60, 950, 500, 50, 25);
    EXPECT_EQ(s, c.sheet);
    EXPECT_EQ(c.fl_xforms_objet(), s);
    EXPECT_EQ(c.parent, w);
    // The sheet has to be the last child, and FLTK draws children in order, so it comes on top of
    // what the window already holds.
    EXPECT_EQ(w->child(w->children() - 1), s);
    EXPECT_EQ(w->resizable(), s);
    EXPECT_EQ(s->chart, &c);
    EXPECT_EQ(s->x(), 10);
    EXPECT_EQ(s->y(), 60);
    EXPECT_EQ(s->w(), 950);
    EXPECT_EQ(s->h(), 500);
    EXPECT_EQ(s->active, 1);
    EXPECT_EQ(c.scale, 25);
    EXPECT_EQ(c.vision.x0, 10);
    EXPECT_EQ(c.vision.y0, 60);
    // The visible area is kept as corners, not as a size: 10 + 950 and 60 + 500.
    EXPECT_EQ(c.vision.x1, 960);
    EXPECT_EQ(c.vision.y1, 560);
    // An FLTK window deletes its children with itself. The sheet is taken out first because the
    // chart, destroyed after the window here, still has to deal with it.
    w->remove(s);
    delete w;
}

TEST(ChartView, DestroyingTheChartTakesItsSheetOutOfTheWindow)
{
    // The window outlives the chart, which ends with the inner block; its child count must then be
    // back where it was.
    Fl_Window w(1000, 600);
    w.end();
    int before = w.children();
    {
        visusynccharts c;
        c.fl_add_visusynccharts(&w, 10, 60, 950, 500, 50, 30);
        EXPECT_EQ(w.children(), before + 1);
    }
    EXPECT_EQ(w.children(), before);
}

TEST(ChartView, WidgetWithoutChartReportsAndIgnoresEvents)
{
    OFL_feuille s(0, 0, 10, 10, nullptr);
    testing::internal::CaptureStderr();
    // With no chart linked, an active sheet reports the event and refuses it. Once deactivated, it
    // refuses without a word.
    EXPECT_EQ(s.handle(1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR in OFL_circuit::handle(): no editor linked !\n");
    s.desactivate();
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(s.last_x, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.handle(1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ChartView, SheetHandsPointerEventsToItsChart)
{
    Fresh f(0);
    OFL_feuille* s = f.chart.sheet;
    // The event position is written straight into FLTK's own fields, which stands in for a real
    // pointer. 44 pixels into the sheet is unit 1 at scale 30.
    Fl::e_x = 10 + 44;
    Fl::e_y = 60 + 44;
    EXPECT_EQ(s->handle(FL_ENTER), 0);  // refused, so that every move comes back
    EXPECT_EQ(s->handle(FL_PUSH), 1);   // taken, so that drag and release follow
    EXPECT_EQ(s->handle(FL_RELEASE), 0);
    // A press and a release at the same place make one state. ASSERT protects the array access on
    // the next line.
    ASSERT_EQ(f.chart.nbr_etats(), 1);
    EXPECT_EQ(f.chart.ma_table_etats()[0].ma_posx(), 1.0);
    EXPECT_EQ(s->last_x, 54);
    EXPECT_EQ(s->last_y, 104);
    // A drag from the new state to empty sheet: nothing in a basic automaton.
    EXPECT_EQ(s->handle(FL_ENTER), 0);
    EXPECT_EQ(s->handle(FL_PUSH), 1);
    Fl::e_x = 300;
    EXPECT_EQ(s->handle(FL_DRAG), 0);
    EXPECT_EQ(s->handle(FL_RELEASE), 0);
    EXPECT_EQ(f.chart.nbr_etats(), 1);
    EXPECT_EQ(f.chart.nbr_transitions(), 0);
    Fl::e_x = 400;
    // The position is noted for a keyboard event too, though the event itself is refused.
    EXPECT_EQ(s->handle(FL_KEYBOARD), 0);
    EXPECT_EQ(s->last_x, 400);
    // An inactive sheet hands nothing on.
    s->desactivate();
    Fl::e_x = 500;
    EXPECT_EQ(s->handle(FL_ENTER), 0);
    EXPECT_EQ(s->handle(FL_PUSH), 0);
    EXPECT_EQ(s->handle(FL_RELEASE), 0);
    EXPECT_EQ(f.chart.nbr_etats(), 1);
    // Deactivating sets the noted position to 0, and the events sent at 500 must not change it.
    EXPECT_EQ(s->last_x, 0);
}

TEST(ChartView, ViewOfAReadChartNumbersNewStatesAfterItsStates)
{
    // Builds seven states "s0" to "s6" in one row, with a comma before each but the first.
    std::string stars;
    for (int i = 0; i < 7; i++)
        stars += std::string(i ? ",\n" : "") + "NS: \"s" + std::to_string(i) + "\" " +
                 std::to_string(i) + " 1 : -1 : ";
    std::unique_ptr<visusynccharts> c =
        view_of_text(chart_text("basic_model:", stars, "From: 0 To: 1 By: : 1 2 \"a\" / 0", "",
                                "\"x\""));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->nbr_etats(), 7);
    EXPECT_EQ(c->nbr_transitions(), 1);
    EXPECT_EQ(c->nbr_actions(), 1);
    EXPECT_EQ(c->mon_nom_module(), "M");
    EXPECT_EQ(c->mon_modele(), 0);
    // Numbering goes on from the count of states read, not from their names, so the next click
    // makes "state7" although no "state0" exists.
    EXPECT_EQ(c->next_state_number, 7);
    EXPECT_EQ(c->scale, 30);
    Attached a(c.get());
    a.click(PX(3), PY(5));
    ASSERT_EQ(c->nbr_etats(), 8);
    EXPECT_EQ(c->ma_table_etats()[7].mon_nom(), "state7");
}

TEST(ChartView, TheEditorsReaderNeverBlocksOnANamedPipe)
{
    // A named pipe as the chart or as its trace file is reported by name
    // and never opened; a chart whose trace is a pipe still loads.
    TempDir dir;
    std::string chart = dir.file("c.cvl"), pipe = dir.file("p.cvl");
    write_file(chart, chart_text("basic_model:", "NS: \"A\" 1 1 : -1 : ", ""));
    // Opening a pipe to read waits until someone writes to it. One is placed where the chart's
    // trace file would be, the other stands in for a chart.
    ASSERT_EQ(mkfifo((chart + ".log").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    alarm(20);  // a reader that opened a pipe would block here
    testing::internal::CaptureStderr();
    std::unique_ptr<visusynccharts> read(parse_visusynccharts(chart));
    std::unique_ptr<visusynccharts> none(parse_visusynccharts(pipe));
    std::string err = testing::internal::GetCapturedStderr();
    // Cancels the timer; left running, its signal would end the whole test program during a later
    // test.
    alarm(0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->nbr_etats(), 1);
    EXPECT_FALSE(none);
    // The text shows the order of events: the first chart is opened and loaded with a complaint
    // about its trace, then the second is refused and gives a null result.
    EXPECT_EQ(err, "ouverture de " + chart + "\nERROR: " + chart +
                       ".log is not a regular file: no trace written\nouverture de " + pipe +
                       "\nERROR: " + pipe + " is not a regular file\nFILE NOT FOUND !\n");
}

TEST(ChartView, ClearEmptiesTheChartButKeepsKindAndName)
{
    std::unique_ptr<visusynccharts> c = view_of_text(
        chart_text("synccharts_model:", "NS: \"a\" 1 1 : -1 : 0,\nNS: \"b\" 3 1 : -1 : ",
                   "From: 0 To: 1 Type: 1 By: : 1 2 \"go\" / 0", "", "\"x\""));
    ASSERT_TRUE(c);
    // The text read above has states, a transition and an action; a type is added as well, so that
    // clearing has one of those to remove too.
    c->add_type("boolean");
    c->clear();
    EXPECT_EQ(c->nbr_etats(), 0);
    EXPECT_EQ(c->nbr_transitions(), 0);
    EXPECT_EQ(c->nbr_actions(), 0);
    EXPECT_EQ(c->nbr_types(), 0);
    EXPECT_EQ(c->nombre_SC(), 0);
    EXPECT_EQ(c->ma_table_etats(), nullptr);
    // Clearing leaves the chart in no mouse mode, which is why the click further down makes no
    // state. change_mode is needed before it can be used again.
    EXPECT_EQ(c->mode, -1);
    EXPECT_EQ(c->next_state_number, 0);
    EXPECT_EQ(c->mon_modele(), 3);
    EXPECT_EQ(c->mon_nom_module(), "M");
    // An emptied chart ignores the mouse.
    Attached a(c.get());
    a.click(PX(1), PY(1));
    EXPECT_EQ(c->nbr_etats(), 0);
}

TEST(ChartView, NoModelKindIgnoresPointerMovesAndReleases)
{
    // No kind is chosen, so it stays -1; moving and releasing must then pass without creating a
    // state.
    visusynccharts c;
    c.def_nom_module("M");
    Attached a(&c);
    c.motion(PX(1), PY(1));
    c.release(PX(1), PY(1));
    EXPECT_EQ(c.nbr_etats(), 0);
}

// ---- Ins ------------------------------------------------------------------------------

TEST(InsMode, ClicksOnEmptySheetCreateNumberedStatesOnWholeUnits)
{
    // The stem of the generated name depends on the kind: "star" in kind 3, "state" in the other
    // three.
    struct {
        int kind;
        char const* first;
        char const* second;
    } cases[] = {{0, "state0", "state1"}, {1, "state0", "state1"}, {2, "state0", "state1"},
                 {3, "star0", "star1"}};
    for (auto const& k : cases) {
        Fresh f(k.kind);
        // The press is 44 pixels in, about 1.47 units, and (44 + 15) / 30 puts the state on 1.
        f.a.click(10 + 44, 60 + 44);
        f.a.click(10 + 100, 60 + 130);
        ASSERT_EQ(f.chart.nbr_etats(), 2) << k.kind;
        cvl_tpen_etat const* s = f.chart.ma_table_etats();
        EXPECT_EQ(s[0].mon_nom(), k.first);
        EXPECT_EQ(s[0].ma_posx(), 1.0);
        EXPECT_EQ(s[0].ma_posy(), 1.0);
        EXPECT_EQ(s[0].mon_type(), 1);
        EXPECT_EQ(s[0].mon_run().ident(), -1);
        EXPECT_TRUE(s[0].mes_actions().empty());
        EXPECT_EQ(s[1].mon_nom(), k.second);
        EXPECT_EQ(s[1].ma_posx(), 3.0);  // (100 + 15) / 30
        EXPECT_EQ(s[1].ma_posy(), 4.0);  // (130 + 15) / 30
        // Two states with no transition between them count as 2; once a transition joins two
        // states the count is 1, as the drag test below shows.
        EXPECT_EQ(f.chart.nombre_SC(), 2);
    }
}

TEST(InsMode, GeneratedNamesSkipNamesAlreadyTaken)
{
    // The running number steps over names in use: 0 is taken, so 1 is used; 2 is taken, so 3 is
    // used; then 4. It is left at 5, ready for the next click.
    Fresh f(0);
    add_state(f.chart, 5, 5, "state0");
    add_state(f.chart, 7, 5, "state2");
    f.a.click(PX(1), PY(1));
    f.a.click(PX(1), PY(3));
    f.a.click(PX(1), PY(5));
    cvl_tpen_etat const* s = f.chart.ma_table_etats();
    ASSERT_EQ(f.chart.nbr_etats(), 5);
    EXPECT_EQ(s[2].mon_nom(), "state1");
    EXPECT_EQ(s[3].mon_nom(), "state3");
    EXPECT_EQ(s[4].mon_nom(), "state4");
    EXPECT_EQ(f.chart.next_state_number, 5);
}

TEST(InsMode, ClickOnAStateMakesSelfLoopsSpreadAboutIt)
{
    Fresh f(3);
    add_state(f.chart, 4, 4);
    // Press and release on the same state make a loop. Three pixels to either side, as in the
    // later clicks, still hit it.
    f.a.click(PX(4), PY(4));
    ASSERT_EQ(f.chart.nbr_transitions(), 1);
    cvl_tpen_transition const& t = f.chart.ma_table_transitions()[0];
    EXPECT_EQ(t.mon_ident_etat_amont(), 0);
    EXPECT_EQ(t.mon_ident_etat_aval(), 0);
    EXPECT_EQ(t.mon_type_trans(), 1);
    EXPECT_EQ(t.ma_receptivite(), "");
    // One loop: placed by the model's spreading, to the right of the state.
    EXPECT_NEAR(t.posx_receptivite(), 4 + 1.2, 1e-9);
    EXPECT_NEAR(t.posy_receptivite(), 4, 1e-9);
    f.a.click(PX(4) + 3, PY(4) - 3);
    f.a.click(PX(4) - 3, PY(4) + 3);
    ASSERT_EQ(f.chart.nbr_transitions(), 3);
    // Three loops: labels a third of a turn apart, 1.2 diameters out.
    for (int k = 0; k < 3; k++) {
        cvl_tpen_transition const& l = f.chart.ma_table_transitions()[k];
        // 6.283 has to stand here in place of a more exact full turn. The difference would shift
        // the labels by several hundred-thousandths, far over the tolerance of 1e-9.
        double a = k * 6.283 / 3;
        EXPECT_NEAR(l.posx_receptivite(), 4 + 1.2 * std::cos(a), 1e-9) << k;
        EXPECT_NEAR(l.posy_receptivite(), 4 + 1.2 * std::sin(a), 1e-9) << k;
        // Four values are the two bend points of a loop.
        EXPECT_EQ(points(l).size(), 4u);
    }
}

TEST(InsMode, DragFromStateToStateMakesAStrongAbort)
{
    Fresh f(0);
    add_state(f.chart, 1, 1);
    add_state(f.chart, 5, 2);
    // The drag ends 4 pixels off the centre, which is still on the state. The transition joins the
    // two states and stores no point for either end.
    f.a.drag(PX(1), PY(1), PX(5) + 4, PY(2) - 4);
    ASSERT_EQ(f.chart.nbr_transitions(), 1);
    cvl_tpen_transition const& t = f.chart.ma_table_transitions()[0];
    EXPECT_EQ(t.mon_ident_etat_amont(), 0);
    EXPECT_EQ(t.mon_ident_etat_aval(), 1);
    EXPECT_EQ(t.mon_type_trans(), 1);
    EXPECT_TRUE(t.mes_points().empty());
    // The label goes half a unit right of and below the middle: (1 + 5) / 2 + 0.5 = 3.5 and (1 +
    // 2) / 2 + 0.5 = 2.0.
    EXPECT_DOUBLE_EQ(t.posx_receptivite(), 3.5);
    EXPECT_DOUBLE_EQ(t.posy_receptivite(), 2.0);
    EXPECT_EQ(f.chart.nombre_SC(), 1);
}

TEST(InsMode, DragFromEmptySheetToAStateMakesAnInitialTransitionFromThePressPoint)
{
    Fresh f(3);
    add_state(f.chart, 4, 2);
    // The press point is kept unrounded, 30 / 30 and 45 / 30, while a new state would be put on
    // whole units.
    f.a.drag(10 + 30, 60 + 45, PX(4), PY(2));
    ASSERT_EQ(f.chart.nbr_transitions(), 1);
    cvl_tpen_transition const& t = f.chart.ma_table_transitions()[0];
    EXPECT_EQ(t.mon_ident_etat_amont(), -1);
    EXPECT_EQ(t.mon_ident_etat_aval(), 0);
    EXPECT_EQ(t.mon_type_trans(), 1);
    EXPECT_EQ(points(t), (std::vector<double>{1.0, 1.5}));
    // The label rule is the same, with the press point as one end: (1.0 + 4) / 2 + 0.5 = 3.0 and
    // (1.5 + 2) / 2 + 0.5 = 2.25.
    EXPECT_DOUBLE_EQ(t.posx_receptivite(), 3.0);
    EXPECT_DOUBLE_EQ(t.posy_receptivite(), 2.25);
}

TEST(InsMode, DragFromAStateToEmptySheetMakesAnExitTransitionOnlyInQuillet)
{
    for (int kind : {0, 1, 2, 3}) {
        Fresh f(kind);
        add_state(f.chart, 1, 1);
        f.a.drag(PX(1), PY(1), 10 + 120, 60 + 45);
        EXPECT_EQ(f.chart.nbr_etats(), 1) << kind;
        // In the other kinds the gesture is dropped in silence, and the release does not make a
        // state on the empty sheet either.
        if (kind != 2) {
            EXPECT_EQ(f.chart.nbr_transitions(), 0) << kind;
            continue;
        }
        ASSERT_EQ(f.chart.nbr_transitions(), 1);
        cvl_tpen_transition const& t = f.chart.ma_table_transitions()[0];
        EXPECT_EQ(t.mon_ident_etat_amont(), 0);
        EXPECT_EQ(t.mon_ident_etat_aval(), -1);
        // An exit transition gets kind 0, unlike those from a state or from empty sheet, which get
        // 1. Its target is -1, and its one point is the unrounded release point.
        EXPECT_EQ(t.mon_type_trans(), 0);
        EXPECT_EQ(points(t), (std::vector<double>{4.0, 1.5}));
        EXPECT_DOUBLE_EQ(t.posx_receptivite(), 3.0);
        EXPECT_DOUBLE_EQ(t.posy_receptivite(), 1.75);
    }
}

TEST(InsMode, ReleaseOnTheSameTransitionAddsUpToTwoBendPoints)
{
    Fresh f(0);
    add_state(f.chart, 1, 1);
    add_state(f.chart, 7, 1);
    add_transition(f.chart, 0, 1, {}, 4, 3);
    // Press and release both lie on the line at y = 1. The release point becomes the bend: three
    // pixels down at scale 30 gives 1 + 3 / 30 = 1.1.
    f.a.drag(PX(2), PY(1), PX(3), PY(1) + 3);
    EXPECT_EQ(points(f.chart.ma_table_transitions()[0]), (std::vector<double>{3.0, 1.1}));
    // The pointer must lie within the bounding box of a slanted segment.
    f.a.drag(PX(5), PY(1) + 2, PX(6), PY(1) + 1);
    EXPECT_EQ(points(f.chart.ma_table_transitions()[0]),
              (std::vector<double>{3.0, 1.1, 6.0, 31.0 / 30}));
    // A third one adds nothing.
    f.a.drag(PX(4), PY(1) + 2, PX(4.5), PY(1) + 2);
    EXPECT_EQ(points(f.chart.ma_table_transitions()[0]).size(), 4u);
    // None of the three drags may make a state or a transition, the refused third one included.
    EXPECT_EQ(f.chart.nbr_etats(), 2);
    EXPECT_EQ(f.chart.nbr_transitions(), 1);
}

TEST(InsMode, ForbiddenGesturesNameTheirDirection)
{
    // Catches the messages, which would otherwise have to be shown; this test runs without a
    // display.
    Sink sink;
    Fresh f(0);
    add_state(f.chart, 1, 1);
    add_state(f.chart, 7, 1);
    add_state(f.chart, 4, 6);
    add_transition(f.chart, 0, 1, {}, 4, 3);
    f.a.drag(PX(4), PY(6), PX(3), PY(1));  // from a state onto a transition
    f.a.drag(PX(3), PY(1), PX(4), PY(6));  // from a transition onto a state
    EXPECT_EQ(messages, (std::vector<std::string>{"STAR to TRANSITION\nFORBIDDEN",
                                                  "TRANSITION to STAR\nFORBIDDEN"}));
    EXPECT_EQ(f.chart.nbr_transitions(), 1);
    EXPECT_TRUE(f.chart.ma_table_transitions()[0].mes_points().empty());
    // A refused gesture must leave no insertion pending, or the next press would start from its
    // remains.
    EXPECT_EQ(f.chart.insert_kind, 0);
}

TEST(InsMode, ReleaseOnALabelOrFromATransitionToEmptySheetDoesNothing)
{
    Fresh f(0);
    add_state(f.chart, 1, 1);
    add_state(f.chart, 7, 1);
    add_transition(f.chart, 0, 1, {}, 4, 5);
    f.a.click(PX(4) + 30, PY(5) + 10);      // on the label box, beyond any text
    // The release is far below the line, so it is no bend point, and a drag that starts on a
    // transition makes no state.
    f.a.drag(PX(3), PY(1), PX(3), PY(10));  // transition to empty sheet
    EXPECT_EQ(f.chart.nbr_etats(), 2);
    EXPECT_EQ(f.chart.nbr_transitions(), 1);
    EXPECT_TRUE(f.chart.ma_table_transitions()[0].mes_points().empty());
}

// ---- Highlight ----------------------------------------------------------------------

TEST(Highlight, TransitionBeatsStateBeatsLabel)
{
    // Label boxes reach right and down from their position, so these labels can be laid over a
    // line and over a state. The second transition runs through 4, 6 to keep its own line away
    // from the points tested.
    Fresh f(0);
    add_state(f.chart, 1, 1);
    add_state(f.chart, 7, 1);
    // The first label's box lies on its own line, the second's on a state.
    add_transition(f.chart, 0, 1, {}, 3.5, 0.8);
    add_transition(f.chart, 1, 0, {4, 6}, 6.6, 0.9);
    f.chart.motion(PX(4), PY(1));  // label and line
    EXPECT_EQ(f.chart.highlight_kind, 2);
    EXPECT_EQ(f.chart.highlight_index, 0);
    f.chart.motion(PX(6.7), PY(0.95));  // label and state
    EXPECT_EQ(f.chart.highlight_kind, 1);
    EXPECT_EQ(f.chart.highlight_index, 1);
    // This is 230, 40 on the sheet, 20 pixels right of the state's centre at 210, 30 and so
    // outside it. It is still 32 right of and 13 below the label's position.
    f.chart.motion(240, 100);  // label only, right of the disc
    EXPECT_EQ(f.chart.highlight_kind, 3);
    EXPECT_EQ(f.chart.highlight_index, 1);
    f.chart.motion(PX(4), PY(8));
    EXPECT_EQ(f.chart.highlight_kind, 0);
}

TEST(Highlight, StateIsHitInTheSquareAroundItsDisc)
{
    Fresh f(0);
    add_state(f.chart, 2, 2);
    int cx = PX(2), cy = PY(2);
    // The square is half open: 15 pixels left or up is a hit, 15 right or down is not. The corner
    // at -15, -15 counts, though it lies outside the disc.
    struct {
        int x, y, hit;
    } cases[] = {{cx, cy, 1},          {cx - 15, cy - 15, 1}, {cx + 14, cy + 14, 1},
                 {cx + 15, cy, 0},     {cx, cy + 15, 0},      {cx - 16, cy, 0}};
    for (auto const& k : cases) {
        f.chart.motion(k.x, k.y);
        EXPECT_EQ(f.chart.highlight_kind, k.hit) << k.x - cx << "," << k.y - cy;
    }
}

// ---- Mov ----------------------------------------------------------------------------

TEST(MovMode, StateLandsOnTheNearestUnitWithItsSelfLoopsAndInitialTransitions)
{
    Fresh f(3);
    add_state(f.chart, 2, 2);
    add_state(f.chart, 8, 2);
    add_transition(f.chart, 0, 0, {3, 3, 3, 1}, 3, 2);     // self loop
    add_transition(f.chart, -1, 0, {0.5, 0.5}, 1, 1);      // initial
    add_transition(f.chart, 1, 0, {5, 4}, 5, 4.5);         // ordinary incoming
    f.chart.change_mode(visusynccharts::mode_mov);
    // 4.4 and 5.6 round to 4 and 6, so the state moves by 2, 4. What belongs to it moves by that
    // rounded step, not by the pointer's 2.4, 3.6.
    f.a.drag(PX(2), PY(2), PX(4.4), PY(5.6));
    cvl_tpen_etat const& s = f.chart.ma_table_etats()[0];
    EXPECT_EQ(s.ma_posx(), 4.0);
    EXPECT_EQ(s.ma_posy(), 6.0);
    cvl_tpen_transition const* t = f.chart.ma_table_transitions();
    // The loop's points go from 3, 3 and 3, 1 to 5, 7 and 5, 5, and its label from 3, 2 to 5, 6.
    EXPECT_EQ(points(t[0]), (std::vector<double>{5, 7, 5, 5}));
    EXPECT_EQ(t[0].posx_receptivite(), 5.0);
    EXPECT_EQ(t[0].posy_receptivite(), 6.0);
    EXPECT_EQ(points(t[1]), (std::vector<double>{2.5, 4.5}));
    // A transition from another state keeps its points and its label; just its end follows the
    // moved state.
    EXPECT_EQ(points(t[2]), (std::vector<double>{5, 4}));
    EXPECT_EQ(t[2].posx_receptivite(), 5.0);
}

TEST(MovMode, LabelIsPickedAnywhereInItsBoxAndFollowsThePointer)
{
    Fresh f(0);
    add_state(f.chart, 1, 1);
    add_state(f.chart, 7, 1);
    add_transition(f.chart, 0, 1, {}, 4, 5);
    f.chart.change_mode(visusynccharts::mode_mov);
    f.a.drag(PX(4) + 38, PY(5) + 19, 10 + 200, 60 + 100);
    cvl_tpen_transition const& t = f.chart.ma_table_transitions()[0];
    // The label lands 15 pixels, half a unit, left of and above the pointer: 200 - 15 and 100 -
    // 15. The offset of 38, 19 at which it was picked is not kept.
    EXPECT_DOUBLE_EQ(t.posx_receptivite(), 185.0 / 30);
    EXPECT_DOUBLE_EQ(t.posy_receptivite(), 85.0 / 30);
}

TEST(MovMode, NearestBendPointMovesToThePointer)
{
    Fresh f(0);
    add_state(f.chart, 1, 1);
    add_state(f.chart, 9, 1);
    add_transition(f.chart, 0, 1, {3, 3, 7, 3}, 5, 5);
    f.chart.change_mode(visusynccharts::mode_mov);
    // Picked on the segment between the bend points, nearer the second.
    f.a.drag(PX(6), PY(3), PX(6.5), PY(4));
    EXPECT_EQ(points(f.chart.ma_table_transitions()[0]), (std::vector<double>{3, 3, 6.5, 4}));
    // Dragged above and left of the sheet, the nearest one stops at its edge.
    f.a.drag(PX(3), PY(3), PX(0) - 50, PY(0) - 50);
    EXPECT_EQ(points(f.chart.ma_table_transitions()[0]), (std::vector<double>{0, 0, 6.5, 4}));
}

// ---- Del and Edit ---------------------------------------------------------------------

TEST(DelMode, StateGoesWithItsTransitionsLabelsStay)
{
    Fresh f(1);
    add_state(f.chart, 1, 1);
    add_state(f.chart, 5, 1);
    add_state(f.chart, 9, 1);
    add_transition(f.chart, 0, 1, {}, 3, 3);
    add_transition(f.chart, 1, 2, {}, 7, 3);
    // The bend at 5, 6 keeps this line clear of the middle state, which a straight line from 9, 1
    // to 1, 1 would cross.
    add_transition(f.chart, 2, 0, {5, 6}, 5, 7);
    f.chart.change_mode(visusynccharts::mode_del);
    f.a.click(PX(3) + 20, PY(3) + 10);  // a label: nothing
    EXPECT_EQ(f.chart.nbr_transitions(), 3);
    f.a.click(PX(5), PY(1));
    ASSERT_EQ(f.chart.nbr_etats(), 2);
    ASSERT_EQ(f.chart.nbr_transitions(), 1);
    cvl_tpen_transition const& t = f.chart.ma_table_transitions()[0];
    // The middle state takes the two transitions that touch it along. State 2 becomes state 1, so
    // the remaining transition from 2 to 0 must now read 1 to 0.
    EXPECT_EQ(t.mon_ident_etat_amont(), 1);
    EXPECT_EQ(t.mon_ident_etat_aval(), 0);
    // The highlighted index may no longer exist after a deletion, so the highlight is cleared.
    EXPECT_EQ(f.chart.highlight_kind, 0);
    // Hits the last transition at its bend point. Without it the two states left are unconnected
    // and count as 2.
    f.a.click(PX(5), PY(6));
    EXPECT_EQ(f.chart.nbr_transitions(), 0);
    EXPECT_EQ(f.chart.nombre_SC(), 2);
}

TEST(EditMode, PressOnNothingOrOnALabelOpensNoEditor)
{
    Fresh f(0);
    add_state(f.chart, 1, 1);
    add_state(f.chart, 7, 1);
    add_transition(f.chart, 0, 1, {}, 4, 5);
    f.chart.change_mode(visusynccharts::mode_edit);
    // The first click falls in the label's box, the second on empty sheet. No script is there to
    // answer a dialog, so both presses must return without opening one.
    f.a.click(PX(4) + 5, PY(5) + 5);
    f.a.click(PX(4), PY(8));
    EXPECT_EQ(f.chart.nbr_etats(), 2);
    EXPECT_EQ(f.chart.nbr_transitions(), 1);
}
