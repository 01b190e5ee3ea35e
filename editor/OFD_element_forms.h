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

#endif
