// The state editor OFD_star_form and the transition editor OFD_trans_form.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>

#include <functional>
#include <iterator>

#include "OFD_element_forms.h"
#include "Stringpp.h"
#include "editor_internal.h"
#include "formspp.h"
#include "visusynccharts.h"

namespace {

const char* const kind_items = " Weak transition | Strong transition | Suspend transition | Normal Term. transition ";

Fl_FormsText* new_text(int x, int y, int w, int h, const char* label)
{
    Fl_FormsText* t = new Fl_FormsText(FL_NO_BOX, x, y, w, h, label);
    t->align(FL_ALIGN_CENTER);
    t->labelfont(1);
    return t;
}

// The nested polling loop shared by both editors; answers the button that
// ended it (Cancel when the window was closed). Ok ends it only when the
// fields can be stored (accept shows why not, and the user corrects them).
Fl_Widget* run_dialog(Fl_Window* window, Fl_Widget* ok, Fl_Widget* cancel,
                      Fl_Menu_Button* menu, int* picked, std::function<bool()> const& accept)
{
    fl_show_form(window, FL_PLACE_MOUSE, FL_TRANSIENT, "");
    for (;;) {
        // Sleeps in FLTK until an event comes or the short timeout ends:
        // an open dialog takes no core, and a press is read at once.
        Fl::wait(editor_idle_wait);
        Fl_Widget* w = Fl::readqueue();
        if (!window->shown()) w = cancel;
        if (menu != nullptr && w == menu && menu->mvalue() != nullptr) {
            *picked = menu->value();
            menu->copy_label(menu->text());
        }
        if (w == ok && !accept()) continue;
        if (w == ok || w == cancel) {
            window->hide();
            return w;
        }
    }
}

// 1 when text can be stored in a chart file; otherwise says so.
bool internal_storable(std::string const& text, std::string const& what)
{
    if (cvl_texte_valide(text)) return true;
    fl_show_Smessages("\"" + text + "\"\n is not a correct " + what +
                      ": a double quote cannot be stored in a chart");
    return false;
}

bool internal_storable_lines(Fl_Input** lines, int count)
{
    for (int k = 0; k < count; k++)
        if (!internal_storable(lines[k]->value() ? lines[k]->value() : "", "action")) return false;
    return true;
}

// ---- Action lines -------------------------------------------------------------

// Line k shows the text of the k-th id (empty for an id outside the table);
// ids past the last line are not shown.

void internal_fill_action_lines(Fl_Input** lines, int count, std::list<int> const& ids,
                                visusynccharts& chart)
{
    int k = 0;
    for (int id : ids) {
        if (k >= count) break;
        fl_set_Sinput(lines[k], id >= 0 && id < chart.nbr_actions() ? chart.action(id) : "");
        k++;
    }
    for (; k < count; k++) fl_set_Sinput(lines[k], "");
}

// The id of the last action text equal to text, or of a new entry; -1 when
// the text cannot be stored.
int internal_action_id(visusynccharts& chart, std::string text)
{
    std::vector<std::string> const& table = chart.table_actions();
    for (int i = static_cast<int>(table.size()) - 1; i >= 0; i--)
        if (table[i] == text) return i;
    return chart.add_fin_action(text);
}

// The ids of the texts typed in the lines, blanks trimmed at both ends,
// then the ids the element had past the lines, so that none is lost.
std::list<int> internal_read_action_lines(Fl_Input** lines, int count, std::list<int> const& old,
                                          visusynccharts& chart)
{
    std::list<int> ids;
    for (int k = 0; k < count; k++) {
        std::string t = cancel_begin_end_spaces(lines[k]->value() ? lines[k]->value() : "");
        if (t.empty()) continue;
        int id = internal_action_id(chart, t);
        if (id >= 0) ids.push_back(id);
    }
    // Actions beyond the lines were never shown: they stay as they were.
    if (static_cast<int>(old.size()) > count) {
        auto it = old.begin();
        std::advance(it, count);
        ids.insert(ids.end(), it, old.end());
    }
    return ids;
}

}  // namespace

