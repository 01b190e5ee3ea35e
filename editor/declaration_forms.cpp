// The signal, type, constant and function declaration dialogs and the
// chart's handlers that open them.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/forms.H>

#include <iostream>
#include <vector>

#include "OFD_declaration_forms.h"
#include "Stringpp.h"
#include "editor_internal.h"
#include "formspp.h"
#include "visusynccharts.h"

// The comparison is exact and case-sensitive: "Input" is a keyword, "input" is not. A keyword
// added to the chart file format belongs in this table too, otherwise the dialogs would accept it
// as a name.
int corvel_mot_cle(std::string const& name)
{
    static const char* const words[] = {
        "basic_model", "par_automata_model", "quillet_model", "synccharts_model",
        "NS", "FS", "Name", "Type", "Input", "Sensor", "Output", "Local", "Variable",
        "Action", "Star", "Encapsulation", "Run", "Function", "Constant", "Transition",
        "To", "From", "By"};
    for (const char* w : words)
        if (name == w) return 1;
    return 0;
}

// Both tests are needed: "Run" has the form of a proper name and is refused only by the keyword
// table.
int corvel_nom_correct(std::string const& name)
{
    return checkvarname_with_pre_underscore(name) && !corvel_mot_cle(name) ? 1 : 0;
}

using editor_internal::dialog_browser;
using editor_internal::dialog_title;
using editor_internal::dialog_wait;
using editor_internal::dialog_window;
using editor_internal::form_button;
using editor_internal::form_input;
using editor_internal::labelled;

namespace {

// Every activation pairs this with internal_reactivate after its loop. An exit added between the
// two would leave the parent window dead to input. A dialog without parent passes null.
void internal_deactivate(Fl_Window* parent)
{
    if (parent != nullptr) parent->deactivate();
}

void internal_reactivate(Fl_Window* parent)
{
    if (parent != nullptr) parent->activate();
}

Fl_Choice* internal_choice(int x, int y, int w, int h, const char* label)
{
    Fl_Choice* c = labelled(new Fl_Choice(x, y, w, h, label), 8);
    c->textfont(8);
    c->textsize(12);
    return c;
}

// Adds a type name as one item of a choice, whatever characters it holds.
void internal_choice_item(Fl_Choice* c, std::string const& text)
{
    // A placeholder that no name can equal, renamed at once: add() would
    // reuse an item of the same text and read '/', '&' and '_' specially.
    c->add("#placeholder#");
    // FLTK counts the closing entry of a menu in size(), so the item just added is at size() - 2:
    // after the first add the size is 2 and the index 0.
    c->replace(c->size() - 2, text.c_str());
}

void internal_delete_selected(Fl_Browser* b)
{
    // Browser lines are numbered from 1 and 0 means that none is selected, in which case nothing
    // is removed.
    int v = b->value();
    if (v > 0) b->remove(v);
}

void internal_show(Fl_Window* window, Fl_Window* parent)
{
    // The parent is switched off before the dialog appears, so the chart cannot be edited
    // underneath while the dialog works on its tables.
    internal_deactivate(parent);
    fl_show_form(window, 1, 2, "");
}

std::string internal_line(Fl_Browser* b, int i)
{
    const char* t = b->text(i);
    // FLTK answers null for a line that does not exist, and a std::string must not be built from
    // null.
    return t != nullptr ? t : "";
}

// The trimmed name typed in the input; false when it is empty or not a
// correct name (the user is told which kind of name it should be).
bool internal_entered_name(Fl_Input* input, const char* kind, std::string& n)
{
    // Empty input is ignored without a message, while a wrong name is reported. In both cases the
    // field keeps its text, since the callers clear it only after success, and the user can
    // correct it.
    n = cancel_begin_end_spaces(input->value());
    if (n.empty()) return false;
    if (!corvel_nom_correct(n)) {
        fl_show_Smessages("\"" + n + "\"\n is not a correct " + kind + " name");
        return false;
    }
    return true;
}

std::string choice_text(Fl_Choice* c, int i)
{
    // The bound is size() - 1 because of the closing entry that FLTK counts. An index of -1,
    // meaning nothing chosen, gives an empty type.
    if (i < 0 || i >= c->size() - 1) return "";
    const char* t = c->text(i);
    return t != nullptr ? t : "";
}

}  // namespace

