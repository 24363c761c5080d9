/*
 * Tells whether a stored picture can still be shown by comparing the content recorded for it,
 * field by field, with a new one. Drawn keeps content, placement and size together; Serves checks
 * against that record and is false while there is none. The plain comparisons run first, and the
 * intensity scale is computed only if they all agree.
 */
#include "StaticLayer.h"

#include "Scale.h"

namespace beugung::plot {

namespace {

bool SameCurve(const PlotCurve& a, const PlotCurve& b)
{
    if (a.label != b.label || a.colorIndex != b.colorIndex || a.dashed != b.dashed || a.light != b.light ||
        a.live != b.live || a.pointMarks != b.pointMarks || a.markX != b.markX || a.markLabel != b.markLabel)
        return false;
    // A live curve's points and peak are drawn in the live layer only.
    return a.live || (a.points == b.points && a.peak == b.peak);
}

}  // namespace

bool SameStaticPart(const PlotContent& a, const PlotContent& b)
{
    if (a.kind != b.kind || a.title != b.title || a.subtitle != b.subtitle || a.xLabel != b.xLabel ||
        a.yLabel != b.yLabel || a.xMin != b.xMin || a.xMax != b.xMax || a.logarithmic != b.logarithmic ||
        a.yMin != b.yMin || a.yMax != b.yMax || a.beamAngle != b.beamAngle || a.sector != b.sector ||
        a.referenceAngle != b.referenceAngle || a.referenceLabel != b.referenceLabel ||
        a.dashedLegend != b.dashedLegend || a.segmentStrokes != b.segmentStrokes ||
        a.curves.size() != b.curves.size())
        return false;
    // The sizes were found equal above, so the index is valid in both.
    for (std::size_t i = 0; i < a.curves.size(); ++i)
        if (!SameCurve(a.curves[i], b.curves[i]))
            return false;
    return true;
}

bool StaticLayer::Serves(const PlotContent& content, draw::Size size) const
{
    // drawn_ is tested first, as an empty optional must not be dereferenced.
    return drawn_ && size == size_ && SameStaticPart(*drawn_, content) &&
           style::IntensityScale(content, placement_.scaleTicks) == placement_.scale;
}

void StaticLayer::Drawn(const PlotContent& content, const Placement& placement, draw::Size size)
{
    drawn_ = content;
    placement_ = placement;
    size_ = size;
}

}  // namespace beugung::plot
