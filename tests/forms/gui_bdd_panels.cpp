// BDD-valued simulator panels for the xdotool test; prints what it reads.
//   window "bdd simulator" (640 x 149): a BDD input panel with rows a, b, c
//   at x 0 and a BDD output panel "Values" at x 400 with rows a, b, c, x, y
//   (four lines a page). GO shows the input cube with x = a and b (y stays
//   unknown); INIT shows constant 1 (every light red); QUIT ends.
#include <unistd.h>

#include <FL/Fl.H>

#include <cstdio>
#include <string>

#include "formspp.h"

int main(int argc, char** argv)
{
    fl_initialize(&argc, argv, "gui_bdd_panels", nullptr, 0);
    const int H = 149;
    bddpp_manager m;
    bdd a = m.New_var_last("a"), b = m.New_var_last("b"), c = m.New_var_last("c");
    bdd x = m.New_var_last("x"), y = m.New_var_last("y");
    Fl_Window* win = new Fl_Window(640, H, "bdd simulator");
    OFD_bdd_simulator_input* in = new OFD_bdd_simulator_input(win, &m, 0, H);
    OFD_bdd_simulator_output* out = new OFD_bdd_simulator_output(win, &m, 400, H, "Values");
    win->end();
    for (const bdd& v : {a, b, c}) in->add(v);
    for (const bdd& v : {a, b, c, x, y}) out->add(v);
    win->show();
    std::printf("ready\n");
    std::fflush(stdout);

    bdd values = m.Bdd_one();
    int init = 0, quit = 0;
    for (;;) {
        out->bdds_eval(values);
        bdd r = in->check(&init, &quit);
        if (quit) {
            std::printf("quit init=%d\n", init);
            break;
        }
        if (init) {
            values = m.Bdd_one();
            std::printf("init\n");
        } else if (r.node() != nullptr) {
            bdd ab = m.Bdd_and(a, b);
            values = m.Bdd_and(r, m.Bdd_imply(r, ab) ? x : m.Bdd_not(x));
            out->bdds_eval(values);
            std::printf("go %s x=%d\n", m.Print_sop_to_String("+", ".", "!", "", r, 0).c_str(),
                        out->bdd_true(x));
        } else {
            usleep(1000);
            continue;
        }
        std::fflush(stdout);
    }
    delete in;
    delete out;
    std::fflush(stdout);
    return 0;
}
