// Geometry of a chart: bend points, self loops, diameters, bounds.

#include <cmath>
#include <iostream>
#include <vector>

#include "cvl_tpen_fichier.h"

// The limit of 4 counts numbers, two per point, so this method never takes the list past two bend
// points. A further call is dropped without a message.
void cvl_tpen_transition::add_point(double x, double y)
{
    if (points_.size() >= 4) return;
    points_.push_back(x);
    points_.push_back(y);
}

// Here k counts points, not numbers: k = 1 skips two numbers and overwrites x1 and y1. An index
// outside the list is reported on stderr and changes nothing.
void cvl_tpen_transition::modif_coords_point(int k, double x, double y)
{
    int p = static_cast<int>(points_.size() / 2);
    if (k < 0 || k >= p) {
        std::cerr << "probleme dans cvl_tpen_transition:: modif_coords_point();" << "\n"
                  << "point " << k << " non trouve ..." << std::endl;
        return;
    }
    auto it = points_.begin();
    std::advance(it, 2 * k);
    *it++ = x;
    *it = y;
}

// The arguments are offsets added to the first point, unlike the absolute position
// modif_coords_point takes.
void cvl_tpen_transition::modif_coords_premier_point(double dx, double dy)
{
    // Fewer than two numbers is less than one point, and the writes below would run off the list.
    if (points_.size() < 2) return;
    auto it = points_.begin();
    *it++ += dx;
    *it += dy;
}

void cvl_tpen_transition::modif_coords_dernier_point(double dx, double dy)
{
    if (points_.size() < 2) return;
    // The last point is reached from the back, where y comes before x, so dy is added first.
    auto it = points_.end();
    --it;
    *it-- += dy;
    *it += dx;
}

// The label moves with the bend points, so it keeps its place relative to the line.
void cvl_tpen_transition::translation_points(double dx, double dy)
{
    // The list alternates x and y, and the flag tells which of the two offsets is due.
    bool y = false;
    for (double& v : points_) {
        v += y ? dy : dx;
        y = !y;
    }
    label_x_ += dx;
    label_y_ += dy;
}

// The table passed must hold both end indexes, since only negative ones are turned away here. An
// initial or exit transition has an end at -1 and is left as it is.
void cvl_tpen_transition::aligne_points(cvl_tpen_etat* states)
{
    if (states == nullptr || source_ < 0 || target_ < 0) return;
    double xs = states[source_].ma_posx(), ys = states[source_].ma_posy();
    double xt = states[target_].ma_posx(), yt = states[target_].ma_posy();
    double dx = xt - xs, dy = yt - ys;
    double D = static_cast<double>(points_.size()) + 1.0;
    int j = 1;
    for (auto it = points_.begin(); it != points_.end(); ++j) {
        *it++ = xs + j * dx / D;
        // The iterator moves twice per turn, so an odd count of numbers would otherwise carry the
        // second write past the end.
        if (it == points_.end()) break;
        *it++ = ys + j * dy / D;
    }
    // The label stands 0.2 off the middle of the segment, sideways when the line is steep and
    // along y when it is flat, so that it does not lie on the line.
    if (std::fabs(dy) > std::fabs(dx))
        modif_coords_condition((xs + xt) / 2 + 0.2, (ys + yt) / 2);
    else
        modif_coords_condition((xs + xt) / 2, (ys + yt) / 2 + 0.2);
}

// Spreads the self loops of state i around its centre. Existing bend points are moved, none is
// added, so a loop holding fewer than two makes modif_coords_point report an error.
void cvl_tpen_fichier::homogenise_boucles_etat(int i)
{
    if (i < 0 || i >= nbr_etats() || transitions_.empty()) return;
    std::vector<int> loops;
    for (int t = 0; t < nbr_transitions(); t++)
        if (transitions_[t].mon_ident_etat_amont() == i && transitions_[t].mon_ident_etat_aval() == i)
            loops.push_back(t);
    if (loops.empty()) return;
    double cx = etats_[i].ma_posx(), cy = etats_[i].ma_posy(), d = etats_[i].mon_diametre();
    int n = static_cast<int>(loops.size());
    // A single loop gets its points at distance d, 45 degrees either side of the x axis, with the
    // label between them at 1.2 d.
    if (n == 1) {
        cvl_tpen_transition& t = transitions_[loops[0]];
        t.modif_coords_point(0, cx + 0.7071231599922605 * d, cy + 0.7070904020014415 * d);
        t.modif_coords_point(1, cx + 0.7071231599922605 * d, cy - 0.7070904020014415 * d);
        t.modif_coords_condition(cx + 1.2 * d, cy);
        return;
    }
    // Each loop gets an equal share of the turn, in radians. With four loops the step is about
    // 1.571, so loop k = 1 has its points near 1.257 and 1.885 and its label at 1.571.
    double step = 6.283 / n;
    for (int k = 0; k < n; k++) {
        cvl_tpen_transition& t = transitions_[loops[k]];
        t.modif_coords_point(0, cx + d * std::cos((k - 0.2) * step), cy + d * std::sin((k - 0.2) * step));
        t.modif_coords_point(1, cx + d * std::cos((k + 0.2) * step), cy + d * std::sin((k + 0.2) * step));
        t.modif_coords_condition(cx + 1.2 * d * std::cos(k * step), cy + 1.2 * d * std::sin(k * step));
    }
}

