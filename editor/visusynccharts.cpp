// The chart view: its fields, attachment to a window, coordinates, the
// guard before editing, and the drawing widget.

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/forms.H>

#include <iostream>
#include <utility>

#include "visusynccharts.h"

// ---- OFL_feuille -------------------------------------------------------------

OFL_feuille::OFL_feuille(int x, int y, int w, int h, const char* label)
    : Fl_Widget(x, y, w, h, label),
      active(1),
      origin_x(x),
      origin_y(y),
      last_x(Fl::event_x()),
      last_y(Fl::event_y()),
      chart(nullptr)
{
}

OFL_feuille::~OFL_feuille() = default;

// From here on handle() passes no mouse event to the chart and answers only event 100, with a
// redraw.
void OFL_feuille::desactivate()
{
    active = 0;
    last_x = 0;
    last_y = 0;
}

void OFL_feuille::draw()
{
    if (chart != nullptr) chart->xforms_draw();
}

// Event coordinates are relative to the window, not to the sheet, and go to the chart unchanged;
// free_x() and grid_x() subtract the sheet's position. An inactive sheet returns before the check
// for a missing chart, so it reports no error.
int OFL_feuille::handle(int event)
{
    if (!active) {
        if (chart != nullptr && event == 100) chart->xforms_draw();
        return 0;
    }
    if (chart == nullptr) {
        std::cerr << "ERROR in OFL_circuit::handle(): no editor linked !" << std::endl;
        return 0;
    }
    int px = Fl::event_x(), py = Fl::event_y();
    int r = 0;
    switch (event) {
    case FL_PUSH:
        chart->push(px, py);
        r = 1;  // so that the drag and release of this press come here
        break;
    case FL_RELEASE:
        chart->release(px, py);
        break;
    case FL_ENTER:
        // Refused, so FLTK sends it again at every movement over the sheet.
        chart->motion(px, py);
        break;
    case FL_DRAG:
        // The last two arguments are the movement since the previous event: from (100, 50) to
        // (104, 47) they are 4 and -3.
        chart->drag(px, py, px - last_x, py - last_y);
        break;
    case 100:
        chart->xforms_draw();
        break;
    default:
        break;
    }
    // Stored after the switch because the drag case needs the old position, and for ignored events
    // too, so that the next drag is measured from the latest one.
    last_x = px;
    last_y = py;
    return r;
}

// ---- visusynccharts: construction ---------------------------------------------

visusynccharts::visusynccharts()
    : cvl_tpen_fichier(),
      back_colour(49),
      scale(30),
      hslide(0),
      vslide(0),
      sheet(nullptr),
      parent(nullptr),
      highlight_kind(0),
      highlight_index(0),
      insert_kind(0),
      insert_index(0),
      press_x(0),
      press_y(0),
      mode(mode_ins),
      next_state_number(0)
{
}

// The argument is moved from, so the caller should not rely on its contents afterwards. The base
// is built first, hence nbr_etats() already counts the states taken over: with 5 states, numbering
// starts at 5.
visusynccharts::visusynccharts(cvl_tpen_fichier& chart)
    : cvl_tpen_fichier(std::move(chart)),
      back_colour(49),
      scale(30),
      hslide(0),
      vslide(0),
      sheet(nullptr),
      parent(nullptr),
      highlight_kind(0),
      highlight_index(0),
      insert_kind(0),
      insert_index(0),
      press_x(0),
      press_y(0),
      mode(mode_ins),
      next_state_number(nbr_etats())
{
}

// An FLTK group deletes its children, so the sheet leaves its group before it is deleted here.
visusynccharts::~visusynccharts()
{
    clear();
    if (sheet != nullptr) {
        if (sheet->parent() != nullptr) sheet->parent()->remove(sheet);
        sheet->chart = nullptr;
        delete sheet;
        sheet = nullptr;
    }
}

// Empties the model but keeps the view's attachment, scale and scroll offsets. Transitions go
// before the states. The mode ends at -1, which is none of the four editing modes, so one has to
// be set again before editing.
void visusynccharts::clear()
{
    // From the last one, so that no deletion renumbers what is left.
    for (int t = nbr_transitions() - 1; t >= 0; t--) sup_transition(t);
    for (int i = nbr_etats() - 1; i >= 0; i--) sup_etat(i);
    def_table_inputs({});
    def_table_outputs({});
    def_table_locals({});
    def_table_variables({});
    def_table_sensors({});
    def_table_progs_externes({});
    def_table_functions({});
    def_table_constants({});
    def_table_types({});
    def_table_actions({});
    highlight_kind = 0;
    highlighted.clear();
    insert_kind = 0;
    next_state_number = 0;
    mode = -1;
}

