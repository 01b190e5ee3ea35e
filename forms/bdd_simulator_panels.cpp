// The simulator panels for a simulation held as BDDs: the input panel gives
// the chosen input values as one cube, the output panel shows the values
// of a cube as paged lights. Same widgets, geometry and paging as the
// integer panels.

#include <FL/Fl.H>

#include "formspp.h"
#include "panel_widgets.h"

using panel_widgets::panel_button;
using panel_widgets::panel_text;

// ---- Input panel ---------------------------------------------------------------

OFD_bdd_simulator_input::OFD_bdd_simulator_input(bddpp_manager* m, int H)
    : window(nullptr), manager(m), count(0)
{
    // Creating the window opens it as FLTK's current group, so the widgets made from here to
    // fl_end_form become its children. internal_build has to stay between the two.
    window = new Fl_Window(400, H);
    window->box(FL_NO_BOX);
    new Fl_Box(FL_FLAT_BOX, 0, 0, 400, H, "");
    internal_build(0, H);
    fl_end_form();
    fl_show_form(window, FL_PLACE_MOUSE, FL_TRANSIENT, "Inputs Pannel");
}

OFD_bdd_simulator_input::OFD_bdd_simulator_input(Fl_Window* w, bddpp_manager* m, int x0, int H)
    : window(w), manager(m), count(0)
{
    // Adds the widgets to whichever FLTK group is open, so the caller must have its own open at
    // this point. The window passed in is watched by check and hidden by the destructor like one
    // made here.
    internal_build(x0, H);
}

void OFD_bdd_simulator_input::internal_build(int x0, int H)
{
    panel_text(x0 + 80, 10, 40, 20, "Signal");
    panel_text(x0 + 280, 10, 40, 20, "Sticky");
    signal_list = new Fl_Check_Browser(x0 + 10, 30, 180, H - 70);
    signal_list->type(FL_MULTI_BROWSER);
    sticky_list = new Fl_Check_Browser(x0 + 210, 30, 180, H - 70);
    sticky_list->type(FL_MULTI_BROWSER);
    go_button = panel_button(x0 + 180, H - 30, 60, 20, "GO");
    init_button = panel_button(x0 + 10, H - 30, 60, 20, "INIT");
    quit_button = panel_button(x0 + 330, H - 30, 60, 20, "QUIT");
}

OFD_bdd_simulator_input::~OFD_bdd_simulator_input()
{
    if (window != nullptr) window->hide();
    variables.clear();
}

void OFD_bdd_simulator_input::add(bdd v)
{
    // The row in both lists is the position in variables plus one, because browser rows start at
    // 1. Skipping a constant in all of them keeps this match.
    long id = manager->Bdd_if_id(v);
    // A constant has no variable to stand for.
    if (id < 0) return;
    variables.push_back(id);
    count++;
    std::string name = manager->Name_var_by_index(id);
    signal_list->add(name.c_str());
    sticky_list->add(name.c_str());
}

// Polls the panel once without waiting. An empty bdd means that GO was not pressed, while GO with
// no variables gives the constant one. On QUIT *init is left unwritten, so *quit must be looked at
// first.
bdd OFD_bdd_simulator_input::check(int* init, int* quit)
{
    // Events are handled first so that a button pressed just now is already in the queue. One call
    // takes a single widget from that queue, which the whole program shares.
    Fl::check();
    Fl_Widget* w = Fl::readqueue();
    // A close of the window hides it and queues it: a hidden panel can
    // never deliver GO again, so it counts as QUIT.
    if (w == quit_button || (w != nullptr && w == window) ||
        (window != nullptr && !window->shown())) {
        *quit = 1;
        return bdd();
    }
    *quit = 0;
    if (w == init_button) {
        // Only the signals are unticked; the sticky marks stay as the user set them.
        signal_list->check_none();
        *init = 1;
        return bdd();
    }
    *init = 0;
    if (w != go_button) return bdd();
    // Each variable adds one literal, itself if ticked and its negation if not. With a ticked and
    // b unticked the result is a AND NOT b. A ticked signal that is not sticky is unticked once
    // read, so it holds for one GO.
    bdd cube = manager->Bdd_one();
    int row = 1;
    for (long id : variables) {
        bdd x = manager->Bdd_var_by_index(id);
        if (signal_list->checked(row)) {
            cube = manager->Bdd_and(cube, x);
            if (!sticky_list->checked(row)) signal_list->checked(row, 0);
        } else {
            cube = manager->Bdd_and(cube, manager->Bdd_not(x));
        }
        row++;
    }
    for (int l = 1; l <= count; l++)
        if (!sticky_list->checked(l)) signal_list->checked(l, 0);
    return cube;
}

