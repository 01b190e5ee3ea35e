// The state and transition editors, run for real under a private X
// server: a script answers each dialog from inside its polling loop the way
// a user would (typing into its fields, picking menu items, pressing Ok or
// Cancel, closing the window).

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Button.H>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "OFD_element_forms.h"
#include "dialog_script.h"
#include "editor_test_util.h"
#include "widget_search.h"

using namespace edtest;

namespace {

// GoogleTest runs SetUp once before the first test, so the display is opened a single time and
// shared by the tests below. The name and argument vector are static, so their addresses stay
// valid after SetUp returns, and argv ends in a null pointer as it would in main.
class FormsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    static char name[] = "element_forms_test";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    fl_initialize(&argc, argv, "element_forms_test", nullptr, 0);
  }
};

::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new FormsEnvironment);

// The shown editor dialog: an untitled window with an "Ok" button.
Fl_Window* dialog()
{
    // Both a null label and an empty one count as untitled. The null result means the dialog is
    // not up yet; on_dialog turns it into a step that is tried again.
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
        if ((!w->label() || !*w->label()) && widget_labelled(w, "Ok")) return w;
    return nullptr;
}

// Gives null when the labelled widget is not an Fl_Input. The steps dereference the result at
// once, so the label has to be one the open dialog has.
Fl_Input* input(Fl_Window* w, const char* label) { return dynamic_cast<Fl_Input*>(widget_labelled(w, label)); }

// The 14 unlabelled action lines, in order.
std::vector<Fl_Input*> action_lines(Fl_Window* w)
{
    std::vector<Fl_Input*> r;
    // The null label is what tells an action line from the named fields such as "Label" or
    // "Condition". A field with an empty string as its label would be left out.
    for (Fl_Input* i : widgets_of<Fl_Input>(w))
        if (!i->label()) r.push_back(i);
    return r;
}

// A step that acts on the dialog once it is shown.
std::function<bool()> on_dialog(std::function<void(Fl_Window*)> act)
{
    // The action is captured by value because the step runs later, from inside the dialog's loop,
    // when the argument of on_dialog is long gone. False leaves the step pending, true lets the
    // script go on.
    return [act] {
        Fl_Window* w = dialog();
        if (!w) return false;
        act(w);
        return true;
    };
}

// Runs the button's callback directly, without mouse events. The label pointer is kept in the
// step, so it must outlive the script; string literals do.
std::function<bool()> press(const char* button)
{
    return on_dialog([button](Fl_Window* w) { widget_labelled(w, button)->do_callback(); });
}

// Waits for a message box (an untitled window without "Ok"), keeps its
// texts and closes it.
std::function<bool()> read_box(std::vector<std::string>* texts)
{
    // The vector is captured by pointer and filled while the dialog runs, so the caller must keep
    // it alive until activation returns.
    return [texts] {
        for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
            if ((w->label() && *w->label()) || widget_labelled(w, "Ok")) continue;
            std::vector<Fl_Widget*> all;
            all_widgets(w, all);
            // Collects the labels of whatever widgets the box holds, so callers search for their
            // text and do not count on its place. The copies are made before hide(), while the
            // widgets still have their strings.
            for (Fl_Widget* c : all)
                if (c->label()) texts->push_back(c->label());
            w->hide();
            return true;
        }
        return false;
    };
}

// Copies the texts into strings of its own, so they can be compared after the dialog has closed
// and after its fields have been typed over.
std::vector<std::string> texts_of(std::vector<Fl_Input*> const& lines)
{
    std::vector<std::string> r;
    for (Fl_Input* i : lines) r.push_back(i->value());
    return r;
}

// A chart of the given kind named M with the actions a0 .. a(n-1) and the
// runs given by module name.
struct Chart {
  visusynccharts chart;
  Fl_Window parent{200, 100};
  Chart(int kind, int actions, std::vector<std::string> runs = {})
  {
      // An FLTK window becomes the current group when it is built. Without end(), widgets created
      // later would be added to this parent.
      parent.end();
      chart.select_modele(kind);
      chart.def_nom_module("M");
      std::vector<std::string> table;
      for (int i = 0; i < actions; i++) table.push_back("a" + std::to_string(i));
      chart.def_table_actions(table);
      std::list<cvl_declaration_variables> none;
      for (auto const& r : runs) {
          // A run is known by its place in this table: with {"counter", "abc"}, "counter" is run 0
          // and "abc" is run 1. The library and function names and the empty lists are filler.
          cvl_declaration_progs p(std::string("lib"), std::string("f"), r, none, none, none);
          chart.add_fin_progs_externes(p);
      }
  }
};

