#ifndef FORMS_FORMSPP_H
#define FORMS_FORMSPP_H

// Forms layer shared by kelvane and corvel: standard-string wrappers over
// FLTK's forms calls, the "Messages" window, the clipping drawing sheet and
// the simulator panels. Everything runs on the one program thread; buttons
// without a callback are read by polling Fl::check() and Fl::readqueue().

#include <FL/forms.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Window.H>

#include <functional>
#include <list>
#include <string>
#include <vector>

// The forms windows that poll their buttons wait in FLTK at most this long
// (seconds) for an event before they poll again: idle, they take no core;
// a press is still read at once.
constexpr double forms_idle_wait = 0.005;

// ---- Dialogs (modal: each returns once the user has answered) -------------
// Every box shows its text as written ("@" and "%" included), fits the
// screen (a line too wide is broken, nothing of it lost) and takes no key
// that was typed before it was on the screen.
void fl_show_Smessages(const std::string& text);
// The three texts as three lines, as the forms call fl_show_message shows them.
void fl_show_Smessages(const std::string& line1, const std::string& line2,
                       const std::string& line3);
void fl_show_Salert(const std::string& text);
// 0 for the "No" button, 1 for "Yes"; the int is not used.
int fl_show_Squestion(const std::string& text, int unused);
// FLTK's question with up to three buttons (b1 the Return button, b0
// Escape's unless its label has a shortcut); 0, 1 or 2 as fl_choice.
int fl_show_Schoice(const std::string& text, const char* b0, const char* b1, const char* b2);
// The entered text, or "" when the dialog is cancelled.
std::string fl_show_Sinput(const std::string& prompt, const std::string& deflt);
// The number read from the entered text, or the default on cancel (or when
// the text does not start with a number).
int fl_show_int(const char* prompt, int deflt);
double fl_show_double(const char* prompt, double deflt);
double fl_show_double(const std::string& prompt, double deflt);
// A file chooser opened on dir (the current directory when empty) with
// name proposed in it; the chosen path, or "" when it is cancelled. A name
// typed, pasted or edited in its field stays as typed.
std::string fl_show_Sfile_selector(const std::string& title, const std::string& dir,
                                   const std::string& pattern, const std::string& name);
// Every chooser that writes asks this before it writes over a file: the
// files of the list that exist (a directory does not count) are named, one
// a line, followed by "replace it?" ("replace them?" for several), with the
// buttons Replace (Return) and Cancel (Escape, or the box closed). 1 when
// none of them exists or Replace is pressed; 0 on Cancel, when the caller
// writes nothing at all. The caller leaves out the files that are its own
// (the one a chart was loaded from or last saved to, and its companions).
int fl_show_Sreplace_question(const std::list<std::string>& files);
// The file's absolute name with ".", ".." and symbolic links resolved as
// far as the path exists: two names of one file give the same text, so a
// chooser's answer can be compared with a file remembered earlier.
std::string fl_canonical_file_name(const std::string& file);

// The name made absolute against the current directory, nothing resolved.
std::string fl_absolute_file_name(const std::string& file);

// ---- Box texts ---------------------------------------------------------------
// All the boxes above go through fl_show_box: show(label) makes the FLTK
// call with the label made from text (wrapped to the screen, "@" doubled).
// No key but Escape answers the box in its first half second on the
// screen; with text_entry (an input box) only Return is held back then.
void fl_show_box(const std::string& text, const std::function<void(const char*)>& show,
                 bool text_entry = false);
// The text as an FLTK label shows it: FLTK takes "@" for the start of a
// symbol and draws "@@" as one "@".
std::string fl_label_verbatim(const std::string& text);
// The text with line breaks added so that no line is wider than max_width
// as width() measures it: a line too wide breaks after its last space or
// "/" that fits, else after as many whole UTF-8 characters as fit (one at
// least). Nothing else is added, and nothing is removed or changed.
std::string fl_wrap_text(const std::string& text, int max_width,
                         const std::function<int(const std::string&)>& width);

// ---- Widgets ---------------------------------------------------------------
void fl_set_Sinput(Fl_Widget* input, const std::string& text);
void fl_add_browser_Sline(Fl_Widget* browser, const std::string& line);
void fl_replace_browser_Sline(Fl_Widget* browser, int n, const std::string& line);
// Label cut to its first n characters when 0 <= n < length, else whole.
void fl_set_object_Slabel(Fl_Widget* w, const std::string& text, int n);
// The label copy lives as long as the widget (FLTK does not copy labels).
Fl_FormsText* fl_add_Stext(Fl_Boxtype box, int x, int y, int w, int h,
                           const std::string& label);

