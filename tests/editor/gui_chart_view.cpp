// Shows a chart on its drawing widget in a window titled "chart view"
// (1000 x 600, the sheet at 10, 60, 950 x 500 as in the editor) so that
// xdotool can drive the mouse modes:
//   gui_chart_view [-load F.cvl] [-kind K] [-module M] [-scale S]
//                  [-mode N] [-out F.cvl]
// Buttons: "Save" (60 x 30 at 600, 20) prints "chart: N states, M
// transitions", writes the chart to the -out file and prints "saved"; Ins, Edit, Mov, Del (30 x 30 at 710, 740, 770, 800
// on y 20) set the mode and print "mode N". The view's two-line messages
// are printed as "message: FIRST|SECOND" before their box is shown.
// Prints "ready" once the chart is drawn; ends when the window is closed.
// So that a test can wait for the view instead of sleeping, it also prints
// "at X Y" whenever the sheet has seen the pointer at a new place, and
// "released N" once the N-th button release has been handled.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>
#include <FL/forms.H>

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formspp.h"
#include "visusynccharts.h"

namespace {

int releases = 0;

int count_releases(void* event, void*)
{
    if (static_cast<XEvent*>(event)->type == ButtonRelease) releases++;
    return 0;
}

void print_message(std::string const& text)
{
    std::string line = text;
    for (char& c : line)
        if (c == '\n') c = '|';
    std::printf("message: %s\n", line.c_str());
    fl_show_Smessages(text);
}

}  // namespace

int main(int argc, char** argv)
{
    fl_initialize(&argc, argv, "gui_chart_view", nullptr, 0);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string load, module, out = "out.cvl";
    int kind = -2, scale = 30, mode = 1;
    bool module_given = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "-load") load = v;
        else if (k == "-kind") kind = std::atoi(v.c_str());
        else if (k == "-module") { module = v; module_given = true; }
        else if (k == "-scale") scale = std::atoi(v.c_str());
        else if (k == "-mode") mode = std::atoi(v.c_str());
        else if (k == "-out") out = v;
        else { std::fprintf(stderr, "unknown option %s\n", k.c_str()); return 2; }
    }
    visusynccharts* chart;
    if (!load.empty()) {
        cvl_tpen_fichier* read = parse(load);
        if (read == nullptr) { std::fprintf(stderr, "cannot read %s\n", load.c_str()); return 1; }
        chart = new visusynccharts(*read);
        delete read;
    } else {
        chart = new visusynccharts();
    }
    if (kind != -2) chart->select_modele(kind);
    if (module_given) chart->def_nom_module(module);
    visusynccharts::message_sink = print_message;

    Fl_Window* window = new Fl_Window(1000, 600, "chart view");
    new Fl_Box(FL_UP_BOX, 0, 0, 1000, 600, "");
    Fl_Button* save = new Fl_Button(600, 20, 60, 30, "Save");
    Fl_Group* modes = new Fl_Group(710, 20, 120, 30);
    Fl_Button* buttons[4];
    const char* labels[4] = {"Ins", "Edit", "Mov", "Del"};
    for (int k = 0; k < 4; k++) {
        buttons[k] = new Fl_Button(710 + 30 * k, 20, 30, 30, labels[k]);
        buttons[k]->type(FL_RADIO_BUTTON);
    }
    modes->end();
    window->end();
    fl_show_form(window, FL_PLACE_SIZE, FL_TRANSIENT, "chart view");
    chart->fl_add_visusynccharts(window, 10, 60, 950, 500, 50, scale);
    chart->change_mode(mode);
    if (mode >= 1 && mode <= 4) buttons[mode - 1]->value(1);
    Fl::check();
    chart->xforms_redraw(scale);
    Fl::check();
    std::printf("ready\n");
    Fl::add_system_handler(count_releases, nullptr);
    int shown_releases = 0;
    int at_x = chart->sheet->last_x, at_y = chart->sheet->last_y;
    while (window->shown()) {
        Fl::check();
        if (chart->sheet->last_x != at_x || chart->sheet->last_y != at_y) {
            at_x = chart->sheet->last_x;
            at_y = chart->sheet->last_y;
            std::printf("at %d %d\n", at_x, at_y);
        }
        if (releases != shown_releases) {
            shown_releases = releases;
            std::printf("released %d\n", releases);
        }
        Fl_Widget* w = Fl::readqueue();
        if (w == save) {
            std::printf("chart: %d states, %d transitions\n", chart->nbr_etats(),
                        chart->nbr_transitions());
            int r = chart->put_cvl(out, chart->mon_nom_module());
            std::printf(r == 0 ? "saved\n" : "save failed\n");
        }
        for (int k = 0; k < 4; k++)
            if (w == buttons[k]) {
                chart->change_mode(k + 1);
                std::printf("mode %d\n", k + 1);
            }
        usleep(1000);
    }
    delete chart;
    return 0;
}