// Puts the state at 2, 3, which the Ok test uses to see that editing leaves the position alone.
// The default run, -1 with no parameters, stands for no run.
cvl_tpen_etat state_with(int type, std::string name, std::list<int> actions,
                         cvl_run_instance run = cvl_run_instance(-1, ""))
{
    return cvl_tpen_etat(type, &name, 2.0, 3.0, run, &actions);
}

std::list<int> first_ids(int n)
{
    // With n = 16 this gives 0 to 15, two ids more than the dialog has lines, so actions 14 and 15
    // are the ones a test can watch being carried past the fields.
    std::list<int> r;
    for (int i = 0; i < n; i++) r.push_back(i);
    return r;
}

}  // namespace

// ---- State editor -------------------------------------------------------------

TEST(StateEditor, ShowsTheStateAndTheFirst14ActionsCancelChangesNothing)
{
    Chart c(3, 16, {"counter"});
    cvl_tpen_etat s = state_with(2, "S1", first_ids(16), cvl_run_instance(0, "a/b"));
    OFD_star_form form(&c.parent, s);
    std::vector<std::string> lines;
    // Each flag starts as the opposite of what is expected, so a first step that did not run makes
    // the test fail.
    bool n = true, f = false, shown = false;
    std::string name, run, params;
    Script script({on_dialog([&](Fl_Window* w) {
                       // The fields are read inside the step, while the dialog is open; the values
                       // are compared after activation has returned.
                       lines = texts_of(action_lines(w));
                       name = input(w, "Label")->value();
                       run = input(w, "Run")->value();
                       params = input(w, "Run parameters")->value();
                       shown = input(w, "Run")->visible() && input(w, "Run parameters")->visible();
                       n = static_cast<Fl_Button*>(widget_labelled(w, "N"))->value();
                       f = static_cast<Fl_Button*>(widget_labelled(w, "F"))->value();
                       // The parent is inactive while the dialog is up and has to be active again
                       // once activation returns, also after Cancel.
                       EXPECT_FALSE(c.parent.active());
                       fl_set_Sinput(action_lines(w)[0], "typed but cancelled");
                   }),
                   press("Cancel")});
    // activation keeps control until the dialog closes, so the script has to exist before the
    // call. It returns 0 for Cancel and 1 for Ok.
    EXPECT_EQ(form.activation(c.chart), 0);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(c.parent.active());
    EXPECT_EQ(lines.size(), 14u);
    // EXPECT_EQ on the size does not stop the test, so the loop also checks the real length before
    // it indexes.
    for (int k = 0; k < 14 && k < static_cast<int>(lines.size()); k++)
        EXPECT_EQ(lines[k], "a" + std::to_string(k));
    EXPECT_EQ(name, "S1");
    EXPECT_EQ(run, "counter");
    EXPECT_EQ(params, "a/b");
    EXPECT_TRUE(shown);
    EXPECT_FALSE(n);
    // The state was built with type 2, which lights "F". Type 1 belongs to "N", as the next test
    // shows by picking it.
    EXPECT_TRUE(f);
    EXPECT_EQ(c.chart.nbr_actions(), 16);
    EXPECT_EQ(form.value().mes_actions().size(), 16u);
}

