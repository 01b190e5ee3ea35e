// Drawing a chart on its sheet: states, action texts, transitions with the
// mark of their kind, labels, bend-point handles and component boxes.
// Pixel values are computed in floating point and truncated toward zero
// only when handed to a primitive (sheet_pixel: a chart may hold huge
// coordinates).

#include <FL/fl_draw.H>

#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "editor_internal.h"
#include "visusynccharts.h"

using editor_internal::black;
using editor_internal::green;
using editor_internal::red;
using editor_internal::white;
using editor_internal::yellow;

namespace {

const int font = 8;
const unsigned align_center = 0;
const unsigned align_left = 4;

// Pixel position before the sheet origin is added. It stays in double so that offsets and trims
// add up without rounding until the drawing call.
struct point {
    double x;
    double y;
};

// The state centre c moved by r toward p.
point toward(point c, point p, double r)
{
    // c is this function's own copy, so the correction through its address leaves the caller's
    // centre untouched. trans_xforms_draw relies on this when it derives several distances from
    // one centre.
    frontieres_corrections(p.x, p.y, r, &c.x, &c.y);
    return c;
}

}  // namespace

// Repaints the whole sheet from the tables. The order decides what covers what: background first,
// then states with their action texts, then transitions, whose lines and marks land on top of the
// circles, and the component boxes last.
void visusynccharts::xforms_draw()
{
    if (!internal_begin_drawing()) return;
    // Everything is drawn in its own colours again.
    highlighted.clear();
    int sx = sheet->x(), sy = sheet->y(), sw = sheet->w(), sh = sheet->h();
    fl_color(static_cast<Fl_Color>(back_colour));
    fl_rectf(sx, sy, sw, sh);
    vision.resize(sx, sy, sw, sh);
    for (int i = 0; i < nbr_etats(); i++) {
        step_xforms_draw(i, white);
        actions_xforms_draw(i, black);
    }
    int kind = mon_modele();
    for (int t = 0; t < nbr_transitions(); t++) trans_xforms_draw(t, kind, black);
    // Only kinds 1 to 3 get component boxes. The corners come as four parallel lists, one entry
    // per box in each.
    if (kind >= 1 && kind <= 3) {
        std::list<double> xmin = SC_xmin(), ymin = SC_ymin(), xmax = SC_xmax(), ymax = SC_ymax();
        double s = scale;
        // Chart units become pixels by scaling, adding the sheet origin and subtracting the scroll
        // offset. With scale 20, sheet x 100 and hslide 40, chart x 12 gives 240 + 100 - 40 = 300.
        auto X = [&](double v) { return sheet_pixel(v * s + sx - hslide); };
        auto Y = [&](double v) { return sheet_pixel(v * s + sy - vslide); };
        auto a = xmin.begin(), b = ymin.begin(), c = xmax.begin(), d = ymax.begin();
        // The walk stops at the end of the shortest list, so lists of unequal length never lead to
        // reading past an end.
        for (; a != xmin.end() && b != ymin.end() && c != xmax.end() && d != ymax.end();
             ++a, ++b, ++c, ++d) {
            vision.ofl_dash_line(X(*a), Y(*b), X(*c), Y(*b), black);
            vision.ofl_dash_line(X(*c), Y(*b), X(*c), Y(*d), black);
            vision.ofl_dash_line(X(*c), Y(*d), X(*a), Y(*d), black);
            vision.ofl_dash_line(X(*a), Y(*d), X(*a), Y(*b), black);
        }
    }
}

