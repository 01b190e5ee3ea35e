// Opens the document viewer for the xdotool tests:
//   gui_afficheur DOCUMENT COMMAND LANGUAGE
// DOCUMENT is a file of lines, COMMAND the viewer command ("" for none),
// LANGUAGE "en" or "fr". A parent window "viewer parent" stays open behind.
// Prints on stdout every window as it appears (gui_probe.h), then each
// state of the viewer when it changes:
//   state [PAGE LABEL] input [FIELD] parent [0|1] lines N
//   list [LINE]            (N of them)
// and "returned parent [0|1]" once the activation is over.
#include <FL/Fl.H>
#include <FL/Fl_Input.H>

#include <cstdio>
#include <fstream>
#include <list>
#include <string>

#include "afficheur.h"
#include "formspp.h"
#include "gui_probe.h"
#include "widget_search.h"

namespace {

Fl_Window* parent = nullptr;

// The viewer's window: the one holding a browser 780 wide.
Fl_Browser* viewer_list(Fl_Window*& window)
{
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
        for (Fl_Browser* b : widgets_of<Fl_Browser>(w))
            if (b->w() == 780) {
                window = w;
                return b;
            }
    return nullptr;
}

void state_probe(void*)
{
    static std::string last;
    Fl_Window* w = nullptr;
    Fl_Browser* list = viewer_list(w);
    if (!list)
        return;
    std::string page_label;
    for (Fl_Widget* c : widgets_of<Fl_Widget>(w))
        if (c->x() == 80 && c->y() == 20 && c->label())
            page_label = c->label();
    std::string field = widgets_of<Fl_Input>(w).at(0)->value();
    // A change of the page label or of the list is a new state; the field
    // is shown as it is then, not followed while the user types.
    std::string now = page_label + "\n";
    for (int i = 1; i <= list->size(); i++)
        now += std::string("list [") + (list->text(i) ? list->text(i) : "") + "]\n";
    if (now != last) {
        last = now;
        std::printf("state [%s] input [%s] parent [%d] lines %d\n", page_label.c_str(),
                    field.c_str(), parent->active() ? 1 : 0, list->size());
        std::fputs(now.substr(page_label.size() + 1).c_str(), stdout);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    fl_initialize(&argc, argv, "gui_afficheur", nullptr, 0);
    if (argc != 4) {
        std::fprintf(stderr, "usage: gui_afficheur DOCUMENT COMMAND en|fr\n");
        return 2;
    }
    std::list<std::string> lines;
    std::ifstream in(argv[1], std::ios::binary);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);

    parent = new Fl_Window(300, 100, "viewer parent");
    parent->end();
    parent->show();
    OFD_afficheur viewer(parent, std::string(argv[3]) == "en");
    probe_install();
    Fl::add_check(state_probe, nullptr);
    viewer.activation(lines, "viewer test: " + std::string(argv[1]), argv[2]);
    std::printf("returned parent [%d]\n", parent->active() ? 1 : 0);
    return 0;
}