TEST(StateEditor, OkAppliesTypeNameRunAndActionsAndKeepsActionsPastTheLines)
{
    Chart c(3, 16, {"counter", "other"});
    // "same" stands at 1 and 3, so the result tells which duplicate a typed text is matched to:
    // the last one, 3.
    c.chart.def_table_actions({"a0", "same", "a2", "same", "a4", "a5", "a6", "a7", "a8", "a9",
                               "a10", "a11", "a12", "a13", "a14", "a15"});
    cvl_tpen_etat s = state_with(2, "S1", first_ids(16));
    OFD_star_form form(&c.parent, s);
    Script script({on_dialog([&](Fl_Window* w) {
                       // setonly() switches this button on and the other radio buttons of its
                       // group off, as a user's click would.
                       static_cast<Fl_Button*>(widget_labelled(w, "N"))->setonly();
                       // The name loses its outer blanks, and the blank inside becomes an
                       // underscore: "my_state".
                       fl_set_Sinput(input(w, "Label"), "  my state  ");
                       // The run is looked up without its outer blanks, so " counter " finds run
                       // 0. The parameters on the next line are kept exactly as typed.
                       fl_set_Sinput(input(w, "Run"), " counter ");
                       fl_set_Sinput(input(w, "Run parameters"), " x, y ");
                       std::vector<Fl_Input*> l = action_lines(w);
                       // Actions are trimmed at the ends, but the two blanks inside stay, so this
                       // becomes the new text "do  it".
                       fl_set_Sinput(l[0], "  do  it  ");
                       fl_set_Sinput(l[1], "same");
                       fl_set_Sinput(l[2], "z");
                       // Trimmed, this equals the "z" of the line before, so both lines share one
                       // new table entry and its id appears twice in the state.
                       fl_set_Sinput(l[3], " z");
                       for (int k = 4; k < 14; k++) fl_set_Sinput(l[k], k == 9 ? "   " : "");
                   }),
                   press("Ok")});
    ASSERT_EQ(form.activation(c.chart), 1);
    cvl_tpen_etat e = form.value();
    EXPECT_EQ(e.mon_type(), 1);
    EXPECT_EQ(e.mon_nom(), "my_state");
    EXPECT_EQ(e.mon_run().ident(), 0);
    EXPECT_EQ(e.mon_run().renomage(), " x, y ");
    EXPECT_DOUBLE_EQ(e.mon_diametre(), 7 / 3.4);
    // Two new texts are appended to the 16 old ones. Texts no longer used stay in the table here;
    // it is the chart's Edit mode that drops them. ASSERT guards the two reads below.
    ASSERT_EQ(c.chart.nbr_actions(), 18);
    EXPECT_EQ(c.chart.action(16), "do  it");
    EXPECT_EQ(c.chart.action(17), "z");
    EXPECT_EQ(e.mes_actions(), (std::list<int>{16, 3, 17, 17, 14, 15}));
    EXPECT_EQ(e.ma_posx(), 2.0);
    EXPECT_EQ(e.mon_nom_genere(), s.mon_nom_genere());
}

TEST(StateEditor, RunFieldDecidesRunAndDiameter)
{
    // The diameter follows the length of the run's name: 7 letters give 7 / 3.4, about 2.06, while
    // 3 give 0.88, which is raised to 1.0. An empty field removes the run silently; an unknown
    // name removes it with a message.
    struct {
        const char* typed;
        int run;
        double diameter;
        bool box;
    } cases[] = {
        {"counter", 0, 7 / 3.4, false},
        {"abc", 1, 1.0, false},  // 3 / 3.4 is floored at 1.0
        {"", -1, 1.0, false},
        {"nope", -1, 1.0, true},
    };
    for (auto const& k : cases) {
        Chart c(3, 0, {"counter", "abc"});
        cvl_tpen_etat s = state_with(1, "S", {}, cvl_run_instance(0, "old"));
        // 2.5 is none of the expected diameters, so a form that left the diameter alone would fail
        // in every case.
        s.change_mon_diametre(2.5);
        OFD_star_form form(&c.parent, s);
        std::vector<std::string> box;
        std::vector<std::function<bool()>> steps = {
            on_dialog([&](Fl_Window* w) { fl_set_Sinput(input(w, "Run"), k.typed); }), press("Ok")};
        // The message box comes up in answer to Ok, so its step has to follow the press.
        if (k.box) steps.push_back(read_box(&box));
        Script script(steps);
        ASSERT_EQ(form.activation(c.chart), 1) << k.typed;
        EXPECT_TRUE(script.finished()) << k.typed;
        cvl_tpen_etat e = form.value();
        EXPECT_EQ(e.mon_run().ident(), k.run) << k.typed;
        EXPECT_DOUBLE_EQ(e.mon_diametre(), k.diameter) << k.typed;
        if (k.run == -1) {
            // The parameters "old" go together with the run they belonged to.
            EXPECT_EQ(e.mon_run().renomage(), "") << k.typed;
        }
        if (k.box) {
            bool found = false;
            for (auto const& t : box) found = found || t == "nope\n\nNOT FOUND in runs table: deleted !";
            EXPECT_TRUE(found) << ::testing::PrintToString(box);
        }
    }
}

