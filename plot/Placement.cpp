/*
 * Converts between values and target pixels with the scale and geometry a diagram stored while
 * painting.
 */
#include "Placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace beugung::plot {

Point Placement::ToPixel(const Point& value) const
{
    if (kind == PlotKind::Polar) {
        // A value below the scale's start goes to the centre; a negative radius would put it on
        // the opposite side.
        const double r = std::max(0.0, scale.Fraction(value.y)) * radius;
        const double angle = value.x * std::numbers::pi / 180;
        return {centre.x + r * std::sin(angle), centre.y - r * std::cos(angle)};
    }
    return {plot.left() + (value.x - xMin) / (xMax - xMin) * plot.width,
            plot.bottom() - scale.Fraction(value.y) * plot.height};
}

Point Placement::ToValue(const Point& pixel) const
{
    if (kind == PlotKind::Polar) {
        const Point d = pixel - centre;
        const double r = std::hypot(d.x, d.y);
        // The angle counts from straight up, positive to the right: a pixel directly right of the
        // centre gives 90.
        return {std::atan2(d.x, -d.y) * 180 / std::numbers::pi, scale.ValueAt(r / radius)};
    }
    return {xMin + (pixel.x - plot.left()) / plot.width * (xMax - xMin),
            scale.ValueAt((plot.bottom() - pixel.y) / plot.height)};
}

}  // namespace beugung::plot
