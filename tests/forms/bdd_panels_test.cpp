// The BDD-valued simulator panels checked through their widgets under a
// private X server; presses are queued the way FLTK queues a real click.

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>

#include <string>
#include <vector>

#include "formspp.h"
#include "widget_search.h"

namespace {

// Brings the toolkit up once for the whole binary: gtest calls SetUp() of a registered global
// environment before the first test, so every fixture below can create windows straight away.
// gtest owns the registered object and deletes it itself.
class FormsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Static storage keeps the name and the null-terminated argument array valid after SetUp()
    // returns.
    static char name[] = "bdd_panels_test";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    fl_initialize(&argc, argv, "bdd_panels_test", nullptr, 0);
  }
};

::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new FormsEnvironment);

// Browser lines are numbered from 1, hence the loop bounds. For the output panel this yields the
// page on show, not all rows that were added.
std::vector<std::string> lines_of(Fl_Browser* b) {
  std::vector<std::string> r;
  for (int i = 1; i <= b->size(); i++) r.push_back(b->text(i));
  return r;
}

// Turns a function into text the tests can compare: "." joins the literals of a product and "!"
// marks a complemented one, as in "a.b.!c.d".
std::string sop(bddpp_manager& m, const bdd& f) {
  return m.Print_sop_to_String("+", ".", "!", "", f, 0);
}

// ---- Input panel ---------------------------------------------------------------

class BddInputPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The creation order matters: the tests add rows in this order and read tick patterns such as
    // "1101" as a, b, c, d.
    for (const char* n : {"a", "b", "c", "d"}) vars.push_back(m.New_var_last(n));
    window = new Fl_Window(500, 300, "bdd input panel test");
    panel = new OFD_bdd_simulator_input(window, &m, 100, 300);
    // A new Fl_Window becomes FLTK's current group, so it is closed only after the panel has made
    // its widgets; otherwise widgets created later could end up inside it.
    window->end();
    window->show();
    std::vector<Fl_Check_Browser*> lists = widgets_of<Fl_Check_Browser>(window);
    // A failed ASSERT in SetUp() makes gtest skip the test body but still run TearDown(). The two
    // lists are told apart only by the order in which the search returns them.
    ASSERT_EQ(lists.size(), 2u);
    signal = lists[0];
    sticky = lists[1];
    go = widget_labelled(window, "GO");
    init_b = widget_labelled(window, "INIT");
    quit_b = widget_labelled(window, "QUIT");
    ASSERT_TRUE(go && init_b && quit_b);
  }
  // The panel is deleted first, while the window it was given still exists.
  void TearDown() override {
    delete panel;
    delete window;
  }
  // One character a row from the top, '1' for ticked, so that a whole list is compared as a single
  // string.
  static std::string ticks(Fl_Check_Browser* b) {
    std::string s;
    for (int i = 1; i <= b->nitems(); i++) s += b->checked(i) ? '1' : '0';
    return s;
  }
  // A '0' clears its row rather than skipping it. Rows beyond the end of the pattern keep their
  // state.
  static void tick(Fl_Check_Browser* b, const std::string& pattern) {
    for (size_t i = 0; i < pattern.size(); i++) b->checked(static_cast<int>(i) + 1, pattern[i] == '1');
  }
  // Polls until the panel answers something other than an empty poll.
  bdd press(Fl_Widget* button, int* init, int* quit) {
    // do_callback() acts at once, without an event loop, and a single check() call then collects
    // the answer.
    button->do_callback();
    return panel->check(init, quit);
  }

  // Declared before vars because members are destroyed in reverse order: the handles go while
  // their manager still exists.
  bddpp_manager m;
  std::vector<bdd> vars;
  Fl_Window* window = nullptr;
  OFD_bdd_simulator_input* panel = nullptr;
  Fl_Check_Browser* signal = nullptr;
  Fl_Check_Browser* sticky = nullptr;
  Fl_Widget* go = nullptr;
  Fl_Widget* init_b = nullptr;
  Fl_Widget* quit_b = nullptr;
};

// Pins exact pixels for a panel built with 100 and 300. The lists end at 30 + 230 = 260, which
// leaves 10 pixels above the buttons at 270.
TEST_F(BddInputPanel, LayoutMatchesTheIntegerPanel) {
  EXPECT_EQ((std::vector<int>{signal->x(), signal->y(), signal->w(), signal->h()}),
            (std::vector<int>{110, 30, 180, 230}));
  EXPECT_EQ((std::vector<int>{sticky->x(), sticky->y(), sticky->w(), sticky->h()}),
            (std::vector<int>{310, 30, 180, 230}));
  EXPECT_EQ((std::vector<int>{go->x(), go->y(), go->w(), go->h()}), (std::vector<int>{280, 270, 60, 20}));
  EXPECT_EQ((std::vector<int>{init_b->x(), init_b->y()}), (std::vector<int>{110, 270}));
  EXPECT_EQ((std::vector<int>{quit_b->x(), quit_b->y()}), (std::vector<int>{430, 270}));
  EXPECT_EQ(go->labelfont(), FL_TIMES);
  EXPECT_EQ(go->labelsize(), 12);
  EXPECT_EQ(signal->type(), FL_MULTI_BROWSER);
  ASSERT_NE(widget_labelled(window, "Signal"), nullptr);
  ASSERT_NE(widget_labelled(window, "Sticky"), nullptr);
}

