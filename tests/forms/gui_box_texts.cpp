// Boxes whose texts FLTK would not show as written: names with "@" and a
// path wider than the screen; then questions whose keys were typed before
// they came up. Each box is printed as it appears: its place and size, its
// text as FLTK reads the label, and its buttons.
//
// gui_box_texts LONG_PATH GO_FILE: GO_FILE ends each busy wait ("again" in
// it asks the question before it once more).
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <cstdio>
#include <set>
#include <string>
#include <unistd.h>

#include "formspp.h"
#include "widget_search.h"

namespace {

// A label as FLTK shows it: "@@" is one "@"; any other "@" begins a
// symbol, which hides text (shown here as "<symbol>"). Lines are joined
// with "|".
std::string as_read(const char* label)
{
    std::string s = label ? label : "", r;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] == '@' && i + 1 < s.size() && s[i + 1] == '@') {
            r += '@';
            i++;
        } else if (s[i] == '@') {
            r += "<symbol>";
        } else {
            r += s[i] == '\n' ? '|' : s[i];
        }
    }
    return r;
}

void print_boxes(void*)
{
    static std::set<Window> seen;
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
        if ((w->label() && *w->label()) || !w->shown() || seen.count(fl_xid(w))) continue;
        seen.insert(fl_xid(w));
        std::printf("box %d %d %d %d\n", w->x(), w->y(), w->w(), w->h());
        std::vector<Fl_Widget*> all;
        all_widgets(w, all);
        for (Fl_Widget* c : all) {
            if (!c->visible()) continue;
            if (dynamic_cast<Fl_Box*>(c) && c != fl_message_icon())
                std::printf("text [%s]\n", as_read(c->label()).c_str());
            else if (dynamic_cast<Fl_Button*>(c))
                std::printf("button [%s] %d %d %d %d\n", c->label(), c->x(), c->y(), c->w(), c->h());
            else if (Fl_Input_* in = dynamic_cast<Fl_Input_*>(c))
                std::printf("input [%s]\n", in->value());
        }
    }
}

// Busy, reading no event, until go exists (then removed): keys typed
// meanwhile wait in the X connection. True when go said "again".
bool busy_until(const char* go)
{
    std::printf("busy\n");
    while (access(go, F_OK) != 0) usleep(10000);
    char word[8] = "";
    if (FILE* f = std::fopen(go, "r")) {
        if (std::fscanf(f, "%7s", word) != 1) word[0] = '\0';
        std::fclose(f);
    }
    unlink(go);
    return std::string(word) == "again";
}

}  // namespace

int main(int argc, char** argv)
{
    fl_initialize(&argc, argv, "gui_box_texts", nullptr, 0);
    if (argc < 3) {
        std::fprintf(stderr, "usage: gui_box_texts LONG_PATH GO_FILE\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Fl::add_check(print_boxes, nullptr);
    const std::string long_path = argv[1];
    Fl_Window main_window(400, 300, "box texts");
    main_window.end();
    // A key meant for a box that is gone lands here: Escape must not end
    // the program (it ends after its last question).
    main_window.callback([](Fl_Widget*, void*) {});
    main_window.show();

    for (const char* t : {"relay@2.cvl", "@start", "end@", "@", "@@", "/tmp/me@home/relay@2.cvl\nreplace it?",
                          "50% @ 100%d @ %s", "caf\xc3\xa9@\xc3\xbc.cvl"}) {
        fl_show_Smessages(t);
        std::printf("message done\n");
    }
    fl_show_Salert("alert@home");
    std::printf("alert done\n");
    std::printf("question=%d\n", fl_show_Squestion("me@home?", 0));
    std::printf("input=[%s]\n", fl_show_Sinput("name@?", "x@y").c_str());
    std::printf("replace=%d\n", fl_show_Sreplace_question({long_path}));
    std::printf("replace=%d\n", fl_show_Sreplace_question({long_path}));
    fl_show_Smessages("\nERROR: cannot write the file " + long_path + "\nthe file is read-only");
    std::printf("message done\n");
    std::printf("input=[%s]\n", fl_show_Sinput(long_path, "x").c_str());

    busy_until(argv[2]);
    std::printf("ahead=%d\n", fl_show_Squestion("typed ahead?", 0));
    busy_until(argv[2]);
    std::printf("ahead=%d\n", fl_show_Squestion("typed ahead?", 0));

    // Keys and clicks sent the moment a box is up, asked while the test
    // says "again"; then a question with a key held down from before it.
    while (busy_until(argv[2])) std::printf("at once=%d\n", fl_show_Squestion("at once?", 0));
    while (busy_until(argv[2])) std::printf("click at once=%d\n", fl_show_Squestion("at once?", 0));
    while (busy_until(argv[2]))
        std::printf("tab at once=[%s]\n", fl_show_Sinput("at once?", "dflt").c_str());
    for (int i = 0; i < 2; i++) {
        busy_until(argv[2]);
        Fl::check();  // the held key read, as a chooser reads its Return
        std::printf("held=%d\n", fl_show_Squestion("held?", 0));
    }
    return 0;
}