TEST(StateEditor, HiddenRunFieldsKeepTheStatesRun)
{
    // In these two kinds the run fields are hidden. Ok must then keep run 0 and its parameters
    // "p", though the name is changed in the same dialog.
    for (int kind : {0, 1}) {
        Chart c(kind, 0, {"counter"});
        cvl_tpen_etat s = state_with(1, "S", {}, cvl_run_instance(0, "p"));
        s.change_mon_diametre(1.0);
        OFD_star_form form(&c.parent, s);
        bool hidden = false;
        Script script({on_dialog([&](Fl_Window* w) {
                           hidden = !input(w, "Run")->visible() &&
                                    !input(w, "Run parameters")->visible();
                           fl_set_Sinput(input(w, "Label"), "T");
                       }),
                       press("Ok")});
        ASSERT_EQ(form.activation(c.chart), 1);
        EXPECT_TRUE(hidden) << kind;
        EXPECT_EQ(form.value().mon_nom(), "T");
        EXPECT_EQ(form.value().mon_run(), cvl_run_instance(0, "p")) << kind;
    }
}

TEST(StateEditor, BlankNameBecomesEmptyClosingTheWindowCancels)
{
    Chart c(0, 0);
    cvl_tpen_etat s = state_with(1, "S", {});
    {
        OFD_star_form form(&c.parent, s);
        // Four blanks give an empty name and not underscores, so trimming comes before blanks are
        // replaced.
        Script script({on_dialog([](Fl_Window* w) { fl_set_Sinput(input(w, "Label"), "    "); }),
                       press("Ok")});
        ASSERT_EQ(form.activation(c.chart), 1);
        EXPECT_EQ(form.value().mon_nom(), "");
    }
    {
        OFD_star_form form(&c.parent, s);
        Script script({on_dialog([](Fl_Window* w) {
            fl_set_Sinput(action_lines(w)[0], "new");
            // Hiding the window stands for closing it by hand. It counts as Cancel: the result is
            // 0, and the text just typed does not reach the action table.
            w->hide();
        })});
        EXPECT_EQ(form.activation(c.chart), 0);
        EXPECT_EQ(c.chart.nbr_actions(), 0);
        EXPECT_TRUE(c.parent.active());
    }
}

// ---- Transition editor ------------------------------------------------------------