// ---- OFD_IO_form ----------------------------------------------------------------

OFD_IO_form::OFD_IO_form(Fl_Window* parent, int kind, std::string title, int count,
                         cvl_declaration_variables const* entries, int type_count,
                         std::string const* types)
    : parent_window(parent), model_kind(kind), edited(new std::list<cvl_declaration_variables>)
{
    window = dialog_window(590, 360);
    dialog_title(30, 20, 260, 30, title + " monitor");
    name_input = form_input(10, 60, 200, 30, nullptr);
    type_choice = internal_choice(250, 60, 80, 30, "Type");
    add_button = form_button(40, 150, 80, 40, "add signal", 8);
    del_button = form_button(160, 150, 80, 40, "del signal", 8);
    ok_button = form_button(60, 280, 40, 40, "OK", 1);
    cancel_button = form_button(170, 280, 60, 40, "cancel", 1);
    browser = dialog_browser(350, 20, 230, 330);
    // Widgets created while the window is the open group become its children. Closing it here
    // keeps later widgets out of this dialog.
    window->end();
    // Kinds 2 and 3 offer "pure" ahead of the declared types, so it is item 0 and the default.
    // Signals can then be declared in these kinds even when no type exists.
    if (model_kind == 2 || model_kind == 3) internal_choice_item(type_choice, "pure");
    for (int i = 0; i < type_count && types != nullptr; i++) internal_choice_item(type_choice, types[i]);
    // With neither "pure" nor a declared type the menu has no item to select, and new lines start
    // with an empty type.
    if (type_choice->size() > 1) type_choice->value(0);
    for (int i = 0; i < count && entries != nullptr; i++) {
        // The "type: name" layout is the only store while the dialog is open: activation splits
        // the lines again. Any change here must also be made in internal_add and in the split.
        fl_add_browser_Sline(browser, entries[i].typev() + ": " + entries[i].nom());
        edited->push_back(entries[i]);
    }
}

OFD_IO_form::~OFD_IO_form()
{
    // Deleting an FLTK window deletes its child widgets, so the buttons and inputs need no delete
    // of their own. The list goes too, so a caller has to copy value() before the form dies.
    delete window;
    delete edited;
}

std::string OFD_IO_form::nom_type_signal(int i) { return choice_text(type_choice, i); }

void OFD_IO_form::internal_add()
{
    std::string n;
    if (!internal_entered_name(name_input, "variable", n)) return;
    fl_add_browser_Sline(browser, nom_type_signal(type_choice->value()) + ": " + n);
    name_input->value("");
}

// Runs the dialog until OK or cancel. Adding and deleting touch only the browser lines; the list
// is rebuilt from them at the end, so the loop has no partial edit to undo.
int OFD_IO_form::activation()
{
    internal_show(window, parent_window);
    Fl_Widget* w;
    do {
        // Those two buttons are the loop's only way out, so a closed window has to be reported as
        // cancel_button for it to end with 0.
        w = dialog_wait(window, cancel_button);
        if (w == add_button) internal_add();
        else if (w == del_button) internal_delete_selected(browser);
    } while (w != ok_button && w != cancel_button);
    window->hide();
    // Cleared for both answers: the constructor had filled it with the original entries, which
    // would otherwise double the lines after OK or remain after cancel.
    edited->clear();
    if (w == ok_button) {
        for (int i = 1; i <= browser->size(); i++) {
            std::string line = internal_line(browser, i);
            // Splits at the first colon. "int: speed" has it at 3, which gives type "int" and,
            // from 5 on, name "speed". An empty type gives ": speed", split at 0.
            int p = find(line, ":");
            std::string type = p >= 0 ? line.substr(0, p) : "";
            // The length test keeps substr from throwing when fewer than two characters follow the
            // split. A line without colon is taken whole as the name, with an empty type.
            std::string name = p >= 0 && static_cast<size_t>(p) + 2 <= line.size() ? line.substr(p + 2) : line;
            edited->push_back(cvl_declaration_variables(type, name));
        }
    }
    internal_reactivate(parent_window);
    return w == ok_button ? 1 : 0;
}

