// The one way in to FLTK's message, alert, question and input boxes.
//
// FLTK reads a label's "@" as the start of a symbol: "relay@2.cvl" loses
// everything from the "@" on, so each "@" is doubled (FLTK draws "@@" as
// one "@"). FLTK sizes its box to the longest line, so a long name made a
// box wider than the screen: lines wider than the screen's work area are
// broken first, measured in the box's own font. And a key that was typed
// before the box came on the screen (a second Return after a chooser's)
// must not answer it: FLTK gives the box the focus before it is shown, so
// key events that arrive before the box is mapped are dropped.

#include "formspp.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

namespace {

// A byte that starts a character (not a UTF-8 continuation byte).
bool internal_char_start(unsigned char c)
{
    return (c & 0xC0) != 0x80;
}

// The byte offsets where the first at most n characters of s from at end.
std::vector<size_t> internal_char_ends(const std::string& s, size_t at, size_t n)
{
    std::vector<size_t> ends;
    for (size_t i = at + 1; i <= s.size() && ends.size() < n; i++)
        if (i == s.size() || internal_char_start(static_cast<unsigned char>(s[i])))
            ends.push_back(i);
    return ends;
}

// Breaks one line (no '\n' in it) into lines that fit.
void internal_wrap_line(const std::string& line, int max_width,
                        const std::function<int(const std::string&)>& width, std::string& out)
{
    // A character is at least a pixel wide: no more than max_width + 1 of
    // them need measuring to find where a line ends.
    size_t window = max_width > 0 ? static_cast<size_t>(max_width) + 1 : 1;
    size_t at = 0;
    for (;;) {
        std::vector<size_t> ends = internal_char_ends(line, at, window);
        if (ends.empty() || (ends.back() == line.size() && width(line.substr(at)) <= max_width)) break;
        // The most characters that fit (one at least).
        size_t lo = 0, hi = ends.size() - 1;
        while (lo < hi) {
            size_t mid = (lo + hi + 1) / 2;
            if (width(line.substr(at, ends[mid] - at)) <= max_width) lo = mid;
            else hi = mid - 1;
        }
        size_t cut = ends[lo];
        if (cut == line.size()) break;  // a last character wider than the box
        // Rather after a space or a "/" of that part, where a name reads on.
        size_t soft = line.find_last_of(" /", cut - 1);
        if (soft != std::string::npos && soft >= at && soft + 1 < cut) cut = soft + 1;
        out.append(line, at, cut - at);
        out += '\n';
        at = cut;
    }
    out.append(line, at, std::string::npos);
}

// Width of a line as the message box draws it.
int internal_label_width(const std::string& line)
{
    std::string shown = fl_label_verbatim(line);
    int w = 0, h = 0;
    fl_measure(shown.c_str(), w, h, 1);
    return w;
}

// FLTK's message box is 90 pixels wider than its text (icon and margins);
// a little more is kept for the frame a window manager adds.
constexpr int box_margin = 100;

std::string internal_box_label(const std::string& text)
{
    fl_open_display();
    fl_font(fl_message_font_, fl_message_size_ == -1 ? FL_NORMAL_SIZE : fl_message_size_);
    int x, y, w, h;
    Fl::screen_work_area(x, y, w, h);  // the screen of the pointer, where the box goes
    return fl_label_verbatim(fl_wrap_text(text, w - box_margin, internal_label_width));
}

struct typed_ahead_guard {
    Fl_Window* box;
    bool mapped;
};

// X delivers events in the order they happen: a key event read before the
// box's own MapNotify (or first Expose) was typed before the box was on
// the screen, whichever window it went to.
int internal_drop_typed_ahead(void* event, void* data)
{
    const XEvent* e = static_cast<const XEvent*>(event);
    typed_ahead_guard* guard = static_cast<typed_ahead_guard*>(data);
    if (guard->mapped) return 0;
    if ((e->type == MapNotify || e->type == Expose) && guard->box->shown() &&
        e->xany.window == fl_xid(guard->box)) {
        guard->mapped = true;
        return 0;
    }
    return e->type == KeyPress || e->type == KeyRelease;
}

}  // namespace

std::string fl_label_verbatim(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '@') out += '@';
        out += c;
    }
    return out;
}

std::string fl_wrap_text(const std::string& text, int max_width,
                         const std::function<int(const std::string&)>& width)
{
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        internal_wrap_line(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start),
                           max_width, width, out);
        if (nl == std::string::npos) return out;
        out += '\n';
        start = nl + 1;
    }
}

void fl_show_box(const std::string& text, const std::function<void(const char*)>& show)
{
    std::string label = internal_box_label(text);
    // FLTK's one message box, made on first use; every fl_ask call shows it.
    typed_ahead_guard guard{fl_message_icon()->window(), false};
    Fl::add_system_handler(internal_drop_typed_ahead, &guard);
    show(label.c_str());
    Fl::remove_system_handler(internal_drop_typed_ahead);
}
