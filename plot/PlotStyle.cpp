/*
 * Turns a PlotContent into strokes, marks and text on a Canvas, with every length scaled from one
 * unit taken from the target's size. A curve's colour and dash come from one pen builder, used
 * both for its stroke and for its legend sample, so the two agree. Legends take two steps: the
 * layout is measured first, so that a caller can place it, and is then painted from the same
 * content, font and unit. The painting functions set pen, brush and font on the shared canvas as
 * they go; those that fill a shape leave the brush empty afterwards.
 */
#include "PlotStyle.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace beugung::plot::style {

// The smaller of the two limits wins: 1600 x 900 gives min(1600, 1200) / 80 = 15, so width beyond
// 4:3 enlarges nothing, while a narrow 600 x 900 gives 7.5.
double UnitOf(const Rect& target)
{
    return std::min(target.width, target.height * 4.0 / 3.0) / 80.0;
}

Color CurveColor(int index)
{
    // The colour-blind safe set of Okabe and Ito, without its yellow, which
    // vanishes on white paper, and with a dark wine red in its place, which
    // stays apart from the others by its lightness.
    static constexpr std::array<Color, PaletteSize> colors = {
        Color{0, 114, 178},   Color{213, 94, 0},   Color{0, 158, 115}, Color{204, 121, 167},
        Color{230, 159, 0},   Color{86, 180, 233}, Color{0, 0, 0},     Color{136, 34, 85},
    };
    // The sign is dropped before the remainder, as a negative one would turn into a huge array
    // index; 9 gives entry 1, the same as 1 does.
    return colors[static_cast<std::size_t>(std::abs(index)) % colors.size()];
}

// `position` counts in the whole list, unlabelled and skipped curves included. Legend and strokes
// both pass it that way; counting only the drawn curves would shift the colours between them.
int ColorIndexOf(const PlotCurve& curve, std::size_t position)
{
    return curve.colorIndex >= 0 ? curve.colorIndex : static_cast<int>(position);
}

Pen CurvePen(int colorIndex, bool dashed, double width, bool light)
{
    Color color = CurveColor(colorIndex);
    // Each channel moves halfway to 255, rounded down: {0, 114, 178} becomes {127, 184, 216}.
    if (light)
        color = Color{(color.red + 255) / 2, (color.green + 255) / 2, (color.blue + 255) / 2};
    Pen pen(color, width, draw::Dash::Solid, draw::Cap::Round, draw::Join::Round);
    // The explicit pattern takes precedence: a time-averaged curve with entry 8 or higher gets
    // this one, not the dash of the second round.
    if (dashed)
        pen.Pattern({4.0, 2.5});
    else if (colorIndex >= PaletteSize)
        pen.dash = draw::Dash::Dashed;
    return pen;
}

Font FontOf(const std::string& family, double pixels, bool bold)
{
    Font font;
    font.family = family;
    // Rounding could give 0 for a tiny target; the size stays at least one pixel.
    font.pixelSize = std::max(1, static_cast<int>(std::lround(pixels)));
    font.bold = bold;
    return font;
}

Size TextSize(const Canvas& canvas, const Font& font, std::string_view text)
{
    const draw::TextMetrics metrics = canvas.MeasureText(font, text);
    return {metrics.width, metrics.height};
}

double LineHeight(const Canvas& canvas, const Font& font)
{
    return canvas.MeasureText(font, {}).height;
}

// Fills each line greedily, measuring the joined text anew for every word. Empty text gives no
// lines at all, not one empty line.
std::vector<std::string> WrappedLines(const Canvas& canvas, const Font& font, std::string_view text, double width)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(at, end - at);
        std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
        // The check for an empty line lets an overlong word start a line; without it an empty line
        // would be pushed ahead of that word.
        if (!line.empty() && TextSize(canvas, font, longer).width > width) {
            lines.push_back(std::move(line));
            line = std::string(word);
        } else {
            line = std::move(longer);
        }
        // Steps over the space. After the last word this is size + 1, which ends the loop; text
        // ending in a space still gets one last, empty word.
        at = end + 1;
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