// The table holds the centre and diameter in chart units, while the circle primitives take the top
// left corner and a size, hence the cx - R and cy - R below.
void visusynccharts::step_xforms_draw(int state, unsigned colour)
{
    if (!internal_valid_state(state) || !internal_begin_drawing()) return;
    cvl_tpen_etat const& e = ma_table_etats()[state];
    double s = scale;
    double ox = sheet->x() - hslide, oy = sheet->y() - vslide;
    double D = e.mon_diametre() * s, R = D / 2;
    double cx = ox + e.ma_posx() * s, cy = oy + e.ma_posy() * s;
    vision.ofl_circbound(sheet_pixel(cx - R), sheet_pixel(cy - R), sheet_pixel(D),
                         colour);
    // Type 2 gets a second circle inside the first. Inset D / 8 on both sides leaves 0.75 * D, so
    // the two are concentric: for D = 40 the inner circle is 30 wide and starts 5 pixels in.
    if (e.mon_type() == 2)
        vision.ofl_circ(sheet_pixel(cx - R + D / 8), sheet_pixel(cy - R + D / 8),
                        sheet_pixel(0.75 * D), black);
    // At a scale that yields no font size the state is still drawn, but as a bare circle without
    // name or module.
    int fs = scale2font_size(scale);
    if (fs <= 0) return;
    // The name's box is as big as the circle but lifted so that its middle lies a quarter diameter
    // above the circle. For D = 40 it spans cy - 50 to cy - 10, middle cy - 30, while the circle's
    // top is at cy - 20.
    vision.ofl_drw_String(align_center, sheet_pixel(cx - R), sheet_pixel(cy - 1.25 * D),
                          sheet_pixel(D), sheet_pixel(D), black, font, fs, e.mon_nom());
    // The run is an index into the external runs table. A negative or too large one means no
    // module name is written.
    int run = e.mon_run().ident();
    if (run >= 0 && run < nbr_progs_externes())
        vision.ofl_drw_String(align_center, sheet_pixel(cx - R), sheet_pixel(cy - R),
                              sheet_pixel(D), sheet_pixel(D), black, font, fs,
                              ma_table_progs_externes()[run].nom_module());
}

void visusynccharts::actions_xforms_draw(int state, unsigned colour)
{
    (void)colour;  // action texts are always black
    if (!internal_valid_state(state)) return;
    int fs = scale2font_size(scale);
    if (fs <= 0 || !internal_begin_drawing()) return;
    cvl_tpen_etat const& e = ma_table_etats()[state];
    // The scale is kept as an int here, so s / 2 below is an integer division: scale 15 gives 7.
    // The undraw method has to round the same way to hit the same pixels.
    int s = scale;
    double ox = sheet->x() - hslide, oy = sheet->y() - vslide;
    double d = e.mon_diametre();
    int k = 0;
    for (int id : e.mes_actions()) {
        // Texts start a quarter diameter right of the circle and follow each other half a unit
        // apart. With s = 20 and a centre at y = 5, the first box starts 90 pixels below the chart
        // origin and the second 100.
        if (id >= 0 && id < nbr_actions())
            vision.ofl_drw_String(align_left, sheet_pixel(ox + (e.ma_posx() + 0.75 * d) * s),
                                  sheet_pixel(oy + (e.ma_posy() + 0.5 * k) * s - s / 2),
                                  s / 2 + 2 * s, s, black, font, fs, action(id));
        // The line number advances even for an id outside the action table, which leaves a gap
        // instead of moving the later texts up.
        k++;
    }
}

// Erases by writing the same texts at the same places in the background colour. It reads the
// current tables, so call it before the state's position, diameter or actions change, and keep its
// geometry identical to actions_xforms_draw.
void visusynccharts::actions_xforms_undraw(int state)
{
    if (!internal_valid_state(state)) return;
    int fs = scale2font_size(scale);
    if (fs <= 0 || !internal_begin_drawing()) return;
    cvl_tpen_etat const& e = ma_table_etats()[state];
    int s = scale;
    double ox = sheet->x() - hslide, oy = sheet->y() - vslide;
    double d = e.mon_diametre();
    int k = 0;
    for (int id : e.mes_actions()) {
        if (id >= 0 && id < nbr_actions())
            vision.ofl_drw_String(align_left, sheet_pixel(ox + (e.ma_posx() + 0.75 * d) * s),
                                  sheet_pixel(oy + (e.ma_posy() + 0.5 * k) * s - s / 2),
                                  s / 2 + 2 * s, s, back_colour, font, fs, action(id));
        k++;
    }
}

