// xfig 3.2 export of a chart: states as circles with their texts,
// transitions as arrowed polylines whose ends sit on the state circles.

#include <cmath>
#include <sstream>
#include <vector>

#include "cvl_tpen_fichier.h"

namespace {

// A FIG coordinate: 1000 per model unit, truncated toward zero. A value
// that is not finite (or beyond an int) would make the file unreadable, so
// it is written as 0 (or clamped).
long fig(double v)
{
    if (!std::isfinite(v)) return 0;
    if (v > 2147483647.0) return 2147483647L;
    if (v < -2147483647.0) return -2147483647L;
    return static_cast<long>(v);
}

char const* const text_head_centred = "4 1 0 50 -1 0 24 0.0000 4 135 780 ";
char const* const text_head_left = "4 0 0 50 -1 0 24 0.0000 4 135 780 ";
char const* const text_end = "\\001";

// A FIG text string: a backslash starts an octal escape there ("\001" ends
// the string), so the text's own backslashes are doubled.
std::string fig_text(std::string const& s)
{
    std::string r;
    for (char c : s) {
        if (c == '\\') r += '\\';
        r += c;
    }
    return r;
}

// fig2dev refuses a circle whose radius is below 5 FIG units, so a state
// of (nearly) no size is drawn as the smallest circle it reads.
const double min_radius = 5;

void circle(std::ostream& os, double x, double y, double radius_fig)
{
    if (!(radius_fig >= min_radius)) radius_fig = min_radius;
    long X = fig(1000 * x), Y = fig(1000 * y), R = fig(radius_fig);
    os << " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 " << X << " " << Y << " " << R << " " << R << " "
       << X << " " << Y << " " << fig(1000 * x + radius_fig) << " " << Y << std::endl;
}

}  // namespace

void cvl_tpen_etat::put_xfig(std::ostream& os, cvl_declaration_progs* runs, std::string* actions)
{
    double d = diametre_;
    circle(os, x_, y_, 500 * d);
    if (type_ == 2) circle(os, x_, y_, 500 * d - 100);
    long X = fig(1000 * x_);
    os << text_head_centred << X << " " << fig(1000 * y_ - 500 * d - 80) << " " << fig_text(nom_) << text_end
       << std::endl;
    if (run_.ident() != -1 && runs != nullptr)
        os << text_head_centred << X << " " << fig(1000 * (y_ + 0.1)) << " "
           << fig_text(runs[run_.ident()].nom_module()) << text_end << std::endl;
    int k = 0;
    for (int a : actions_) {
        os << text_head_left << fig(1000 * (x_ + 0.9)) << " " << fig(1000 * (y_ + 0.1 + 0.3 * k))
           << " " << (actions != nullptr ? fig_text(actions[a]) : std::string()) << text_end << std::endl;
        k++;
    }
}

void cvl_tpen_transition::put_xfig(std::ostream& os, cvl_tpen_etat* states, std::string* actions)
{
    cvl_tpen_etat* S = (source_ >= 0 && states != nullptr) ? &states[source_] : nullptr;
    cvl_tpen_etat* T = (target_ >= 0 && states != nullptr) ? &states[target_] : nullptr;
    std::vector<double> bends(points_.begin(), points_.end());
    size_t nb = bends.size() / 2;
    if (S == nullptr && T == nullptr && nb == 0) return;

    std::vector<std::pair<double, double>> pts;
    if (S != nullptr) {
        double x = S->ma_posx(), y = S->ma_posy();
        double tx, ty;
        if (nb > 0) {
            tx = bends[0];
            ty = bends[1];
        } else if (T != nullptr) {
            tx = T->ma_posx();
            ty = T->ma_posy();
        } else {
            // An exit transition without bend points has no direction: its
            // one point is the source centre.
            tx = x;
            ty = y;
        }
        if (nb > 0 || T != nullptr) frontieres_corrections(tx, ty, S->mon_diametre() / 2, &x, &y);
        pts.push_back({x, y});
    }
    for (size_t i = 0; i < nb; i++) pts.push_back({bends[2 * i], bends[2 * i + 1]});
    if (T != nullptr) {
        double x = T->ma_posx(), y = T->ma_posy();
        if (pts.empty()) {
            pts.push_back({x, y});
            frontieres_corrections(x, y, T->mon_diametre() / 2, &x, &y);
        } else {
            frontieres_corrections(pts.back().first, pts.back().second, T->mon_diametre() / 2, &x,
                                   &y);
        }
        pts.push_back({x, y});
    }

    // Points that all fall on one place (an exit transition without bend
    // points, a loop on a state of no size) give no direction for an arrow
    // head: the polyline is written without one.
    bool direction = false;
    for (auto const& p : pts)
        if (fig(1000 * p.first) != fig(1000 * pts[0].first) ||
            fig(1000 * p.second) != fig(1000 * pts[0].second))
            direction = true;
    if (direction) {
        os << "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 0 " << pts.size() << std::endl;
        os << "        1 1 1.00 120.00 240.00" << std::endl;
    } else {
        os << "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 " << pts.size() << std::endl;
    }
    os << "         ";
    for (auto const& p : pts) os << fig(1000 * p.first) << " " << fig(1000 * p.second) << " ";
    os << std::endl;
    os << text_head_left << fig(1000 * label_x_) << " " << fig(1000 * (label_y_ + 0.5)) << " "
       << fig_text(trigger_);
    if (!actions_.empty()) {
        os << "/";
        bool first = true;
        for (int a : actions_) {
            if (!first) os << ",";
            os << (actions != nullptr ? fig_text(actions[a]) : std::string());
            first = false;
        }
    }
    os << text_end;
}

int cvl_tpen_fichier::put_xfig(std::string const& file, std::string const& /*module*/)
{
    std::ostringstream text;
    write_xfig(text);
    return cvl_write_file(file, text.str(), "cvl_tpen_fichier::put_xfig");
}

void cvl_tpen_fichier::write_xfig(std::ostream& os)
{
    os << "#FIG 3.2" << std::endl
       << "Landscape" << std::endl
       << "Center" << std::endl
       << "Inches" << std::endl
       << "Letter" << std::endl
       << "100.00" << std::endl
       << "Single" << std::endl
       << "-2" << std::endl
       << "1200 2" << std::endl;
    for (cvl_tpen_etat& e : etats_) {
        e.put_xfig(os, ma_table_progs_externes(), ma_table_actions());
        os << std::endl;
    }
    for (cvl_tpen_transition& t : transitions_) {
        t.put_xfig(os, ma_table_etats(), ma_table_actions());
        os << std::endl;
    }
}