TEST(TransitionEditor, KindMenuTriggerAndActionsInSyncCharts)
{
    Chart c(3, 16);
    // "x" stands at 0 and 2, to show that the transition editor also matches a typed text to the
    // last duplicate.
    c.chart.def_table_actions({"x", "a1", "x", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10",
                               "a11", "a12", "a13", "a14", "a15"});
    cvl_tpen_transition t(0, 1, 1, 4.0, 5.0, "go", first_ids(16));
    OFD_trans_form form(&c.parent, t, 3);
    std::string label_before, label_after, trigger;
    int trigger_y = 0;
    bool all_active = true;
    Script script({on_dialog([&](Fl_Window* w) {
                       Fl_Menu_Button* m = widgets_of<Fl_Menu_Button>(w)[0];
                       label_before = m->label();
                       trigger = input(w, "Condition")->value();
                       trigger_y = input(w, "Condition")->y();
                       // In SyncCharts the four kinds can all be picked. The place of an item in
                       // the menu is also the transition kind it sets.
                       for (int i = 0; i < 4; i++) all_active = all_active && m->menu()[i].active();
                       // Passes the choice through the menu button as a user's pick would. The new
                       // label is read in a separate step, after the dialog has had a turn of its
                       // loop.
                       m->picked(&m->menu()[3]);
                   }),
                   on_dialog([&](Fl_Window* w) {
                       label_after = widgets_of<Fl_Menu_Button>(w)[0]->label();
                       fl_set_Sinput(input(w, "Condition"), "  <1> a and b ");
                       std::vector<Fl_Input*> l = action_lines(w);
                       fl_set_Sinput(l[0], "  emit  o  ");
                       fl_set_Sinput(l[1], "x");
                       fl_set_Sinput(l[2], "x ");
                       for (int k = 3; k < 14; k++) fl_set_Sinput(l[k], "");
                   }),
                   press("Ok")});
    ASSERT_EQ(form.activation(c.chart, t), 1);
    EXPECT_EQ(label_before, " Strong transition ");
    EXPECT_EQ(label_after, " Normal Term. transition ");
    EXPECT_EQ(trigger, "go");
    // The field sits at 70 while the kind menu is shown, and at 40 in the kinds that hide the
    // menu.
    EXPECT_EQ(trigger_y, 70);
    EXPECT_TRUE(all_active);
    cvl_tpen_transition e = form.value();
    EXPECT_EQ(e.mon_type_trans(), 3);
    // Unlike names and actions, the condition is stored as typed, outer blanks included.
    EXPECT_EQ(e.ma_receptivite(), "  <1> a and b ");
    ASSERT_EQ(c.chart.nbr_actions(), 17);
    EXPECT_EQ(c.chart.action(16), "emit  o");
    // "emit  o" is new and gets 16; "x" and "x " both find 2. The eleven emptied lines give
    // nothing, and 14 and 15 are carried over.
    EXPECT_EQ(e.mes_actions(), (std::list<int>{16, 2, 2, 14, 15}));
    EXPECT_EQ(e.mon_ident_etat_amont(), 0);
    EXPECT_EQ(e.posx_receptivite(), 4.0);
}

TEST(TransitionEditor, QuilletGreysTheSuspendItemAndKeepsAnUnpickedKind)
{
    Chart c(2, 0);
    // The transition already has kind 2, whose menu item is greyed in this chart kind. The item
    // cannot be picked, yet Ok without a pick must keep the kind.
    cvl_tpen_transition t(0, 1, 2, 4.0, 5.0, "go", {});
    OFD_trans_form form(&c.parent, t, 2);
    std::string label;
    bool suspend_active = true, others_active = true, shown = false;
    Script script({on_dialog([&](Fl_Window* w) {
                       Fl_Menu_Button* m = widgets_of<Fl_Menu_Button>(w)[0];
                       label = m->label();
                       shown = m->visible();
                       suspend_active = m->menu()[2].active();
                       others_active = m->menu()[0].active() && m->menu()[1].active() &&
                                       m->menu()[3].active();
                   }),
                   press("Ok")});
    ASSERT_EQ(form.activation(c.chart, t), 1);
    EXPECT_EQ(label, " Suspend transition ");
    EXPECT_TRUE(shown);
    EXPECT_FALSE(suspend_active);
    EXPECT_TRUE(others_active);
    EXPECT_EQ(form.value().mon_type_trans(), 2);
}

TEST(TransitionEditor, AutomatonKindsHideTheKindMenu)
{
    // With the menu hidden, nothing in the dialog can change the kind, so the 3 given below has to
    // survive Ok while the condition is updated.
    for (int kind : {-1, 0, 1}) {
        Chart c(kind, 0);
        cvl_tpen_transition t(0, 1, 3, 4.0, 5.0, "go", {});
        OFD_trans_form form(&c.parent, t, kind);
        bool shown = true;
        int y = 0;
        Script script({on_dialog([&](Fl_Window* w) {
                           shown = widgets_of<Fl_Menu_Button>(w)[0]->visible();
                           y = input(w, "Condition")->y();
                           fl_set_Sinput(input(w, "Condition"), "b");
                       }),
                       press("Ok")});
        ASSERT_EQ(form.activation(c.chart, t), 1);
        EXPECT_FALSE(shown) << kind;
        EXPECT_EQ(y, 40) << kind;
        EXPECT_EQ(form.value().mon_type_trans(), 3) << kind;
        EXPECT_EQ(form.value().ma_receptivite(), "b") << kind;
    }
}

// ---- Through the chart view's Edit mode ---------------------------------------