// ---- OFD_TYPE_form ----------------------------------------------------------------

OFD_TYPE_form::OFD_TYPE_form(Fl_Window* parent, int type_count, std::string const* types)
    : parent_window(parent), edited(new std::list<std::string>)
{
    window = dialog_window(590, 360);
    dialog_title(30, 20, 260, 30, "Types monitor");
    name_input = form_input(10, 60, 200, 30, nullptr);
    add_button = form_button(40, 150, 80, 40, "add type", 8);
    del_button = form_button(160, 150, 80, 40, "del type", 8);
    ok_button = form_button(60, 280, 40, 40, "OK", 1);
    cancel_button = form_button(170, 280, 60, 40, "cancel", 1);
    browser = dialog_browser(350, 20, 230, 330);
    window->end();
    // The line is the type name itself, so nothing has to be split on the way back. The list stays
    // empty until OK, unlike in the signal dialog, which fills it at once.
    for (int i = 0; i < type_count && types != nullptr; i++) fl_add_browser_Sline(browser, types[i]);
}

OFD_TYPE_form::~OFD_TYPE_form()
{
    delete window;
    delete edited;
}

// The same name rule as for variables applies. It also keeps spaces out of type names, which the
// constant and function dialogs use as the separator after the type.
void OFD_TYPE_form::internal_add()
{
    std::string n;
    if (!internal_entered_name(name_input, "type", n)) return;
    fl_add_browser_Sline(browser, n);
    name_input->value("");
}

int OFD_TYPE_form::activation()
{
    internal_show(window, parent_window);
    Fl_Widget* w;
    do {
        w = dialog_wait(window, cancel_button);
        if (w == add_button) internal_add();
        else if (w == del_button) internal_delete_selected(browser);
    } while (w != ok_button && w != cancel_button);
    window->hide();
    edited->clear();
    if (w == ok_button)
        for (int i = 1; i <= browser->size(); i++) edited->push_back(internal_line(browser, i));
    // Lines are taken from 1 up, so the list follows the order on screen, which becomes the order
    // of the chart's type table.
    internal_reactivate(parent_window);
    return w == ok_button ? 1 : 0;
}

// ---- OFD_CONSTANT_form ------------------------------------------------------------

OFD_CONSTANT_form::OFD_CONSTANT_form(Fl_Window* parent, int kind, int count,
                                     cvl_declaration_constants const* entries, int type_count,
                                     std::string const* types)
    : window(nullptr),
      parent_window(parent),
      browser(nullptr),
      add_button(nullptr),
      del_button(nullptr),
      name_input(nullptr),
      value_input(nullptr),
      type_choice(nullptr),
      ok_button(nullptr),
      cancel_button(nullptr),
      model_kind(kind),
      edited(nullptr)
{
    // A constant needs a type, so without any the form stays an empty shell: all pointers are
    // null, activation answers 0 at once and the destructor's deletes do nothing. That is why
    // every pointer is set in the initialiser list.
    if (type_count <= 0 || types == nullptr) {
        fl_show_Smessages("", "DEFINE TYPES FIRST!", "");
        return;
    }
    edited = new std::list<cvl_declaration_constants>;
    window = dialog_window(590, 360);
    dialog_title(30, 20, 260, 30, " Constant monitor");
    type_choice = internal_choice(40, 60, 80, 30, "Type");
    name_input = form_input(130, 60, 200, 30, nullptr);
    value_input = form_input(130, 100, 200, 30, "value");
    add_button = form_button(40, 150, 80, 40, "add signal", 8);
    del_button = form_button(160, 150, 80, 40, "del signal", 8);
    ok_button = form_button(60, 280, 40, 40, "OK", 1);
    cancel_button = form_button(170, 280, 60, 40, "cancel", 1);
    browser = dialog_browser(350, 20, 230, 330);
    window->end();
    for (int i = 0; i < type_count; i++) internal_choice_item(type_choice, types[i]);
    // Item 0 exists, since the constructor has returned by now when there are no types.
    type_choice->value(0);
    for (int i = 0; i < count && entries != nullptr; i++) {
        cvl_declaration_constants const& c = entries[i];
        // Lines read "type name=value", for instance "int MAX=10", and the '=' is left out when
        // there is no value. activation and internal_add depend on this layout.
        std::string line = c.typev() + " " + c.name();
        if (!c.value().empty()) line += "=" + c.value();
        fl_add_browser_Sline(browser, line);
    }
}

