// Helpers shared by the determinism check and the three exporters: the
// priority prefix of a trigger, the boundary point of a transition end and
// the route of export warnings.

#include <FL/Fl.H>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>

#include "Stringpp.h"
#include "cvl_tpen_fichier.h"
#include "formspp.h"

int cvl_export_warnings_to_stderr = -1;

void cvl_export_warning(std::string const& text)
{
    bool box = cvl_export_warnings_to_stderr == 0 ||
               (cvl_export_warnings_to_stderr < 0 && Fl::first_window() != nullptr);
    if (box)
        fl_show_Smessages(text);
    else
        std::cerr << text << std::endl;
}

cvl_prefixe_priorite cvl_lire_prefixe(std::string const& trigger)
{
    // Same tokens as the expression parser: blanks separate, a word is a run
    // of name characters, any other character is a token of its own.
    cvl_prefixe_priorite none{0, 0, trigger};
    size_t n = trigger.size(), i = 0;
    while (i < n && trigger[i] == ' ') ++i;
    if (i == n || trigger[i] != '<') return none;
    ++i;
    while (i < n && trigger[i] == ' ') ++i;
    size_t w = i;
    while (i < n && est_lc(trigger[i])) ++i;
    std::string value = trigger.substr(w, i - w);
    while (i < n && trigger[i] == ' ') ++i;
    if (i == n || trigger[i] != '>' || value.empty()) return none;
    std::string rest = trigger.substr(i + 1);
    if (value == "other" || value == "default") return {2, -1, rest};
    long long v = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return none;
        v = v * 10 + (c - '0');
        if (v > INT_MAX) return none;
    }
    // The parser refuses 0: such a trigger has no valid prefix.
    if (v == 0) return none;
    return {1, static_cast<int>(v), rest};
}

int data_QL_expression(std::string const& text)
{
    static char const* const marks[] = {"#", "<", ">", "<=", ">=", "==", "!="};
    for (char const* m : marks)
        if (contains(text, m)) return 1;
    return 0;
}

void frontieres_corrections(double xo, double yo, double r, double* x, double* y)
{
    // Coincident points give no direction: move straight down, as for a
    // point that lies on the vertical (and never divide 0 by 0).
    if (std::fabs(*x - xo) < r / 20 || (*x == xo && *y == yo)) {
        *x = xo;
        *y = *y > yo ? *y - r : *y + r;
        return;
    }
    if (std::fabs(*y - yo) < r / 20) {
        *y = yo;
        *x = *x > xo ? *x - r : *x + r;
        return;
    }
    double a = std::atan((*y - yo) / (*x - xo));
    if (*x > xo) {
        *x -= r * std::cos(a);
        *y -= r * std::sin(a);
    } else {
        *x += r * std::cos(a);
        *y += r * std::sin(a);
    }
}

std::vector<long long> cvl_priority_ranks(std::vector<int> const& priorities)
{
    long long mx = 0;
    for (int p : priorities) mx = std::max<long long>(mx, p);
    std::vector<long long> ranks;
    ranks.reserve(priorities.size());
    for (int p : priorities) ranks.push_back(p == -1 ? mx + 1 : p);
    return ranks;
}
