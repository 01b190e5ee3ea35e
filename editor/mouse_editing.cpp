// Mouse editing on the chart view: the highlight that follows the pointer
// and the four modes Ins, Edit, Mov and Del. Every change goes through the
// chart model's operations and ends with a redraw.

#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "OFD_element_forms.h"
#include "Stringpp.h"
#include "editor_internal.h"
#include "visusynccharts.h"

using editor_internal::black;
using editor_internal::red;
using editor_internal::white;

// ---- Hit tests -------------------------------------------------------------------

int visusynccharts::step_xforms_highlight(int state, int x, int y)
{
    // A hit test that also paints: on a hit the state is drawn red, and the caller must record it
    // with internal_mark_highlighted so that xforms_unhighlight can restore it.
    if (!internal_valid_state(state)) return 0;
    cvl_tpen_etat const& e = ma_table_etats()[state];
    double s = scale;
    int sx = sheet != nullptr ? sheet->x() : 0, sy = sheet != nullptr ? sheet->y() : 0;
    // Chart units become window pixels: multiply by the scale, take off the scroll offset, add the
    // sheet's corner.
    double cx = sx - hslide + e.ma_posx() * s, cy = sy - vslide + e.ma_posy() * s;
    double r = e.mon_diametre() * s / 2;
    // The hit area is the square around the disc, with its right and bottom edges left out: for cx
    // = 100 and r = 10, x hits from 90 to 109 and misses at 110.
    if (cx - r <= x && x < cx + r && cy - r <= y && y < cy + r) {
        step_xforms_draw(state, red);
        return 1;
    }
    return 0;
}

int visusynccharts::cond_trans_xforms_highlight(int t, int x, int y)
{
    if (!internal_valid_transition(t)) return 0;
    cvl_tpen_transition const& tr = ma_table_transitions()[t];
    int sx = sheet != nullptr ? sheet->x() : 0, sy = sheet != nullptr ? sheet->y() : 0;
    int X = sx - hslide + sheet_pixel(tr.posx_receptivite() * scale);
    int Y = sy - vslide + sheet_pixel(tr.posy_receptivite() * scale);
    // The label answers in a fixed box of 40 by 20 pixels from its position, whatever its text;
    // here both edges count, so X = 100 accepts x from 100 to 140.
    if (X <= x && x <= X + 40 && Y <= y && y <= Y + 20) {
        cond_trans_xforms_draw(t, red);
        return 1;
    }
    return 0;
}

int visusynccharts::trans_xforms_highlight(int t, int x, int y)
{
    if (!internal_valid_transition(t)) return 0;
    cvl_tpen_transition const& tr = ma_table_transitions()[t];
    cvl_tpen_etat const* states = ma_table_etats();
    double s = scale;
    int sx = sheet != nullptr ? sheet->x() : 0, sy = sheet != nullptr ? sheet->y() : 0;
    double ox = sx - hslide, oy = sy - vslide;
    int src = tr.mon_ident_etat_amont(), dst = tr.mon_ident_etat_aval();
    bool has_src = internal_valid_state(src), has_dst = internal_valid_state(dst);
    // The line is rebuilt in pixels as source centre, bend points, target centre. An end without a
    // valid state adds no point, so the line then starts or stops at a bend.
    std::vector<double> px, py;
    if (has_src) {
        px.push_back(ox + states[src].ma_posx() * s);
        py.push_back(oy + states[src].ma_posy() * s);
    }
    // Bend points are stored flat as x, y, x, y, so the loop steps twice a round and drops a last
    // x that has no y.
    std::list<double> const& bends = tr.mes_points();
    for (auto it = bends.begin(); it != bends.end(); ++it) {
        double bx = *it;
        if (++it == bends.end()) break;
        px.push_back(ox + bx * s);
        py.push_back(oy + *it * s);
    }
    if (has_dst) {
        px.push_back(ox + states[dst].ma_posx() * s);
        py.push_back(oy + states[dst].ma_posy() * s);
    }
    size_t n = px.size();
    // Fewer than two points make no segment; this also protects px[1] and px[n - 2] below.
    if (n < 2) return 0;
    // Each end attached to a state is passed with its neighbour and the disc's radius, to bring it
    // from the centre to the rim. With the weak definition, centre (100, 50), neighbour (200, 50)
    // and radius 10 give (110, 50).
    if (has_src)
        frontieres_corrections(px[1], py[1], states[src].mon_diametre() * s / 2, &px[0], &py[0]);
    if (has_dst)
        frontieres_corrections(px[n - 2], py[n - 2], states[dst].mon_diametre() * s / 2, &px[n - 1],
                               &py[n - 1]);
    for (size_t k = 0; k + 1 < n; k++)
        if (point_dans_segment(x, y, px[k], py[k], px[k + 1], py[k + 1], 5.0)) {
            trans_xforms_draw(t, mon_modele(), red);
            transp_xforms_draw(t, red);
            return 1;
        }
    return 0;
}