// ---- Output panel --------------------------------------------------------------

OFD_bdd_simulator_output::OFD_bdd_simulator_output(bddpp_manager* m, int H, const char* title)
    : window(nullptr), x0(0), manager(m), count(0), page(0), L(1), lights(), browser(nullptr),
      plus_button(nullptr), moins_button(nullptr)
{
    window = new Fl_Window(240, H);
    window->box(FL_NO_BOX);
    new Fl_Box(FL_FLAT_BOX, 0, 0, 240, H, "");
    internal_build(H, title, true);
    fl_end_form();
    fl_show_form(window, FL_PLACE_MOUSE, FL_TRANSIENT, title);
}

OFD_bdd_simulator_output::OFD_bdd_simulator_output(Fl_Window* w, bddpp_manager* m, int x,
                                                   int H, const char* title)
    : window(w), x0(x), manager(m), count(0), page(0), L(1), lights(), browser(nullptr),
      plus_button(nullptr), moins_button(nullptr)
{
    internal_build(H, title, false);
}

void OFD_bdd_simulator_output::internal_build(int H, const char* title, bool own_window)
{
    if (!own_window) panel_text(x0 + 80, 10, 40, 20, title);
    // In its own window the panel uses fixed button positions; inside another window they follow
    // x0. Both callbacks receive this panel, so it must outlive its buttons.
    plus_button = panel_button(own_window ? 70 : x0 + 150, H - 30, 20, 20, "+");
    plus_button->callback(OFD_bdd_simulator_output_callback_plus, this);
    moins_button = panel_button(own_window ? 30 : x0 + 70, H - 30, 20, 20, "-");
    moins_button->callback(OFD_bdd_simulator_output_callback_moins, this);
    page = 0;
    values = manager->Bdd_one();
    // At least one line a page, so that the page arithmetic never divides by
    // zero, and no more lines than the light table holds.
    L = (H - 85) / 16;
    if (L < 1) L = 1;
    if (L > max_lights) L = max_lights;
    browser = new panel_widgets::light_browser(x0 + 20, 30, 198, H - 68);
    // Names may begin with '@', which must not be read as a format code.
    browser->format_char(0);
    // Only the first L entries of lights get a widget, so every loop over them has to stop at L.
    for (int j = 0; j < L; j++) {
        lights[j] = new Fl_Box(FL_FLAT_BOX, x0 + 7, 34 + 16 * j, 10, 12, "");
        lights[j]->hide();
    }
}

OFD_bdd_simulator_output::~OFD_bdd_simulator_output()
{
    if (window != nullptr) window->hide();
    variables.clear();
    values = bdd();
}

void OFD_bdd_simulator_output::internal_hide_lights()
{
    for (int j = 0; j < L; j++) lights[j]->hide();
}

// Expects all lights to be hidden already: on a last page that is not full the loop stops early
// and leaves the remaining ones as they are.
void OFD_bdd_simulator_output::internal_show_page()
{
    browser->clear();
    for (int j = 0; j < L; j++) {
        // Row j of the page maps to entry j + L * page: with 19 lines a page, row 3 of page 2 is
        // entry 41.
        long d = j + static_cast<long>(L) * page;
        if (d >= count) break;
        browser->add(names[static_cast<size_t>(d)].c_str());
        internal_colorise(j);
        lights[j]->show();
    }
}

void OFD_bdd_simulator_output::add(bdd v)
{
    long index = manager->Bdd_if_index(v);
    if (index < 0) return;
    // variables, names and row_values grow together and share one index, with count as their
    // common size. A constant is turned away before it touches any of them.
    variables.push_back(index);
    names.push_back(manager->Name_var_by_index(index));
    // Unknown until the next values say otherwise.
    row_values.push_back(2);
    count++;
    // Filling keeps the page in view (the first one): the user turns pages.
    internal_hide_lights();
    internal_show_page();
}

