// The file chooser of both programs.
//
// FLTK 1.3's chooser rewrites its file name field at every key: a relative
// name is made absolute and the cursor is left at the start of the field,
// so that the next key goes in front (typing "Other" over a selected name
// gave ".../r/.../e/.../h/.../t/.../O"). The field's callback is wrapped:
// a relative or "~" name is made absolute first, keeping the cursor where
// the user left it, so FLTK finds nothing to rewrite and only completes.
//
// The chooser itself writes nothing and asks nothing: a name completed by
// FLTK ("rel" gives "relay.cvl") is returned as any other. The choosers
// that write ask fl_show_Sreplace_question before they write over a file.

#include "formspp.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Group.H>
#include <FL/filename.H>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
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

namespace {

// A file that a write would replace: anything there but a directory (a
// dangling symbolic link counts: the write would create its target).
bool internal_file_there(const std::string& file)
{
    struct stat st;
    if (file.empty() || lstat(file.c_str(), &st) != 0) return false;
    return stat(file.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

std::string internal_realpath(const std::string& path)
{
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

}  // namespace

std::string fl_absolute_file_name(const std::string& file)
{
    if (file.empty() || file[0] == '/') return file;
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return file;
    return std::string(cwd) + "/" + file;
}

std::string fl_canonical_file_name(const std::string& file)
{
    if (file.empty()) return file;
    std::string full = fl_absolute_file_name(file);
    std::string resolved = internal_realpath(full);
    if (!resolved.empty()) return resolved;
    // Not there (or a dangling link): its folder resolved, its name kept.
    std::string::size_type slash = full.rfind('/');
    std::string dir = slash == 0 ? "/" : full.substr(0, slash);
    std::string folder = internal_realpath(dir);
    if (folder.empty()) return full;
    return (folder == "/" ? "" : folder) + "/" + full.substr(slash + 1);
}

int fl_show_Sreplace_question(const std::list<std::string>& files)
{
    std::list<std::string> there;
    for (const std::string& f : files) {
        if (!internal_file_there(f)) continue;
        bool named = false;
        for (const std::string& t : there) named = named || fl_canonical_file_name(t) == fl_canonical_file_name(f);
        if (!named) there.push_back(f);
    }
    if (there.empty()) return 1;
    std::string text;
    for (const std::string& f : there) text += f + "\n";
    text += there.size() == 1 ? "replace it?" : "replace them?";
    // FLTK's own order for this question: Cancel is button 0 (Escape and
    // a close of the box), Replace the Return button.
    return fl_show_Schoice(text, "Cancel", "Replace", nullptr) == 1 ? 1 : 0;
}
