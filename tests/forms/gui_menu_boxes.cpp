// Boxes asked from a menu, as the editor asks its questions: the program
// polls FLTK's widget queue and asks once the menu has closed. Each answer
// is printed.
#include <FL/Fl.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Window.H>

#include <cstdio>

#include "formspp.h"

int main(int argc, char** argv)
{
    fl_initialize(&argc, argv, "gui_menu_boxes", nullptr, 0);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Fl_Window window(300, 200, "menu boxes");
    // No callback: FLTK queues the menu when an item is picked.
    Fl_Menu_Button menu(10, 10, 100, 30, "Ask");
    menu.add("choice|question|input");
    window.end();
    window.show();
    while (window.shown()) {
        Fl::wait(0.05);
        if (Fl::readqueue() != &menu) continue;
        switch (menu.value()) {
        case 0:
            std::printf("choice=%d\n", fl_show_Schoice("save?", "Cancel", "Save", "Discard"));
            break;
        case 1:
            std::printf("question=%d\n", fl_show_Squestion("sure?", 0));
            break;
        case 2:
            std::printf("input=[%s]\n", fl_show_Sinput("name?", "").c_str());
            break;
        default:
            break;
        }
    }
    return 0;
}
