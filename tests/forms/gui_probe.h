#ifndef TESTS_FORMS_GUI_PROBE_H
#define TESTS_FORMS_GUI_PROBE_H

// For the GUI test programs: prints on stdout each window as it appears
// (title, size, and the texts of its widgets), so the test scripts can read
// what a modal call of the forms layer shows while xdotool drives it.

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "widget_search.h"

inline void probe_print_window(Fl_Window* w)
{
    const char* title = w->label() ? w->label() : "";
    std::printf("window [%s] %dx%d\n", title, w->w(), w->h());
    if (std::strcmp(title, "save message") == 0)
        return;  // the file selector: its file list is of no interest
    std::vector<Fl_Widget*> all;
    all_widgets(w, all);
    for (Fl_Widget* c : all) {
        if (c->label() && *c->label())
            std::printf("label [%s]\n", c->label());
        if (Fl_Input_* in = dynamic_cast<Fl_Input_*>(c))
            std::printf("input [%s]\n", in->value());
        if (Fl_Browser* b = dynamic_cast<Fl_Browser*>(c))
            for (int i = 1; i <= b->size(); i++) {
                // A line as the user reads it: FLTK's "@." prefix (no
                // format codes) is not shown; a line without it is marked.
                std::string line = b->text(i) ? b->text(i) : "";
                if (b->format_char() == '@' && line.compare(0, 2, "@.") == 0)
                    line.erase(0, 2);
                else
                    line = "<format codes> " + line;
                std::printf("line [%s]\n", line.c_str());
            }
    }
}

inline void probe_check(void*)
{
    // Windows on show: their X window (a window hidden and shown again
    // between two polls, as a reused message box is, gets a new one) and
    // title (a deleted window cannot be asked).
    struct Seen {
        Window xid;
        std::string title;
    };
    static std::map<Fl_Window*, Seen> known;
    std::set<Fl_Window*> now;
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        now.insert(w);
        auto k = known.find(w);
        if (k != known.end() && k->second.xid != fl_xid(w)) {
            std::printf("gone [%s]\n", k->second.title.c_str());
            known.erase(k);
        }
        if (!known.count(w)) {
            known[w] = Seen{fl_xid(w), w->label() ? w->label() : ""};
            probe_print_window(w);
        }
    }
    for (auto k = known.begin(); k != known.end();) {
        if (now.count(k->first)) {
            ++k;
            continue;
        }
        std::printf("gone [%s]\n", k->second.title.c_str());
        k = known.erase(k);
    }
}

// Line-buffered stdout (the scripts read it from a file) and the probe.
inline void probe_install()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Fl::add_check(probe_check, nullptr);
}

#endif
