#ifndef EDITOR_OFD_EDITEUR_H
#define EDITOR_OFD_EDITEUR_H

// The editor's main window and its polling loop. It owns the current
// chart, whose drawing widget fills the middle of the window.

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Window.H>

#include <string>

#include "visusynccharts.h"

// Names of the model kinds, indexed by kind.
extern const char table_modeles_possibles[4][19];

class OFD_editeur {
 public:
  // The forms initialisation takes FLTK's own switches off the arguments
  // (argc is updated).
  OFD_editeur(int& argc, char** argv, std::string version);
  ~OFD_editeur();
  OFD_editeur(OFD_editeur const&) = delete;
  OFD_editeur& operator=(OFD_editeur const&) = delete;

  // Shows the window and runs the loop until Quit or until the window is
  // closed; loads the file first when one is named.
  void activation(char* file);
  // Reads a chart (from a file chooser when file is null) and makes it the
  // current chart; a chart that cannot be read or is refused leaves the
  // current one in place. 1 when a chart was loaded.
  int load(char* file, int scale);
  void add_visusynccharts(visusynccharts* c, int scale);
  void change_menu_IO(int kind);

  Fl_Window* window;
  Fl_Box* model_label;
  Fl_Box* title_box;
  Fl_Slider* vscroll_fine;
  Fl_Slider* vscroll_coarse;
  Fl_Slider* hscroll_fine;
  Fl_Slider* hscroll_coarse;
  Fl_Button* zoom_out;
  Fl_Button* zoom_in;
  Fl_Menu_Button* menu_file;
  Fl_Menu_Button* menu_io;
  Fl_Menu_Button* menu_types;
  Fl_Menu_Button* menu_check;
  Fl_Button* button_ins;
  Fl_Button* button_edit;
  Fl_Button* button_mov;
  Fl_Button* button_del;
  visusynccharts* chart;

 private:
  // Returns 1 when Quit was chosen.
  int internal_menu_file();
  void internal_menu_io();
  void internal_new(int kind);
  void internal_name();
  // File > Save: the chooser, then internal_write_chart. 1 when the chart
  // file was written (0: cancelled or failed).
  int internal_save();
  // The unsaved-work question's Save: back to the chart's own file, with
  // no chooser; File > Save's chooser for a chart that has none.
  int internal_save_back();
  // Writes the chart file (".cvl" added when missing) and, for the Quillet
  // and SyncCharts kinds, its ".ql" or ".strl" beside it, once the user
  // has agreed to replace those that exist and are not the chart's own.
  // 1 when the chart file was written; it is then the chart's own file.
  int internal_write_chart(std::string const& file);
  // 1 when the file is the chart's own file or one of its companions.
  int internal_own_file(std::string const& file) const;
  void internal_export_xfig();
  void internal_zoom(int step);
  void internal_redraw_sliders();
  void internal_show_kind(int kind);
  // 1 when the current chart may be dropped: unchanged since it was last
  // loaded, created or saved, saved now, or discarded by the user.
  int internal_may_discard();
  void internal_mark_saved();

  std::string title;
  int zoom_index;
  std::string saved_text;  // the chart as last loaded, created or saved
  // The ".cvl" file the chart was loaded from or last saved to, made
  // absolute; empty for a new chart, or one read under another name
  // (".sct"). Compared with other names through fl_canonical_file_name.
  std::string chart_file;
  // The ".fig" file the chart was last exported to, made absolute.
  std::string xfig_file;
  int close_requested;     // set by the window's close button
};

void fl_scale_set_slider_value(Fl_Widget* slider, double ratio);

#endif
