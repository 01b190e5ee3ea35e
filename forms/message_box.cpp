// The one way in to FLTK's message, alert, question and input boxes.
//
// FLTK reads a label's "@" as the start of a symbol: "relay@2.cvl" loses
// everything from the "@" on, so each "@" is doubled (FLTK draws "@@" as
// one "@"). FLTK sizes its box to the longest line, so a long name made a
// box wider than the screen: lines wider than the screen's work area are
// broken first, measured in the box's own font. And a box must not be
// answered before it could be read: a quick second Return after a
// chooser's comes 20 to 250 ms later, when the box is already up, and the
// second click of a double click lands on whatever button FLTK put under
// the pointer. So keys and clicks that arrive before the box is mapped are
// dropped, and for half a second after, every click and every key but
// Escape (cancelling at once is harmless); an input box keeps its typed
// characters and loses only what would answer it. A key held down from
// before does not answer by repeating.
//
// The box keeps the keyboard focus FLTK gave it. A box asked from a menu
// comes up as the menu lets its keyboard grab go; the X focus-out of that
// release reaches FLTK only once the box is up, and FLTK drops its focus.
// With the X focus on the root window (keys go to the window under the
// pointer) no focus-in gives it back: Return and Escape, shortcuts, still
// answered the box, but Tab, the arrows, space and typed text went to no
// widget.

#include "formspp.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/Fl_Input_.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdint>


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

// How long a box is up before a key or a click may answer it: about the
// time a person needs to see that something came up and read a line.
constexpr std::chrono::milliseconds reading_time{500};

struct unread_input_guard {
    Fl_Window* box;
    bool text_entry;  // an input box: keys are its text, Return its answer
    bool mapped;
    // The X server's time when the box was mapped, once it has said it:
    // keys and clicks are weighed by when they were made, not by when a
    // busy program reads them.
    Atom stamp_property;
    bool stamped;
    Time stamp;
    // Keys down that the box did not take (held since before it came up,
    // or pressed too early): their auto-repeats are not new presses.
    // Indexed by keycode, as XQueryKeymap gives them.
    char held[32];
    unsigned int held_buttons;  // mouse buttons whose press was dropped
    Fl_Widget* focus;  // the box's widget that had the keyboard focus last
};

// An empty append to a property of the box: the server answers with a
// PropertyNotify that carries its time, the standard way to learn it.
void internal_ask_server_time(unread_input_guard& guard)
{
    Window w = fl_xid(guard.box);
    guard.stamp_property = XInternAtom(fl_display, "KC_BOX_SHOWN", False);
    XChangeProperty(fl_display, w, guard.stamp_property, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XFlush(fl_display);
}

// Whether an event of that time came within the reading time of the box.
// One read before the server's answer was made before it, so within. X
// times are 32-bit milliseconds that wrap; an input event may carry a time
// a little before the answer's even when it is read after it.
bool internal_unread(const unread_input_guard& guard, Time t)
{
    auto since = static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(guard.stamp));
    return !guard.stamped || since < reading_time.count();
}

bool internal_is_held(const unread_input_guard& guard, unsigned int code)
{
    return code < 256 && (guard.held[code / 8] >> (code % 8) & 1);
}

bool internal_any_held(const unread_input_guard& guard)
{
    for (char c : guard.held)
        if (c) return true;
    return false;
}

// The release of a held key goes to the window with the focus, which may
// be another program's once the box's window is gone: while keys are
// held, the keyboard's state is asked now and then too.
constexpr double held_poll_seconds = 0.05;

void internal_poll_held(void* data)
{
    unread_input_guard* guard = static_cast<unread_input_guard*>(data);
    char down[32];
    XQueryKeymap(fl_display, down);
    for (size_t i = 0; i < sizeof down; i++) guard->held[i] = static_cast<char>(guard->held[i] & down[i]);
    if (internal_any_held(*guard)) Fl::repeat_timeout(held_poll_seconds, internal_poll_held, data);
}

void internal_set_held(unread_input_guard& guard, unsigned int code, bool down)
{
    if (code >= 256) return;
    char bit = static_cast<char>(1 << (code % 8));
    guard.held[code / 8] = static_cast<char>(down ? guard.held[code / 8] | bit : guard.held[code / 8] & ~bit);
    if (down && !Fl::has_timeout(internal_poll_held, &guard))
        Fl::add_timeout(held_poll_seconds, internal_poll_held, &guard);
}

// Within the reading time an input box takes typed text, not an answer:
// no key that confirms or moves the focus to a button, nor any key once
// the focus has left the text.
bool internal_answers_input_box(KeySym sym)
{
    switch (sym) {
    case XK_Return: case XK_KP_Enter: case XK_Tab: case XK_ISO_Left_Tab:
    case XK_Up: case XK_Down: case XK_KP_Up: case XK_KP_Down:
        return true;
    default:
        return !dynamic_cast<Fl_Input_*>(Fl::focus());
    }
}

