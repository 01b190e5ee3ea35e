// Smallest forms program: a blue box and a button, read by polling the
// widget queue as both programs do. Prints "pressed" when the button is hit
// and "closed" when the window is closed instead.
#include <FL/forms.H>
#include <cstdio>

int main(int argc, char** argv)
{
    fl_initialize(&argc, argv, "smoke", nullptr, 0);
    FL_FORM* form = fl_bgn_form(FL_UP_BOX, 200, 120);
    FL_OBJECT* box = fl_add_box(FL_FLAT_BOX, 10, 10, 80, 40, "");
    fl_set_object_color(box, 216, 216);
    FL_OBJECT* button = fl_add_button(FL_NORMAL_BUTTON, 110, 70, 80, 40, "OK");
    fl_end_form();
    fl_show_form(form, FL_PLACE_MOUSE, FL_TRANSIENT, "forms smoke");
    for (;;) {
        Fl::check();
        Fl_Widget* w = Fl::readqueue();
        if (w == button) {
            std::puts("pressed");
            break;
        }
        if (!form->shown()) {
            std::puts("closed");
            break;
        }
        if (!w)
            Fl::wait(0.01);
    }
    return 0;
}
