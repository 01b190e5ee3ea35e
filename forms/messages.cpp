// The modal "Messages" window: a long report, one list line per text line,
// with "save" (to a file chosen by the user, who is asked before another
// file is replaced) and "Quit".

#include "formspp.h"

#include <FL/Fl.H>
#include <FL/Fl_Multi_Browser.H>

#include "Stringpp.h"
#include "file_replace.h"

namespace {

// 1 when the report was written; a failed write keeps the old file.
int internal_save_report(const std::string& file, const std::string& text)
{
    std::string why;
    if (replace_file(file, text, why) != 0) {
        fl_show_Smessages("cannot write the messages to file " + file + ": " + why);
        return 0;
    }
    return 1;
}

}  // namespace

void fl_show_Sbigmessages(const std::string& text, int n)
{
    Fl_Window* window = new Fl_Window(6 * n + 10, 570);
    Fl_Multi_Browser* list = new Fl_Multi_Browser(5, 10, 6 * n, 500);
    Fl_Button* quit = fl_add_button(FL_NORMAL_BUTTON, 250, 530, 50, 30, "Quit");
    Fl_Button* save = fl_add_button(FL_NORMAL_BUTTON, 80, 530, 50, 30, "save");
    for (Fl_Button* b : {quit, save}) {
        b->labelfont(FL_TIMES);
        b->labelsize(12);
    }
    window->end();
    window->set_modal();

    // Every '\n' ends a line: a final '\n' adds no empty line, an empty
    // text still gives one. Lines show as written: FLTK's "@." prefix ends
    // the format codes (turning the format character off instead makes
    // FLTK measure an empty line past its end).
    std::string rest;
    list->add(("@." + next_record(text, '\n', rest)).c_str(), nullptr);
    while (!rest.empty())
        list->add(("@." + next_record(rest, '\n', rest)).c_str(), nullptr);

    fl_show_form(window, FL_PLACE_MOUSE, FL_TRANSIENT, "Messages");
    std::string written;  // the file this report was last saved to

    for (;;) {
        // Sleeps in FLTK until an event comes or the short timeout ends.
        Fl::wait(forms_idle_wait);
        Fl_Widget* w = Fl::readqueue();
        // A close by the window manager or Escape hides the window and
        // queues it: that is a "Quit".
        if (w == quit || w == window || !window->shown())
            break;
        if (w == save) {
            // The selector proposes the last file chosen, in its directory.
            static std::string last_dir, last_name;
            std::string chosen = fl_show_Sfile_selector(
                "save message", last_dir, "*.txt", last_name);
            // A file other than the one this report was last saved to is
            // replaced only once the user says so; Cancel writes nothing.
            if (!chosen.empty() &&
                (fl_canonical_file_name(chosen) == written ||
                 fl_show_Sreplace_question({chosen}))) {
                std::string::size_type slash = chosen.rfind('/');
                last_dir = slash == std::string::npos ? ""
                                                      : chosen.substr(0, slash + 1);
                last_name = slash == std::string::npos ? chosen
                                                       : chosen.substr(slash + 1);
                if (internal_save_report(chosen, text))
                    written = fl_canonical_file_name(chosen);
            }
        }
    }
    delete window;
}
