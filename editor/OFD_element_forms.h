#ifndef EDITOR_OFD_ELEMENT_FORMS_H
#define EDITOR_OFD_ELEMENT_FORMS_H

// The state and transition editors: modal dialogs on a private copy of one
// element. activation answers 1 for Ok (the copy then holds the edit) and
// 0 for Cancel or a closed window (nothing changed). The only change they
// make to the chart itself is appending new action texts on Ok.

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>

#include "cvl_tpen_fichier.h"

class visusynccharts;

class OFD_star_form {
 public:
  static constexpr int action_lines = 14;

  OFD_star_form(Fl_Window* parent, cvl_tpen_etat const& state);
  ~OFD_star_form();
  OFD_star_form(OFD_star_form const&) = delete;
  OFD_star_form& operator=(OFD_star_form const&) = delete;

  int activation(visusynccharts& chart);
  cvl_tpen_etat value() const { return edited; }

 private:
  void internal_fill(visusynccharts& chart);
  void internal_apply(visusynccharts& chart);

  Fl_Window* window;
  Fl_Window* parent_window;
  Fl_FormsText* actions_text;
  Fl_Input* name_input;
  Fl_Input* run_input;
  Fl_Input* run_parameters_input;
  Fl_FormsText* type_text;
  Fl_Button* normal_button;
  Fl_Button* final_button;
  Fl_Button* ok_button;
  Fl_Button* cancel_button;
  Fl_Input* action_inputs[action_lines];
  cvl_tpen_etat edited;
};

class OFD_trans_form {
 public:
  static constexpr int action_lines = 14;

  OFD_trans_form(Fl_Window* parent, cvl_tpen_transition const& transition, int model_kind);
  ~OFD_trans_form();
  OFD_trans_form(OFD_trans_form const&) = delete;
  OFD_trans_form& operator=(OFD_trans_form const&) = delete;

  int activation(visusynccharts& chart, cvl_tpen_transition const& transition);
  cvl_tpen_transition value() const { return edited; }

 private:
  void internal_fill(visusynccharts& chart);
  void internal_apply(visusynccharts& chart);

  Fl_Window* window;
  Fl_Window* parent_window;
  Fl_Input* trigger_input;
  Fl_Menu_Button* kind_menu;
  Fl_FormsText* actions_text;
  Fl_Button* ok_button;
  Fl_Button* cancel_button;
  Fl_Input* action_inputs[action_lines];
  cvl_tpen_transition edited;
  int picked_kind;  // item picked in the kind menu, -1 none
};

// Fills action lines from a list of action ids: line k shows the text of
// the k-th id (empty for an id outside the table); ids past the last line
// are not shown.
void internal_fill_action_lines(Fl_Input** lines, int count, std::list<int> const& ids,
                                visusynccharts& chart);
// The ids of the texts typed in the lines (each looked up among the
// action texts, last equal entry, or appended), then the ids of the
// element that had no line, so that none is lost.
std::list<int> internal_read_action_lines(Fl_Input** lines, int count, std::list<int> const& old,
                                          visusynccharts& chart);
// The id of the last action text equal to text, or a new entry; -1 when
// the text cannot be stored.
int internal_action_id(visusynccharts& chart, std::string text);

#endif