OFD_CONSTANT_form::~OFD_CONSTANT_form()
{
    delete window;
    delete edited;
}

std::string OFD_CONSTANT_form::nom_type_signal(int i)
{
    // Without types there is no menu to ask, and the answer is an empty string.
    return type_choice != nullptr ? choice_text(type_choice, i) : "";
}

// All checks come before any field is cleared or line added, so a refused entry leaves both inputs
// as typed.
void OFD_CONSTANT_form::internal_add()
{
    std::string t = nom_type_signal(type_choice->value());
    std::string n = cancel_begin_end_spaces(name_input->value());
    std::string v = cancel_begin_end_spaces(value_input->value());
    // The value is stored between double quotes in the chart file.
    if (v.find('"') != std::string::npos) {
        fl_show_Smessages("\"" + v + "\"\n is not a correct value for a constant");
        return;
    }
    // A value without a name is accepted as an unnamed constant: type int and value 5 make the
    // line "int =5", which splits back into an empty name and "5". With both fields empty nothing
    // happens.
    if (n.empty()) {
        if (v.empty()) return;
        fl_add_browser_Sline(browser, t + " =" + v);
        value_input->value("");
        return;
    }
    if (!corvel_nom_correct(n)) {
        fl_show_Smessages("\"" + n + "\"\n is not a correct variable name for a constant");
        return;
    }
    std::string line = t + " " + n;
    name_input->value("");
    // The value field is cleared only when it was used, and a constant without value gets no '='.
    if (!v.empty()) {
        line += "=" + v;
        value_input->value("");
    }
    fl_add_browser_Sline(browser, line);
}

int OFD_CONSTANT_form::activation()
{
    // The constructor found no types and has already told the user. Answering 0 makes the handler
    // leave the constants table alone.
    if (window == nullptr) return 0;
    internal_show(window, parent_window);
    Fl_Widget* w;
    do {
        w = dialog_wait(window, cancel_button);
        if (w == add_button) internal_add();
        else if (w == del_button) internal_delete_selected(browser);
    } while (w != ok_button && w != cancel_button);
    window->hide();
    edited->clear();
    if (w == ok_button) {
        for (int i = 1; i <= browser->size(); i++) {
            std::string line = internal_line(browser, i);
            // The first space ends the type and the first '=' after it ends the name. Neither can
            // occur in a name accepted by internal_add, so the value may hold both: "int K=a = b"
            // gives "int", "K" and "a = b".
            std::string::size_type p = line.find(' ');
            // Without a space p is npos, and substr then takes the whole line as the type. The
            // same holds for the name when there is no '='.
            std::string type = line.substr(0, p);
            std::string r = p == std::string::npos ? "" : line.substr(p + 1);
            std::string::size_type q = r.find('=');
            std::string name = r.substr(0, q);
            std::string value = q == std::string::npos ? "" : r.substr(q + 1);
            std::cerr << type << ":" << name << ":" << value << std::endl;
            edited->push_back(cvl_declaration_constants(type, name, value));
        }
    }
    internal_reactivate(parent_window);
    return w == ok_button ? 1 : 0;
}

// ---- OFD_FUNCTION_form ------------------------------------------------------------

