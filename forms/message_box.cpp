// The one way in to FLTK's message, alert, question and input boxes.
//
// FLTK reads a label's "@" as the start of a symbol: "relay@2.cvl" loses
// everything from the "@" on, so each "@" is doubled (FLTK draws "@@" as
// one "@"). FLTK sizes its box to the longest line, so a long name made a
// box wider than the screen: lines wider than the screen's work area are
// broken first, measured in the box's own font. And a box must not be
// answered before it could be read: a quick second Return after a
// chooser's comes 20 to 250 ms later, when the box is already up. So keys
// that arrive before the box is mapped are dropped, and for half a second
// after, every key but Escape (cancelling at once is harmless); an input
// box keeps its typed characters and loses only Return.

#include "formspp.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <chrono>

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

// How long a box is up before a key may answer it: about the time a
// person needs to see that something came up and read a line.
constexpr std::chrono::milliseconds reading_time{500};

struct unread_keys_guard {
    Fl_Window* box;
    bool text_entry;  // an input box: keys are its text, Return its answer
    bool mapped;
    std::chrono::steady_clock::time_point shown;
    // The X server's time when the box was mapped, once it has said it:
    // keys are weighed by when they were typed, not by when a busy
    // program reads them.
    Atom stamp_property;
    bool stamped;
    Time stamp;
};

// An empty append to a property of the box: the server answers with a
// PropertyNotify that carries its time, the standard way to learn it.
void internal_ask_server_time(unread_keys_guard& guard)
{
    Window w = fl_xid(guard.box);
    guard.stamp_property = XInternAtom(fl_display, "KC_BOX_SHOWN", False);
    XChangeProperty(fl_display, w, guard.stamp_property, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XFlush(fl_display);
}

// Whether a key event came within the reading time of the box.
bool internal_unread(const unread_keys_guard& guard, const XKeyEvent& k)
{
    if (guard.stamped)
        return static_cast<unsigned long>(k.time - guard.stamp) <
               static_cast<unsigned long>(reading_time.count());
    return std::chrono::steady_clock::now() - guard.shown < reading_time;
}

// X delivers events in the order they happen: a key event read before the
// box's own MapNotify (or first Expose) was typed before the box was on
// the screen, whichever window it went to.
int internal_drop_unread_keys(void* event, void* data)
{
    const XEvent* e = static_cast<const XEvent*>(event);
    unread_keys_guard* guard = static_cast<unread_keys_guard*>(data);
    bool key = e->type == KeyPress || e->type == KeyRelease;
    if (!guard->mapped) {
        if ((e->type == MapNotify || e->type == Expose) && guard->box->shown() &&
            e->xany.window == fl_xid(guard->box)) {
            guard->mapped = true;
            guard->shown = std::chrono::steady_clock::now();
            internal_ask_server_time(*guard);
            return 0;
        }
        return key;
    }
    if (e->type == PropertyNotify && !guard->stamped && e->xproperty.atom == guard->stamp_property &&
        e->xany.window == fl_xid(guard->box)) {
        guard->stamped = true;
        guard->stamp = e->xproperty.time;
        return 0;
    }
    if (!key || !internal_unread(*guard, e->xkey)) return 0;
    XKeyEvent k = e->xkey;
    KeySym sym = XLookupKeysym(&k, 0);
    if (sym == XK_Escape) return 0;
    if (guard->text_entry) return sym == XK_Return || sym == XK_KP_Enter;
    return 1;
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

void fl_show_box(const std::string& text, const std::function<void(const char*)>& show,
                 bool text_entry)
{
    std::string label = internal_box_label(text);
    // FLTK's one message box, made on first use; every fl_ask call shows it.
    unread_keys_guard guard{fl_message_icon()->window(), text_entry, false, {}, None, false, 0};
    Fl::add_system_handler(internal_drop_unread_keys, &guard);
    show(label.c_str());
    Fl::remove_system_handler(internal_drop_unread_keys);
}