// ---- OFD_star_form ---------------------------------------------------------------

OFD_star_form::OFD_star_form(Fl_Window* parent, cvl_tpen_etat const& state)
    : parent_window(parent), edited(state)
{
    Fl_Group* current = Fl_Group::current();
    window = editor_internal::dialog_window(300, 570);
    type_text = new_text(70, 25, 50, 20, "Type");
    normal_button = new Fl_Button(130, 20, 30, 30, "N");
    normal_button->type(FL_RADIO_BUTTON);
    final_button = new Fl_Button(170, 20, 30, 30, "F");
    final_button->type(FL_RADIO_BUTTON);
    name_input = new Fl_Input(130, 70, 150, 30, "Label");
    run_input = new Fl_Input(130, 110, 150, 30, "Run");
    run_parameters_input = new Fl_Input(130, 140, 150, 30, "Run parameters");
    for (Fl_Input* in : {name_input, run_input, run_parameters_input}) in->labelfont(1);
    actions_text = new_text(100, 190, 80, 20, "Actions");
    for (int k = 0; k < action_lines; k++) action_inputs[k] = new Fl_Input(20, 210 + 20 * k, 260, 20);
    ok_button = new Fl_Button(70, 510, 50, 40, "Ok");
    cancel_button = new Fl_Button(150, 510, 80, 40, "Cancel");
    window->end();
    Fl_Group::current(current);
}

OFD_star_form::~OFD_star_form()
{
    Fl::delete_widget(window);
}

void OFD_star_form::internal_fill(visusynccharts& chart)
{
    fl_set_Sinput(name_input, edited.mon_nom());
    normal_button->value(edited.mon_type() == 1 ? 1 : 0);
    final_button->value(edited.mon_type() == 2 ? 1 : 0);
    int kind = chart.mon_modele();
    if (kind == 2 || kind == 3) {
        int r = edited.mon_run().ident();
        if (r >= 0 && r < chart.nbr_progs_externes()) {
            fl_set_Sinput(run_input, chart.ma_table_progs_externes()[r].nom_module());
            fl_set_Sinput(run_parameters_input, edited.mon_run().renomage());
        }
        run_input->show();
        run_parameters_input->show();
    } else {
        run_input->hide();
        run_parameters_input->hide();
    }
    internal_fill_action_lines(action_inputs, action_lines, edited.mes_actions(), chart);
}

void OFD_star_form::internal_apply(visusynccharts& chart)
{
    if (normal_button->value())
        edited.change_mon_type(1);
    else if (final_button->value())
        edited.change_mon_type(2);
    edited.replace_nom(clever_substitute_space(name_input->value(), '_'));
    int kind = chart.mon_modele();
    // Where the run fields are hidden they cannot have been edited: the
    // state keeps its run.
    if (kind == 2 || kind == 3) {
        std::string r = clever_substitute_space(run_input->value(), '_');
        edited.change_mon_run(cvl_run_instance(-1, ""));
        edited.change_mon_diametre(1.0);
        if (!r.empty()) {
            bool found = false;
            cvl_declaration_progs* runs = chart.ma_table_progs_externes();
            for (int i = 0; i < chart.nbr_progs_externes(); i++)
                if (runs[i].nom_module() == r) {
                    found = true;
                    edited.change_mon_run(cvl_run_instance(i, run_parameters_input->value()));
                    // Floored as the reader does, so the disc holds its name.
                    double d = static_cast<double>(r.size()) / 3.4;
                    edited.change_mon_diametre(d > 1.0 ? d : 1.0);
                }
            if (!found) fl_show_Smessages(r, "", "NOT FOUND in runs table: deleted !");
        }
    }
    edited.modif_actions(
        internal_read_action_lines(action_inputs, action_lines, edited.mes_actions(), chart));
}

