#include "CurveZoom.h"

#include <algorithm>
#include <cmath>

namespace beugung {

namespace {

// The narrowest range a zoom goes down to, as a part of the whole.
constexpr double NarrowestPart = 1.0 / 500;

// [from, to] zoomed by `factor` about `at`, kept inside [low, high]; none
// where it would cover all of it.
std::optional<std::pair<double, double>> ZoomedRange(double from, double to, double at, double factor, double low,
                                                     double high)
{
    const double whole = high - low;
    double width = std::max((to - from) / factor, whole * NarrowestPart);
    if (width >= whole * (1 - 1e-9))
        return std::nullopt;
    double start = at - (at - from) / factor;
    start = std::clamp(start, low, high - width);
    return std::pair{start, start + width};
}

}  // namespace

ZoomRanges ZoomedBy(const plot::PlotContent& whole, const plot::Placement& placed, const plot::style::Scale& wholeScale,
                    const ZoomRanges& zoomed, double factor, std::optional<plot::Point> around)
{
    const plot::style::Scale& s = placed.scale;
    // The whole range: what the content spans, and the intensity scale drawn
    // without a zoom.
    const bool same = whole.logarithmic == s.logarithmic && !zoomed.y;
    const double wholeTop = same ? s.top : wholeScale.top;
    const double wholeBottom = same ? s.bottom : wholeScale.bottom;
    ZoomRanges ranges;
    if (placed.kind == plot::PlotKind::Polar) {
        // The rim comes in: the angles stay, the radius grows.
        const double top = s.logarithmic ? s.bottom * std::pow(s.top / s.bottom, 1 / factor) : s.top / factor;
        if (top < wholeTop * (1 - 1e-9))
            ranges.y = std::pair{s.bottom, std::max(top, s.logarithmic ? s.bottom * 10 : wholeTop * NarrowestPart)};
        return ranges;
    }
    const plot::Point at = around.value_or(placed.ToValue(placed.plot.center()));
    ranges.x = ZoomedRange(placed.xMin, placed.xMax, at.x, factor, whole.xMin, whole.xMax);
    if (s.logarithmic) {
        const auto decades = ZoomedRange(std::log10(s.bottom), std::log10(s.top), std::log10(std::max(at.y, s.bottom)),
                                         factor, std::log10(wholeBottom), std::log10(wholeTop));
        if (decades)
            ranges.y = std::pair{std::pow(10.0, decades->first), std::pow(10.0, decades->second)};
    } else {
        ranges.y = ZoomedRange(s.bottom, s.top, at.y, factor, wholeBottom, wholeTop);
    }
    return ranges;
}

std::optional<ZoomRanges> ZoomedTo(const plot::PlotContent& whole, plot::Point from, plot::Point to)
{
    const double left = std::min(from.x, to.x), right = std::max(from.x, to.x);
    const double bottom = std::min(from.y, to.y), top = std::max(from.y, to.y);
    if (whole.kind != plot::PlotKind::Cartesian || !(right > left) || !(top > bottom))
        return std::nullopt;
    ZoomRanges ranges;
    ranges.x = std::pair{std::max(left, whole.xMin), std::min(right, whole.xMax)};
    ranges.y = std::pair{std::max(bottom, whole.logarithmic ? 1e-300 : 0.0), top};
    return ranges;
}

void ApplyZoom(plot::PlotContent& content, const ZoomRanges& zoomed)
{
    if (zoomed.x && content.kind == plot::PlotKind::Cartesian) {
        content.xMin = zoomed.x->first;
        content.xMax = zoomed.x->second;
    }
    if (zoomed.y) {
        content.yMin = zoomed.y->first;
        content.yMax = zoomed.y->second;
    }
}

}  // namespace beugung
