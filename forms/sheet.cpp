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
    fl_line(xa, ya, xb, yb);
    internal_end();
}

void OFL_vision_sheet::ofl_dash_line(int xa, int ya, int xb, int yb, int c)
{
    internal_begin(c);
    fl_line_style(FL_DASH, 0, nullptr);
    fl_line(xa, ya, xb, yb);
    fl_line_style(FL_SOLID, 0, nullptr);
    internal_end();
}

void OFL_vision_sheet::ofl_break_line(int a, int b, int c, int d, int col)
{
    int px = (3 * a + 2 * b + c - 2 * d) / 4;
    int py = (3 * b + 2 * c + d - 2 * a) / 4;
    int qx = (3 * c + 2 * d + a - 2 * b) / 4;
    int qy = (3 * d + 2 * a + b - 2 * c) / 4;
    internal_begin(col);
    fl_line(a, b, px, py);
    fl_line(px, py, qx, qy);
    fl_line(qx, qy, c, d);
    internal_end();
}

void OFL_vision_sheet::ofl_rect(int x, int y, int w, int h, unsigned int c)
{
    internal_begin(static_cast<int>(c));
    fl_rect(x, y, w, h);
    internal_end();
}

void OFL_vision_sheet::ofl_rectf(int x, int y, int w, int h, unsigned int c)
{
    internal_begin(static_cast<int>(c));
    fl_rectf(x, y, w, h);
    internal_end();
}

void OFL_vision_sheet::ofl_rectbound(int x, int y, int w, int h, unsigned int c)
{
    internal_begin(static_cast<int>(c));
    fl_rectf(x, y, w, h);
    fl_color(FL_BLACK);
    fl_rect(x, y, w, h);
    internal_end();
}

void OFL_vision_sheet::ofl_circ(int x, int y, int d, unsigned int c)
{
    internal_begin(static_cast<int>(c));
    fl_arc(x, y, d, d, 0, 360);
    internal_end();
}

void OFL_vision_sheet::ofl_circf(int x, int y, int d, unsigned int c)
{
    internal_begin(static_cast<int>(c));
    fl_pie(x, y, d, d, 0, 360);
    internal_end();
}

void OFL_vision_sheet::ofl_circbound(int x, int y, int d, unsigned int c)
{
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
    internal_begin(static_cast<int>(c));
    fl_pie(xb, yb, s, s, 160.0f - deg, 200.0f - deg);
    fl_color(FL_BLACK);
    internal_end();
}

void OFL_vision_sheet::ofl_drw_text(unsigned int align, int x, int y, int w, int h,
                                    unsigned int c, int size, int font, char* text)
{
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

void OFL_vision_sheet::ofl_drw_arrow_line(int xa, int ya, int xb, int yb, int L,
                                          double a, int c)
{
    // Each product with L is truncated toward zero before it is added.
    auto t = [L](double v) { return static_cast<int>(L * v); };
    int b1x, b1y, b2x, b2y;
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
    fl_line(b1x, b1y, xb, yb);
    fl_line(b2x, b2y, xb, yb);
    fl_line(xa, ya, xb, yb);
    internal_end();
}
