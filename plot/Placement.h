// Where a diagram put its values in the target: for a widget or a browser
// panel that points at them, zooms a dragged box or rings the point under
// the mouse.
#pragma once

#include "PlotGeometry.h"
#include "PlotContent.h"
#include "Scale.h"

namespace beugung::plot {

struct Placement {
    style::Scale scale;
    PlotKind kind = PlotKind::Cartesian;
    Rect plot;  // Cartesian: the frame the values lie in
    double xMin = 0;
    double xMax = 1;
    Point centre;  // Polar: the foot of the normal and the rim's radius
    double radius = 0;
    // How many steps the intensity scale was asked for: the same content in
    // the same area asks for the same, so a changed content can be tested
    // against the scale drawn (StaticLayer.h).
    double scaleTicks = 0;

    // A value (x, intensity) in target pixels.
    Point ToPixel(const Point& value) const;
    // The value at a target pixel: (x, intensity); polar: (angle, intensity).
    Point ToValue(const Point& pixel) const;
};

}  // namespace beugung::plot
