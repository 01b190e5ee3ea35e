// Segment hit test of the chart editor and its clipping drawing sheet.

#include "formspp.h"

#include <FL/fl_draw.H>

#include <climits>
#include <cmath>
#include <cstdint>

#include "Stringpp.h"

namespace {

const double eps = 1e-10;

bool between(double p, double q, double r)
{
    return (q <= p && p <= r) || (r <= p && p <= q);
}

// X11 carries coordinates as 16-bit numbers: a line to a farther point
// would wrap round and be drawn elsewhere. What lies beyond this square
// is far outside any window.
const double drawable = 16000;

bool drawable_value(double v)
{
    return v >= -drawable && v <= drawable;
}

// Cuts the segment to the drawable square, keeping its direction; false
// when nothing of it lies there.
bool clip_to_drawable(double& xa, double& ya, double& xb, double& yb)
{
    double dx = xb - xa, dy = yb - ya, t0 = 0, t1 = 1;
    auto edge = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        double r = q / p;
        if (p < 0) {
            if (r > t1)
                return false;
            if (r > t0)
                t0 = r;
        } else {
            if (r < t0)
                return false;
            if (r < t1)
                t1 = r;
        }
        return true;
    };
    if (!edge(-dx, xa + drawable) || !edge(dx, drawable - xa) ||
        !edge(-dy, ya + drawable) || !edge(dy, drawable - ya))
        return false;
    double x0 = xa + t0 * dx, y0 = ya + t0 * dy;
    xb = xa + t1 * dx;
    yb = ya + t1 * dy;
    xa = x0;
    ya = y0;
    return true;
}

// fl_line on coordinates computed in a wider type; a segment that leaves
// the drawable square is cut to it.
void drawable_line(int64_t xa, int64_t ya, int64_t xb, int64_t yb)
{
    double a = static_cast<double>(xa), b = static_cast<double>(ya);
    double c = static_cast<double>(xb), d = static_cast<double>(yb);
    if (drawable_value(a) && drawable_value(b) && drawable_value(c) && drawable_value(d)) {
        fl_line(static_cast<int>(xa), static_cast<int>(ya), static_cast<int>(xb),
                static_cast<int>(yb));
        return;
    }
    if (!clip_to_drawable(a, b, c, d))
        return;
    fl_line(static_cast<int>(std::lround(a)), static_cast<int>(std::lround(b)),
            static_cast<int>(std::lround(c)), static_cast<int>(std::lround(d)));
}

// A box whose corners all lie in the drawable square.
bool drawable_box(int x, int y, int w, int h)
{
    return drawable_value(x) && drawable_value(y) &&
           drawable_value(static_cast<double>(x) + w) && drawable_value(static_cast<double>(y) + h);
}

}  // namespace

bool point_dans_segment(double x, double y, double x1, double y1, double x2,
                        double y2, double tolerance)
{
    double dx = x1 - x2;
    if (std::fabs(dx) <= eps)
        return between(y, y1, y2) && std::fabs(x - x1) < tolerance;
    double dy = y1 - y2;
    if (std::fabs(dy) <= eps)
        return between(x, x1, x2) && std::fabs(y - y1) < tolerance;
    if (!between(x, x1, x2) || !between(y, y1, y2))
        return false;
    double len = std::sqrt(dx * dx + dy * dy);
    if (len <= eps)
        return false;
    double d = std::fabs((x - x1) * dy - (y - y1) * dx) / len;
    return tolerance > d;
}

OFL_vision_sheet::OFL_vision_sheet() : x0(0), y0(0), x1(0), y1(0), colour(FL_BLACK)
{
}

void OFL_vision_sheet::define(int x, int y, int w, int h, int c)
{
    resize(x, y, w, h);
    colour = c;
}

void OFL_vision_sheet::resize(int x, int y, int w, int h)
{
    x0 = x;
    y0 = y;
    x1 = x + w;
    y1 = y + h;
}

bool OFL_vision_sheet::internal_clip_on() const
{
    return x0 < x1 && y0 < y1;
}

void OFL_vision_sheet::internal_begin(int c) const
{
    if (internal_clip_on())
        fl_push_clip(x0, y0, x1 - x0, y1 - y0);
    fl_color(static_cast<Fl_Color>(c));
}

void OFL_vision_sheet::internal_end() const
{
    if (internal_clip_on())
        fl_pop_clip();
}

void OFL_vision_sheet::ofl_line(int xa, int ya, int xb, int yb, int c)
{
    internal_begin(c);
    drawable_line(xa, ya, xb, yb);
    internal_end();
}

void OFL_vision_sheet::ofl_dash_line(int xa, int ya, int xb, int yb, int c)
{
    internal_begin(c);
    fl_line_style(FL_DASH, 0, nullptr);
    drawable_line(xa, ya, xb, yb);
    fl_line_style(FL_SOLID, 0, nullptr);
    internal_end();
}

void OFL_vision_sheet::ofl_break_line(int a, int b, int c, int d, int col)
{
    // In 64 bits, so that far ends cannot overflow (the same values
    // wherever the int sums fit).
    int64_t A = a, B = b, C = c, D = d;
    int64_t px = (3 * A + 2 * B + C - 2 * D) / 4;
    int64_t py = (3 * B + 2 * C + D - 2 * A) / 4;
    int64_t qx = (3 * C + 2 * D + A - 2 * B) / 4;
    int64_t qy = (3 * D + 2 * A + B - 2 * C) / 4;
    internal_begin(col);
    drawable_line(A, B, px, py);
    drawable_line(px, py, qx, qy);
    drawable_line(qx, qy, C, D);
    internal_end();
}

