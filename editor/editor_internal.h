// Small helpers shared by the editor's own sources (not part of its
// interface).
#ifndef EDITOR_INTERNAL_H
#define EDITOR_INTERNAL_H

#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <string>

namespace editor_internal {

// Sheet colours (FLTK colour indexes) of the drawing and the highlight.
constexpr unsigned black = 56;
constexpr unsigned white = 255;
constexpr unsigned red = 88;
constexpr unsigned yellow = 95;
constexpr unsigned green = 63;

// A dialog widget with its label in the given font, 12 points.
template <class W>
W* labelled(W* w, int font)
{
    w->labelfont(font);
    w->labelsize(12);
    return w;
}

inline Fl_Input* form_input(int x, int y, int w, int h, const char* label)
{
    return labelled(new Fl_Input(x, y, w, h, label), 8);
}

inline Fl_Button* form_button(int x, int y, int w, int h, const char* label, int font)
{
    return labelled(new Fl_Button(x, y, w, h, label), font);
}

// A dialog window of that size with its raised background.
Fl_Window* dialog_window(int w, int h);

// A dialog's list: one line selected at a time, lines shown as written.
Fl_Browser* dialog_browser(int x, int y, int w, int h);

// A dialog's bold centred title.
void dialog_title(int x, int y, int w, int h, std::string const& text);

// Waits for the next widget a shown dialog queues; a closed window
// answers cancel.
Fl_Widget* dialog_wait(Fl_Window* window, Fl_Widget* cancel);

}  // namespace editor_internal

#endif