// The text is measured in the canvas's current font, so SetFont has to come first. Each axis is
// centred unless a flag says otherwise: a 40 x 10 text anchored at (100, 50) with AlignLeft |
// AlignVCenter gets its box at (100, 45).
Rect DrawText(Canvas& canvas, Point anchor, unsigned alignment, std::string_view text)
{
    const Size size = TextSize(canvas, canvas.CurrentFont(), text);
    double x = anchor.x - size.width / 2;
    if (alignment & draw::AlignLeft)
        x = anchor.x;
    else if (alignment & draw::AlignRight)
        x = anchor.x - size.width;
    double y = anchor.y - size.height / 2;
    if (alignment & draw::AlignTop)
        y = anchor.y;
    else if (alignment & draw::AlignBottom)
        y = anchor.y - size.height;
    const Rect box(Point{x, y}, size);
    canvas.DrawText(box, text);
    return box;
}

namespace {

struct LegendRow {
    std::string label;
    Pen pen;
};

// Shared by measuring and painting, so that the row count behind the box's size matches the rows
// drawn into it.
std::vector<LegendRow> LegendRows(const PlotContent& content, double unit)
{
    std::vector<LegendRow> rows;
    for (std::size_t i = 0; i < content.curves.size(); ++i) {
        const PlotCurve& curve = content.curves[i];
        if (!curve.label.empty())
            rows.push_back({curve.label, CurvePen(ColorIndexOf(curve, i), curve.dashed, 0.25 * unit, curve.light)});
    }
    const bool anyDashed = std::any_of(content.curves.begin(), content.curves.end(),
                                       [](const PlotCurve& curve) { return curve.dashed; });
    // The common entry needs at least one dashed curve; a dashed curve with a label of its own
    // still keeps its own row as well.
    if (anyDashed && !content.dashedLegend.empty()) {
        Pen pen(Muted, 0.25 * unit, draw::Dash::Solid, draw::Cap::Flat);
        pen.Pattern({4.0, 2.5});
        rows.push_back({content.dashedLegend, pen});
    }
    return rows;
}

}  // namespace

Legend MeasureLegend(const Canvas& canvas, const PlotContent& content, const Font& font, double unit)
{
    Legend legend;
    legend.padding = 0.8 * unit;
    legend.lineLength = 2.6 * unit;
    legend.rowHeight = LineHeight(canvas, font) * 1.15;
    const std::vector<LegendRow> rows = LegendRows(content, unit);
    legend.rows = static_cast<int>(rows.size());
    double widest = 0;
    for (const LegendRow& row : rows)
        widest = std::max(widest, TextSize(canvas, font, row.label).width);
    // Across: padding, sample line, a gap of 0.6 units, the widest label, padding. With a unit of
    // 15 that is 12 + 39 + 9 + 12 = 72 pixels plus the label. The size is not zero without rows,
    // so emptiness has to be read from `rows`.
    legend.size = Size{2 * legend.padding + legend.lineLength + 0.6 * unit + widest,
                       2 * legend.padding + legend.rowHeight * legend.rows};
    return legend;
}

void PaintLegend(Canvas& canvas, const PlotContent& content, const Legend& legend, const Font& font, Point topLeft,
                 double unit)
{
    if (legend.rows == 0)
        return;
    const Rect box(topLeft, legend.size);
    canvas.SetPen(Pen(GridStrong, 0.08 * unit));
    canvas.SetBrush(Color{255, 255, 255, 235});
    canvas.DrawRoundedRect(box, 0.4 * unit, 0.4 * unit);
    canvas.SetBrush(std::nullopt);
    canvas.SetFont(font);
    const std::vector<LegendRow> rows = LegendRows(content, unit);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The half puts the sample line and its label on the middle of the row.
        const double y = box.top() + legend.padding + legend.rowHeight * (static_cast<double>(i) + 0.5);
        const double x = box.left() + legend.padding;
        canvas.SetPen(rows[i].pen);
        canvas.DrawLine(Point{x, y}, Point{x + legend.lineLength, y});
        canvas.SetPen(Pen(Ink));
        DrawText(canvas, Point{x + legend.lineLength + 0.6 * unit, y}, draw::AlignLeft | draw::AlignVCenter,
                 rows[i].label);
    }
}