// ---- Moves --------------------------------------------------------------------------

void visusynccharts::step_xforms_move(int state, int x, int y)
{
    if (!internal_valid_state(state)) return;
    cvl_tpen_etat& e = ma_table_etats()[state];
    double nx = grid_x(x), ny = grid_y(y);
    // The shift must be taken before the position changes, because it is the difference from the
    // old one.
    double dx = nx - e.ma_posx(), dy = ny - e.ma_posy();
    e.change_ma_posx(nx);
    e.change_ma_posy(ny);
    cvl_tpen_transition* trs = ma_table_transitions();
    for (int t = 0; t < nbr_transitions(); t++) {
        int src = trs[t].mon_ident_etat_amont(), dst = trs[t].mon_ident_etat_aval();
        // Loops on this state and transitions that enter it from no state travel with it. A
        // transition between two different states keeps its bend points, and its ends follow
        // because they are read from the states.
        if ((src == state && dst == state) || (src == -1 && dst == state)) {
            trs[t].translation_points(dx, dy);
            internal_keep_on_sheet(trs[t]);
        }
    }
}

// A transition moved with its state keeps its bend points and label on
// the sheet (0 or more), as every other move does.
void visusynccharts::internal_keep_on_sheet(cvl_tpen_transition& tr)
{
    std::list<double> const& bends = tr.mes_points();
    int k = 0;
    // k counts points while the iterator passes two numbers for each of them; modif_coords_point
    // takes the point's index.
    for (auto it = bends.begin(); it != bends.end(); ++it, ++k) {
        double bx = *it;
        if (++it == bends.end()) break;
        double by = *it;
        // Only the negative coordinate is replaced: (-3, 5) becomes (0, 5).
        if (bx < 0 || by < 0) tr.modif_coords_point(k, bx < 0 ? 0 : bx, by < 0 ? 0 : by);
    }
    double lx = tr.posx_receptivite(), ly = tr.posy_receptivite();
    if (lx < 0 || ly < 0) tr.modif_coords_condition(lx < 0 ? 0 : lx, ly < 0 ? 0 : ly);
}

// Moves the bend point nearest to the pointer. The choice is made afresh at each call, so a long
// jump of the pointer can pass the drag to another bend.
void visusynccharts::trans_xforms_move(int t, int x, int y)
{
    if (!internal_valid_transition(t)) return;
    cvl_tpen_transition& tr = ma_table_transitions()[t];
    // Gives back the half unit that drag takes off before calling.
    double Px = free_x(x + scale / 2), Py = free_y(y + scale / 2);
    std::list<double> const& bends = tr.mes_points();
    int best = -1, k = 0;
    double best_d = 0;
    for (auto it = bends.begin(); it != bends.end(); ++it, ++k) {
        double bx = *it;
        if (++it == bends.end()) break;
        double d = std::hypot(bx - Px, *it - Py);
        // The strict comparison keeps the first of two equally near bends.
        if (best < 0 || d < best_d) {
            best = k;
            best_d = d;
        }
    }
    // A transition without bend points has nothing to drag and stays as it is.
    if (best >= 0) tr.modif_coords_point(best, Px, Py);
}

void visusynccharts::cond_trans_xforms_move(int t, int x, int y)
{
    if (!internal_valid_transition(t)) return;
    // The half unit taken off by drag is not given back here, unlike in trans_xforms_move.
    ma_table_transitions()[t].modif_coords_condition(free_x(x), free_y(y));
}

// ---- Pointer events -------------------------------------------------------------

void visusynccharts::internal_mark_highlighted(int kind, int index)
{
    // The last element marked is the current one, which push, drag and release act on. The list
    // keeps the others drawn red as well, once each, so that they can all be repainted later.
    highlight_kind = kind;
    highlight_index = index;
    std::pair<int, int> const h(kind, index);
    if (std::find(highlighted.begin(), highlighted.end(), h) == highlighted.end())
        highlighted.push_back(h);
}

void visusynccharts::xforms_unhighlight()
{
    // Every element drawn red goes back to its colours, in the order of a
    // full drawing: states, then transitions, then labels on top.
    if (highlight_kind != 0) internal_mark_highlighted(highlight_kind, highlight_index);
    for (int kind : {1, 2, 3})
        for (auto const& h : highlighted) {
            if (h.first != kind) continue;
            if (kind == 1) {
                step_xforms_draw(h.second, white);
            } else if (kind == 2) {
                // The transition's own line is drawn after the background colour has been laid
                // down, so that it ends on top.
                transp_xforms_draw(h.second, back_colour);
                trans_xforms_draw(h.second, mon_modele(), black);
            } else {
                cond_trans_xforms_draw(h.second, black);
            }
        }
    highlighted.clear();
    // The index keeps its old value, so test highlight_kind before using it.
    highlight_kind = 0;
}