OFD_FUNCTION_form::OFD_FUNCTION_form(Fl_Window* parent, int kind, int count,
                                     cvl_declaration_functions const* entries, int type_count,
                                     std::string const* types)
    : parent_window(parent),
      browser(nullptr),
      add_function_button(nullptr),
      del_function_button(nullptr),
      add_param_button(nullptr),
      del_param_button(nullptr),
      name_input(nullptr),
      param_choice(nullptr),
      ok_button(nullptr),
      cancel_button(nullptr),
      model_kind(kind),
      edited(nullptr)
{
    window = dialog_window(690, 360);
    // Created ahead of the type check because activation and nom_type_signal read this menu even
    // when the rest of the dialog was never built.
    return_choice = internal_choice(90, 100, 190, 30, "Return type");
    if (type_count <= 0 || types == nullptr) {
        fl_show_Smessages("", "DEFINE TYPES FIRST!", "");
        // The window has to be closed as a group on this early way out too, or widgets created
        // afterwards would become children of this dialog.
        window->end();
        return;
    }
    edited = new std::list<cvl_declaration_functions>;
    dialog_title(120, 20, 260, 30, "functions monitor");
    name_input = form_input(90, 60, 190, 30, "function name");
    add_function_button = form_button(80, 140, 80, 40, "add function", 8);
    del_function_button = form_button(200, 140, 80, 40, "del function", 8);
    param_choice = internal_choice(90, 200, 190, 30, "param type");
    add_param_button = form_button(80, 240, 80, 40, "add param", 8);
    del_param_button = form_button(200, 240, 80, 40, "del param", 8);
    ok_button = form_button(90, 300, 40, 40, "OK", 1);
    cancel_button = form_button(200, 300, 60, 40, "cancel", 1);
    browser = dialog_browser(340, 20, 330, 330);
    window->end();
    for (int i = 0; i < type_count; i++) {
        internal_choice_item(return_choice, types[i]);
        internal_choice_item(param_choice, types[i]);
    }
    return_choice->value(0);
    param_choice->value(0);
    for (int i = 0; i < count && entries != nullptr; i++) {
        cvl_declaration_functions const& f = entries[i];
        std::cerr << f << std::endl;
        // Lines read "result name(arg,arg)" with no space after the commas. internal_add_param
        // extends this text and activation splits it, so the three must agree.
        std::string line = f.result() + " " + f.name() + "(";
        bool first = true;
        for (std::string const& a : f.arguments()) {
            if (!first) line += ",";
            line += a;
            first = false;
        }
        fl_add_browser_Sline(browser, line + ")");
    }
}

OFD_FUNCTION_form::~OFD_FUNCTION_form()
{
    // After the early return only the window exists; deleting the null list has no effect.
    delete window;
    delete edited;
}

std::string OFD_FUNCTION_form::nom_type_signal(int i) { return choice_text(return_choice, i); }

void OFD_FUNCTION_form::internal_add_function()
{
    std::string n;
    if (!internal_entered_name(name_input, "function", n)) return;
    // A new function starts with an empty parameter list. Parameters are added one at a time to
    // the line selected in the browser, not necessarily to the newest one.
    fl_add_browser_Sline(browser, nom_type_signal(return_choice->value()) + " " + n + "()");
    name_input->value("");
}

void OFD_FUNCTION_form::internal_add_param()
{
    int v = browser->value();
    // A parameter needs a selected function; without one the button does nothing.
    if (v <= 0) return;
    std::string s = internal_line(browser, v);
    // Cuts the line before the closing parenthesis, appends the type and closes it again. "int
    // f()" becomes "int f(" and then "int f(int)"; a second round cuts to "int f(int" and gives
    // "int f(int,bool)".
    s = s.substr(0, s.find(')'));
    // A comma is needed only after an earlier parameter, which shows in the cut line not ending
    // with the opening parenthesis.
    if (s.empty() || s.back() != '(') s += ",";
    s += choice_text(param_choice, param_choice->value()) + ")";
    fl_replace_browser_Sline(browser, v, s);
    // Keeps the changed line selected, so pressing the button again adds the next parameter to the
    // same function.
    browser->select(v);
}