TEST(EditMode, OkWritesTheStateBackRespreadsLoopsAndDropsUnusedActions)
{
    Chart c(3, 0);
    c.chart.def_table_actions({"old", "kept"});
    std::string name = "A";
    std::list<int> acts = {0};
    cvl_tpen_etat s(1, &name, 4.0, 4.0, cvl_run_instance(-1, ""), &acts);
    c.chart.add_fin_etat(s);
    // The loop is put well away from the state at 4, 4, so it reaches its expected place only if
    // the loops are spread again after Ok.
    std::list<double> pts = {9, 9, 9, 8};
    cvl_tpen_transition loop(0, 0, 1, pts, 9, 9);
    c.chart.add_fin_transition(loop);
    c.chart.ma_table_transitions()[0].modif_actions({1});
    Attached a(&c.chart);
    c.chart.change_mode(visusynccharts::mode_edit);
    // No pointer motion comes before the press, so the highlighted element is set by hand: kind 1
    // is a state, 0 its index.
    c.chart.highlight_kind = 1;
    c.chart.highlight_index = 0;
    Script script({on_dialog([](Fl_Window* w) {
                       fl_set_Sinput(input(w, "Label"), "B");
                       fl_set_Sinput(action_lines(w)[0], "");
                   }),
                   press("Ok")});
    // The press opens the editor and returns once it is closed, so the script must be ready
    // beforehand.
    c.chart.push(PX(4), PY(4));
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(c.chart.ma_table_etats()[0].mon_nom(), "B");
    EXPECT_TRUE(c.chart.ma_table_etats()[0].mes_actions().empty());
    EXPECT_EQ(c.chart.table_actions(), (std::vector<std::string>{"kept"}));
    // Emptying the line leaves "old" without a user. It is dropped, "kept" moves from 1 to 0, and
    // the transition's id has to be renumbered with it.
    EXPECT_EQ(c.chart.ma_table_transitions()[0].mes_actions(), (std::list<int>{0}));
    // A single loop has its label 1.2 to the right of the state: 4 + 1.2.
    EXPECT_NEAR(c.chart.ma_table_transitions()[0].posx_receptivite(), 5.2, 1e-9);
}

// Both presses use the same transition. The blocks end the first script before the second starts,
// and the Cancel pass leaves "go" in place for the Ok pass to replace.
TEST(EditMode, OkWritesTheTransitionBackCancelLeavesItAsItWas)
{
    Chart c(3, 0);
    c.chart.def_table_actions({"old"});
    std::string na = "A", nb = "B";
    cvl_tpen_etat s1(1, &na, 1.0, 1.0, cvl_run_instance(-1, ""), nullptr);
    cvl_tpen_etat s2(1, &nb, 7.0, 1.0, cvl_run_instance(-1, ""), nullptr);
    c.chart.add_fin_etat(s1);
    c.chart.add_fin_etat(s2);
    cvl_tpen_transition t(0, 1, 1, 4.0, 3.0, "go", {0});
    c.chart.add_fin_transition(t);
    Attached a(&c.chart);
    c.chart.change_mode(visusynccharts::mode_edit);
    // Kind 2 is a transition. The press at 4, 1 lies on the straight line between the two states.
    c.chart.highlight_kind = 2;
    c.chart.highlight_index = 0;
    {
        Script script({on_dialog([](Fl_Window* w) { fl_set_Sinput(input(w, "Condition"), "stop"); }),
                       press("Cancel")});
        c.chart.push(PX(4), PY(1));
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(c.chart.ma_table_transitions()[0].ma_receptivite(), "go");
    }
    {
        Script script({on_dialog([](Fl_Window* w) {
                           fl_set_Sinput(input(w, "Condition"), "stop");
                           fl_set_Sinput(action_lines(w)[0], "new one");
                       }),
                       press("Ok")});
        c.chart.push(PX(4), PY(1));
        EXPECT_TRUE(script.finished());
    }
    cvl_tpen_transition const& e = c.chart.ma_table_transitions()[0];
    EXPECT_EQ(e.ma_receptivite(), "stop");
    // "old" loses its last user and is dropped, so the new text ends up at 0 and the transition
    // refers to it there.
    EXPECT_EQ(c.chart.table_actions(), (std::vector<std::string>{"new one"}));
    EXPECT_EQ(e.mes_actions(), (std::list<int>{0}));
    EXPECT_EQ(e.mon_ident_etat_aval(), 1);
}