void visusynccharts::step_xforms_undraw(int state)
{
    if (!internal_valid_state(state) || !internal_begin_drawing()) return;
    cvl_tpen_etat const& e = ma_table_etats()[state];
    double s = scale;
    double ox = sheet->x() - hslide, oy = sheet->y() - vslide;
    double D = e.mon_diametre() * s, R = D / 2;
    double cx = ox + e.ma_posx() * s, cy = oy + e.ma_posy() * s;
    // The disc is a sixteenth larger than the circle but keeps its top left corner, so the surplus
    // covers the outline on the right and bottom. Action texts are not touched;
    // actions_xforms_undraw erases those.
    vision.ofl_circf(sheet_pixel(cx - R), sheet_pixel(cy - R),
                     sheet_pixel(D + D / 16), back_colour);
    int fs = scale2font_size(scale);
    if (fs > 0)
        vision.ofl_drw_String(align_center, sheet_pixel(cx - R),
                              sheet_pixel(cy - 1.25 * D), sheet_pixel(D),
                              sheet_pixel(D), back_colour, font, fs, e.mon_nom());
}

// Builds a polyline from source centre through the bend points to target centre, then pulls its
// ends back to the circles' borders and adds the mark of the transition's kind. A missing source
// or target simply leaves out that end.
void visusynccharts::trans_xforms_draw(int t, int model_kind, unsigned colour)
{
    if (!internal_valid_transition(t) || !internal_begin_drawing()) return;
    cvl_tpen_transition const& tr = ma_table_transitions()[t];
    cvl_tpen_etat const* states = ma_table_etats();
    double s = scale;
    double ox = sheet->x() - hslide, oy = sheet->y() - vslide;
    int src = tr.mon_ident_etat_amont(), dst = tr.mon_ident_etat_aval();
    bool has_src = internal_valid_state(src), has_dst = internal_valid_state(dst);

    // The polyline, in pixels relative to (ox, oy).
    std::vector<point> p;
    if (has_src) p.push_back({states[src].ma_posx() * s, states[src].ma_posy() * s});
    std::list<double> const& bends = tr.mes_points();
    // Bend points are stored flat as x, y, x, y. A last x without its y is dropped rather than
    // read past the end.
    for (auto it = bends.begin(); it != bends.end(); ++it) {
        double bx = *it;
        if (++it == bends.end()) break;
        p.push_back({bx * s, *it * s});
    }
    if (has_dst) p.push_back({states[dst].ma_posx() * s, states[dst].ma_posy() * s});
    if (p.empty()) return;
    auto I = [](double v) { return sheet_pixel(v); };

    // A single point gives no segment to draw. Only a lone target gets an arrow; a lone source or
    // bend point gets just the label.
    if (p.size() == 1) {
        if (has_dst && !has_src) {
            // An initial transition without bend point: a short arrow
            // coming from above onto the target circle.
            double rt = s * states[dst].mon_diametre() / 2;
            // Pixel y grows downward, so subtracting the radius gives the circle's top. With s =
            // 20, diameter 2 and centre y 100, the arrow runs from 60 to 80.
            point end = {p[0].x, p[0].y - rt};
            point start = {p[0].x, end.y - s};
            vision.ofl_drw_arrow_line(I(ox + start.x), I(oy + start.y), I(ox + end.x),
                                      I(oy + end.y), scale / 3, 0.3, colour);
        }
        cond_trans_xforms_draw(t, colour);
        return;
    }

    int kind = tr.mon_type_trans();
    size_t n = p.size();
    // At least two points exist from here on, so p[1] and p[n - 2] are valid.
    if (has_src) {
        double d = states[src].mon_diametre();
        double rs = s * d / 2;
        point c = p[0], next = p[1];
        point q = toward(c, next, rs);
        bool strong_mark = kind == 1 && model_kind == 3;
        bool term_mark = kind == 3;
        bool weak_mark = kind == 0 && model_kind == 2;
        if (strong_mark || term_mark || weak_mark) {
            // A mark takes up 0.4 units between the circle and the line. With s = 20 and d = 2 the
            // border is at 20 pixels from the centre, the red circle's centre at 24 and the line's
            // start at 28, so that circle of diameter 8 fills the gap exactly.
            point start = toward(c, next, s * (d + 0.8) / 2);
            if (strong_mark) {
                point m = toward(c, next, s * (d + 0.4) / 2);
                vision.ofl_circbound(I(ox + m.x - 0.2 * s), I(oy + m.y - 0.2 * s), I(0.4 * s), red);
            } else if (term_mark) {
                vision.ofl_arrowbound(I(ox + q.x - 0.4 * s), I(oy + q.y - 0.4 * s),
                                      I(ox + start.x - 0.4 * s), I(oy + start.y - 0.4 * s), green);
            } else {
                vision.ofl_break_line(I(ox + q.x), I(oy + q.y), I(ox + start.x), I(oy + start.y),
                                      black);
            }
            // The trimmed start replaces the centre in the polyline itself. With only two points
            // the last segment reads it back as its own start, so this must come before the target
            // end is drawn.
            p[0] = start;
        } else {
            p[0] = q;
        }
    }
    // The last segment is kept back when there is a target, since it carries the end mark. Four
    // points with a target make three segments, two of them plain.
    size_t plain = has_dst ? n - 2 : n - 1;  // segments drawn as plain lines
    for (size_t k = 0; k < plain; k++)
        vision.ofl_line(I(ox + p[k].x), I(oy + p[k].y), I(ox + p[k + 1].x), I(oy + p[k + 1].y),
                        static_cast<int>(colour));
    if (has_dst) {
        double rt = s * states[dst].mon_diametre() / 2;
        point c = p[n - 1], before = p[n - 2];
        if (kind == 2) {
            point end = toward(c, before, rt + 0.8);
            vision.ofl_line(I(ox + before.x), I(oy + before.y), I(ox + end.x), I(oy + end.y),
                            static_cast<int>(colour));
            point m = toward(c, before, rt + 0.4);
            vision.ofl_circbound(I(ox + m.x - 0.2 * s), I(oy + m.y - 0.2 * s), I(0.4 * s), yellow);
        } else {
            point end = toward(c, before, rt);
            vision.ofl_drw_arrow_line(I(ox + before.x), I(oy + before.y), I(ox + end.x),
                                      I(oy + end.y), scale / 3, 0.3, static_cast<int>(colour));
        }
    }
    // The label is written after the line, so the text stays on top where they cross.
    cond_trans_xforms_draw(t, colour);
}

