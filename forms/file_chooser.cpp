// The file chooser of both programs.
//
// FLTK 1.3's chooser rewrites its file name field at every key: a relative
// name is made absolute and the cursor is left at the start of the field,
// so that the next key goes in front (typing "Other" over a selected name
// gave ".../r/.../e/.../h/.../t/.../O"). The field's callback is wrapped:
// a relative or "~" name is made absolute first, keeping the cursor where
// the user left it, so FLTK finds nothing to rewrite and only completes.

#include "formspp.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Group.H>
#include <FL/filename.H>

#include <string>

namespace {

struct name_field_hook {
    Fl_File_Chooser* chooser;
    Fl_Callback* original;
    void* original_data;
};

Fl_File_Input* internal_find_name_field(Fl_Group* g)
{
    for (int i = 0; i < g->children(); i++) {
        Fl_Widget* c = g->child(i);
        if (Fl_File_Input* in = dynamic_cast<Fl_File_Input*>(c)) return in;
        if (Fl_Group* sub = c->as_group())
            if (Fl_File_Input* in = internal_find_name_field(sub)) return in;
    }
    return nullptr;
}

std::string internal_absolute(Fl_File_Chooser* chooser, const std::string& text)
{
    char buf[FL_PATH_MAX];
    if (text[0] == '~') {
        fl_filename_expand(buf, sizeof buf, text.c_str());
        return buf;
    }
    const char* d = chooser->directory();
    std::string dir = d != nullptr && *d ? d : "";
    if (dir.empty()) {
        fl_filename_absolute(buf, sizeof buf, text.c_str());
        return buf;
    }
    if (dir.back() != '/') dir += '/';
    return dir + text;
}

void internal_name_field_cb(Fl_Widget* w, void* data)
{
    name_field_hook* hook = static_cast<name_field_hook*>(data);
    Fl_File_Input* in = static_cast<Fl_File_Input*>(w);
    std::string text = in->value() != nullptr ? in->value() : "";
    if (!text.empty() && text[0] != '/') {
        std::string full = internal_absolute(hook->chooser, text);
        if (full != text) {
            // The cursor and the mark keep their distance to the end.
            int grow = static_cast<int>(full.size()) - static_cast<int>(text.size());
            int p = in->position() + grow, m = in->mark() + grow;
            in->value(full.c_str());
            in->position(p < 0 ? 0 : p, m < 0 ? 0 : m);
        }
    } else if (!text.empty() && text.find('/', 1) == std::string::npos) {
        // A path begun with "/": FLTK would switch to its list of file
        // systems and empty the field. The root directory keeps the text.
        const char* d = hook->chooser->directory();
        if (d == nullptr || std::string(d) != "/") {
            int p = in->position(), m = in->mark();
            hook->chooser->directory("/");
            in->value(text.c_str());
            in->position(p, m);
        }
    }
    hook->original(w, hook->original_data);
}

}  // namespace

std::string fl_show_Sfile_selector(const std::string& title, const std::string& dir,
                                   const std::string& pattern, const std::string& name)
{
    char start[FL_PATH_MAX];
    fl_filename_absolute(start, sizeof start, dir.empty() ? "." : dir.c_str());
    Fl_Group* current = Fl_Group::current();
    Fl_Group::current(nullptr);
    Fl_File_Chooser chooser(start, pattern.c_str(), Fl_File_Chooser::CREATE, title.c_str());
    Fl_Group::current(current);
    std::string first = start;
    if (!name.empty()) {
        if (first.empty() || first.back() != '/') first += '/';
        first += name;
    }
    chooser.value(first.c_str());
    name_field_hook hook{&chooser, nullptr, nullptr};
    if (Fl_File_Input* in = internal_find_name_field(chooser.newButton->window())) {
        hook.original = in->callback();
        hook.original_data = in->user_data();
        if (hook.original != nullptr) in->callback(internal_name_field_cb, &hook);
    }
    chooser.show();
    while (chooser.shown()) Fl::wait();
    const char* chosen = chooser.value();
    return chosen != nullptr ? std::string(chosen) : std::string();
}
