#ifndef EDITOR_VISUSYNCCHARTS_H
#define EDITOR_VISUSYNCCHARTS_H

// The chart as the editor holds it: the chart model plus the state of its
// on-screen view (scale, scroll offsets, editing mode, highlight, insertion
// gesture), and the widget the chart is drawn on.
//
// Drawing is immediate: every drawing operation makes the chart's window
// current and draws through the clip sheet, outside FLTK's redraw cycle,
// so that the mouse handlers can repaint one element in red or erase it.

#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include <utility>
#include <vector>

#include "cvl_tpen_fichier.h"
#include "formspp.h"

class visusynccharts;

// A window pixel coordinate for the drawing calls. A chart may hold any
// finite coordinate, so the value is clamped, as the xfig export does, to
// a range an int holds with room to spare (the sheet cuts what lies
// beyond the drawable range) before it is truncated toward zero.
inline int sheet_pixel(double v)
{
    if (!(v == v)) return 0;
    if (v > 1e9) return 1000000000;
    if (v < -1e9) return -1000000000;
    return static_cast<int>(v);
}

// The editor's loops wait in FLTK for an event at most this long (seconds)
// before they poll again: idle, they take no core; a press is read at once.
constexpr double editor_idle_wait = 0.02;

// The drawing widget: hands presses, releases, drags and pointer entries
// to its chart.
class OFL_feuille : public Fl_Widget {
 public:
  OFL_feuille(int x, int y, int w, int h, const char* label);
  ~OFL_feuille() override;

  void desactivate();
  void draw() override;
  int handle(int event) override;

  int active;
  int origin_x;
  int origin_y;
  int last_x;
  int last_y;
  visusynccharts* chart;  // not owned
};

class visusynccharts : public cvl_tpen_fichier {
 public:
  // Editing modes.
  static constexpr int mode_ins = 1;
  static constexpr int mode_edit = 2;
  static constexpr int mode_mov = 3;
  static constexpr int mode_del = 4;

  visusynccharts();
  // Takes over the tables of a chart the reader built.
  explicit visusynccharts(cvl_tpen_fichier& chart);
  ~visusynccharts() override;
  visusynccharts(visusynccharts const&) = delete;
  visusynccharts& operator=(visusynccharts const&) = delete;

  void clear();

  // ---- Attachment and view state ----
  OFL_feuille* fl_add_visusynccharts(Fl_Window* window, int x, int y, int w, int h,
                                     unsigned colour, int scale);
  OFL_feuille* fl_xforms_objet() { return sheet; }
  void change_scale(int s) { scale = s; }
  void xforms_hslide(int v) { hslide = v; }
  void xforms_vslide(int v) { vslide = v; }
  void change_mode(int m) { mode = m; }
  void xforms_redraw(int scale);
  static int scale2font_size(int scale);
  int correct_initialisation();
  void desactivate();

  // ---- Coordinates (window pixels <-> model units) ----
  double free_x(int px) const;
  double free_y(int py) const;
  int grid_x(int px) const;
  int grid_y(int py) const;

  // ---- Drawing ----
  void xforms_draw();
  void step_xforms_draw(int state, unsigned colour);
  void actions_xforms_draw(int state, unsigned colour = 56);
  void trans_xforms_draw(int transition, int model_kind, unsigned colour);
  void cond_trans_xforms_draw(int transition, unsigned colour);
  void transp_xforms_draw(int transition, unsigned colour);
  void step_xforms_undraw(int state);
  void actions_xforms_undraw(int state);
  void trans_xforms_undraw(int transition, int model_kind);
  void cond_trans_xforms_undraw(int transition);

  // ---- Mouse editing ----
  void motion(int x, int y);
  void push(int x, int y);
  void drag(int x, int y, int dx, int dy);
  void release(int x, int y);
  void xforms_unhighlight();
  int step_xforms_highlight(int state, int x, int y);
  int trans_xforms_highlight(int t, int x, int y);
  int cond_trans_xforms_highlight(int t, int x, int y);
  void step_xforms_move(int state, int x, int y);
  void trans_xforms_move(int t, int x, int y);
  void cond_trans_xforms_move(int t, int x, int y);

  // ---- Files and declaration dialogs, reached from the main window ----
  // 0 when the file was written, 1 when it could not be.
  int sauve(std::string const& file, std::string const& module);
  int export_ql(std::string const& file, std::string const& module);
  int export_strl5(std::string const& file, std::string const& module);
  int export_xfig(std::string const& file, std::string const& module);
  void inputs_handling();
  void outputs_handling();
  void locals_handling();
  void variables_handling();
  void sensors_handling();
  void types_handling();
  void constants_handling();
  void functions_handling();
  void progs_handling();

  // ---- View fields ----
  int back_colour;
  int scale;
  int hslide;
  int vslide;
  OFL_feuille* sheet;
  Fl_Window* parent;
  OFL_vision_sheet vision;
  int highlight_kind;
  int highlight_index;
  // Every element drawn red since the last unhighlight (kind, index): a
  // movement over crowded elements draws each hit red, not only the last.
  std::vector<std::pair<int, int>> highlighted;
  // Makes (kind, index) the current highlight and remembers it once.
  void internal_mark_highlighted(int kind, int index);
  int insert_kind;
  int insert_index;
  int press_x;
  int press_y;
  int mode;
  int next_state_number;

  // Where the view's two-line messages go; null: a modal message box.
  static void (*message_sink)(std::string const& text);

 private:
  // True when the window can be drawn into now (made current).
  bool internal_begin_drawing();
  bool internal_valid_state(int i) const { return i >= 0 && i < nbr_etats(); }
  bool internal_valid_transition(int t) const { return t >= 0 && t < nbr_transitions(); }
  // The name of the next generated state; advances the number past names
  // already taken.
  std::string internal_next_state_name();
  void internal_message(std::string const& first, std::string const& second);
  void internal_keep_on_sheet(cvl_tpen_transition& tr);
};

// The editor's chart reader: a new view of the chart read, or null. With
// trace_file 0 no trace file is written (charts read for their interface).
visusynccharts* parse_visusynccharts(std::string const& name, int trace_file = 1);

#endif