TEST_F(BddInputPanel, WithoutRowsGoGivesConstantOne) {
  // Starting from 5 proves that check() writes both flags on GO, instead of leaving them alone.
  int init = 5, quit = 5;
  bdd r = press(go, &init, &quit);
  EXPECT_EQ(init, 0);
  EXPECT_EQ(quit, 0);
  // The product of no literals is the constant one, which is a real answer; the null node is kept
  // for "no cube".
  ASSERT_NE(r.node(), nullptr);
  EXPECT_TRUE(m.Bdd_is_one_tautologic(r));
}

TEST_F(BddInputPanel, GoGivesTheCubeOfTheTicksAndKeepsStickyRows) {
  for (const bdd& v : vars) panel->add(v);
  ASSERT_EQ(signal->nitems(), 4);
  EXPECT_STREQ(signal->text(3), "c");
  EXPECT_STREQ(sticky->text(1), "a");
  // Ticks on a, b and d give a.b.!c.d: an unticked row contributes its complement, so the cube has
  // a literal for each row.
  tick(signal, "1101");
  tick(sticky, "0100");
  int init = 7, quit = 7;
  bdd r = press(go, &init, &quit);
  EXPECT_EQ(sop(m, r), "a.b.!c.d");
  // GO resets the signal list to the sticky pattern, 1101 becoming 0100. The second press
  // therefore gives a cube where only b is positive.
  EXPECT_EQ(ticks(signal), "0100");
  EXPECT_EQ(ticks(sticky), "0100");
  r = press(go, &init, &quit);
  EXPECT_EQ(sop(m, r), "!a.b.!c.!d");
}

TEST_F(BddInputPanel, InitAndQuitGiveEmptyHandles) {
  for (const bdd& v : vars) panel->add(v);
  tick(signal, "1111");
  int init = 0, quit = 0;
  bdd r = press(init_b, &init, &quit);
  EXPECT_EQ(r.node(), nullptr);
  EXPECT_EQ(init, 1);
  EXPECT_EQ(quit, 0);
  // INIT also falls back to the sticky ticks; none are set here, so 1111 becomes 0000.
  EXPECT_EQ(ticks(signal), "0000");
  // QUIT leaves the init flag as it was.
  r = press(quit_b, &init, &quit);
  EXPECT_EQ(r.node(), nullptr);
  EXPECT_EQ(quit, 1);
  EXPECT_EQ(init, 1);
  // An empty poll answers nothing.
  init = 3;
  // No button was pressed before this call. Unlike QUIT, an empty poll does write the init flag,
  // taking it from 3 to 0.
  r = panel->check(&init, &quit);
  EXPECT_EQ(r.node(), nullptr);
  EXPECT_EQ(quit, 0);
  EXPECT_EQ(init, 0);
}

// No button is pressed here: hiding the window is enough for check() to report quit, so a caller
// that polls in a loop can end.
TEST_F(BddInputPanel, ClosedWindowCountsAsQuit) {
  window->hide();
  int init = 0, quit = 0;
  EXPECT_EQ(panel->check(&init, &quit).node(), nullptr);
  EXPECT_EQ(quit, 1);
}

// ---- Output panel --------------------------------------------------------------