std::vector<Point> Thinned(const std::vector<Point>& line, double spacing)
{
    if (line.size() < 3)
        return line;
    std::vector<Point> kept;
    kept.reserve(line.size());
    kept.push_back(line.front());
    const double squared = spacing * spacing;
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        // Measured from the last point kept, not from the neighbour, so small steps add up: x = 0,
        // 0.4, 0.8, 1.2, 1.6 with spacing 1 keeps 0, 1.2 and 1.6. The last point may thus lie
        // closer than the spacing.
        const Point d = line[i] - kept.back();
        if (d.x * d.x + d.y * d.y >= squared)
            kept.push_back(line[i]);
    }
    kept.push_back(line.back());
    return kept;
}

void StrokeCurve(Canvas& canvas, const std::vector<Point>& line, Pen pen, bool segments)
{
    // A dash pattern runs on along a polyline but starts afresh in every
    // segment; dashed curves stay polylines.
    if (!segments || pen.dash != draw::Dash::Solid) {
        canvas.SetPen(pen);
        canvas.DrawPolyline(line);
        return;
    }
    // The pen is a copy, so the caller's keeps its round caps. Square caps reach past the ends and
    // cover the gaps at the corners, where no join is drawn.
    pen.cap = draw::Cap::Square;
    canvas.SetPen(pen);
    std::vector<Point> ends;
    // Two ends per segment: 4 points make 6. The size is unsigned, so an empty line must not reach
    // the subtraction.
    ends.reserve(line.size() < 2 ? 0 : 2 * (line.size() - 1));
    for (std::size_t i = 1; i < line.size(); ++i) {
        ends.push_back(line[i - 1]);
        ends.push_back(line[i]);
    }
    canvas.DrawLines(ends);
}

void PaintCurrent(Canvas& canvas, Point at, int colorIndex, double unit)
{
    canvas.SetPen(Pen(CurveColor(colorIndex), 0.25 * unit));
    canvas.SetBrush(Color{255, 255, 255, 160});
    canvas.DrawEllipse(at, 0.7 * unit, 0.7 * unit);
    canvas.SetBrush(std::nullopt);
}

void PaintPeak(Canvas& canvas, Point at, int colorIndex, double unit)
{
    const double size = 0.9 * unit;
    // The y axis points down. With a unit of 10 the tip hangs 5 pixels above the point and the
    // flat edge 9 pixels above the tip, leaving the curve's maximum uncovered.
    const Point tip{at.x, at.y - 0.5 * unit};
    canvas.SetPen(Pen(draw::White, 0.12 * unit));
    canvas.SetBrush(CurveColor(colorIndex));
    canvas.DrawPolygon({tip, tip + Point{-0.6 * size, -size}, tip + Point{0.6 * size, -size}});
    canvas.SetBrush(std::nullopt);
}