// Writes the label at its own stored position, independent of the polyline. Trigger A with actions
// x and y reads "A/x,y".
void visusynccharts::cond_trans_xforms_draw(int t, unsigned colour)
{
    if (!internal_valid_transition(t)) return;
    cvl_tpen_transition const& tr = ma_table_transitions()[t];
    // A transition attached to no state at either end gets no label.
    if (tr.mon_ident_etat_amont() < 0 && tr.mon_ident_etat_aval() < 0) return;
    int fs = scale2font_size(scale);
    if (fs <= 0 || !internal_begin_drawing()) return;
    std::string text = tr.ma_receptivite();
    bool first = true;
    for (int id : tr.mes_actions()) {
        bool known = id >= 0 && id < nbr_actions();
        if (first) {
            if (known) text += "/" + action(id);
            first = false;
        } else {
            text += ",";
            if (known) text += action(id);
        }
    }
    double s = scale;
    double ox = sheet->x() - hslide, oy = sheet->y() - vslide;
    vision.ofl_drw_String(align_left, sheet_pixel(ox + tr.posx_receptivite() * s),
                          sheet_pixel(oy + tr.posy_receptivite() * s), 10 * scale, scale,
                          colour, font, fs, text);
}

void visusynccharts::transp_xforms_draw(int t, unsigned colour)
{
    if (!internal_valid_transition(t) || !internal_begin_drawing()) return;
    double s = scale;
    double ox = sheet->x() - hslide, oy = sheet->y() - vslide;
    std::list<double> const& bends = ma_table_transitions()[t].mes_points();
    for (auto it = bends.begin(); it != bends.end(); ++it) {
        double bx = *it;
        if (++it == bends.end()) break;
        // Five pixels starting two before the point put the bend in the middle of its handle. The
        // size does not follow the scale, so handles look the same at every zoom.
        vision.ofl_rect(sheet_pixel(ox + bx * s - 2.0), sheet_pixel(oy + *it * s - 2.0), 5,
                        5, colour);
    }
}

// Takes away handles, line and label together, since trans_xforms_draw ends with the label. Pass
// the model kind used for drawing: it decides where the line starts. Call it before the transition
// or its states move, because the geometry is computed afresh.
void visusynccharts::trans_xforms_undraw(int t, int model_kind)
{
    transp_xforms_draw(t, back_colour);
    trans_xforms_draw(t, model_kind, back_colour);
}

// For erasing the label alone, before its text or position is changed.
void visusynccharts::cond_trans_xforms_undraw(int t)
{
    cond_trans_xforms_draw(t, back_colour);
}