// ---- Attachment ------------------------------------------------------------------

OFL_feuille* visusynccharts::fl_add_visusynccharts(Fl_Window* window, int x, int y, int w,
                                                   int h, unsigned colour, int s)
{
    parent = window;
    sheet = new OFL_feuille(x, y, w, h, nullptr);
    vision.define(x, y, w, h, static_cast<int>(colour));
    if (window != nullptr) window->add(sheet);
    sheet->chart = this;
    // Ends the FLTK groups still open, so widgets created after this call do not join the window
    // by themselves.
    fl_end_form();
    if (window != nullptr) window->resizable(sheet);
    scale = s;
    return sheet;
}

void visusynccharts::xforms_redraw(int s)
{
    scale = s;
    xforms_draw();
}

void visusynccharts::desactivate()
{
    if (sheet != nullptr) sheet->desactivate();
}

// Thresholds are tested from the largest down, so the first match decides: 31 gives 14, the
// starting scale of 30 gives 12, and 10 or less gives 0.
int visusynccharts::scale2font_size(int s)
{
    if (s > 40) return 18;
    if (s > 30) return 14;
    if (s > 20) return 12;
    if (s > 15) return 9;
    if (s >= 11) return 7;
    return 0;
}

void (*visusynccharts::message_sink)(std::string const& text) = nullptr;

void visusynccharts::internal_message(std::string const& first, std::string const& second)
{
    std::string text = first + "\n" + second;
    if (message_sink != nullptr)
        message_sink(text);
    else
        fl_show_Smessages(text);
}

// Returns 1 when the chart has both a model and a module name. The model is tested first, and only
// the first failure is shown.
int visusynccharts::correct_initialisation()
{
    if (mon_modele() == -1) {
        fl_show_Smessages("", "CREATE, CHANGE MODEL OR LOAD AN AUTOMATON FIRST!", "");
        return 0;
    }
    if (mon_nom_module().empty()) {
        fl_show_Smessages("", "NAME THE AUTOMATON MODULE FIRST!", "");
        return 0;
    }
    return 1;
}

// ---- Coordinates -------------------------------------------------------------------

// Every position given to the chart stays on the sheet (0 or more): the
// scroll offsets never go below 0, so a point above or left of the sheet
// could not be reached again.
double visusynccharts::free_x(int px) const
{
    int sx = sheet != nullptr ? sheet->x() : 0;
    // Dividing as double keeps positions between grid points; a scale of zero or less counts as 1,
    // which avoids a division by zero. With the sheet at 10, hslide 60 and scale 30, pixel 100
    // gives (100 - 10 + 60) / 30 = 5.0.
    double v = static_cast<double>(px - sx + hslide) / (scale > 0 ? scale : 1);
    return v > 0 ? v : 0.0;
}

double visusynccharts::free_y(int py) const
{
    int sy = sheet != nullptr ? sheet->y() : 0;
    double v = static_cast<double>(py - sy + vslide) / (scale > 0 ? scale : 1);
    return v > 0 ? v : 0.0;
}

int visusynccharts::grid_x(int px) const
{
    int sx = sheet != nullptr ? sheet->x() : 0;
    int s = scale > 0 ? scale : 1;
    // Adding half a step before the integer division rounds to the nearest grid point. With scale
    // 30, the sheet at 10 and no scrolling, pixel 54 gives 59 / 30 = 1 and pixel 55 gives 60 / 30
    // = 2.
    int v = (px + s / 2 - sx + hslide) / s;
    return v > 0 ? v : 0;
}

int visusynccharts::grid_y(int py) const
{
    int sy = sheet != nullptr ? sheet->y() : 0;
    int s = scale > 0 ? scale : 1;
    int v = (py + s / 2 - sy + vslide) / s;
    return v > 0 ? v : 0;
}

// Drawing outside FLTK's own draw cycle needs the window made current first, and a window that is
// not shown cannot be made current. On false nothing may be drawn.
bool visusynccharts::internal_begin_drawing()
{
    if (parent == nullptr || sheet == nullptr || !parent->shown()) return false;
    parent->make_current();
    return true;
}
