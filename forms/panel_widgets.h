// Widgets the integer and the BDD simulator panels both build: same fonts,
// same line height, so that the two kinds of panels look alike.
#pragma once

#include "formspp.h"

namespace panel_widgets {

// The lights stand 16 pixels apart; the names beside them must too, whatever
// height the font would give a line.
class light_browser : public Fl_Browser {
 public:
    light_browser(int x, int y, int w, int h) : Fl_Browser(x, y, w, h) {}

 protected:
    int item_height(void*) const override { return 16; }
};

inline Fl_Button* panel_button(int x, int y, int w, int h, const char* label)
{
    Fl_Button* b = fl_add_button(FL_NORMAL_BUTTON, x, y, w, h, label);
    b->labelfont(FL_TIMES);
    b->labelsize(12);
    return b;
}

inline Fl_FormsText* panel_text(int x, int y, int w, int h, const char* label)
{
    Fl_FormsText* t = new Fl_FormsText(FL_NO_BOX, x, y, w, h, label);
    t->align(FL_ALIGN_LEFT);
    return t;
}

}  // namespace panel_widgets
