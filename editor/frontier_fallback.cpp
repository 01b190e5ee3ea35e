// Stand-in for the boundary-point routine of the xfig exporter until that
// exporter is merged; weak, so that the exporter's own definition wins.

#include <cmath>

#include "visusynccharts.h"

__attribute__((weak)) void frontieres_corrections(double xo, double yo, double r, double* x,
                                                  double* y)
{
    if (std::fabs(*x - xo) < r / 20) {
        *x = xo;
        *y = *y > yo ? *y - r : *y + r;
    } else if (std::fabs(*y - yo) < r / 20) {
        *y = yo;
        *x = *x > xo ? *x - r : *x + r;
    } else {
        double a = std::atan((*y - yo) / (*x - xo));
        if (*x > xo) {
            *x -= r * std::cos(a);
            *y -= r * std::sin(a);
        } else {
            *x += r * std::cos(a);
            *y += r * std::sin(a);
        }
    }
}