void OFL_vision_sheet::ofl_rect(int x, int y, int w, int h, unsigned int c)
{
    if (!drawable_box(x, y, w, h))
        return;
    internal_begin(static_cast<int>(c));
    fl_rect(x, y, w, h);
    internal_end();
}

void OFL_vision_sheet::ofl_rectf(int x, int y, int w, int h, unsigned int c)
{
    if (!drawable_box(x, y, w, h))
        return;
    internal_begin(static_cast<int>(c));
    fl_rectf(x, y, w, h);
    internal_end();
}

void OFL_vision_sheet::ofl_rectbound(int x, int y, int w, int h, unsigned int c)
{
    if (!drawable_box(x, y, w, h))
        return;
    internal_begin(static_cast<int>(c));
    fl_rectf(x, y, w, h);
    fl_color(FL_BLACK);
    fl_rect(x, y, w, h);
    internal_end();
}

void OFL_vision_sheet::ofl_circ(int x, int y, int d, unsigned int c)
{
    if (!drawable_box(x, y, d, d))
        return;
    internal_begin(static_cast<int>(c));
    fl_arc(x, y, d, d, 0, 360);
    internal_end();
}

void OFL_vision_sheet::ofl_circf(int x, int y, int d, unsigned int c)
{
    if (!drawable_box(x, y, d, d))
        return;
    internal_begin(static_cast<int>(c));
    fl_pie(x, y, d, d, 0, 360);
    internal_end();
}

void OFL_vision_sheet::ofl_circbound(int x, int y, int d, unsigned int c)
{
    if (!drawable_box(x, y, d, d))
        return;
    internal_begin(static_cast<int>(c));
    fl_pie(x, y, d, d, 0, 360);
    fl_color(FL_BLACK);
    fl_arc(x, y, d, d, 0, 360);
    internal_end();
}

void OFL_vision_sheet::ofl_arrowbound(int xa, int ya, int xb, int yb, unsigned int c)
{
    // The squares are summed in double so that far-apart ends cannot
    // overflow (exact, hence the same result, wherever an int sum would
    // fit); a wedge too large for an int is cut to the largest int.
    double dx = static_cast<double>(static_cast<int64_t>(xb) - xa);
    double dy = static_cast<double>(static_cast<int64_t>(yb) - ya);
    double len = std::sqrt(dx * dx + dy * dy);
    double two_len = 2 * len;
    int s = two_len < static_cast<double>(INT_MAX) ? static_cast<int>(two_len) : INT_MAX;
    float deg = static_cast<float>(std::atan2(dy, dx) * 180 / 3.141592653589793);
    if (!drawable_box(xb, yb, s, s))
        return;
    internal_begin(static_cast<int>(c));
    fl_pie(xb, yb, s, s, 160.0f - deg, 200.0f - deg);
    fl_color(FL_BLACK);
    internal_end();
}

void OFL_vision_sheet::ofl_drw_text(unsigned int align, int x, int y, int w, int h,
                                    unsigned int c, int size, int font, char* text)
{
    if (!drawable_box(x, y, w, h))
        return;
    if (internal_clip_on())
        fl_push_clip(x0, y0, x1 - x0, y1 - y0);
    fl_font(static_cast<Fl_Font>(font), size);
    fl_color(static_cast<Fl_Color>(c));
    fl_draw(text, x, y, w, h, static_cast<Fl_Align>(align), nullptr, 1);
    internal_end();
}

void OFL_vision_sheet::ofl_drw_String(unsigned int align, int x, int y, int w, int h,
                                      unsigned int c, int font, int size,
                                      const std::string& text)
{
    char* copy = Stoa(text);
    ofl_drw_text(align, x, y, w, h, c, size, font, copy);
    delete[] copy;
}

void OFL_vision_sheet::ofl_drw_arrow_line(int xa, int ya, int xb_, int yb_, int L,
                                          double a, int c)
{
    // Each product with L is truncated toward zero before it is added; the
    // sums are taken in 64 bits, so that a tip far out cannot overflow.
    auto t = [L](double v) { return static_cast<int64_t>(L * v); };
    int64_t b1x, b1y, b2x, b2y;
    int64_t xb = xb_, yb = yb_;
    if (xa == xb) {
        int s = ya < yb ? -1 : 1;
        b1x = xb - t(std::sin(a));
        b1y = yb + s * t(std::cos(a));
        b2x = xb + t(std::sin(a));
        b2y = yb + s * t(std::cos(a));
    } else if (ya == yb) {
        int s = xa < xb ? -1 : 1;
        b1x = xb + s * t(std::cos(a));
        b1y = yb - t(std::sin(a));
        b2x = xb + s * t(std::cos(a));
        b2y = yb + t(std::sin(a));
    } else {
        double phi = std::atan((static_cast<double>(yb) - ya) / (static_cast<double>(xb) - xa));
        int s = xa < xb ? -1 : 1;
        b1x = xb + s * t(std::cos(phi - a));
        b1y = yb + s * t(std::sin(phi - a));
        b2x = xb + s * t(std::cos(phi + a));
        b2y = yb + s * t(std::sin(phi + a));
    }
    internal_begin(c);
    drawable_line(b1x, b1y, xb, yb);
    drawable_line(b2x, b2y, xb, yb);
    drawable_line(xa, ya, xb, yb);
    internal_end();
}
