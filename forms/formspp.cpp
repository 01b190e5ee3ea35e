// String wrappers over FLTK's dialogs, widgets and drawing calls, and the
// busy window. The dialogs go through fl_show_box (message_box.cpp). FLTK
// wants NUL-terminated arrays: each widget wrapper hands it a Stoa copy and
// frees it afterwards, except where a widget keeps the copy as its label
// (FLTK does not copy labels).

#include "formspp.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/Fl_Input_.H>

#include <cstdio>

#include "Stringpp.h"

// ---- Dialogs -------------------------------------------------------------------

void fl_show_Smessages(const std::string& text)
{
    // The text goes in as an argument to "%s", so a "%" in it is printed and never read as a
    // format.
    fl_show_box(text, [](const char* label) { fl_message("%s", label); });
}

void fl_show_Smessages(const std::string& line1, const std::string& line2,
                       const std::string& line3)
{
    // Joined before the box wraps it, so an empty line2 still shows as a blank line: "a", "", "c"
    // gives "a\n\nc".
    fl_show_Smessages(line1 + "\n" + line2 + "\n" + line3);
}

void fl_show_Salert(const std::string& text)
{
    fl_show_box(text, [](const char* label) { fl_alert("%s", label); });
}

int fl_show_Schoice(const std::string& text, const char* b0, const char* b1, const char* b2)
{
    int answer = 0;
    // The callback returns nothing, so the button number comes out through the captured reference;
    // it is set by the time fl_show_box returns.
    fl_show_box(text, [&](const char* label) { answer = fl_choice("%s", b0, b1, b2, label); });
    return answer;
}

int fl_show_Squestion(const std::string& text, int)
{
    // fl_no is button 0 and fl_yes button 1, so the choice is the answer as it stands.
    return fl_show_Schoice(text, fl_no, fl_yes, nullptr);
}

namespace {

// The entered text (FLTK's own copy, good until its next box), or null
// on cancel.
const char* internal_input(const std::string& prompt, const char* deflt)
{
    const char* entered = nullptr;
    // The closing true marks an input box: characters typed in its first half second are kept, and
    // only keys that would answer it are dropped.
    fl_show_box(
        prompt, [&](const char* label) { entered = fl_input("%s", deflt, label); }, true);
    return entered;
}

}  // namespace

std::string fl_show_Sinput(const std::string& prompt, const std::string& deflt)
{
    const char* entered = internal_input(prompt, deflt.c_str());
    // Copied into a string before another box can reuse FLTK's buffer. A cancel and an emptied
    // field both give "".
    return entered ? entered : "";
}

namespace {

// printf into a string of whatever length the value needs (a huge double
// prints over 300 digits).
template <typename T>
std::string internal_format(const char* format, T value)
{
    // A first pass without a buffer only counts: 42 with "%d" gives 2.
    int n = std::snprintf(nullptr, 0, format, value);
    if (n < 0)
        return "";
    // One byte more for the NUL that snprintf writes; the resize below takes it off again.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&s[0], s.size(), format, value);
    s.resize(static_cast<size_t>(n));
    return s;
}

// The input box offering deflt; a cancel or a text format cannot read gives
// deflt back.
template <typename T>
T internal_show_number(const char* prompt, T deflt, const char* format)
{
    // One format both prints and reads the value, so it must suit printf and scanf alike: "%lf"
    // offers 2.5 as "2.500000" and reads it back as a double.
    std::string offered = internal_format(format, deflt);
    const char* entered = internal_input(prompt ? prompt : "", offered.c_str());
    if (!entered)
        return deflt;
    T v;
    // Only a leading number counts: "12abc" gives 12, while "abc" or an empty text converts
    // nothing and leaves v unset.
    if (std::sscanf(entered, format, &v) != 1)
        return deflt;
    return v;
}

}  // namespace

int fl_show_int(const char* prompt, int deflt)
{
    return internal_show_number(prompt, deflt, "%d");
}

double fl_show_double(const char* prompt, double deflt)
{
    return internal_show_number(prompt, deflt, "%lf");
}

double fl_show_double(const std::string& prompt, double deflt)
{
    return internal_show_number(prompt.c_str(), deflt, "%lf");
}

// ---- Widgets -------------------------------------------------------------------

void fl_set_Sinput(Fl_Widget* input, const std::string& text)
{
    char* copy = Stoa(text);
    // The cast is unchecked, so input must really be an Fl_Input_. value() copies the text, which
    // lets the array go at once.
    static_cast<Fl_Input_*>(input)->value(copy);
    delete[] copy;
}

void fl_add_browser_Sline(Fl_Widget* browser, const std::string& line)
{
    char* copy = Stoa(line);
    static_cast<Fl_Browser*>(browser)->add(copy, nullptr);
    delete[] copy;
}