// A key press: 1 when the box must not see it.
int internal_drop_key(unread_input_guard& guard, const XKeyEvent& k)
{
    // A repeat of a key the box did not take is not a new press.
    if (internal_is_held(guard, k.keycode)) return 1;
    if (!internal_unread(guard, k.time)) return 0;
    XKeyEvent copy = k;
    KeySym sym = XLookupKeysym(&copy, 0);
    bool drop = sym != XK_Escape && (!guard.text_entry || internal_answers_input_box(sym));
    if (drop) internal_set_held(guard, k.keycode, true);
    return drop;
}

// A mouse event: 1 when the box must not see it. A press within the
// reading time is dropped, with what follows from it (the drag and the
// release), so that a button neither arms nor fires.
int internal_drop_mouse(unread_input_guard& guard, const XEvent& e)
{
    if (e.type == ButtonPress) {
        unsigned int bit = 1u << (e.xbutton.button & 31);
        if (guard.mapped && !internal_unread(guard, e.xbutton.time)) return 0;
        guard.held_buttons |= bit;
        return 1;
    }
    if (e.type == ButtonRelease) {
        unsigned int bit = 1u << (e.xbutton.button & 31);
        if (!(guard.held_buttons & bit)) return 0;
        guard.held_buttons &= ~bit;
        return 1;
    }
    // A drag of a dropped press (Button1Mask is button 1's bit << 7).
    return e.type == MotionNotify && (e.xmotion.state >> 7 & guard.held_buttons) != 0;
}

// Seen before FLTK handles each event, so before a focus-out clears it.
void internal_note_focus(unread_input_guard& guard)
{
    if (guard.box->contains(Fl::focus())) guard.focus = Fl::focus();
}

// A key that reaches the program while the box is up is the box's: it goes
// to the box's widget that had the focus, whatever X said of the focus in
// between. Only on a key, so that the box takes nothing back from another
// program the user went to.
void internal_keep_focus(unread_input_guard& guard)
{
    if (guard.focus != nullptr && guard.box->shown() && !guard.box->contains(Fl::focus()))
        guard.focus->take_focus();
}

// X delivers events in the order they happen: an event read before the
// box's own MapNotify (or first Expose) was made before the box was on
// the screen, whichever window it went to.
int internal_drop_unread_input(void* event, void* data)
{
    const XEvent* e = static_cast<const XEvent*>(event);
    unread_input_guard* guard = static_cast<unread_input_guard*>(data);
    internal_note_focus(*guard);
    if (e->type == KeyPress) internal_keep_focus(*guard);
    if (e->type == KeyRelease) {
        if (!internal_is_held(*guard, e->xkey.keycode)) return 0;
        // An auto-repeat comes as a release and a press of the same time;
        // a true release ends the hold.
        XEvent next;
        bool repeat = XEventsQueued(fl_display, QueuedAfterReading) > 0 &&
                      (XPeekEvent(fl_display, &next), next.type == KeyPress) &&
                      next.xkey.keycode == e->xkey.keycode && next.xkey.time == e->xkey.time;
        if (!repeat) internal_set_held(*guard, e->xkey.keycode, false);
        return 1;
    }
    if (e->type == ButtonPress || e->type == ButtonRelease || e->type == MotionNotify)
        return internal_drop_mouse(*guard, *e);
    if (!guard->mapped) {
        if ((e->type == MapNotify || e->type == Expose) && guard->box->shown() &&
            e->xany.window == fl_xid(guard->box)) {
            guard->mapped = true;
            internal_ask_server_time(*guard);
            return 0;
        }
        if (e->type != KeyPress) return 0;
        internal_set_held(*guard, e->xkey.keycode, true);
        return 1;
    }
    if (e->type == PropertyNotify && !guard->stamped && e->xproperty.atom == guard->stamp_property &&
        e->xany.window == fl_xid(guard->box)) {
        guard->stamped = true;
        guard->stamp = e->xproperty.time;
        return 0;
    }
    return e->type == KeyPress ? internal_drop_key(*guard, e->xkey) : 0;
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
    unread_input_guard guard{fl_message_icon()->window(), text_entry, false, None, false, 0, {}, 0, nullptr};
    // Keys down now went down before the box: held until released. Detectable
    // auto-repeat makes each repeat a press alone, so that a release is
    // a true one (a server without it sends pairs, told apart above).
    XQueryKeymap(fl_display, guard.held);
    if (internal_any_held(guard)) Fl::add_timeout(held_poll_seconds, internal_poll_held, &guard);
    Bool detectable = XkbGetDetectableAutoRepeat(fl_display, nullptr);
    XkbSetDetectableAutoRepeat(fl_display, True, nullptr);
    Fl::add_system_handler(internal_drop_unread_input, &guard);
    show(label.c_str());
    Fl::remove_system_handler(internal_drop_unread_input);
    Fl::remove_timeout(internal_poll_held, &guard);
    XkbSetDetectableAutoRepeat(fl_display, detectable, nullptr);
}
