/*
 * Draws intensity curves over a linear x axis, in layers. The paint method first fixes the scale
 * and the plot rectangle, whatever the layer, since both go back to the caller in the Placement
 * and every mapping from data to canvas rests on them. The live layer then adds only the moving
 * parts and returns; otherwise axes, fixed curves, marks, frame and legend follow in that order.
 * The order matters because the legend's corner depends on the curve points collected and on the
 * rows of mark labels already placed.
 */
#include "CartesianDiagram.h"

#include "PlotStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace beugung::plot {

using namespace style;

namespace {

// Where the legend covers the fewest curve points: one of the four corners of
// the plot area.
Point LegendCorner(const Rect& plot, const Size& size, double inset, const std::vector<std::vector<Point>>& drawn)
{
    // Order of preference: top right, top left, bottom right, bottom left. The comparison below is
    // strict, so on a tie the earlier corner stays, and with no points at all the legend goes top
    // right.
    const std::array<Point, 4> corners = {
        Point{plot.right() - inset - size.width, plot.top() + inset},
        Point{plot.left() + inset, plot.top() + inset},
        Point{plot.right() - inset - size.width, plot.bottom() - inset - size.height},
        Point{plot.left() + inset, plot.bottom() - inset - size.height},
    };
    Point best = corners[0];
    std::size_t fewest = SIZE_MAX;
    for (const Point& corner : corners) {
        const Rect box(corner, size);
        // Box and points are compared directly, so the points must already be in canvas
        // coordinates, not data values.
        std::size_t covered = 0;
        for (const auto& curve : drawn)
            covered += static_cast<std::size_t>(
                std::count_if(curve.begin(), curve.end(), [&](const Point& p) { return box.contains(p); }));
        if (covered < fewest) {
            fewest = covered;
            best = corner;
        }
    }
    return best;
}

// The x axis' grid, ticks and numbers, the intensity's, and both titles.
void PaintAxes(draw::Canvas& canvas, const PlotContent& content, const Rect& area, const Rect& plot, double unit,
               const DiagramType& type, const std::vector<double>& yTicks, const Scale& scale)
{
    const double xMin = content.xMin;
    // An empty or reversed range is widened to 1, which keeps mapX from dividing by zero. The
    // paint method applies the same rule, and the two must agree or the grid would no longer match
    // the curves.
    const double xMax = content.xMax > content.xMin ? content.xMax : content.xMin + 1;
    const auto mapX = [&](double x) { return plot.left() + (x - xMin) / (xMax - xMin) * plot.width; };
    // Canvas y grows downwards, so a larger fraction of the scale is subtracted from the bottom
    // edge.
    const auto mapY = [&](double y) { return plot.bottom() - scale.Fraction(y) * plot.height; };
    // Grid and ticks.
    const double xStep = NiceStep(xMax - xMin, std::max(2.0, plot.width / (7.0 * unit)));
    const int xDecimals = DecimalsFor(xStep);
    canvas.SetFont(type.tick);
    // Starts at the first multiple of the step inside the range: for -90 to 90 in steps of 20,
    // ceil(-4.5) * 20 = -80. The 1e-9 tolerances keep a tick lying exactly on either end when
    // rounding pushes it slightly outside.
    for (double x = std::ceil(xMin / xStep - 1e-9) * xStep; x <= xMax + 1e-9 * xStep; x += xStep) {
        const double px = mapX(x);
        canvas.SetPen(Pen(Grid, 0.08 * unit));
        canvas.DrawLine(Point{px, plot.top()}, Point{px, plot.bottom()});
        canvas.SetPen(Pen(Frame, 0.1 * unit));
        canvas.DrawLine(Point{px, plot.bottom()}, Point{px, plot.bottom() + 0.4 * unit});
        canvas.SetPen(Pen(Ink));
        DrawText(canvas, Point{px, plot.bottom() + 0.4 * unit + 0.3 * unit}, draw::AlignHCenter | draw::AlignTop,
                 FormatNumber(x, xDecimals));
    }
    for (double y : yTicks) {
        const double py = mapY(y);
        canvas.SetPen(Pen(Grid, 0.08 * unit));
        canvas.DrawLine(Point{plot.left(), py}, Point{plot.right(), py});
        canvas.SetPen(Pen(Frame, 0.1 * unit));
        canvas.DrawLine(Point{plot.left() - 0.4 * unit, py}, Point{plot.left(), py});
        canvas.SetPen(Pen(Ink));
        DrawText(canvas, Point{plot.left() - 0.4 * unit - type.gap, py}, draw::AlignRight | draw::AlignVCenter,
                 scale.Label(y));
    }

    // Axis titles.
    canvas.SetFont(type.label);
    canvas.SetPen(Pen(Ink));
    DrawText(canvas, Point{plot.center().x, area.bottom()}, draw::AlignHCenter | draw::AlignBottom, content.xLabel);
    canvas.Save();
    // The origin moves to the title's centre before the rotation, so the text can be drawn centred
    // at (0, 0). Once turned, its height runs horizontally, hence half of labelHeight from the
    // left edge.
    canvas.Translate(area.left() + type.labelHeight / 2, plot.center().y);
    canvas.Rotate(-90);
    DrawText(canvas, Point{0, 0}, draw::AlignCenter, content.yLabel);
    canvas.Restore();
}

// The marks: dashed lines with their values, staggered so that labels of
// neighbouring marks do not overlap. Returns how many rows of labels.
int PaintMarks(draw::Canvas& canvas, const PlotContent& content, const DiagramArea& frame, const Rect& plot,
               double xMin, double xMax)
{
    const double unit = frame.unit;
    const auto mapX = [&](double x) { return plot.left() + (x - xMin) / (xMax - xMin) * plot.width; };
    const Font markFont = FontOf(frame.fontFamily, 1.2 * unit, true);
    canvas.SetFont(markFont);
    int row = 0;
    for (std::size_t i = 0; i < content.curves.size(); ++i) {
        const PlotCurve& curve = content.curves[i];
        if (!curve.markX || *curve.markX < xMin || *curve.markX > xMax)
            continue;
        // The colour follows the index among all curves, so curves skipped above do not shift the
        // colours of the later ones.
        const Color color = CurveColor(ColorIndexOf(curve, i));
        const double px = mapX(*curve.markX);
        canvas.SetPen(Pen(color, 0.14 * unit, draw::Dash::Dashed));
        canvas.DrawLine(Point{px, plot.top()}, Point{px, plot.bottom()});
        if (!curve.markLabel.empty()) {
            const Size size = TextSize(canvas, markFont, curve.markLabel);
            // A label that would run past the right edge goes to the left of its line instead,
            // right-aligned.
            const bool left = px + 0.4 * unit + size.width > plot.right();
            const Point anchor{left ? px - 0.4 * unit : px + 0.4 * unit,
                               plot.top() + 0.4 * unit + row * (size.height + 0.2 * unit)};
            const unsigned alignment = (left ? draw::AlignRight : draw::AlignLeft) | draw::AlignTop;
            canvas.SetPen(Pen::None());
            canvas.SetBrush(Color{255, 255, 255, 220});
            // The box starts out extending rightwards from the anchor; for a label on the left its
            // right edge is moved there, so that the pale backing lies under the text.
            Rect box(anchor, size);
            if (left)
                box.moveRight(anchor.x);
            canvas.DrawRect(box.adjusted(-0.2 * unit, 0, 0.2 * unit, 0));
            canvas.SetBrush(std::nullopt);
            canvas.SetPen(Pen(color));
            DrawText(canvas, anchor, alignment, curve.markLabel);
            // Only a labelled mark uses up a row; a line without text leaves the next label's
            // height unchanged.
            ++row;
        }
    }
    return row;
}

}  // namespace