class BddOutputPanel : public ::testing::Test {
 protected:
  // H = 149: (149 - 85) / 16 = 4 lines a page.
  void build(int H, int nvars) {
    // Creates o1 to o<nvars> in the manager only; no row appears until add_rows() passes them to
    // the panel.
    for (int i = 1; i <= nvars; i++) vars.push_back(m.New_var_last("o" + std::to_string(i)));
    // Only the window's height is raised to at least 1; the panel receives H unchanged.
    window = new Fl_Window(300, H < 1 ? 1 : H, "bdd output panel test");
    panel = new OFD_bdd_simulator_output(window, &m, 20, H, "Outputs");
    window->end();
    window->show();
    browser = widgets_of<Fl_Browser>(window).at(0);
    lights.clear();
    // The lights are taken to be every child after the browser, so this depends on the panel
    // creating them last, from top to bottom.
    for (int i = window->find(browser) + 1; i < window->children(); i++)
      lights.push_back(window->child(i));
  }
  void TearDown() override {
    delete panel;
    delete window;
  }
  // Adds the first n variables in order. n must not exceed the count given to build(), since the
  // index is not checked.
  void add_rows(int n) {
    for (int i = 0; i < n; i++) panel->add(vars[i]);
  }
  // One character a light: '-' hidden, 'B' for a variable fixed at 1, 'Y' for one fixed at 0, 'R'
  // for one not determined. '?' makes any other colour fail the comparison visibly.
  std::string lights_shown() {
    std::string s;
    for (Fl_Widget* l : lights) {
      if (!l->visible()) {
        s += '-';
        continue;
      }
      Fl_Color c = l->color();
      s += c == FL_BLUE ? 'B' : c == FL_YELLOW ? 'Y' : c == FL_RED ? 'R' : '?';
    }
    return s;
  }
  // A parse error is reported with the text that caused it, but the test carries on with whatever
  // handle came back.
  bdd parse(const char* text) {
    int prio = 0, err = 0;
    bdd f = m.Parse_expression(text, &prio, &err);
    EXPECT_EQ(err, 0) << text;
    return f;
  }

  bddpp_manager m;
  std::vector<bdd> vars;
  Fl_Window* window = nullptr;
  OFD_bdd_simulator_output* panel = nullptr;
  Fl_Browser* browser = nullptr;
  std::vector<Fl_Widget*> lights;
};

TEST_F(BddOutputPanel, LayoutMatchesTheIntegerPanel) {
  build(149, 1);
  ASSERT_EQ(lights.size(), 4u);
  Fl_Widget* title = widget_labelled(window, "Outputs");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ((std::vector<int>{title->x(), title->y(), title->w(), title->h()}),
            (std::vector<int>{100, 10, 40, 20}));
  Fl_Button* plus = panel->my_plus_button();
  Fl_Button* moins = panel->my_moins_button();
  EXPECT_EQ((std::vector<int>{plus->x(), plus->y()}), (std::vector<int>{170, 119}));
  EXPECT_EQ((std::vector<int>{moins->x(), moins->y()}), (std::vector<int>{90, 119}));
  EXPECT_EQ((std::vector<int>{browser->x(), browser->y(), browser->w(), browser->h()}),
            (std::vector<int>{40, 30, 198, 81}));
  for (size_t i = 0; i < lights.size(); i++)
    EXPECT_EQ((std::vector<int>{lights[i]->x(), lights[i]->y(), lights[i]->w(), lights[i]->h()}),
              (std::vector<int>{27, 34 + 16 * static_cast<int>(i), 10, 12}));
  // Four lights exist from the start, one a line, but stay hidden while there are no rows.
  EXPECT_EQ(lights_shown(), "----");
}

TEST_F(BddOutputPanel, FillingKeepsTheFirstPageAndButtonsStopAtTheEnds) {
  build(149, 5);
  add_rows(5);  // L + 1 rows
  // The fifth row opens a second page without turning to it, so the first four stay on show.
  EXPECT_EQ(lines_of(browser), (std::vector<std::string>{"o1", "o2", "o3", "o4"}));
  EXPECT_EQ(lights_shown(), "RRRR");
  panel->previous_page();  // page 0 stays
  EXPECT_EQ(lines_of(browser), (std::vector<std::string>{"o1", "o2", "o3", "o4"}));
  panel->my_plus_button()->do_callback();
  EXPECT_EQ(lines_of(browser), (std::vector<std::string>{"o5"}));
  // The last page holds one row, and the lights of its three unused lines are hidden.
  EXPECT_EQ(lights_shown(), "R---");
  panel->next_page();  // last page stays
  EXPECT_EQ(lines_of(browser), (std::vector<std::string>{"o5"}));
  panel->my_moins_button()->do_callback();
  EXPECT_EQ(lines_of(browser), (std::vector<std::string>{"o1", "o2", "o3", "o4"}));
}

TEST_F(BddOutputPanel, LightsShowTheCubesValues) {
  build(149, 6);
  add_rows(6);
  bddpp_manager& mm = m;
  // The constant one restricts no variable, so each row is undetermined and red.
  panel->bdds_eval(mm.Bdd_one());
  EXPECT_EQ(lights_shown(), "RRRR");
  panel->bdds_eval(parse("o1 & !o2 & o4 & !o6"));
  // o1 and o4 are fixed at 1 and o2 at 0, while o3 is not mentioned and stays red. o5 is also free
  // and o6 is 0, which gives "RY--" on the next page.
  EXPECT_EQ(lights_shown(), "BYRB");
  // Values of the rows off the page are kept for when it shows.
  panel->next_page();
  EXPECT_EQ(lights_shown(), "RY--");
  // The constant zero implies every condition and its opposite, yet the rows are expected red, not
  // blue or yellow.
  panel->bdds_eval(mm.Bdd_zero());
  EXPECT_EQ(lights_shown(), "RR--");
  // A set of states: only the values all of them share are lit.
  panel->bdds_eval(parse("o5 & !o6 & (o1 | o2)"));
  // o1 | o2 leaves each of the two free to be 0 in some state, so neither is lit when the first
  // page returns.
  EXPECT_EQ(lights_shown(), "BY--");
  panel->previous_page();
  EXPECT_EQ(lights_shown(), "RRRR");
}

