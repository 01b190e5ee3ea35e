#ifndef TESTS_FORMS_WIDGET_SEARCH_H
#define TESTS_FORMS_WIDGET_SEARCH_H

// Finding widgets of windows built inside the forms layer, which keeps no
// handle on them for its callers.

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include <cstring>
#include <string>
#include <vector>

// Every widget under g, depth first, in child order.
inline void all_widgets(Fl_Group* g, std::vector<Fl_Widget*>& out)
{
    for (int i = 0; i < g->children(); i++) {
        Fl_Widget* w = g->child(i);
        out.push_back(w);
        if (Fl_Group* sub = w->as_group())
            all_widgets(sub, out);
    }
}

template <typename T>
std::vector<T*> widgets_of(Fl_Group* g)
{
    std::vector<Fl_Widget*> all;
    all_widgets(g, all);
    std::vector<T*> r;
    for (Fl_Widget* w : all)
        if (T* t = dynamic_cast<T*>(w))
            r.push_back(t);
    return r;
}

// The first widget under g whose label is exactly label, or null.
inline Fl_Widget* widget_labelled(Fl_Group* g, const char* label)
{
    std::vector<Fl_Widget*> all;
    all_widgets(g, all);
    for (Fl_Widget* w : all)
        if (w->label() && std::strcmp(w->label(), label) == 0)
            return w;
    return nullptr;
}

// The shown window titled title, or null.
inline Fl_Window* shown_window(const char* title)
{
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
        if (w->label() && std::strcmp(w->label(), title) == 0)
            return w;
    return nullptr;
}

#endif
