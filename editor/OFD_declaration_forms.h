#ifndef EDITOR_OFD_DECLARATION_FORMS_H
#define EDITOR_OFD_DECLARATION_FORMS_H

// The declaration dialogs of the I/O and Types menus: signals and
// variables, type names, constants, functions and external runs. Each
// keeps its entries as lines of a hold browser; activation answers 1 for
// OK (the edited list then holds the entries in line order) and 0 for
// cancel or a closed window (the edited list is empty).

#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <list>
#include <string>
#include <vector>

#include "cvl_declarations.h"

// 1 when a name typed in a dialog is stored so that the chart file reads it
// back as the same name: a letter or '_' first, letters, digits or '_', a
// letter or digit last, and not a word of the file's keywords.
int corvel_nom_correct(std::string const& name);
// 1 when the word followed by ':' would read as a keyword of chart files.
int corvel_mot_cle(std::string const& name);

class OFD_IO_form {
 public:
  OFD_IO_form(Fl_Window* parent, int model_kind, std::string title, int count,
              cvl_declaration_variables const* entries, int type_count, std::string const* types);
  ~OFD_IO_form();
  OFD_IO_form(OFD_IO_form const&) = delete;
  OFD_IO_form& operator=(OFD_IO_form const&) = delete;

  int activation();
  std::list<cvl_declaration_variables>* value() { return edited; }
  std::string nom_type_signal(int i);

 private:
  void internal_add();

  Fl_Window* window;
  Fl_Window* parent_window;
  Fl_Browser* browser;
  Fl_Button* add_button;
  Fl_Button* del_button;
  Fl_Input* name_input;
  Fl_Choice* type_choice;
  Fl_Button* ok_button;
  Fl_Button* cancel_button;
  int model_kind;
  std::list<cvl_declaration_variables>* edited;
};

class OFD_TYPE_form {
 public:
  OFD_TYPE_form(Fl_Window* parent, int type_count, std::string const* types);
  ~OFD_TYPE_form();
  OFD_TYPE_form(OFD_TYPE_form const&) = delete;
  OFD_TYPE_form& operator=(OFD_TYPE_form const&) = delete;

  int activation();
  std::list<std::string>* value() { return edited; }

 private:
  void internal_add();

  Fl_Window* window;
  Fl_Window* parent_window;
  Fl_Browser* browser;
  Fl_Button* add_button;
  Fl_Button* del_button;
  Fl_Input* name_input;
  Fl_Button* ok_button;
  Fl_Button* cancel_button;
  std::list<std::string>* edited;
};

class OFD_CONSTANT_form {
 public:
  OFD_CONSTANT_form(Fl_Window* parent, int model_kind, int count,
                    cvl_declaration_constants const* entries, int type_count,
                    std::string const* types);
  ~OFD_CONSTANT_form();
  OFD_CONSTANT_form(OFD_CONSTANT_form const&) = delete;
  OFD_CONSTANT_form& operator=(OFD_CONSTANT_form const&) = delete;

  int activation();
  std::list<cvl_declaration_constants>* value() { return edited; }
  std::string nom_type_signal(int i);

 private:
  void internal_add();

  Fl_Window* window;
  Fl_Window* parent_window;
  Fl_Browser* browser;
  Fl_Button* add_button;
  Fl_Button* del_button;
  Fl_Input* name_input;
  Fl_Input* value_input;
  Fl_Choice* type_choice;
  Fl_Button* ok_button;
  Fl_Button* cancel_button;
  int model_kind;
  std::list<cvl_declaration_constants>* edited;
};

class OFD_FUNCTION_form {
 public:
  OFD_FUNCTION_form(Fl_Window* parent, int model_kind, int count,
                    cvl_declaration_functions const* entries, int type_count,
                    std::string const* types);
  ~OFD_FUNCTION_form();
  OFD_FUNCTION_form(OFD_FUNCTION_form const&) = delete;
  OFD_FUNCTION_form& operator=(OFD_FUNCTION_form const&) = delete;

  int activation();
  std::list<cvl_declaration_functions>* value() { return edited; }
  std::string nom_type_signal(int i);

 private:
  void internal_add_function();
  void internal_add_param();

  Fl_Window* window;
  Fl_Window* parent_window;
  Fl_Browser* browser;
  Fl_Button* add_function_button;
  Fl_Button* del_function_button;
  Fl_Button* add_param_button;
  Fl_Button* del_param_button;
  Fl_Input* name_input;
  Fl_Choice* param_choice;
  Fl_Choice* return_choice;
  Fl_Button* ok_button;
  Fl_Button* cancel_button;
  int model_kind;
  std::list<cvl_declaration_functions>* edited;
};

// The external runs dialog. A run's chart is read from its path: an
// absolute path as it is, a relative one from the directory of the chart
// being edited (chart_directory).
class OFD_PROG_form {
 public:
  OFD_PROG_form(Fl_Window* parent, std::string title, int count,
                cvl_declaration_progs const* entries);
  ~OFD_PROG_form();
  OFD_PROG_form(OFD_PROG_form const&) = delete;
  OFD_PROG_form& operator=(OFD_PROG_form const&) = delete;

  int activation();
  std::list<cvl_declaration_progs>* value() { return edited; }

  // Directory of the chart being edited ("." until it is loaded or saved).
  static std::string chart_directory;
  // The file that a run's chart is read from.
  static std::string run_chart_file(std::string const& path, std::string const& file);

 private:
  struct line_entry {
    std::string module;
    std::string path;
    std::string file;
  };
  void internal_add();
  void internal_browse();
  std::string internal_line(line_entry const& e) const;

  Fl_Window* window;
  Fl_Window* parent_window;
  Fl_Browser* browser;
  Fl_Button* add_button;
  Fl_Button* del_button;
  Fl_Button* browse_button;
  Fl_Input* file_input;
  Fl_Input* module_input;
  Fl_Input* path_input;
  Fl_Button* ok_button;
  Fl_Button* cancel_button;
  std::list<cvl_declaration_progs>* edited;
  // The fields of each browser line, in line order: lines are never parsed
  // back, so a ':' in a path cannot move the split.
  std::vector<line_entry> lines;
  // Runs of the table as they were, kept when their chart cannot be read.
  std::vector<cvl_declaration_progs> originals;
};

#endif