TEST_F(BddOutputPanel, BddTrueAsksWhetherTheValuesImplyACondition) {
  build(149, 3);
  add_rows(3);
  // Before any bdds_eval() nothing is known about the outputs, so only a condition that always
  // holds is answered with 1.
  EXPECT_EQ(panel->bdd_true(m.Bdd_one()), 1);
  EXPECT_EQ(panel->bdd_true(parse("o1")), 0);
  EXPECT_EQ(panel->bdd_true(m.Bdd_zero()), 0);
  panel->bdds_eval(parse("o1 & !o2"));
  EXPECT_EQ(panel->bdd_true(parse("o1")), 1);
  EXPECT_EQ(panel->bdd_true(parse("o1 | o3")), 1);
  // 0 means "not implied" and covers two cases: o3 is undetermined, while o2 is known to be 0.
  EXPECT_EQ(panel->bdd_true(parse("o3")), 0);
  EXPECT_EQ(panel->bdd_true(parse("o2")), 0);
}

TEST_F(BddOutputPanel, RowsAreBoundedByTheNamesNotByTheManager) {
  // Far more variables than rows: only the rows get lights.
  build(149, 40);
  add_rows(2);
  bdd all = m.Bdd_one();
  // The product sets all 40 variables to 1, although only o1 and o2 have rows.
  for (const bdd& v : vars) all = m.Bdd_and(all, v);
  panel->bdds_eval(all);
  EXPECT_EQ(lights_shown(), "BB--");
  EXPECT_EQ(lines_of(browser), (std::vector<std::string>{"o1", "o2"}));
}

TEST_F(BddOutputPanel, TooSmallForOneLineStillPagesByOne) {
  build(90, 3);  // (90 - 85) / 16 = 0 lines: one line a page all the same
  add_rows(3);
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_EQ(lines_of(browser), (std::vector<std::string>{"o1"}));
  // Three rows at one a page make three pages. Two calls reach o3 and the third changes nothing.
  panel->next_page();
  panel->next_page();
  panel->next_page();
  EXPECT_EQ(lines_of(browser), (std::vector<std::string>{"o3"}));
  panel->bdds_eval(parse("!o3"));
  EXPECT_EQ(lights_shown(), "Y");
}

TEST(BddOutputPanelOwnWindow, ShownWithItsTitleAndButtonsOnTheLeft) {
  bddpp_manager m;
  m.New_var_last("x");
  // Static, so the text outlives the panel and can still be searched for after the panel is gone.
  static const char title[] = "bdd outputs alone";
  {
    // This constructor takes no window and opens its own. The inner block ends the panel's life
    // before the final check, which expects its window to have gone too.
    OFD_bdd_simulator_output panel(&m, 149, title);
    Fl_Window* w = shown_window(title);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->w(), 240);
    EXPECT_EQ(panel.my_plus_button()->x(), 70);
    EXPECT_EQ(panel.my_moins_button()->x(), 30);
    // No title text inside the stand-alone form.
    EXPECT_EQ(widget_labelled(w, title), nullptr);
  }
  EXPECT_EQ(shown_window(title), nullptr);
}

}  // namespace

namespace {

TEST(BddOutputPanelHuge, NoMoreLinesThanTheLightTableHolds) {
  // 40000 lines a page would overrun the table of 32768 lights.
  bddpp_manager m;
  bdd v = m.New_var_last("v");
  Fl_Window* window = new Fl_Window(300, 200, "huge panel test");
  OFD_bdd_simulator_output* panel =
      new OFD_bdd_simulator_output(window, &m, 0, 85 + 16 * 40000, "Outputs");
  window->end();
  Fl_Browser* browser = widgets_of<Fl_Browser>(window).at(0);
  // Counts the children after the browser, which are the lights, and expects the cap instead of
  // 40000.
  EXPECT_EQ(window->children() - window->find(browser) - 1, OFD_bdd_simulator_output::max_lights);
  panel->add(v);
  panel->bdds_eval(v);
  // A capped panel must still work: evaluating v itself fixes v at 1, so the first light turns
  // blue.
  EXPECT_EQ(window->child(window->find(browser) + 1)->color(), FL_BLUE);
  delete panel;
  delete window;
}

}  // namespace