int OFD_star_form::activation(visusynccharts& chart)
{
    if (parent_window != nullptr) parent_window->deactivate();
    internal_fill(chart);
    int dummy = -1;
    int kind = chart.mon_modele();
    auto accept = [&] {
        return internal_storable(name_input->value() ? name_input->value() : "", "state name") &&
               ((kind != 2 && kind != 3) ||
                internal_storable(run_parameters_input->value() ? run_parameters_input->value() : "",
                                  "run parameter text")) &&
               internal_storable_lines(action_inputs, action_lines);
    };
    Fl_Widget* w = run_dialog(window, ok_button, cancel_button, nullptr, &dummy, accept);
    int ok = w == ok_button ? 1 : 0;
    if (ok) internal_apply(chart);
    if (parent_window != nullptr) parent_window->activate();
    return ok;
}

// ---- OFD_trans_form ----------------------------------------------------------------

OFD_trans_form::OFD_trans_form(Fl_Window* parent, cvl_tpen_transition const& transition,
                               int model_kind)
    : parent_window(parent), edited(transition), picked_kind(-1)
{
    Fl_Group* current = Fl_Group::current();
    window = editor_internal::dialog_window(460, 360);
    actions_text = new_text(80, 120, 80, 20, "Actions");
    bool rich = model_kind == 2 || model_kind == 3;
    trigger_input = new Fl_Input(90, rich ? 70 : 40, 340, 30, "Condition");
    kind_menu = new Fl_Menu_Button(160, 20, 160, 30);
    kind_menu->labelfont(8);
    kind_menu->labelsize(12);
    kind_menu->add(kind_items);
    if (model_kind == 2) kind_menu->mode(2, kind_menu->mode(2) | FL_MENU_INACTIVE);
    if (!rich) kind_menu->hide();
    for (int k = 0; k < action_lines; k++) {
        int x = k < 7 ? 20 : 230, y = 150 + 20 * (k % 7);
        action_inputs[k] = new Fl_Input(x, y, 200, 20);
    }
    ok_button = new Fl_Button(170, 310, 50, 40, "Ok");
    cancel_button = new Fl_Button(230, 310, 80, 40, "Cancel");
    window->end();
    Fl_Group::current(current);
}

OFD_trans_form::~OFD_trans_form()
{
    Fl::delete_widget(window);
}

void OFD_trans_form::internal_fill(visusynccharts& chart)
{
    int kind = edited.mon_type_trans();
    if (kind >= 0 && kind < kind_menu->size() - 1) kind_menu->copy_label(kind_menu->text(kind));
    fl_set_Sinput(trigger_input, edited.ma_receptivite());
    internal_fill_action_lines(action_inputs, action_lines, edited.mes_actions(), chart);
}

void OFD_trans_form::internal_apply(visusynccharts& chart)
{
    if (picked_kind >= 0) edited.modif_type_trans(picked_kind);
    edited.modif_receptivite(trigger_input->value() ? trigger_input->value() : "");
    edited.modif_actions(
        internal_read_action_lines(action_inputs, action_lines, edited.mes_actions(), chart));
}

int OFD_trans_form::activation(visusynccharts& chart, cvl_tpen_transition const& transition)
{
    (void)transition;  // the copy made at construction is the one edited
    if (parent_window != nullptr) parent_window->deactivate();
    internal_fill(chart);
    auto accept = [&] {
        return internal_storable(trigger_input->value() ? trigger_input->value() : "", "trigger") &&
               internal_storable_lines(action_inputs, action_lines);
    };
    Fl_Widget* w = run_dialog(window, ok_button, cancel_button, kind_menu, &picked_kind, accept);
    int ok = w == ok_button ? 1 : 0;
    if (ok) internal_apply(chart);
    if (parent_window != nullptr) parent_window->activate();
    return ok;
}
