// Simulator panels for the xdotool tests; prints what it reads on stdout.
//   gui_panels simulator: window "forms simulator" (640 x 149) holding an
//     input panel (inputs a, b, c) at x 0 and an output panel "Outputs" of
//     ten names o1..o10 at x 400 (four lines a page), stepped like kelvane:
//     eval before each wait; GO sets o1..o3 to the inputs and o4..o10 to
//     1 0 2 -1 7 1 0; INIT sets every value to 2; QUIT ends.
//   gui_panels input: the input panel in its own window (inputs a, b).
//   gui_panels small: an output panel "Tiny" in its own window 96 high, too
//     small for one line, with n1 n2 n3 valued 1 0 2; ends when closed.
#include <FL/Fl.H>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formspp.h"
#include "widget_search.h"

namespace {

Fl_Browser* watched = nullptr;

// Prints the first line of the watched browser whenever it changes, i.e.
// on every page turn made by the page buttons' callbacks.
void page_probe(void*)
{
    static std::string last = "?";
    std::string now = watched && watched->size() > 0 && watched->text(1) ? watched->text(1) : "";
    // The panel puts FLTK's "@." (no format codes) before every name.
    if (now.compare(0, 2, "@.") == 0)
        now.erase(0, 2);
    if (now != last) {
        last = now;
        std::printf("page %s\n", now.c_str());
    }
}

std::string ticks(Fl_Check_Browser* b)
{
    std::string s;
    for (int i = 1; i <= b->nitems(); i++)
        s += b->checked(i) ? '1' : '0';
    return s;
}

int simulator()
{
    const int H = 149;
    Fl_Window* win = new Fl_Window(640, H, "forms simulator");
    OFD_simulator_input* in = new OFD_simulator_input(win, 0, H);
    OFD_simulator_output* out = new OFD_simulator_output(win, 400, H, "Outputs");
    win->end();
    for (const char* n : {"a", "b", "c"})
        in->add(n);
    for (int i = 1; i <= 10; i++)
        out->add("o" + std::to_string(i));
    win->show();
    std::vector<Fl_Check_Browser*> lists = widgets_of<Fl_Check_Browser>(win);
    for (Fl_Browser* b : widgets_of<Fl_Browser>(win))
        if (!dynamic_cast<Fl_Check_Browser*>(b))
            watched = b;
    Fl::add_check(page_probe, nullptr);

    int values[10] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    const int fixed[7] = {1, 0, 2, -1, 7, 1, 0};
    int init = 0, quit = 0, inputs[3];
    for (;;) {
        out->eval(values);
        in->check(&init, &quit, inputs);
        if (quit) {
            std::printf("quit init=%d\n", init);
            break;
        }
        if (init) {
            for (int& v : values)
                v = 2;
            std::printf("init signal=%s sticky=%s\n", ticks(lists[0]).c_str(),
                        ticks(lists[1]).c_str());
            continue;
        }
        for (int k = 0; k < 3; k++)
            values[k] = inputs[k];
        for (int k = 0; k < 7; k++)
            values[3 + k] = fixed[k];
        std::printf("go values=%d%d%d signal=%s sticky=%s\n", inputs[0], inputs[1], inputs[2],
                    ticks(lists[0]).c_str(), ticks(lists[1]).c_str());
    }
    delete in;
    delete out;
    std::printf("shown after delete=%d\n", win->shown() ? 1 : 0);
    return 0;
}

int input_alone()
{
    OFD_simulator_input in(200);
    in.add("a");
    in.add("b");
    int init = 0, quit = 0, inputs[2];
    for (;;) {
        in.check(&init, &quit, inputs);
        if (quit) {
            std::printf("quit init=%d\n", init);
            return 0;
        }
        if (init)
            std::printf("init\n");
        else
            std::printf("go values=%d%d\n", inputs[0], inputs[1]);
    }
}

int small()
{
    static const char title[] = "Tiny";
    OFD_simulator_output out(96, title);
    for (const char* n : {"n1", "n2", "n3"})
        out.add(n);
    int values[3] = {1, 0, 2};
    out.eval(values);
    Fl_Window* win = shown_window(title);
    watched = widgets_of<Fl_Browser>(win).at(0);
    Fl::add_check(page_probe, nullptr);
    // Only the page buttons act (by callback); a close ends the program.
    for (;;) {
        Fl::check();
        Fl_Widget* w = Fl::readqueue();
        if (w == win || !win->shown())
            break;
        if (!w)
            Fl::wait(0.01);
    }
    std::printf("closed\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    fl_initialize(&argc, argv, "gui_panels", nullptr, 0);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "simulator")
        return simulator();
    if (mode == "input")
        return input_alone();
    if (mode == "small")
        return small();
    std::fprintf(stderr, "usage: gui_panels simulator|input|small\n");
    return 2;
}