void visusynccharts::motion(int x, int y)
{
    if (mon_modele() == -1 || mode == -1) return;
    internal_begin_drawing();
    // Must come before the hit tests: it empties the list that they fill again for the new pointer
    // position.
    xforms_unhighlight();
    // Later hits win: a transition beats a state, a state beats a label.
    for (int t = 0; t < nbr_transitions(); t++)
        if (cond_trans_xforms_highlight(t, x, y)) {
            internal_mark_highlighted(3, t);
        }
    for (int i = 0; i < nbr_etats(); i++)
        if (step_xforms_highlight(i, x, y)) {
            internal_mark_highlighted(1, i);
        }
    for (int t = 0; t < nbr_transitions(); t++)
        if (trans_xforms_highlight(t, x, y)) {
            internal_mark_highlighted(2, t);
        }
}

void visusynccharts::push(int x, int y)
{
    if (!correct_initialisation()) return;
    // Kept for release, which puts the first point of a transition without a source at the place
    // of the press.
    press_x = x;
    press_y = y;
    switch (mode) {
    case mode_edit:
        if (highlight_kind == 1 && internal_valid_state(highlight_index)) {
            // A local copy, because the dialog runs its own event loop and the result must go back
            // to the element it was opened on.
            int i = highlight_index;
            OFD_star_form form(parent, ma_table_etats()[i]);
            if (form.activation(*this)) {
                // The form worked on its own copy, so the table changes only after Ok; Cancel
                // leaves the chart as it was.
                ma_table_etats()[i] = form.value();
                homogenise_boucles_etat(i);
                // Called once the element holds its new action ids; the form may have added texts
                // to the action table.
                internal_raj_actions();
                xforms_draw();
            }
        } else if (highlight_kind == 2 && internal_valid_transition(highlight_index)) {
            int t = highlight_index;
            OFD_trans_form form(parent, ma_table_transitions()[t], mon_modele());
            if (form.activation(*this, ma_table_transitions()[t])) {
                ma_table_transitions()[t] = form.value();
                internal_raj_actions();
                xforms_draw();
            }
        }
        break;
    case mode_del:
        if (highlight_kind == 1 && internal_valid_state(highlight_index))
            sup_etat(highlight_index);
        else if (highlight_kind == 2 && internal_valid_transition(highlight_index))
            sup_transition(highlight_index);
        else
            break;  // a label, or nothing: nothing is deleted
        // The index may now name another element or lie past the end of the table, so the
        // highlight is dropped before the redraw.
        highlight_kind = 0;
        xforms_draw();
        break;
    case mode_ins:
        // Remembers where the gesture starts: 1 on a state, 2 on a transition, 0 elsewhere, a
        // label included. release combines it with what is highlighted at the other end.
        insert_kind = highlight_kind == 1 ? 1 : highlight_kind == 2 ? 2 : 0;
        insert_index = highlight_index;
        break;
    default:
        break;
    }
}

void visusynccharts::drag(int x, int y, int dx, int dy)
{
    (void)dx;
    (void)dy;
    if (mon_modele() == -1 || mode == -1) return;
    internal_begin_drawing();
    int half = scale / 2;
    if (mode == mode_ins) {
        // The possible end of the gesture is searched again at each move. Transitions are tested
        // last and so win over states; labels are not tested and count as empty sheet.
        highlight_kind = 0;
        for (int i = 0; i < nbr_etats(); i++)
            if (step_xforms_highlight(i, x, y)) {
                internal_mark_highlighted(1, i);
            }
        for (int t = 0; t < nbr_transitions(); t++)
            if (trans_xforms_highlight(t, x, y)) {
                internal_mark_highlighted(2, t);
            }
    } else if (mode == mode_mov) {
        // No hit test runs in this mode, so the element highlighted before the drag stays the one
        // moved, even if the pointer crosses others.
        int i = highlight_index;
        if (highlight_kind == 2 && internal_valid_transition(i)) {
            // The order matters: erase at the old place, change the coordinates, then draw at the
            // new place. The two branches below do the same.
            trans_xforms_undraw(i, mon_modele());
            trans_xforms_move(i, x - half, y - half);
            trans_xforms_draw(i, mon_modele(), red);
        } else if (highlight_kind == 3 && internal_valid_transition(i)) {
            cond_trans_xforms_draw(i, back_colour);
            cond_trans_xforms_move(i, x - half, y - half);
            cond_trans_xforms_draw(i, red);
        } else if (highlight_kind == 1 && internal_valid_state(i)) {
            step_xforms_undraw(i);
            step_xforms_move(i, x, y);
            step_xforms_draw(i, red);
        }
    }
}

