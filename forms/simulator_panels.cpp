// The simulator's input panel (check lists and GO/INIT/QUIT, read by
// polling) and its paged light panels (page buttons act by callbacks).

#include "formspp.h"
#include "panel_widgets.h"

#include <FL/Fl.H>

#include <utility>

using panel_widgets::light_browser;
using panel_widgets::panel_button;
using panel_widgets::panel_text;

// ---- Input panel -------------------------------------------------------------------

OFD_simulator_input::OFD_simulator_input(Fl_Window* parent, int x0, int H)
    : window(parent), count(0)
{
    internal_build(x0, H);
}

OFD_simulator_input::OFD_simulator_input(int H) : count(0)
{
    window = new Fl_Window(400, H);
    window->box(FL_NO_BOX);
    new Fl_Box(FL_FLAT_BOX, 0, 0, 400, H, "");
    internal_build(0, H);
    fl_end_form();
    fl_show_form(window, FL_PLACE_MOUSE, FL_TRANSIENT, "Inputs Pannel");
}

void OFD_simulator_input::internal_build(int x0, int H)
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

OFD_simulator_input::~OFD_simulator_input()
{
    window->hide();
}

void OFD_simulator_input::add(const std::string& name)
{
    names.push_back(name);
    count++;
    signal_list->add(name.c_str());
    sticky_list->add(name.c_str());
}

void OFD_simulator_input::check(int* init, int* quit, int* values)
{
    for (;;) {
        // Sleep in FLTK until an event or a few milliseconds have passed:
        // the wait takes no busy core, and a press is still read at once.
        Fl::wait(forms_idle_wait);
        Fl_Widget* w = Fl::readqueue();
        // A close by the window manager or Escape hides the window and
        // queues it; a hidden window can never deliver a button, so both
        // count as QUIT rather than polling forever.
        if (w == quit_button || w == window || !window->shown()) {
            *quit = 1;
            return;
        }
        *quit = 0;
        if (w == init_button) {
            signal_list->check_none();
            *init = 1;
            return;
        }
        *init = 0;
        if (w == go_button) {
            for (int i = 1; i <= count; i++) {
                values[i - 1] = signal_list->checked(i) ? 1 : 0;
                if (!sticky_list->checked(i))
                    signal_list->checked(i, 0);
            }
            return;
        }
    }
}

// ---- Output panel ------------------------------------------------------------------

OFD_simulator_output::OFD_simulator_output(Fl_Window* parent, int x, int H,
                                           const char* title)
    : window(parent), x0(x), names(nullptr), count(0), capacity(0), page(0), L(1), lights(),
      browser(nullptr), plus_button(nullptr), moins_button(nullptr), values(nullptr)
{
    internal_build(H, title, false);
}

OFD_simulator_output::OFD_simulator_output(int H, const char* title)
    : window(nullptr), x0(0), names(nullptr), count(0), capacity(0), page(0), L(1), lights(),
      browser(nullptr), plus_button(nullptr), moins_button(nullptr), values(nullptr)
{
    window = new Fl_Window(240, H);
    window->box(FL_NO_BOX);
    new Fl_Box(FL_FLAT_BOX, 0, 0, 240, H, "");
    internal_build(H, title, true);
    fl_end_form();
    fl_show_form(window, FL_PLACE_MOUSE, FL_TRANSIENT, title);
}

void OFD_simulator_output::internal_build(int H, const char* title, bool own_window)
{
    if (!own_window)
        panel_text(x0 + 80, 10, 40, 20, title);
    plus_button = panel_button(own_window ? 70 : x0 + 150, H - 30, 20, 20, "+");
    plus_button->callback(OFD_simulator_output_callback_plus, this);
    moins_button = panel_button(own_window ? 30 : x0 + 70, H - 30, 20, 20, "-");
    moins_button->callback(OFD_simulator_output_callback_moins, this);
    page = 0;
    // A window too small for one line still shows one line a page, so the
    // page arithmetic never divides by zero; the light table bounds the top.
    L = (H - 85) / 16;
    if (L < 1)
        L = 1;
    if (L > max_lights)
        L = max_lights;
    browser = new light_browser(x0 + 20, 30, 198, H - 68);
    for (int i = 0; i < L; i++) {
        lights[i] = new Fl_Box(FL_FLAT_BOX, x0 + 7, 34 + 16 * i, 10, 12, "");
        lights[i]->hide();
    }
}

OFD_simulator_output::~OFD_simulator_output()
{
    delete[] names;
    delete[] values;
    window->hide();
}

void OFD_simulator_output::internal_hide_lights()
{
    for (int i = 0; i < L; i++)
        lights[i]->hide();
}

void OFD_simulator_output::internal_show_page()
{
    browser->clear();
    for (int i = 0; i < L; i++) {
        int n = page * L + i;
        if (n < count) {
            // Names may begin with '@': FLTK's "@." prefix shows them as
            // written.
            browser->add(("@." + names[n]).c_str(), nullptr);
            internal_colorise(i);
            lights[i]->show();
        }
    }
}

void OFD_simulator_output::add(const std::string& name)
{
    // The arrays grow by doubling, so a group of 10^5 names fills in linear
    // time.
    if (count == capacity) {
        int grown = capacity > 0 ? 2 * capacity : 16;
        std::string* new_names = new std::string[grown];
        int* new_values = new int[grown];
        for (int k = 0; k < count; k++) {
            new_names[k] = std::move(names[k]);
            new_values[k] = values[k];
        }
        delete[] names;
        delete[] values;
        names = new_names;
        values = new_values;
        capacity = grown;
    }
    names[count] = name;
    values[count] = 2;
    count++;
    int p = (count - 1) / L;
    internal_hide_lights();
    if (page < p)
        page++;
    internal_show_page();
}

void OFD_simulator_output::eval(int* v)
{
    for (int k = 0; k < count; k++)
        values[k] = v[k];
    for (int i = 0; i < L; i++)
        if (lights[i]->visible_r())
            internal_colorise(i);
}

void OFD_simulator_output::next_page()
{
    int last = (count - 1) / L;
    internal_hide_lights();
    if (page < last)
        page++;
    internal_show_page();
}

void OFD_simulator_output::previous_page()
{
    internal_hide_lights();
    if (page > 0)
        page--;
    internal_show_page();
}

void OFD_simulator_output::internal_colorise(int i)
{
    int n = page * L + i;
    if (i < 0 || i >= L || n >= count)
        return;
    int v = values[n];
    Fl_Color target = v == 1 ? FL_BLUE : (v == 0 ? FL_YELLOW : FL_RED);
    if (lights[i]->color() != target) {
        lights[i]->color(target);
        lights[i]->redraw();
    }
}

Fl_Button* OFD_simulator_output::my_plus_button()
{
    return plus_button;
}

Fl_Button* OFD_simulator_output::my_moins_button()
{
    return moins_button;
}

void OFD_simulator_output::check()
{
}

void OFD_simulator_output_callback_plus(Fl_Widget*, void* panel)
{
    static_cast<OFD_simulator_output*>(panel)->next_page();
}

void OFD_simulator_output_callback_moins(Fl_Widget*, void* panel)
{
    static_cast<OFD_simulator_output*>(panel)->previous_page();
}