void fl_replace_browser_Sline(Fl_Widget* browser, int n, const std::string& line)
{
    char* copy = Stoa(line);
    // Browser lines count from 1.
    static_cast<Fl_Browser*>(browser)->text(n, copy);
    delete[] copy;
}

void fl_set_object_Slabel(Fl_Widget* w, const std::string& text, int n)
{
    char* copy = Stoa(text);
    // n counts bytes: "relay" with 3 gives "rel". An n at or past the length needs no cut.
    if (n >= 0 && static_cast<size_t>(n) < text.size())
        copy[n] = '\0';
    w->copy_label(copy);
    delete[] copy;
}

Fl_FormsText* fl_add_Stext(Fl_Boxtype box, int x, int y, int w, int h,
                           const std::string& label)
{
    // This array is not freed here, since the widget goes on pointing to it.
    Fl_FormsText* t = new Fl_FormsText(box, x, y, w, h, Stoa(label));
    t->align(FL_ALIGN_LEFT);
    return t;
}

// ---- Drawing -------------------------------------------------------------------

void fl_drw_String(unsigned int align, int x, int y, int w, int h,
                   unsigned int colour, int size, int font,
                   const std::string& text)
{
    char* copy = Stoa(text);
    // fl_font takes the font before the size, the reverse of this function's parameters.
    fl_font(static_cast<Fl_Font>(font), size);
    fl_color(static_cast<Fl_Color>(colour));
    fl_draw(copy, x, y, w, h, static_cast<Fl_Align>(align), nullptr, 1);
    delete[] copy;
}

void fl_ovalf(int x, int y, int w, int h, unsigned int colour)
{
    fl_color(static_cast<Fl_Color>(colour));
    // x and y are the corner of the enclosing rectangle, not the centre; 0 to 360 degrees makes
    // the whole ellipse.
    fl_pie(x, y, w, h, 0, 360);
}

void fl_ovalf(int x, int y, int w, int h, int colour)
{
    // The cast selects the unsigned overload; an int here would call this same function without
    // end.
    fl_ovalf(x, y, w, h, static_cast<unsigned int>(colour));
}

void fl_circf(int x, int y, int d, unsigned int colour)
{
    fl_color(static_cast<Fl_Color>(colour));
    fl_pie(x, y, d, d, 0, 360);
}

void fl_circf(int x, int y, int d, int colour)
{
    fl_circf(x, y, d, static_cast<unsigned int>(colour));
}

void fl_rectbound(int& x, int& y, int& w, int& h, unsigned int& colour)
{
    fl_color(static_cast<Fl_Color>(colour));
    // Filled before it is outlined, as the outline lies on the rectangle's own edge pixels and the
    // fill would cover it.
    fl_rectf(x, y, w, h);
    fl_color(FL_BLACK);
    fl_rect(x, y, w, h);
}

void fl_rectbound(int x, int y, int w, int h, int colour)
{
    // The reference overload needs an unsigned variable to bind to; passing the int colour itself
    // would come back to this function.
    unsigned int c = static_cast<unsigned int>(colour);
    fl_rectbound(x, y, w, h, c);
}

void fl_line(int x1, int y1, int x2, int y2, unsigned int colour)
{
    fl_color(static_cast<Fl_Color>(colour));
    // With four arguments this is FLTK's own fl_line, not a call back into this overload.
    fl_line(x1, y1, x2, y2);
}

void fl_line(int x1, int y1, int x2, int y2, unsigned int& colour)
{
    fl_color(static_cast<Fl_Color>(colour));
    fl_line(x1, y1, x2, y2);
}

// ---- Busy window ---------------------------------------------------------------

OFD_wait_form::OFD_wait_form(const std::string& message)
{
    // A new window becomes FLTK's current group, so the box and the text made next land in it
    // until fl_end_form.
    window = new Fl_Window(600, 60);
    window->box(FL_NO_BOX);
    // Added before the text so that it is drawn behind it.
    new Fl_Box(FL_UP_BOX, 0, 0, 600, 60, "");
    text = new Fl_FormsText(FL_NO_BOX, 10, 10, 580, 40, Stoa(message));
    text->align(FL_ALIGN_INSIDE);
    text->labelsize(FL_NORMAL_SIZE);
    fl_end_form();
    fl_show_form(window, FL_PLACE_MOUSE, FL_TRANSIENT, "travail en cours ...");
    // Lets FLTK handle pending events and draw once, as the constructor runs no event loop of its
    // own.
    Fl::check();
}

// The window is on the screen for as long as the object lives, so the caller's scope sets how long
// it shows.
OFD_wait_form::~OFD_wait_form()
{
    window->hide();
}