std::string visusynccharts::internal_next_state_name()
{
    // Tries prefix and number until no state bears that name: with state1 and state2 present and
    // the counter at 1, the answer is state3. The counter stays on the number returned; release
    // advances it after adding the state.
    std::string prefix = mon_modele() == 3 ? "star" : "state";
    for (;;) {
        std::string name = prefix + unslong2S(static_cast<unsigned long>(next_state_number));
        bool taken = false;
        for (int i = 0; i < nbr_etats() && !taken; i++)
            taken = ma_table_etats()[i].mon_nom() == name;
        if (!taken) return name;
        next_state_number++;
    }
}

void visusynccharts::release(int x, int y)
{
    if (mon_modele() == -1 || mode == -1) return;
    if (mode == mode_mov || mode == mode_del) {
        // The partial drawing done while dragging is replaced by a full one.
        xforms_draw();
        return;
    }
    if (mode != mode_ins) return;
    cvl_tpen_etat* states = ma_table_etats();
    int h = highlight_index;
    if (highlight_kind == 1 && internal_valid_state(h)) {
        double xi = states[h].ma_posx(), yi = states[h].ma_posy();
        if (insert_kind == 1 && internal_valid_state(insert_index)) {
            int j = insert_index;
            if (j == h) {
                // A loop gets two bend points to the right of the centre and its label between
                // them: for a state at (10, 10) they are (11, 11) and (11, 9), with the label at
                // (11, 10).
                std::list<double> points = {xi + 1, yi + 1, xi + 1, yi - 1};
                cvl_tpen_transition loop(h, h, 1, points, xi + 1, yi);
                add_fin_transition(loop);
                homogenise_boucles_etat(h);
            } else {
                double xj = states[j].ma_posx(), yj = states[j].ma_posy();
                std::list<double> points;
                // From the pressed state j to the released state h, with no bend. The label goes
                // half a unit past the middle: (2, 4) to (6, 8) puts it at (4.5, 6.5).
                cvl_tpen_transition tr(j, h, 1, points, (xj + xi) / 2 + 0.5, (yj + yi) / 2 + 0.5);
                add_fin_transition(tr);
            }
        } else if (insert_kind == 2) {
            // From a transition onto a state.
            insert_kind = 0;
            internal_message("TRANSITION to STAR", "FORBIDDEN");
            return;
        } else {
            // The press was not on a state or transition: the new transition has source -1 and
            // starts at a single bend point placed where the button went down.
            double Px = free_x(press_x), Py = free_y(press_y);
            std::list<double> points = {Px, Py};
            cvl_tpen_transition tr(-1, h, 1, points, (Px + xi) / 2 + 0.5, (Py + yi) / 2 + 0.5);
            add_fin_transition(tr);
        }
        insert_kind = 0;
        xforms_draw();
    } else if (highlight_kind == 2 && internal_valid_transition(h)) {
        // Press and release on the same transition add a bend at the release point. The old line
        // is painted over first, while its points are still unchanged.
        if (insert_kind == 2 && insert_index == h) {
            trans_xforms_draw(h, mon_modele(), back_colour);
            ma_table_transitions()[h].add_point(free_x(x), free_y(y));
        } else if (insert_kind == 1) {
            // From a state onto a transition.
            insert_kind = 0;
            internal_message("STAR to TRANSITION", "FORBIDDEN");
        } else if (insert_kind == 0) {
            insert_kind = 0;
        }
    } else if (highlight_kind == 0) {
        // Neither end touched a state or transition, so a new state is placed at the release
        // point.
        if (insert_kind == 0) {
            std::string name = internal_next_state_name();
            cvl_run_instance no_run(-1, "");
            std::list<int> no_action;
            cvl_tpen_etat e(1, &name, static_cast<double>(grid_x(x)),
                            static_cast<double>(grid_y(y)), no_run, &no_action);
            add_fin_etat(e);
            // The number has just been used, so the next search starts after it.
            next_state_number++;
            xforms_draw();
        } else if (insert_kind == 1 && internal_valid_state(insert_index)) {
            // Only model 2 accepts a transition that leaves a state and ends on empty sheet: its
            // target is -1 and its one bend point is the free end. Other models add nothing and
            // just redraw.
            if (mon_modele() == 2) {
                int j = insert_index;
                double xj = states[j].ma_posx(), yj = states[j].ma_posy();
                double Px = free_x(x), Py = free_y(y);
                std::list<double> points = {Px, Py};
                cvl_tpen_transition tr(j, -1, 0, points, (xj + Px) / 2 + 0.5, (yj + Py) / 2 + 0.5);
                add_fin_transition(tr);
            }
            insert_kind = 0;
            xforms_draw();
        }
    }
}