void PaintCursor(Canvas& canvas, Point at, std::string_view text, int colorIndex, double unit, const Rect& bounds,
                 const Font& font)
{
    const Color color = CurveColor(colorIndex);
    canvas.SetPen(Pen(color, 0.18 * unit));
    canvas.SetBrush(std::nullopt);
    canvas.DrawEllipse(at, 0.9 * unit, 0.9 * unit);
    // The four arms run from the ring outwards, from 0.9 to 1.6 units, so the point itself stays
    // visible.
    canvas.DrawLine(at - Point{1.6 * unit, 0}, at - Point{0.9 * unit, 0});
    canvas.DrawLine(at + Point{0.9 * unit, 0}, at + Point{1.6 * unit, 0});
    canvas.DrawLine(at - Point{0, 1.6 * unit}, at - Point{0, 0.9 * unit});
    canvas.DrawLine(at + Point{0, 0.9 * unit}, at + Point{0, 1.6 * unit});
    if (text.empty())
        return;
    canvas.SetFont(font);
    const Size size = TextSize(canvas, font, text) + Size{unit, 0.4 * unit};
    // Above right of the point, or wherever the box stays inside the bounds.
    Rect box(Point{at.x + 1.2 * unit, at.y - 1.2 * unit - size.height}, size);
    // Changes to the other side of the point: at x = 390 with a unit of 10, a box 80 wide would
    // end at 482; if the bounds end at 400, its right edge goes to 378 instead.
    if (box.right() > bounds.right())
        box.moveRight(at.x - 1.2 * unit);
    if (box.top() < bounds.top())
        box.moveTop(at.y + 1.2 * unit);
    // The last clamps put the bounds before the distance to the point, so in a tight area the box
    // may cover it. A box larger than the bounds keeps its left and bottom edges inside.
    box.moveLeft(std::max(box.left(), bounds.left()));
    box.moveBottom(std::min(box.bottom(), bounds.bottom()));
    canvas.SetPen(Pen(color, 0.1 * unit));
    canvas.SetBrush(Color{255, 255, 255, 240});
    canvas.DrawRoundedRect(box, 0.3 * unit, 0.3 * unit);
    canvas.SetBrush(std::nullopt);
    canvas.SetPen(Pen(Ink));
    DrawText(canvas, box.center(), draw::AlignCenter, text);
}

void PaintPointMarks(Canvas& canvas, const std::vector<Point>& points, int colorIndex, double unit)
{
    // Without antialiasing: thousands of small squares stay cheap to draw.
    const bool antialiased = canvas.Antialiasing();
    canvas.SetAntialiasing(false);
    canvas.SetPen(Pen::None());
    canvas.SetBrush(CurveColor(colorIndex));
    // Marks that would overlap the one before say nothing more: a dense
    // series shows as its line.
    const double half = std::max(1.0, 0.22 * unit);
    // Twice a mark's width: with a unit of 15 marks are 6.6 wide and need 13.2 between centres in
    // x or in y. Points at x = 0, 5, 10 and 14 on one height show marks at 0 and 14.
    const double apart = 4 * half;
    // Far outside any picture, so that the first point finds no mark near it.
    Point last{-1e9, -1e9};
    for (const Point& p : points) {
        if (std::abs(p.x - last.x) < apart && std::abs(p.y - last.y) < apart)
            continue;
        canvas.DrawRect(Rect(p.x - half, p.y - half, 2 * half, 2 * half));
        last = p;
    }
    canvas.SetBrush(std::nullopt);
    // Puts back the caller's setting, which the curves drawn next depend on.
    canvas.SetAntialiasing(antialiased);
}

void PaintCurves(Canvas& canvas, const PlotContent& content, bool live, double unit,
                 const std::function<Point(const Point&)>& map, std::vector<std::vector<Point>>* drawn)
{
    for (std::size_t i = 0; i < content.curves.size(); ++i) {
        const PlotCurve& curve = content.curves[i];
        if (curve.live != live)
            continue;
        std::vector<Point> line;
        line.reserve(curve.points.size());
        for (const Point& p : curve.points)
            line.push_back(map(p));
        // Receives the points before thinning, and only for curves drawn in this pass; its entries
        // therefore need not line up with the places in `content.curves`.
        if (drawn != nullptr)
            drawn->push_back(line);
        const int color = ColorIndexOf(curve, i);
        // Thinning goes with separate segments only. The marks below get the full line, since they
        // skip crowded points by a wider distance of their own.
        StrokeCurve(canvas, content.segmentStrokes ? Thinned(line, 1.0) : line,
                    CurvePen(color, curve.dashed, 0.22 * unit, curve.light), content.segmentStrokes);
        if (curve.pointMarks)
            PaintPointMarks(canvas, line, color, unit);
        if (curve.peak)
            PaintPeak(canvas, map(*curve.peak), color, unit);
    }
}

}  // namespace beugung::plot::style