// ---- Drawing (colour last; the colour stays set afterwards) --------------
// Size before font, as in the forms call fl_drw_text.
void fl_drw_String(unsigned int align, int x, int y, int w, int h,
                   unsigned int colour, int size, int font,
                   const std::string& text);
void fl_ovalf(int x, int y, int w, int h, unsigned int colour);
void fl_ovalf(int x, int y, int w, int h, int colour);
void fl_circf(int x, int y, int d, unsigned int colour);
void fl_circf(int x, int y, int d, int colour);
// Filled in the colour, black outline; black is current afterwards.
void fl_rectbound(int& x, int& y, int& w, int& h, unsigned int& colour);
void fl_rectbound(int x, int y, int w, int h, int colour);
// With an unsigned lvalue as colour the two are ambiguous; the reference
// form is then reached through a cast to its type.
void fl_line(int x1, int y1, int x2, int y2, unsigned int colour);
void fl_line(int x1, int y1, int x2, int y2, unsigned int& colour);

// ---- Busy window -------------------------------------------------------------
class OFD_wait_form {
 public:
  explicit OFD_wait_form(const std::string& message);
  ~OFD_wait_form();
  OFD_wait_form(const OFD_wait_form&) = delete;
  OFD_wait_form& operator=(const OFD_wait_form&) = delete;

 private:
  Fl_Window* window;
  Fl_Widget* text;
};

// ---- "Messages" window -----------------------------------------------------
// n is the width in characters of 6 pixels. Returns on "Quit" (or when the
// window is closed).
void fl_show_Sbigmessages(const std::string& text, int n);

// ---- Geometry and clipping drawing sheet ---------------------------------------
bool point_dans_segment(double x, double y, double x1, double y1, double x2,
                        double y2, double tolerance);

// Every primitive is clipped to [x0, x1) x [y0, y1) when that rectangle is
// not empty, and draws unclipped otherwise.
class OFL_vision_sheet {
 public:
  int x0;
  int y0;
  int x1;
  int y1;
  int colour;  // kept for the caller; no primitive reads it

  OFL_vision_sheet();
  void define(int x, int y, int w, int h, int colour);
  void resize(int x, int y, int w, int h);

  void ofl_line(int x1, int y1, int x2, int y2, int colour);
  void ofl_dash_line(int x1, int y1, int x2, int y2, int colour);
  void ofl_break_line(int a, int b, int c, int d, int colour);
  void ofl_rect(int x, int y, int w, int h, unsigned int colour);
  void ofl_rectf(int x, int y, int w, int h, unsigned int colour);
  void ofl_rectbound(int x, int y, int w, int h, unsigned int colour);
  void ofl_circ(int x, int y, int d, unsigned int colour);
  void ofl_circf(int x, int y, int d, unsigned int colour);
  void ofl_circbound(int x, int y, int d, unsigned int colour);
  void ofl_arrowbound(int x1, int y1, int x2, int y2, unsigned int colour);
  // Note: size before font here, font before size in ofl_drw_String.
  void ofl_drw_text(unsigned int align, int x, int y, int w, int h,
                    unsigned int colour, int size, int font, char* text);
  void ofl_drw_String(unsigned int align, int x, int y, int w, int h,
                      unsigned int colour, int font, int size,
                      const std::string& text);
  void ofl_drw_arrow_line(int x1, int y1, int x2, int y2, int L, double a,
                          int colour);

 private:
  bool internal_clip_on() const;
  void internal_begin(int colour) const;
  void internal_end() const;
};

// ---- Simulator input panel ---------------------------------------------------
class OFD_simulator_input {
 public:
  // Built inside FLTK's current group, opened on parent by the caller.
  OFD_simulator_input(Fl_Window* parent, int x0, int H);
  // The same panel in a window of its own, shown at once.
  explicit OFD_simulator_input(int H);
  ~OFD_simulator_input();
  OFD_simulator_input(const OFD_simulator_input&) = delete;
  OFD_simulator_input& operator=(const OFD_simulator_input&) = delete;

  void add(const std::string& name);
  // Waits for GO, INIT or QUIT; a close of the window counts as QUIT.
  void check(int* init, int* quit, int* values);

 private:
  void internal_build(int x0, int H);

  Fl_Window* window;
  Fl_Button* quit_button;
  Fl_Button* go_button;
  Fl_Button* init_button;
  Fl_Check_Browser* signal_list;
  Fl_Check_Browser* sticky_list;
  std::list<std::string> names;
  int count;
};