int OFD_FUNCTION_form::activation()
{
    // Catches the form left unfinished for lack of types. It must come first, since edited and the
    // other widgets are null in that case.
    if (return_choice->size() <= 1 || ok_button == nullptr) return 0;
    internal_show(window, parent_window);
    Fl_Widget* w;
    do {
        w = dialog_wait(window, cancel_button);
        if (w == add_function_button) internal_add_function();
        else if (w == del_function_button) internal_delete_selected(browser);
        else if (w == add_param_button) internal_add_param();
    } while (w != ok_button && w != cancel_button);
    window->hide();
    edited->clear();
    if (w == ok_button) {
        for (int i = 1; i <= browser->size(); i++) {
            std::string rest;
            std::string result = next_record(internal_line(browser, i), ' ', rest);
            std::string name = next_record(rest, '(', rest);
            // With the closing parenthesis turned into a comma, the last argument ends like the
            // others: "a,b)" becomes "a,b," and one loop takes both.
            rest = substitute_char(rest, ')', ',');
            std::list<std::string> arguments;
            while (!rest.empty()) {
                std::string a = next_record(rest, ',', rest);
                // An empty argument list leaves just "," to split. Skipping the empty piece gives
                // a function without arguments instead of one with a nameless argument.
                if (!a.empty()) arguments.push_back(a);
            }
            edited->push_back(cvl_declaration_functions(result, name, arguments));
        }
    }
    internal_reactivate(parent_window);
    return w == ok_button ? 1 : 0;
}

// ---- Handlers ----------------------------------------------------------------------

namespace {

// Copies the form's list, in order, into the vector the chart's setters take. The copy matters
// because the form owns the list and deletes it when the handler returns.
template <class T>
std::vector<T> internal_vector(std::list<T> const* l)
{
    return l != nullptr ? std::vector<T>(l->begin(), l->end()) : std::vector<T>();
}

}  // namespace

// Body shared by the five signal and variable handlers. The form copies the table into its browser
// and keeps no pointer to it, so the setter can replace the table while the form still exists. Any
// answer but 1 leaves the table as it was.
#define CORVEL_SIGNAL_HANDLER(handler, title, table, setter)                                  \
    void visusynccharts::handler()                                                            \
    {                                                                                         \
        auto const& current = table();                                                        \
        OFD_IO_form form(parent, mon_modele(), title, static_cast<int>(current.size()),       \
                         current.data(), nbr_types(), ma_table_types());                      \
        if (form.activation() == 1) setter(internal_vector(form.value()));                    \
    }

// Getter and setter on a row must name the same table. The tables share one entry type, so a mixed
// pair would compile and store one table's edits in another.
CORVEL_SIGNAL_HANDLER(inputs_handling, "INPUTS", table_inputs, def_table_inputs)
CORVEL_SIGNAL_HANDLER(outputs_handling, "OUTPUTS", table_outputs, def_table_outputs)
CORVEL_SIGNAL_HANDLER(locals_handling, "LOCALS", table_locals, def_table_locals)
CORVEL_SIGNAL_HANDLER(variables_handling, "VARIABLES", table_variables, def_table_variables)
CORVEL_SIGNAL_HANDLER(sensors_handling, "SENSORS", table_sensors, def_table_sensors)

#undef CORVEL_SIGNAL_HANDLER

void visusynccharts::types_handling()
{
    OFD_TYPE_form form(parent, nbr_types(), ma_table_types());
    // OK replaces the whole type table with the lines shown. The declarations hold their types as
    // text, and nothing here renames or removes those that used a deleted type.
    if (form.activation() == 1) def_table_types(internal_vector(form.value()));
}

void visusynccharts::constants_handling()
{
    // With no types declared the constructor shows its message and activation answers 0, so the
    // existing constants are kept.
    OFD_CONSTANT_form form(parent, mon_modele(), nbr_constants(), ma_table_constants(), nbr_types(),
                           ma_table_types());
    if (form.activation() == 1) def_table_constants(internal_vector(form.value()));
}

void visusynccharts::functions_handling()
{
    OFD_FUNCTION_form form(parent, mon_modele(), nbr_functions(), ma_table_functions(), nbr_types(),
                           ma_table_types());
    // The list is read only after an answer of 1, which the form never gives when it was left
    // without a list.
    if (form.activation() == 1) def_table_functions(internal_vector(form.value()));
}
