// What a diagram shows: its kind, titles, axis range and curves. The
// intensities are in the units of the window's readout (Intensity / 10^7).
// Texts are UTF-8.
#pragma once

#include "PlotGeometry.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace beugung::plot {

struct PlotCurve {
    std::string label;  // legend entry: "U = 54 V"; empty: no entry of its own
    // x: degrees (detector or incidence) or volts; y: the intensity.
    std::vector<Point> points;
    // The palette entry; -1 takes the curve's place in the list.
    int colorIndex = -1;
    // The time-averaged intensity beside a curve drawn solid in the same
    // colour.
    bool dashed = false;
    // Drawn in a lighter tone of its colour: the time-averaged curve beside a
    // measured series, told apart from it by more than the dash.
    bool light = false;
    // Drawn only in the live layer (see IntensityPlot::Layer): the series that
    // grows while the user drags.
    bool live = false;
    // Dots on the measured points, for readings taken one by one.
    bool pointMarks = false;
    // A value on the x axis to mark, drawn as a dashed line in the curve's
    // colour with `markLabel` beside it (the first-order voltage).
    std::optional<double> markX;
    std::string markLabel;
    // The curve's highest point, marked with a triangle pointing at it.
    std::optional<Point> peak;
};

enum class PlotKind {
    // The detector angle from the surface normal as polar angle, -90 to 90
    // degrees, the crystal surface as base line, the intensity as radius.
    Polar,
    // x across, intensity up.
    Cartesian,
};

struct PlotContent {
    PlotKind kind = PlotKind::Cartesian;
    std::string title;
    std::string subtitle;   // the settings held fixed
    std::string xLabel;     // polar: the angle
    std::string yLabel;     // polar: the radius
    double xMin = 0;    // Cartesian only
    double xMax = 1;
    // The intensity axis: logarithmic (in decades) instead of linear, and the
    // range shown when the user has zoomed. Without a range a linear axis
    // runs from 0 and a logarithmic one from a decade below the smallest
    // value to a tick at or above the largest. Polar: yMax is the rim.
    bool logarithmic = false;
    std::optional<double> yMin;
    std::optional<double> yMax;
    // Polar only: the direction the electrons come from, in degrees from the
    // normal; drawn on the side of negative detector angles, where the source
    // sits.
    std::optional<double> beamAngle;
    // Polar only: the angles shown, in degrees from the normal, the sector
    // filling the area; none: the whole half disc from -90 to 90 degrees.
    std::optional<std::pair<double, double>> sector;
    // Polar only: a reference direction, in degrees from the normal (the
    // detector's side positive), drawn as a dashed ray with `referenceLabel`
    // along it: the beam measured in 1927.
    std::optional<double> referenceAngle;
    std::string referenceLabel;
    std::vector<PlotCurve> curves;
    // A legend entry for all dashed curves together, drawn in grey:
    // "zeitlich gemittelt". Empty: none.
    std::string dashedLegend;
    // Curves stroked as separate segments with square caps instead of one
    // polyline with round joins: on the raster engine a wide antialiased
    // polyline of 1800 points takes about 10 ms, its segments about 1 ms.
    // The corners come out a little squarer; the window, which redraws
    // while the user drags, sets it, pictures for files do not.
    bool segmentStrokes = false;
    // The current reading, ringed in the live layer.
    std::optional<Point> current;
    int currentColorIndex = 0;
    // The point the user points at with the mouse or the arrow keys, drawn
    // in the live layer with `cursorText` beside it.
    std::optional<Point> cursor;
    std::string cursorText;
    int cursorColorIndex = 0;
};

}  // namespace beugung::plot
