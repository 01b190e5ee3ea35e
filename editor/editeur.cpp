// The main window, its menus and polling loop, the chart's file entry
// points and the editor's chart reader.

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Group.H>
#include <FL/fl_ask.H>
#include <FL/forms.H>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <list>
#include <sstream>

#include "OFD_declaration_forms.h"
#include "OFD_editeur.h"
#include "Stringpp.h"
#include "cvl_parser_supl.h"
#include "formspp.h"

// The model number is the index here: 0 to 3, in the same order as the New and Change model menu
// entries. The labels are handed to FLTK as bare pointers, so they need static storage. A row
// holds at most 18 characters and the closing null.
const char table_modeles_possibles[4][19] = {"Basic Automaton", "Parallel Automata", "Quillet",
                                             "SyncCharts"};

namespace {

// Scales the zoom buttons step through. Index 6 is scale 30, which is the scale each call in these
// functions passes when a chart is shown, so zoom_index goes back to 6 whenever a chart is put in
// the window.
const int zoom_table[9] = {5, 8, 10, 15, 20, 25, 30, 40, 50};

// The size test comes first because the subtraction is unsigned: a string shorter than the tail
// would wrap round to a huge position and compare would throw.
bool ends_with(std::string const& s, std::string const& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Gives the directory part as the file choosers need it, never empty: "a/b.cvl" gives "a", "b.cvl"
// gives "." and "/b.cvl" gives "/".
std::string directory_of(std::string const& file)
{
    std::string::size_type p = file.rfind('/');
    if (p == std::string::npos) return ".";
    if (p == 0) return "/";
    return file.substr(0, p);
}

// The main window's close button asks the loop to end, as Quit does, so
// that unsaved work can be asked about first. Escape does not close the
// editor.
void main_window_callback(Fl_Widget*, void* close_requested)
{
    // FLTK calls a window's callback for an Escape that no widget took as well as for the close
    // button; the event type tells the two apart.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    *static_cast<int*>(close_requested) = 1;
}

// The chart as its file would hold it: what a save keeps.
std::string chart_text(visusynccharts* c)
{
    // A chart whose model is not chosen yet (-1) counts as empty text. That makes the chart built
    // at start-up equal to its saved state, so leaving it asks nothing.
    if (c == nullptr || c->mon_modele() < 0 || c->mon_modele() > 3) return "";
    std::ostringstream os;
    c->write_cvl(os, c->mon_nom_module());
    return os.str();
}

// The chart scanner fed one character at a time: what it has taken tells
// where the reader stopped.
class counting_scanner : public cvlFlexLexer {
 public:
  counting_scanner(std::istream* in, std::ostream* out) : cvlFlexLexer(in, out) {}
  // Characters handed to the scanner so far, including any it read ahead to decide where a token
  // ends.
  std::size_t taken = 0;

 protected:
  // The request size is ignored and one character is read. With flex's usual block reads, a short
  // chart would be taken whole at once and the count would say nothing about the place of the
  // error.
  int LexerInput(char* buf, int max_size) override
  {
      if (max_size <= 0) return 0;
      int n = cvlFlexLexer::LexerInput(buf, 1);
      if (n > 0) taken += static_cast<std::size_t>(n);
      return n;
  }
};

// Why a chart file that exists could not be read: the reader's own reason
// and the line it stopped at. The file is read again for this, with the
// reader's lines kept from the standard error stream (the first read has
// already written them there).
std::string read_failure(std::string const& name)
{
    std::string text;
    if (!read_chart_text(name, text)) {
        // The system's reason is given only when access itself fails, since errno is then fresh. A
        // name that passes access but still gave no text gets the general message below.
        if (access(name.c_str(), R_OK) != 0) return std::strerror(errno);
        return "it is not a file that can be read";
    }
    class_cvl_parser driver;
    std::fstream no_trace;
    std::istringstream in(text);
    counting_scanner scanner(&in, &no_trace);
    driver.scanner = &scanner;
    std::ostringstream said;
    // The reader reports on std::cerr, so its buffer is swapped for the length of the parse and
    // the messages land in said. The old buffer must be put back before said goes out of scope, or
    // std::cerr would write to a destroyed buffer.
    std::streambuf* err = std::cerr.rdbuf(said.rdbuf());
    driver.parse(no_trace, 0);
    std::cerr.rdbuf(err);
    // The scanner is declared after the driver and so is destroyed before it; clearing the pointer
    // leaves none dangling in the driver.
    driver.scanner = nullptr;
    std::string last = driver.token_text;
    std::size_t end = std::min(scanner.taken, text.size());
    // Steps back from the count to the start of the last token, as the scanner may have read past
    // it. The search takes the last occurrence that ends at or before the count; if there is none,
    // the count itself is used.
    std::size_t at = end;
    if (!last.empty() && end >= last.size()) {
        std::size_t found = text.rfind(last, end - last.size());
        if (found != std::string::npos) at = found;
    }
    long line = 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    std::string reason;
    std::istringstream lines(said.str());
    // Keeps the reader's non-blank lines, joined by newlines with none at the front.
    for (std::string l; std::getline(lines, l);)
        if (!cancel_begin_end_spaces(l).empty()) reason += (reason.empty() ? "" : "\n") + l;
    // A parse that stopped without saying anything still needs a reason in the message.
    if (reason.empty()) reason = "the chart is not complete";
    return "line " + std::to_string(line) + ": " + reason;
}

void report_write_failure(std::string const& file)
{
    fl_show_Smessages("", "ERROR: cannot write the file " + file, cvl_write_error());
}

}  // namespace

// ---- visusynccharts: file entry points -------------------------------------

int visusynccharts::sauve(std::string const& file, std::string const& module)
{
    // The file gains ".cvl" if it lacks it, while the module name loses it. The cleaned name is
    // stored in the chart before the write, so a caller holding the old module name must fetch it
    // again. Non-zero means the write failed.
    std::string name = ends_with(file, ".cvl") ? file : file + ".cvl";
    std::string m = ends_with(module, ".cvl") ? module.substr(0, module.size() - 4) : module;
    def_nom_module(m);
    return put_cvl(name, mon_nom_module());
}

// Turns a chart name into the export's name: "a.cvl" and "a" both give "a.ql", and "a.ql" is kept.
// Unlike sauve, it leaves the chart's module name alone. Non-zero means failure.
int visusynccharts::export_ql(std::string const& file, std::string const& module)
{
    std::string name = ends_with(file, ".cvl") ? file.substr(0, file.size() - 4) : file;
    if (!ends_with(name, ".ql")) name += ".ql";
    return put_ql(name, module);
}

// Same naming rule as export_ql, with ".strl" as the ending: "a.cvl" gives "a.strl".
int visusynccharts::export_strl5(std::string const& file, std::string const& module)
{
    std::string name = ends_with(file, ".cvl") ? file.substr(0, file.size() - 4) : file;
    if (!ends_with(name, ".strl")) name += ".strl";
    return put_strl5(name, module);
}

// Same naming rule with ".fig". internal_export_xfig works out the name in the same way to ask
// about replacing it, so the two must be changed together.
int visusynccharts::export_xfig(std::string const& file, std::string const& module)
{
    std::string name = ends_with(file, ".cvl") ? file.substr(0, file.size() - 4) : file;
    if (!ends_with(name, ".fig")) name += ".fig";
    return put_xfig(name, module);
}

// Reads a chart into a new object that the caller owns, or returns null when the file cannot be
// read, the parse fails or it yields no chart. The whole text is loaded first and scanned from
// memory.
visusynccharts* parse_visusynccharts(std::string const& name, int trace_file)
{
    class_cvl_parser driver;
    std::cerr << "ouverture de " << name << std::endl;
    // Without a trace file the stream stays closed: what goes to it is lost.
    std::fstream trace;
    std::string text;
    visusynccharts* result = nullptr;
    if (!read_chart_text(name, text)) {
        // A missing chart leaves the trace of an earlier read alone.
        std::cerr << "FILE NOT FOUND !" << std::endl;
    } else {
        if (trace_file) open_trace_file(trace, name + ".log");
        std::istringstream in(text);
        cvlFlexLexer scanner(&in, &trace);
        driver.scanner = &scanner;
        if (driver.parse(trace, trace_file ? 1 : 0) != 0) {
            std::cerr << "ERROR about loading file : " << name << std::endl;
        } else if (driver.result != nullptr) {
            // The caller gets a copy and the driver's own result is freed here, so just one chart
            // outlives the call.
            result = new visusynccharts(*driver.result);
            delete driver.result;
        }
        driver.scanner = nullptr;
    }
    close_trace_file(trace, name + ".log");
    return result;
}

// Multiplies a slider's position by the ratio; a widget that is not a slider, or a null one, is
// left alone.
void fl_scale_set_slider_value(Fl_Widget* slider, double ratio)
{
    Fl_Slider* s = dynamic_cast<Fl_Slider*>(slider);
    if (s != nullptr) s->value(s->value() * ratio);
}

// ---- OFD_editeur ----------------------------------------------------------------

OFD_editeur::OFD_editeur(int& argc, char** argv, std::string version)
    : chart(nullptr),
      title("corvel: Synccharts Editor  v. " + version),
      zoom_index(6),
      close_requested(0)
{
    // Must run before the widgets are built, as it sets up FLTK and reads the display options from
    // the command line.
    fl_initialize(&argc, argv, "corvel", nullptr, 0);
    chart = new visusynccharts();
    // Model -1 stands for "none chosen", matching the "No model" label below.
    chart->select_modele(-1);

    // An FLTK group adopts each widget created until its end() is called, so the constructors
    // below add to this window without naming it.
    window = new Fl_Window(1000, 600);
    window->box(FL_NO_BOX);
    window->callback(main_window_callback, &close_requested);
    new Fl_Box(FL_UP_BOX, 0, 0, 1000, 600, "");
    model_label = new Fl_Box(FL_ROUNDED_BOX, 840, 20, 120, 30, "No model");
    model_label->labelfont(8);
    model_label->labelsize(14);
    model_label->align(FL_ALIGN_INSIDE);
    // Each direction has two sliders whose values are added: fine covers 0 to 1000 and coarse 0 to
    // 10000. Fine at 120 and coarse at 3000 give an offset of 3120.
    vscroll_fine = new Fl_Slider(960, 60, 20, 500);
    vscroll_fine->type(FL_VERT_NICE_SLIDER);
    vscroll_fine->bounds(0, 1000);
    vscroll_coarse = new Fl_Slider(980, 60, 20, 520);
    vscroll_coarse->type(FL_VERT_NICE_SLIDER);
    vscroll_coarse->bounds(0, 10000);
    hscroll_fine = new Fl_Slider(10, 560, 950, 20);
    hscroll_fine->type(FL_HOR_NICE_SLIDER);
    hscroll_fine->bounds(0, 1000);
    hscroll_fine->value(0);
    hscroll_coarse = new Fl_Slider(10, 580, 970, 20);
    hscroll_coarse->type(FL_HOR_NICE_SLIDER);
    hscroll_coarse->bounds(0, 10000);
    hscroll_coarse->value(0);
    zoom_out = new Fl_Button(380, 20, 30, 30, "-");
    zoom_in = new Fl_Button(420, 20, 30, 30, "+");
    // FLTK keeps the label pointer and does not copy the text, so the title has to be a member
    // that stays unchanged while the box is shown.
    title_box = new Fl_Box(FL_NO_BOX, 460, 20, 260, 30, title.c_str());
    title_box->labelfont(8);
    title_box->labelsize(14);
    title_box->align(FL_ALIGN_INSIDE);
    menu_file = new Fl_Menu_Button(20, 20, 60, 30, "File");
    menu_io = new Fl_Menu_Button(100, 20, 80, 30, "I/O");
    menu_types = new Fl_Menu_Button(200, 20, 70, 30, "Types");
    menu_check = new Fl_Menu_Button(290, 20, 70, 30, "Check");
    for (Fl_Menu_Button* m : {menu_file, menu_io, menu_types, menu_check}) {
        m->labelfont(8);
        m->labelsize(12);
    }
    // The order of the entries is part of the code: internal_menu_file picks its action by
    // position, and each submenu takes two extra places, one for its title and one for its end
    // mark. Adding or moving an entry shifts the case numbers there.
    menu_file->add(
        "  New/basic automaton |  New/parallel automata |  New/Quillet |  New/SyncCharts |  Name "
        "|  Load  |  Save  |  Export/ xfig: graphical format |  Change model/basic automaton |  "
        "Change model/parallel automata |  Change model/Quillet |  Change model/SyncCharts |  "
        "About |  Quit  ");
    menu_io->add("  Inputs  |  Outputs ");
    menu_types->add(" Modify ");
    menu_check->add(" Determinism ");
    // Radio buttons switch each other off only within one parent group, so the four modes get a
    // group of their own.
    Fl_Group* modes = new Fl_Group(710, 20, 120, 30);
    button_ins = new Fl_Button(710, 20, 30, 30, "Ins");
    button_edit = new Fl_Button(740, 20, 30, 30, "Edit");
    button_mov = new Fl_Button(770, 20, 30, 30, "Mov");
    button_del = new Fl_Button(800, 20, 30, 30, "Del");
    for (Fl_Button* b : {button_ins, button_edit, button_mov, button_del}) {
        b->type(FL_RADIO_BUTTON);
        b->labelfont(8);
        b->labelsize(12);
    }
    modes->end();
    // Closes the window's group, so that widgets made later are not added to it by accident.
    window->end();
    window->resizable(title_box);
    // Sets the reference text for the empty chart; without a later edit, New, Load or Quit then
    // goes ahead without a question.
    internal_mark_saved();
}

OFD_editeur::~OFD_editeur() = default;

// Places the chart in the area the sliders border: from x 10 to 960 and from y 60 to 560, where
// the inner sliders begin. The chart starts in mode 1. The four buttons are set one by one because
// value() on a radio button does not release the others.
void OFD_editeur::add_visusynccharts(visusynccharts* c, int scale)
{
    c->fl_add_visusynccharts(window, 10, 60, 950, 500, 50, scale);
    c->change_scale(scale);
    c->change_mode(1);
    c->xforms_redraw(scale);
    button_ins->value(1);
    button_edit->value(0);
    button_mov->value(0);
    button_del->value(0);
}

// Rebuilds the I/O menu for a model and gives the chart that model's basic types. The entries
// shared by several models keep the same places, for internal_menu_io acts on the position alone:
// Constants, for example, is at index 5 in both menus that have it.
void OFD_editeur::change_menu_IO(int kind)
{
    menu_io->clear();
    switch (kind) {
    case 0:
        menu_io->add("  Inputs  |  Outputs ");
        break;
    case 1:
        menu_io->add("  Inputs  |  Outputs  |  Locals");
        break;
    case 2:
        menu_io->add("  Inputs  |  Outputs |  Locals |  Runs  |  Methods |  Constants ");
        break;
    default:
        menu_io->add(
            "  Inputs  |  Outputs |  Locals |  Runs  |  Functions |  Constants |  Variables |  "
            "Sensors ");
        break;
    }
    if (chart == nullptr) return;
    if (kind == 0 || kind == 1) {
        chart->add_type("bool");
    } else if (kind != 2) {
        for (const char* t : {"boolean", "integer", "float", "double", "string"}) chart->add_type(t);
    }
}

// A kind outside 0 to 3 shows "No model" and does not index the table. Hiding and showing the
// label makes FLTK draw the area behind it again, so the old text does not show through.
void OFD_editeur::internal_show_kind(int kind)
{
    model_label->label(kind >= 0 && kind <= 3 ? table_modeles_possibles[kind] : "No model");
    model_label->hide();
    model_label->show();
    window->redraw();
}

void OFD_editeur::internal_redraw_sliders()
{
    for (Fl_Slider* s : {hscroll_fine, hscroll_coarse, vscroll_fine, vscroll_coarse}) s->redraw();
}

// Shows the window and runs the editor until it is closed. The chart given on the command line is
// loaded after the empty one is in place, so a failed load still leaves a usable editor.
void OFD_editeur::activation(char* file)
{
    zoom_index = 6;
    fl_show_form(window, FL_PLACE_SIZE, FL_TRANSIENT, "corvel");
    add_visusynccharts(chart, 30);
    if (file != nullptr && load(file, 30)) zoom_index = 6;
    for (;;) {
        // Sleeps in FLTK until an event comes or the short timeout ends:
        // an idle editor takes no core, and a press is read at once.
        Fl::wait(editor_idle_wait);
        // FLTK puts a widget without a callback of its own in this queue when it is used. One is
        // taken per turn, and null means that nothing was pressed.
        Fl_Widget* w = Fl::readqueue();
        int quit = 0;
        if (w == nullptr) {
        } else if (w == menu_file) {
            quit = internal_menu_file();
        } else if (w == menu_io) {
            internal_menu_io();
        } else if (w == menu_types) {
            // Types has a single entry, so the choice is recognised by being the first item of the
            // menu.
            if (chart == nullptr)
                std::cerr << "internal error: instance devrait etre defini ..." << std::endl;
            else if (menu_types->mvalue() == menu_types->menu() && chart->correct_initialisation())
                chart->types_handling();
        } else if (w == menu_check) {
            if (chart == nullptr) {
                std::cerr << "internal error: instance devrait etre defini ..." << std::endl;
            } else if (menu_check->mvalue() == menu_check->menu() &&
                       chart->correct_initialisation()) {
                std::string report;
                // A non-zero result means that no conflict was found; with zero, the report text
                // is shown.
                if (chart->test_determinisme(report) != 0)
                    fl_show_Smessages("No error detected ...");
                else
                    fl_show_Sbigmessages(report, 80);
            }
        } else if (w == zoom_out) {
            internal_zoom(-1);
        } else if (w == zoom_in) {
            internal_zoom(1);
        } else if (w == hscroll_fine || w == hscroll_coarse) {
            if (chart != nullptr) {
                chart->xforms_hslide(static_cast<int>(hscroll_fine->value() + hscroll_coarse->value()));
                chart->xforms_redraw(zoom_table[zoom_index]);
            }
            internal_redraw_sliders();
        } else if (w == vscroll_fine || w == vscroll_coarse) {
            if (chart != nullptr) {
                chart->xforms_vslide(static_cast<int>(vscroll_fine->value() + vscroll_coarse->value()));
                chart->xforms_redraw(zoom_table[zoom_index]);
            }
            internal_redraw_sliders();
        } else if (w == button_ins || w == button_edit || w == button_mov || w == button_del) {
            // Modes are numbered 1 to 4 in button order: Ins, Edit, Mov, Del.
            if (chart != nullptr)
                chart->change_mode(w == button_ins ? 1 : w == button_edit ? 2 : w == button_mov ? 3 : 4);
        }
        // Once the window is hidden there is nothing left to use, so the loop ends without asking
        // about unsaved work.
        if (!window->shown()) {
            window->hide();
            return;
        }
        if (close_requested) {
            // Cleared before the question: otherwise an answer of Cancel would bring the question
            // back on each turn of the loop.
            close_requested = 0;
            quit = 1;
        }
        if (quit && internal_may_discard()) {
            window->hide();
            return;
        }
    }
}

// Moves one step in zoom_table and scales the four sliders by the same ratio, so the offsets grow
// with the drawing. From index 6 to 7 the ratio is 40/30, and a slider at 300 goes to 400. At
// either end of the table the scale and sliders stay as they are.
void OFD_editeur::internal_zoom(int step)
{
    Fl_Button* pressed = step < 0 ? zoom_out : zoom_in;
    pressed->value(0);
    int n = zoom_index + step;
    if (n >= 0 && n <= 8) {
        double ratio = static_cast<double>(zoom_table[n]) / zoom_table[zoom_index];
        for (Fl_Slider* s : {vscroll_fine, vscroll_coarse, hscroll_fine, hscroll_coarse})
            fl_scale_set_slider_value(s, ratio);
        zoom_index = n;
    }
    if (chart != nullptr) chart->xforms_redraw(zoom_table[zoom_index]);
    internal_redraw_sliders();
}

// Returns 1 for Quit alone; the loop then asks about unsaved work, so that Quit and the close
// button share one path.
int OFD_editeur::internal_menu_file()
{
    const Fl_Menu_Item* item = menu_file->mvalue();
    // Positions count from 1, with 0 for no item. The title of New is 1, its four models are 2 to
    // 5 and its end mark is 6, which makes Name 7. Likewise the Export title is 10 and its xfig
    // entry 11.
    int position = item == nullptr ? 0 : static_cast<int>(item - menu_file->menu()) + 1;
    switch (position) {
    case 2: case 3: case 4: case 5:
        internal_new(position - 2);
        break;
    case 7:
        internal_name();
        break;
    case 8:
        // The question comes before the chooser, as load replaces the chart without asking. The
        // zoom index changes only if a chart was really loaded.
        if (internal_may_discard() && load(nullptr, 30)) zoom_index = 6;
        break;
    case 9:
        internal_save();
        break;
    case 11:
        internal_export_xfig();
        break;
    case 14: case 15: case 16: case 17:
        // Changing the model keeps the chart. The saved text is not renewed, so the change counts
        // as unsaved if it alters what would be written.
        if (chart != nullptr) {
            chart->select_modele(position - 14);
            internal_show_kind(position - 14);
            change_menu_IO(position - 14);
        }
        break;
    case 19:
        fl_show_Smessages("created by Q.Zelbrin \n");
        break;
    case 20:
        return 1;
    default:
        std::cerr << "anormalement trouve: " << position << std::endl;
        break;
    }
    return 0;
}

void OFD_editeur::internal_new(int kind)
{
    if (!internal_may_discard()) return;
    delete chart;
    chart = new visusynccharts();
    chart->select_modele(kind);
    zoom_index = 6;
    internal_show_kind(kind);
    OFD_PROG_form::chart_directory = ".";
    add_visusynccharts(chart, 30);
    change_menu_IO(kind);
    // Comes after change_menu_IO, so that the types added there are part of the reference text and
    // a new chart does not look edited.
    internal_mark_saved();
    // A new chart has no file yet: the next save goes through the chooser, and an existing file is
    // not taken for its own.
    chart_file.clear();
    xfig_file.clear();
}

// Keeps the full text and not a flag, so an edit that is undone by hand makes the chart count as
// saved again.
void OFD_editeur::internal_mark_saved()
{
    saved_text = chart_text(chart);
}

// Returns 1 when the current chart may go: it is unchanged, has just been saved, or the user chose
// Discard. Cancel returns 0, and so does a save that was given up or failed, so the caller leaves
// the chart in place.
int OFD_editeur::internal_may_discard()
{
    if (chart == nullptr || chart_text(chart) == saved_text) return 1;
    std::string module = chart->mon_nom_module();
    std::string text = "The chart" + (module.empty() ? std::string() : " \"" + module + "\"") +
                       " has changed since it was last saved.\nSave it before it is closed?";
    switch (fl_show_Schoice(text, "Cancel", "Save", "Discard")) {
    case 1:
        return internal_save_back();
    case 2:
        return 1;
    default:
        return 0;
    }
}

void OFD_editeur::internal_name()
{
    if (chart == nullptr || chart->mon_modele() == -1) {
        fl_show_Smessages("", "CREATE OR LOAD AN AUTOMATON FIRST!", "");
        return;
    }
    std::string name = cancel_begin_end_spaces(fl_show_Sinput("New module name", chart->mon_nom_module()));
    // An empty answer, or one made of spaces, keeps the present name.
    if (name.empty()) return;
    // The module name is a bare word of the chart file and a module name of
    // the exports.
    if (!corvel_nom_correct(name)) {
        fl_show_Smessages("\"" + name + "\"\n is not a correct module name");
        return;
    }
    chart->def_nom_module(name);
}

// Asks for a name and writes the chart there. Returns 1 only if the chart file was written; an
// incomplete chart or an empty choice gives 0.
int OFD_editeur::internal_save()
{
    if (chart == nullptr || !chart->correct_initialisation()) return 0;
    std::string deflt = chart->mon_nom_module() + ".cvl";
    std::string chosen = fl_show_Sfile_selector("save cvl file", OFD_PROG_form::chart_directory, "*.cvl", deflt);
    if (chosen.empty()) return 0;
    return internal_write_chart(chosen);
}

// Saves under the chart's known file without the chooser, or falls back to internal_save when it
// has none. Used when the user picks Save in the unsaved-work question.
int OFD_editeur::internal_save_back()
{
    if (chart == nullptr || !chart->correct_initialisation()) return 0;
    if (chart_file.empty()) return internal_save();
    return internal_write_chart(chart_file);
}

// Tells whether a file belongs to the chart being edited and may be replaced without a question.
// For "/w/a.cvl" these are "/w/a.cvl", "/w/a.ql" and "/w/a.strl". Canonical names are compared,
// not the spelling as typed.
int OFD_editeur::internal_own_file(std::string const& file) const
{
    if (chart_file.empty()) return 0;
    std::string f = fl_canonical_file_name(file);
    // Cutting four characters relies on chart_file ending in ".cvl" whenever it is not empty; load
    // and internal_write_chart both keep to this.
    std::string own_base = chart_file.substr(0, chart_file.size() - 4);
    for (std::string const& own : {chart_file, own_base + ".ql", own_base + ".strl"})
        if (f == fl_canonical_file_name(own)) return 1;
    return 0;
}

int OFD_editeur::internal_write_chart(std::string const& file)
{
    std::string module = chart->mon_nom_module();
    std::string cvl = ends_with(file, ".cvl") ? file : file + ".cvl";
    // The companion goes beside the chart file under its very name: a
    // typed "traffic.v2" is "traffic.v2.cvl" and "traffic.v2.ql", never
    // the "traffic.ql" of another chart.
    std::string base = cvl.substr(0, cvl.size() - 4);
    int kind = chart->mon_modele();
    // Every file the save writes; the question names those of them that
    // exist and are not the chart's own, and its Cancel writes none.
    std::list<std::string> others;
    for (std::string const& f : {cvl, base + ".ql", base + ".strl"}) {
        // Only model 2 writes the ".ql" companion and only model 3 the ".strl" one, so the other
        // names are not asked about.
        if ((f == base + ".ql" && kind != 2) || (f == base + ".strl" && kind != 3)) continue;
        if (!internal_own_file(f)) others.push_back(f);
    }
    if (!fl_show_Sreplace_question(others)) return 0;
    if (chart->sauve(file, module) != 0) {
        report_write_failure(cvl);
        return 0;
    }
    // Recorded only once the write has succeeded, so a failed save leaves the chart tied to its
    // earlier file and still marked as changed. The absolute form does not depend on the current
    // directory.
    chart_file = fl_absolute_file_name(cvl);
    OFD_PROG_form::chart_directory = directory_of(cvl);
    internal_mark_saved();
    // Fetched again because sauve may have cut a ".cvl" ending off the module name.
    module = chart->mon_nom_module();
    // A companion that fails is reported, but the result is still 1: the chart itself is on disk,
    // which is what callers ask about before they let it go.
    if (kind == 2 && chart->export_ql(base + ".ql", module) != 0)
        report_write_failure(base + ".ql");
    if (kind == 3 && chart->export_strl5(base + ".strl", module) != 0)
        report_write_failure(base + ".strl");
    return 1;
}

// Writes a figure only: neither the saved text nor chart_file changes, so a chart with unsaved
// edits still counts as unsaved afterwards.
void OFD_editeur::internal_export_xfig()
{
    if (chart == nullptr || !chart->correct_initialisation()) return;
    std::string module = chart->mon_nom_module();
    std::string deflt = module + ".fig";
    std::string chosen = fl_show_Sfile_selector("save xfig file", OFD_PROG_form::chart_directory, "*.fig", deflt);
    if (chosen.empty()) return;
    std::string name = ends_with(chosen, ".cvl") ? chosen.substr(0, chosen.size() - 4) : chosen;
    if (!ends_with(name, ".fig")) name += ".fig";
    // Exporting again to the chart's last figure asks nothing; any other
    // file that is there (a figure edited in xfig, another chart's) does.
    bool again = !xfig_file.empty() && fl_canonical_file_name(name) == fl_canonical_file_name(xfig_file);
    if (!again && !fl_show_Sreplace_question({name})) return;
    if (chart->export_xfig(chosen, module) != 0) {
        report_write_failure(name);
        return;
    }
    // Remembered after a successful export only, since this name is what lets the next one skip
    // the question.
    xfig_file = fl_absolute_file_name(name);
}

void OFD_editeur::internal_menu_io()
{
    if (chart == nullptr) {
        std::cerr << "internal error: instance devrait etre defini ..." << std::endl;
        return;
    }
    const Fl_Menu_Item* item = menu_io->mvalue();
    if (item == nullptr) return;
    // Counted from 0 here, unlike the File menu. The numbers follow the longest menu built by
    // change_menu_IO; the shorter ones just stop earlier.
    int position = static_cast<int>(item - menu_io->menu());
    if (!chart->correct_initialisation()) return;
    switch (position) {
    case 0: chart->inputs_handling(); break;
    case 1: chart->outputs_handling(); break;
    case 2: chart->locals_handling(); break;
    case 3: chart->progs_handling(); break;
    case 4: chart->functions_handling(); break;
    case 5: chart->constants_handling(); break;
    case 6: chart->variables_handling(); break;
    case 7: chart->sensors_handling(); break;
    default: break;
    }
}

// Loads a chart and makes it the current one; a null file opens the chooser. Returns 1 on success
// and 0 otherwise, with the current chart untouched. It neither asks about unsaved work nor sets
// zoom_index: callers do the first beforehand and the second after a 1.
int OFD_editeur::load(char* file, int scale)
{
    std::string name;
    if (file == nullptr) {
        name = fl_show_Sfile_selector("cvl file selection", "", "*.cvl", "");
        if (name.empty()) return 0;
    } else {
        name = file;
    }
    if (name.size() >= 4 && my_after(name, static_cast<int>(name.size()) - 4) == ".sct")
        fl_show_Smessages("BE CAREFUL !", "Due to problems of transmissions with some mailer systems,",
                          "the extension of corvel files has changed to \".cvl\". The old \".sct\" "
                          "extension is accepted yet ...");
    // The new chart is read before the current one goes, so that a failed
    // load leaves the chart being edited in place.
    visusynccharts* read = parse_visusynccharts(name);
    if (read == nullptr) {
        struct stat st;
        // Tells a missing file, or a path through something that is not a directory, from one that
        // is there but unreadable; only the latter gets the detailed reason.
        if (stat(name.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
            fl_show_Smessages("", "FILE NOT FOUND!", "");
        else
            fl_show_Smessages("THE CHART COULD NOT BE READ:", name, read_failure(name));
        return 0;
    }
    if (read->encapsulated()) {
        fl_show_Smessages("", "ENCAPSULATED AUTOMATON!\nloading operation rejected...", "");
        // The rejected chart was never put in the window, so freeing it is all the clean-up
        // needed.
        delete read;
        return 0;
    }
    if (chart != nullptr) {
        chart->clear();
        delete chart;
    }
    chart = read;
    OFD_PROG_form::chart_directory = directory_of(name);
    add_visusynccharts(chart, scale);
    internal_show_kind(chart->mon_modele());
    // Has to follow add_visusynccharts, which sets mode 1 and presses Ins. A loaded chart opens in
    // mode 3 instead, and the buttons are set to match.
    chart->change_mode(3);
    button_mov->value(1);
    button_ins->value(0);
    button_edit->value(0);
    button_del->value(0);
    change_menu_IO(chart->mon_modele());
    // Taken after change_menu_IO, so that the types it adds do not make a freshly loaded chart
    // look edited.
    internal_mark_saved();
    // Saved back to only under its own name: a ".sct" chart is saved as
    // ".cvl" through the chooser.
    chart_file = ends_with(name, ".cvl") ? fl_absolute_file_name(name) : std::string();
    xfig_file.clear();
    return 1;
}