void cvl_tpen_fichier::normalise_diametre_etats()
{
    if (modele_ == 2 || modele_ == 3) {
        for (auto& e : etats_) {
            int r = e.mon_run().ident();
            // A state without a run, or whose run index is outside the table, keeps the diameter
            // it has.
            if (r == -1 || r < 0 || r >= nbr_progs_externes()) continue;
            // The circle grows with the module name but never drops below 1: 17 characters give
            // 5.0, while 3 characters give about 0.88 and so 1.0.
            double q = static_cast<double>(runs_[r].nom_module().size()) / 3.4;
            e.change_mon_diametre(q > 1.0 ? q : 1.0);
        }
    } else {
        for (auto& e : etats_) e.change_mon_diametre(1.0);
    }
}

namespace {

// One bound per component: states give centre +- radius +- 0.5, the
// transitions touching them their own extent +- 0.5.
template <class FS, class FT>
std::list<double> bounds(std::list<std::list<int>> const& comps,
                         std::vector<cvl_tpen_etat> const& etats,
                         std::vector<cvl_tpen_transition> const& trans, double start, bool max,
                         FS of_state, FT of_trans)
{
    int n = static_cast<int>(etats.size());
    // Transitions touching each state, so that the scan costs the chart's
    // size rather than states times transitions.
    std::vector<std::vector<int>> touching(n);
    for (int t = 0; t < static_cast<int>(trans.size()); t++) {
        int s = trans[t].mon_ident_etat_amont(), d = trans[t].mon_ident_etat_aval();
        if (s >= 0 && s < n) touching[s].push_back(t);
        // A self loop is listed once for its state, and ends at -1 are listed nowhere.
        if (d >= 0 && d < n && d != s) touching[d].push_back(t);
    }
    std::list<double> r;
    for (auto const& c : comps) {
        // A component with no usable state yields the start value itself, so the result keeps one
        // entry per component, in the same order.
        double v = start;
        for (int s : c) {
            if (s < 0 || s >= n) continue;
            double w = of_state(etats[s]);
            if (max ? w > v : w < v) v = w;
            for (int t : touching[s]) {
                double u = of_trans(trans[t]);
                if (max ? u > v : u < v) v = u;
            }
        }
        r.push_back(v);
    }
    return r;
}

}  // namespace

// The scan starts at 0, so no bound is negative. posxmax includes the estimated width of the
// trigger text.
std::list<double> cvl_tpen_fichier::SC_xmax()
{
    return bounds(composantes_, etats_, transitions_, 0.0, true,
                  [](cvl_tpen_etat const& e) { return e.ma_posx() + e.mon_diametre() / 2 + 0.5; },
                  [](cvl_tpen_transition const& t) { return t.posxmax() + 0.5; });
}

std::list<double> cvl_tpen_fichier::SC_ymax()
{
    return bounds(composantes_, etats_, transitions_, 0.0, true,
                  [](cvl_tpen_etat const& e) { return e.ma_posy() + e.mon_diametre() / 2 + 0.5; },
                  [](cvl_tpen_transition const& t) { return t.posymax() + 0.5; });
}

// The scan starts at 1e12 so that ordinary coordinates replace it. A component without a usable
// state returns that number.
std::list<double> cvl_tpen_fichier::SC_xmin()
{
    return bounds(composantes_, etats_, transitions_, 1e12, false,
                  [](cvl_tpen_etat const& e) { return e.ma_posx() - e.mon_diametre() / 2 - 0.5; },
                  [](cvl_tpen_transition const& t) { return t.posxmin() - 0.5; });
}

std::list<double> cvl_tpen_fichier::SC_ymin()
{
    return bounds(composantes_, etats_, transitions_, 1e12, false,
                  [](cvl_tpen_etat const& e) { return e.ma_posy() - e.mon_diametre() / 2 - 0.5; },
                  [](cvl_tpen_transition const& t) { return t.posymin() - 0.5; });
}

// Only state centres count, not diameters, bend points or labels. An empty chart gives 10.
double cvl_tpen_fichier::largueur_max() const
{
    double m = 0.0;
    for (auto const& e : etats_)
        if (e.ma_posx() > m) m = e.ma_posx();
    return m + 10.0;
}

// Unlike largueur_max, no margin is added, and an empty chart gives 0.
double cvl_tpen_fichier::hauteur_max() const
{
    double m = 0.0;
    for (auto const& e : etats_)
        if (e.ma_posy() > m) m = e.ma_posy();
    return m;
}
