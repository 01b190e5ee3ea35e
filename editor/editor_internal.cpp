// Window, title and wait shared by the editor's dialogs.

#include "editor_internal.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/forms.H>

#include "formspp.h"
#include "visusynccharts.h"

namespace editor_internal {

Fl_Window* dialog_window(int w, int h)
{
    Fl_Window* window = new Fl_Window(w, h);
    new Fl_Box(FL_UP_BOX, 0, 0, w, h, "");
    return window;
}

Fl_Browser* dialog_browser(int x, int y, int w, int h)
{
    Fl_Browser* b = new Fl_Browser(x, y, w, h);
    b->type(FL_HOLD_BROWSER);
    b->format_char(0);
    return b;
}

void dialog_title(int x, int y, int w, int h, std::string const& text)
{
    Fl_FormsText* t = fl_add_Stext(FL_NO_BOX, x, y, w, h, text);
    t->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE);
    t->labelfont(1);
    t->labelsize(12);
}

Fl_Widget* dialog_wait(Fl_Window* window, Fl_Widget* cancel)
{
    for (;;) {
        // Sleeps in FLTK until an event comes or the short timeout ends:
        // an open dialog takes no core, and a press is read at once.
        Fl::wait(editor_idle_wait);
        Fl_Widget* w = Fl::readqueue();
        if (w == window || !window->shown()) w = cancel;
        if (w != nullptr) return w;
    }
}

}  // namespace editor_internal