Placement CartesianDiagram::paint(draw::Canvas& canvas, const PlotContent& content, const DiagramArea& frame,
                                  Layer layer, const Scale* pinned) const
{
    const Rect& area = frame.area;
    const double unit = frame.unit;
    const DiagramType type(canvas, frame);

    const double xMin = content.xMin;
    const double xMax = content.xMax > content.xMin ? content.xMax : content.xMin + 1;

    // Intensity ticks, then the room their labels need on the left.
    Rect plot(area);
    const double scaleTicks = std::max(2.0, area.height / (5.5 * unit));
    // A pinned scale replaces the one derived from the content. Since the tick labels' width sets
    // the plot's left edge below, layers painted separately line up only if they use the same
    // scale.
    const Scale scale = pinned != nullptr ? *pinned : IntensityScale(content, scaleTicks);
    const std::vector<double> yTicks = scale.Ticks();
    double widest = 0;
    for (double y : yTicks)
        widest = std::max(widest, TextSize(canvas, type.tick, scale.Label(y)).width);
    // From the left: the turned title, a gap, the widest number, a gap and the tick of 0.4 units.
    // PaintAxes places its texts by the same distances, so the two change together.
    plot.setLeft(area.left() + type.labelHeight + type.gap + widest + type.gap + 0.4 * unit);
    // The 0.7 units are the tick of 0.4 and the 0.3 of clearance above the numbers in PaintAxes.
    plot.setBottom(area.bottom() - type.labelHeight - type.gap - type.tickHeight - 0.7 * unit);
    plot.setTop(area.top() + 0.5 * unit);
    plot.setRight(area.right() - 1.5 * unit);

    // Slightly larger than the plot, so that a stroke running along the edge, such as a curve at
    // zero intensity, keeps its full width.
    const Rect clip = plot.adjusted(-0.2 * unit, -0.2 * unit, 0.2 * unit, 0.2 * unit);
    Placement placement;
    placement.scale = scale;
    placement.scaleTicks = scaleTicks;
    placement.kind = PlotKind::Cartesian;
    placement.plot = plot;
    placement.xMin = xMin;
    placement.xMax = xMax;
    const auto mapX = [&](double x) { return plot.left() + (x - xMin) / (xMax - xMin) * plot.width; };
    const auto mapY = [&](double y) { return plot.bottom() - scale.Fraction(y) * plot.height; };
    const auto map = [&](const Point& p) { return Point{mapX(p.x), mapY(p.y)}; };
    const auto paintLive = [&] {
        canvas.Save();
        canvas.ClipRect(clip);
        PaintCurves(canvas, content, true, unit, map, nullptr);
        canvas.Restore();
        // Painted after the clip is lifted, so a marker at the edge of the plot is not cut off.
        if (content.current)
            PaintCurrent(canvas, map(*content.current), content.currentColorIndex, unit);
        if (content.cursor)
            PaintCursor(canvas, map(*content.cursor), content.cursorText, content.cursorColorIndex, unit, plot,
                        type.legend);
    };

    // Curves, clipped to the frame; the live ones only in the live layer.
    const auto paintCurves = [&](bool live, std::vector<std::vector<Point>>* drawn) {
        canvas.Save();
        canvas.ClipRect(clip);
        PaintCurves(canvas, content, live, unit, map, drawn);
        canvas.Restore();
    };

    if (layer == Layer::Live) {
        paintLive();
        return placement;
    }

    PaintAxes(canvas, content, area, plot, unit, type, yTicks, scale);

    std::vector<std::vector<Point>> drawn;
    // Only this pass collects points, so the live curves have no say in where the legend goes.
    paintCurves(false, &drawn);

    const int row = PaintMarks(canvas, content, frame, plot, xMin, xMax);

    // Drawn after the curves and marks, so their ends do not cover the frame.
    canvas.SetPen(Pen(Frame, 0.12 * unit));
    canvas.SetBrush(std::nullopt);
    canvas.DrawRect(plot);

    const Legend legend = MeasureLegend(canvas, content, type.legend, unit);
    // The top edge is lowered by 1.8 units per row of mark labels, 3.6 for two rows, which keeps
    // the upper corners clear of them; the lower corners stay where they are.
    const Point corner = LegendCorner(plot.adjusted(0, row * 1.8 * unit, 0, 0), legend.size, unit, drawn);
    PaintLegend(canvas, content, legend, type.legend, corner, unit);

    if (layer == Layer::All)
        paintLive();
    return placement;
}

}  // namespace beugung::plot
