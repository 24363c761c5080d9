// Zooming the instrument's diagram, the same in both editions: the mouse
// wheel, a pinch or + and − enlarge about a point, a dragged box shows what
// it holds, "Ganze Kurve" or 0 all again. The ranges chosen stay while
// readings arrive; the axes of the whole diagram still follow them.
#pragma once

#include "Placement.h"
#include "PlotContent.h"
#include "Scale.h"

#include <optional>
#include <utility>

namespace beugung {

// One wheel notch, and one press of + or −.
inline constexpr double WheelZoomFactor = 1.25;
inline constexpr double KeyZoomFactor = 1.5;
// A dragged box smaller than this many pixels (at 100 %) is a click.
inline constexpr double SmallestZoomBox = 6;

struct ZoomRanges {
    std::optional<std::pair<double, double>> x;  // Cartesian only
    std::optional<std::pair<double, double>> y;  // the intensity; polar: the rim
    bool Zoomed() const { return x.has_value() || y.has_value(); }
};

// The ranges a zoom by `factor` (> 1 enlarges) about `around` (a value: x
// and intensity; none: the middle) gives, from the diagram `whole` as
// drawn at `placed`. `wholeScale`: the intensity scale drawn without a zoom;
// `zoomed`: the present ranges.
ZoomRanges ZoomedBy(const plot::PlotContent& whole, const plot::Placement& placed, const plot::style::Scale& wholeScale,
                    const ZoomRanges& zoomed, double factor, std::optional<plot::Point> around);
// The ranges of a box between two values (x, intensity), Cartesian only;
// none for another kind or an empty box.
std::optional<ZoomRanges> ZoomedTo(const plot::PlotContent& whole, plot::Point from, plot::Point to);
// `content` as the ranges show it.
void ApplyZoom(plot::PlotContent& content, const ZoomRanges& zoomed);

}  // namespace beugung