// ---- Simulator output panel ------------------------------------------------
class OFD_simulator_output {
 public:
  static constexpr int max_lights = 32768;

  // The title is used without a copy and must outlive the panel.
  OFD_simulator_output(Fl_Window* parent, int x0, int H, const char* title);
  OFD_simulator_output(int H, const char* title);
  ~OFD_simulator_output();
  OFD_simulator_output(const OFD_simulator_output&) = delete;
  OFD_simulator_output& operator=(const OFD_simulator_output&) = delete;

  void add(const std::string& name);
  void eval(int* values);
  void next_page();
  void previous_page();
  void internal_colorise(int i);
  Fl_Button* my_plus_button();
  Fl_Button* my_moins_button();
  void check();

 private:
  void internal_build(int H, const char* title, bool own_window);
  void internal_hide_lights();
  void internal_show_page();

  Fl_Window* window;
  int x0;
  std::string* names;
  int count;
  int capacity;  // entries allocated in names and values
  int page;
  int L;
  Fl_Widget* lights[max_lights];
  Fl_Browser* browser;
  Fl_Button* plus_button;
  Fl_Button* moins_button;
  int* values;
};

void OFD_simulator_output_callback_plus(Fl_Widget*, void* panel);
void OFD_simulator_output_callback_moins(Fl_Widget*, void* panel);

// ---- BDD-valued simulator panels (bdd_simulator_panels.cpp) -----------------
// The simulator panels for a simulation held as BDD cubes: rows are
// variables of one bddpp_manager (which, with its BDDs, must outlive the
// panel); the input panel hands the chosen values back as a cube, the output
// panel shows a cube's values as lights (1 blue, 0 yellow, else red).
#include "bddpp.h"

class OFD_bdd_simulator_input {
 public:
  // In a window of its own, shown at once.
  OFD_bdd_simulator_input(bddpp_manager* m, int H);
  // Built inside FLTK's current group, opened on w by the caller.
  OFD_bdd_simulator_input(Fl_Window* w, bddpp_manager* m, int x0, int H);
  ~OFD_bdd_simulator_input();
  OFD_bdd_simulator_input(const OFD_bdd_simulator_input&) = delete;
  OFD_bdd_simulator_input& operator=(const OFD_bdd_simulator_input&) = delete;

  // One row for the top variable of v.
  void add(bdd v);
  // One poll: the cube of the inputs on GO, else an empty handle; a close
  // of the window counts as QUIT.
  bdd check(int* init, int* quit);

 private:
  void internal_build(int x0, int H);

  Fl_Window* window;
  Fl_Button* quit_button;
  Fl_Button* go_button;
  Fl_Button* init_button;
  Fl_Check_Browser* signal_list;
  Fl_Check_Browser* sticky_list;
  bddpp_manager* manager;
  int count;
  std::list<long> variables;
};

class OFD_bdd_simulator_output {
 public:
  static constexpr int max_lights = 32768;

  // The title is used without a copy and must outlive the panel.
  OFD_bdd_simulator_output(bddpp_manager* m, int H, const char* title);
  OFD_bdd_simulator_output(Fl_Window* w, bddpp_manager* m, int x0, int H, const char* title);
  ~OFD_bdd_simulator_output();
  OFD_bdd_simulator_output(const OFD_bdd_simulator_output&) = delete;
  OFD_bdd_simulator_output& operator=(const OFD_bdd_simulator_output&) = delete;

  // One row for the top variable of v; the page shown does not move.
  void add(bdd v);
  void next_page();
  void previous_page();
  Fl_Button* my_plus_button();
  Fl_Button* my_moins_button();
  // Stores f as the values and recolours the visible lights.
  void bdds_eval(bdd f);
  // 1 when g holds for every assignment the stored values allow.
  int bdd_true(bdd g);
  void check();

 private:
  void internal_build(int H, const char* title, bool own_window);
  void internal_hide_lights();
  void internal_show_page();
  void internal_colorise(int j);

  Fl_Window* window;
  int x0;
  std::vector<std::string> names;
  bddpp_manager* manager;
  int count;
  int page;
  int L;
  bdd values;
  std::list<long> variables;
  Fl_Box* lights[max_lights];
  Fl_Browser* browser;
  Fl_Button* plus_button;
  Fl_Button* moins_button;
  std::vector<int> row_values;  // value of each row under the stored values
};

void OFD_bdd_simulator_output_callback_plus(Fl_Widget*, void* panel);
void OFD_bdd_simulator_output_callback_moins(Fl_Widget*, void* panel);

#endif