void OFD_bdd_simulator_output::next_page()
{
    internal_hide_lights();
    browser->clear();
    // The last page has index (count - 1) / L: 40 entries at 19 a page end on page 2. At either
    // end the page simply stays where it is.
    if (count > 0 && page < (count - 1) / L) page++;
    internal_show_page();
}

void OFD_bdd_simulator_output::previous_page()
{
    internal_hide_lights();
    if (page > 0) page--;
    internal_show_page();
}

Fl_Button* OFD_bdd_simulator_output::my_plus_button() { return plus_button; }

Fl_Button* OFD_bdd_simulator_output::my_moins_button() { return moins_button; }

void OFD_bdd_simulator_output::bdds_eval(bdd f)
{
    values = f;
    long n = manager->Nb_bdd_vars();
    // Every entry starts at 2, the value for unknown. The size is at least 1 so that data() points
    // at real storage even without variables.
    std::vector<int> table(static_cast<size_t>(n > 0 ? n : 1), 2);
    bool cube = f.node() != nullptr && !manager->Bdd_is_one_tautologic(f) && manager->Bdd_is_cube(f);
    if (cube) manager->Bdd_to_literals(f, table.data());
    // An empty bdd and a tautology are neither cube nor open, so all their rows stay unknown.
    bool open = f.node() != nullptr && !cube && !manager->Bdd_is_tautology(f);
    for (int d = 0; d < count; d++) {
        long index = manager->Index_var_by_name(names[static_cast<size_t>(d)]);
        int v = 2;
        if (index >= 0 && index < n) {
            if (cube) {
                v = table[static_cast<size_t>(index)];
            } else if (open) {
                // A set of states: a light is lit only for a value every
                // state of the set shares.
                bdd x = manager->Bdd_var_by_index(index);
                // For f = a AND b OR a AND c, f implies a, so a shows 1. Neither b nor c has the
                // same value in the whole set, and both stay unknown.
                if (manager->Bdd_imply(f, x))
                    v = 1;
                else if (manager->Bdd_imply(f, manager->Bdd_not(x)))
                    v = 0;
            }
        }
        row_values[static_cast<size_t>(d)] = v;
    }
    // Only rows in view are recoloured; the others take their colour from row_values when their
    // page is shown.
    for (int j = 0; j < L; j++)
        if (j + static_cast<long>(L) * page < count) internal_colorise(j);
}

void OFD_bdd_simulator_output::internal_colorise(int j)
{
    long d = j + static_cast<long>(L) * page;
    if (j < 0 || j >= L || d >= count) return;
    int v = row_values[static_cast<size_t>(d)];
    // Blue stands for 1, yellow for 0 and red for unknown. The widget is redrawn only when its
    // colour changes.
    Fl_Color target = v == 1 ? FL_BLUE : (v == 0 ? FL_YELLOW : FL_RED);
    if (lights[j]->color() != target) {
        lights[j]->color(target);
        lights[j]->redraw();
    }
}

// g holds for the whole of values exactly when values AND NOT g is zero: with values a AND b, g =
// a gives 1. A result of 0 covers both a false g and an undecided one, as well as an empty bdd on
// either side.
int OFD_bdd_simulator_output::bdd_true(bdd g)
{
    if (values.node() == nullptr || g.node() == nullptr) return 0;
    bdd rest = manager->Bdd_and(values, manager->Bdd_not(g));
    return manager->Bdd_is_zero_tautologic(rest) ? 1 : 0;
}

void OFD_bdd_simulator_output::check() {}

void OFD_bdd_simulator_output_callback_plus(Fl_Widget*, void* panel)
{
    // The cast is valid because internal_build registers this function with the panel itself as
    // user data.
    static_cast<OFD_bdd_simulator_output*>(panel)->next_page();
}

void OFD_bdd_simulator_output_callback_moins(Fl_Widget*, void* panel)
{
    static_cast<OFD_bdd_simulator_output*>(panel)->previous_page();
}
