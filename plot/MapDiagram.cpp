/*
 * Draws a finished or still growing intensity grid as a coloured map and translates between grid
 * settings and points in the plot. Painting starts with one layout and one logarithmic colour
 * scale taken from the values; both then go to helpers that draw from the back to the front:
 * titles, cells, axes, curves and marks, frame, colour bar. The layout depends on the target, the
 * canvas's fonts and the font family, but not on the values, so the plot area can be asked for
 * separately and still match what is painted. Voltages are whole volts and detector angles tenths
 * of a degree, turned into degrees before they are placed on the axis.
 */
#include "MapDiagram.h"

#include "Diagram.h"
#include "Experiment1927.h"
#include "Intensity.h"
#include "PlotStyle.h"

#include <algorithm>
#include <cmath>

namespace beugung::plot {

using namespace style;

namespace {

// Decades of the colour scale below its top: weaker points take the lowest
// colour. Between the ridges the map falls some six decades below the
// brightest spot; four keep the ridges and their side maxima apart.
constexpr double Decades = 4;

// The scale's ends in readout units (Intensity / 10^7), top a power of ten
// at or above the largest value.
struct ColourScale {
    // Both ends are whole exponents. The defaults, 10 down to 0.001, stand as long as no value is
    // positive.
    double top = 1;     // log10 of the top
    double bottom = -3;
};

// Fits the scale to the strongest finite value, so NaN cells do not disturb it while a map is
// still being computed. A largest readout of 250 has the logarithm 2.4, which gives top 3 and
// bottom -1: colours from 0.1 to 1000.
ColourScale ScaleOf(const std::vector<double>& values)
{
    double largest = 0;
    for (const double v : values)
        if (std::isfinite(v))
            largest = std::max(largest, ReadoutUnits(v));
    ColourScale scale;
    // The small subtraction keeps a value that is a power of ten, but for rounding, on its own
    // decade: 1000 gives 3, not 4.
    if (largest > 0)
        scale.top = std::ceil(std::log10(largest) - 1e-9);
    scale.bottom = scale.top - Decades;
    return scale;
}

// Position of a value on the colour scale, 0 at the bottom and 1 at the top. With bottom -1 and
// top 3 a readout of 1 lies at (0 + 1) / 4 = 0.25.
double Fraction(const ColourScale& scale, double value)
{
    const double readout = ReadoutUnits(value);
    // Written as a negation so that NaN is caught along with zero and negative readouts, before
    // the logarithm.
    if (!(readout > 0))
        return 0;
    return std::clamp((std::log10(readout) - scale.bottom) / (scale.top - scale.bottom), 0.0, 1.0);
}

// A power of ten as the scale labels it: "0,001", "1", "1000".
std::string PowerText(int exponent)
{
    // A negative exponent needs as many decimals as its size: -3 gives three, "0,001". From 0
    // upwards none are written.
    return FormatNumber(std::pow(10.0, exponent), std::max(0, -exponent));
}

// Where paint puts the plot and the colour bar, with the length unit both were measured in.
struct Layout {
    Rect plot;
    Rect bar;
    double unit = 1;
};

// The axis ranges: each grid point is the middle of its cell.
double VoltageLow(const map::MapGrid& g) { return g.voltage.from - g.voltage.step / 2.0; }
// The axis reaches half a step past the outer grid points, so that the outer cells keep their full
// width: 30 to 200 V in steps of 2 gives an axis from 29 to 201 V.
double VoltageHigh(const map::MapGrid& g) { return g.voltage.to + g.voltage.step / 2.0; }
// Held in tenths, returned in degrees: a start of -900 with a step of 5 gives (-900 - 2.5) / 10 =
// -90.25.
double DetectorLow(const map::MapGrid& g) { return (g.detector.from - g.detector.step / 2.0) / 10; }
double DetectorHigh(const map::MapGrid& g) { return (g.detector.to + g.detector.step / 2.0) / 10; }

}  // namespace

draw::ColorF ViridisF(double t)
{
    // A polynomial fit of the viridis scale, within 5 of 255 levels of its
    // tabulated colours.
    t = std::clamp(t, 0.0, 1.0);
    // One row per power of t, from the constant up to the sixth; the columns are red, green and
    // blue.
    static constexpr double c[7][3] = {
        {0.2777273272234177, 0.005407344544966578, 0.3340998053353061},
        {0.1050930431085774, 1.404613529898575, 1.384590162594685},
        {-0.3308618287255563, 0.214847559468213, 0.09509516302823659},
        {-4.634230498983486, -5.799100973351585, -19.33244095627987},
        {6.228269936347081, 14.17993336680509, 56.69055260068105},
        {4.776384997670288, -13.74514537774601, -65.35303263337234},
        {-5.435455855934631, 4.645852612178535, 26.3124352495832},
    };
    double rgb[3];
    for (int k = 0; k < 3; ++k) {
        // Horner's scheme: starts with the highest coefficient and folds in the lower ones, so no
        // powers of t are formed. At t = 0 only the first row is left, a dark violet; at t = 1
        // each column sums up, to about 0.99, 0.91, 0.13, a yellow.
        double v = c[6][k];
        for (int i = 5; i >= 0; --i)
            v = c[i][k] + t * v;
        // The polynomial is only a fit, so each channel is held within the valid range.
        rgb[k] = std::clamp(v, 0.0, 1.0);
    }
    return {static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2])};
}

draw::Color Viridis(double t)
{
    return draw::ToColor(ViridisF(t));
}

MapDiagram::MapDiagram(std::string fontFamily) : fontFamily_(std::move(fontFamily)) {}

std::string MapDiagram::titleText()
{
    return "Zeitlich gemittelte Intensit\u00E4t \u00FCber Spannung und Detektorwinkel";
}

// Names the crystal model and the incidence the grid was computed with; the inner potential is
// added only when it is not zero.
std::string MapDiagram::subtitleText(const map::MapGrid& grid)
{
    return std::string(grid.surfaceOnly ? "Nickelkristall als 2D-Reflexionsgitter" : "Nickelkristall als Raumgitter") +
           "   \u00B7   " + std::string(IncidenceSetting.label) + ": " +
           ValueWithUnit(IncidenceSetting, grid.incidence, ",") +
           (grid.innerPotential != 0
                ? "   \u00B7   Inneres Potential V\u2080: " + InnerPotentialText(grid.innerPotential, ",") + " V"
                : std::string());
}

namespace {

// Reserves the margins that the painting helpers later fill. Its paddings, font sizes and gaps are
// repeated there, so a length changed here has to change in the helper too, or texts run into the
// plot.
Layout LayOut(const draw::Canvas& canvas, const Rect& target, const std::string& family)
{
    Layout layout;
    const double unit = UnitOf(target);
    layout.unit = unit;
    const double padding = 1.6 * unit;
    const Font titleFont = FontOf(family, 2.0 * unit, true);
    const Font subtitleFont = FontOf(family, 1.35 * unit);
    // Same sizes and spacing as in PaintTitles: title line, 0.3 units, subtitle line, then some
    // air.
    double top = target.top() + padding + LineHeight(canvas, titleFont) + 0.3 * unit +
                 LineHeight(canvas, subtitleFont) + 1.2 * unit;
    const DiagramType type(canvas, DiagramArea{target, unit, family});
    // The detector's scale numbers on the left: "−90" is the widest.
    const double numbers = TextSize(canvas, type.tick, "\u221290").width;
    // A fixed sample text instead of the scale's real numbers: the plot area must not move when
    // the values change, and plotArea does not know them.
    const double barNumbers = TextSize(canvas, type.tick, PowerText(-6)).width;
    Rect plot;
    plot.setLeft(target.left() + padding + type.labelHeight + type.gap + numbers + type.gap + 0.4 * unit);
    plot.setTop(top + 0.5 * unit);
    // From the bottom up: padding, axis title, gap, scale numbers, and the 0.7 units by which
    // PaintAxes sets the numbers below the plot.
    plot.setBottom(target.bottom() - padding - type.labelHeight - type.gap - type.tickHeight - 0.7 * unit);
    const double barWidth = 1.5 * unit;
    // From the plot to the right: space, bar, tick, gap, numbers, gap, turned title. The first 2.0
    // units are the same distance that places the bar below.
    const double barSpace = 2.0 * unit + barWidth + 0.4 * unit + type.gap + barNumbers + type.gap + type.labelHeight;
    plot.setRight(target.right() - padding - barSpace);
    layout.plot = plot;
    layout.bar = Rect(Point{plot.right() + 2.0 * unit, plot.top()}, Size{barWidth, plot.height});
    return layout;
}

}  // namespace


// Runs the layout that paint uses, so a caller can pass the result to pointOf and settingAt.
Rect MapDiagram::plotArea(const draw::Canvas& canvas, const Rect& target) const
{
    return LayOut(canvas, target, fontFamily_).plot;
}

// Linear along both axes, with y counted from the bottom because pixels grow downwards. On an axis
// from 29 to 201 V, 115 V falls in the middle. Nothing is clamped: a setting beyond the grid gives
// a point outside the plot.
Point MapDiagram::pointOf(int voltage, int detector, const Rect& plot, const map::MapGrid& grid)
{
    return {plot.left() + (voltage - VoltageLow(grid)) / (VoltageHigh(grid) - VoltageLow(grid)) * plot.width,
            plot.bottom() - (detector / 10.0 - DetectorLow(grid)) / (DetectorHigh(grid) - DetectorLow(grid)) * plot.height};
}

// Inverse of pointOf, rounded to whole volts and tenths. The result need not be a grid point: on a
// grid with a step of 2 V it can also name a volt between two cells.
std::optional<std::pair<int, int>> MapDiagram::settingAt(Point point, const Rect& plot, const map::MapGrid& grid)
{
    // An empty grid has no last point, which the clamps below need.
    if (!plot.contains(point) || grid.points() == 0)
        return std::nullopt;
    const double voltage = VoltageLow(grid) + (point.x - plot.left()) / plot.width * (VoltageHigh(grid) - VoltageLow(grid));
    const double degrees =
        DetectorHigh(grid) - (point.y - plot.top()) / plot.height * (DetectorHigh(grid) - DetectorLow(grid));
    // The outer half cells reach past the first and last grid point: on a grid from 30 V in steps
    // of 2, a click at the left edge reads 29 V and is brought back to 30.
    const int volts = std::clamp(static_cast<int>(std::lround(voltage)), grid.voltage.from, grid.voltage.at(grid.voltage.count() - 1));
    const int tenths = std::clamp(static_cast<int>(std::lround(degrees * 10)), grid.detector.from,
                                  grid.detector.at(grid.detector.count() - 1));
    return std::pair{volts, tenths};
}

namespace {

// What the parts of the map are drawn with: the canvas, the layout, the
// grid, and where a voltage and a detector angle lie in the plot.
struct MapFrame {
    // Mostly references to what paint holds in local variables, so a frame is valid only during
    // that call.
    draw::Canvas& canvas;
    const Rect& target;
    const Rect& plot;
    double unit;
    const DiagramType& type;
    const map::MapGrid& grid;
    const std::string& fontFamily;
    // Axis ends in volts and degrees, half cells included.
    double xLow, xHigh, yLow, yHigh;

    // The same mapping as pointOf, but for fractional volts, and mapY takes degrees instead of
    // tenths; the curves need both.
    double mapX(double volts) const { return plot.left() + (volts - xLow) / (xHigh - xLow) * plot.width; }
    double mapY(double degrees) const { return plot.bottom() - (degrees - yLow) / (yHigh - yLow) * plot.height; }
};

void PaintTitles(const MapFrame& f)
{
    draw::Canvas& canvas = f.canvas;
    const double unit = f.unit;
    const Rect& target = f.target;
    const map::MapGrid& grid = f.grid;
    // Titles.
    double top = target.top() + 1.6 * unit;
    canvas.SetPen(Pen(Ink));
    canvas.SetFont(FontOf(f.fontFamily, 2.0 * unit, true));
    // The bottom of the text just drawn places the subtitle, so the two lines follow the font's
    // real height.
    top = DrawText(canvas, Point{target.center().x, top}, draw::AlignHCenter | draw::AlignTop, MapDiagram::titleText()).bottom();
    canvas.SetPen(Pen(Muted));
    canvas.SetFont(FontOf(f.fontFamily, 1.35 * unit));
    DrawText(canvas, Point{target.center().x, top + 0.3 * unit}, draw::AlignHCenter | draw::AlignTop,
             MapDiagram::subtitleText(grid));
}

// Builds a small image and lets the canvas stretch it over the plot, instead of filling a
// rectangle per grid point.
void PaintCells(const MapFrame& f, const MapPicture& picture, const ColourScale& scale)
{
    draw::Canvas& canvas = f.canvas;
    const Rect& plot = f.plot;
    const map::MapGrid& grid = f.grid;
    // Here `rows` counts voltages and `columns` detector angles, so `rows` becomes the image's
    // width and `columns` its height.
    const int rows = grid.voltage.count();
    const int columns = grid.detector.count();
    // The cells: one image pixel per grid point, voltage across, the
    // largest detector angle on top, scaled up without smoothing.
    const Color notYet{200, 200, 200};
    // A value list that does not fit the grid would be read out of bounds; in that case the whole
    // plot is painted grey.
    if (rows > 0 && columns > 0 && picture.values.size() == grid.points()) {
        draw::Image cells;
        cells.width = rows;
        cells.height = columns;
        cells.pixels.resize(static_cast<std::size_t>(rows) * columns);
        for (int c = 0; c < columns; ++c) {
            // Image lines run from the top down, so the smallest angle goes to the last line: with
            // 3 angles and 4 voltages, c = 0 fills pixels 8 to 11.
            std::uint32_t* line = cells.pixels.data() + static_cast<std::size_t>(columns - 1 - c) * rows;
            for (int r = 0; r < rows; ++r) {
                const double v = picture.values[static_cast<std::size_t>(c) * rows + r];
                // NaN must be tested before Fraction, which would turn it into 0 and show a cell
                // not yet computed in the lowest colour.
                line[r] = draw::Argb(std::isnan(v) ? notYet : Viridis(Fraction(scale, v)));
            }
        }
        canvas.DrawImage(plot, cells);
    } else {
        canvas.FillRect(plot, notYet);
    }
}

void PaintAxes(const MapFrame& f)
{
    draw::Canvas& canvas = f.canvas;
    const double unit = f.unit;
    const Rect& plot = f.plot;
    const Rect& target = f.target;
    const DiagramType& type = f.type;
    const double xLow = f.xLow, xHigh = f.xHigh, yLow = f.yLow, yHigh = f.yHigh;
    const auto mapX = [&f](double volts) { return f.mapX(volts); };
    const auto mapY = [&f](double degrees) { return f.mapY(degrees); };
    // Ticks, grid marks and numbers.
    canvas.SetFont(type.tick);
    // Asks for about one tick per 7 units of width, and for at least two.
    const double xStep = NiceStep(xHigh - xLow, std::max(2.0, plot.width / (7.0 * unit)));
    // Starts at the first multiple of the step inside the axis: from 29 with a step of 20,
    // ceil(1.45) = 2 gives 40. The tolerances keep a tick that falls exactly on either end from
    // being lost to rounding.
    for (double x = std::ceil(xLow / xStep - 1e-9) * xStep; x <= xHigh + 1e-9 * xStep; x += xStep) {
        const double px = mapX(x);
        canvas.SetPen(Pen(Frame, 0.1 * unit));
        canvas.DrawLine(Point{px, plot.bottom()}, Point{px, plot.bottom() + 0.4 * unit});
        canvas.SetPen(Pen(Ink));
        DrawText(canvas, Point{px, plot.bottom() + 0.7 * unit}, draw::AlignHCenter | draw::AlignTop,
                 FormatNumber(x, DecimalsFor(xStep)));
    }
    // Numbers stacked above each other need less room than side by side, hence 4 units per tick
    // instead of 7.
    const double yStep = NiceStep(yHigh - yLow, std::max(2.0, plot.height / (4.0 * unit)));
    for (double y = std::ceil(yLow / yStep - 1e-9) * yStep; y <= yHigh + 1e-9 * yStep; y += yStep) {
        const double py = mapY(y);
        canvas.SetPen(Pen(Frame, 0.1 * unit));
        canvas.DrawLine(Point{plot.left() - 0.4 * unit, py}, Point{plot.left(), py});
        canvas.SetPen(Pen(Ink));
        DrawText(canvas, Point{plot.left() - 0.4 * unit - type.gap, py}, draw::AlignRight | draw::AlignVCenter,
                 FormatNumber(y, DecimalsFor(yStep)));
    }
    canvas.SetFont(type.label);
    DrawText(canvas, Point{plot.center().x, target.bottom() - 1.6 * unit}, draw::AlignHCenter | draw::AlignBottom,
             std::string(VoltageSetting.label) + " in " + std::string(VoltageSetting.unitName));
    // The title is drawn around the origin, which is moved to the middle of the strip that LayOut
    // kept free on the left and then turned. Restore undoes both for what follows.
    canvas.Save();
    canvas.Translate(target.left() + 1.6 * unit + type.labelHeight / 2, plot.center().y);
    canvas.Rotate(-90);
    DrawText(canvas, Point{0, 0}, draw::AlignCenter,
             std::string(DetectorSetting.label) + " in " + std::string(DetectorSetting.unitName));
    canvas.Restore();
}

void PaintOrders(const MapFrame& f)
{
    draw::Canvas& canvas = f.canvas;
    const double unit = f.unit;
    const Rect& plot = f.plot;
    const map::MapGrid& grid = f.grid;
    const double xLow = f.xLow, xHigh = f.xHigh;
    const auto mapX = [&f](double volts) { return f.mapX(volts); };
    const auto mapY = [&f](double degrees) { return f.mapY(degrees); };
    // The orders of the surface grating: thin white lines with a dark edge,
    // readable on every colour of the scale, each labelled where it leaves
    // the plot at the top or the bottom, or else at its high-voltage end.
    const Font orderFont = FontOf(f.fontFamily, 1.15 * unit, true);
    struct Label {
        Point at;
        unsigned alignment;
        std::string text;
    };
    // Collected first and drawn after the last curve, so that no line crosses a label.
    std::vector<Label> labels;
    for (const int order : {1, 2, 3, -1, -2, -3}) {
        draw::Path path;
        // Whether the previous sample had an angle. After a gap the next point starts a new piece
        // instead of being joined across it.
        bool drawing = false;
        Point last;
        // One sample per two pixels of width, at least 200; a plot 1000 wide gets 500.
        const int samples = std::max(200, static_cast<int>(plot.width / 2));
        for (int i = 0; i <= samples; ++i) {
            const double volts = xLow + (xHigh - xLow) * i / samples;
            // No angle means the order does not exist at this voltage, so its curve is interrupted
            // there.
            const auto angle = map::OrderDetectorAngle(order, grid.incidence, volts);
            if (!angle) {
                drawing = false;
                continue;
            }
            const Point p{mapX(volts), mapY(*angle)};
            if (drawing)
                path.LineTo(p);
            else
                path.MoveTo(p);
            drawing = true;
            last = p;
        }
        // An order without an angle at any sampled voltage has neither line nor label, and `last`
        // was never set.
        if (path.Empty())
            continue;
        // The wide dark stroke has to come first; the narrower white one on top leaves it visible
        // as an edge.
        canvas.SetPen(Pen(Color{0, 0, 0, 150}, 0.32 * unit, draw::Dash::Solid, draw::Cap::Round, draw::Join::Round));
        canvas.DrawPath(path);
        canvas.SetPen(Pen(draw::White, 0.14 * unit, draw::Dash::Solid, draw::Cap::Round, draw::Join::Round));
        canvas.DrawPath(path);
        // Where the line is within the plot at the high-voltage side, or its
        // last point inside.
        const std::string text = (order < 0 ? "\u2212" : "") + std::to_string(std::abs(order)) + ". Ordnung";
        const Point end{std::clamp(last.x, plot.left(), plot.right()), std::clamp(last.y, plot.top(), plot.bottom())};
        // The label is set only if the last sample lies in the plot or at most one pixel beyond
        // it; the clamped point keeps its anchor on the plot. Positive orders get their label
        // above the anchor, negative ones below.
        if (plot.adjusted(-1, -1, 1, 1).contains(last))
            labels.push_back({end, (order > 0 ? draw::AlignBottom : draw::AlignTop) | draw::AlignRight, text});
    }
    canvas.SetFont(orderFont);
    for (const Label& label : labels) {
        const Point anchor =
            label.at + Point{-0.5 * unit, label.alignment & draw::AlignBottom ? -0.4 * unit : 0.4 * unit};
        const Size size = TextSize(canvas, orderFont, label.text);
        // The box ends at the anchor on its right side, so the text runs back into the plot from
        // the high-voltage end.
        Rect box(Point{anchor.x - size.width, label.alignment & draw::AlignBottom ? anchor.y - size.height : anchor.y},
                 size);
        canvas.SetPen(Pen::None());
        canvas.SetBrush(Color{0, 0, 0, 150});
        canvas.DrawRoundedRect(box.adjusted(-0.3 * unit, 0, 0.3 * unit, 0), 0.3 * unit, 0.3 * unit);
        // Cleared so that the dark fill does not carry over to shapes drawn later.
        canvas.SetBrush(std::nullopt);
        canvas.SetPen(Pen(draw::White));
        canvas.DrawText(box, label.text);
    }
}

void PaintMeasuredBeam(const MapFrame& f)
{
    draw::Canvas& canvas = f.canvas;
    const double unit = f.unit;
    const Rect& plot = f.plot;
    const map::MapGrid& grid = f.grid;
    const auto mapX = [&f](double volts) { return f.mapX(volts); };
    const auto mapY = [&f](double degrees) { return f.mapY(degrees); };
    const Font font = FontOf(f.fontFamily, 1.15 * unit, true);  // the orders' labels' font
    // The beam measured in 1927, where the map shows its setting: a diamond,
    // white over dark, and its label beside it.
    const double measuredX = mapX(MeasuredBeamVoltage);
    const double measuredY = mapY(MeasuredBeamDetector / 10.0);
    // The mark belongs to one incidence only; on a map for another one it would sit on values it
    // does not refer to.
    if (grid.incidence == MeasuredBeamIncidence && plot.contains(Point{measuredX, measuredY})) {
        const Point at{measuredX, measuredY};
        const double size = 0.9 * unit;
        draw::Path diamond;
        diamond.MoveTo(at - Point{size, 0});
        diamond.LineTo(at - Point{0, size});
        diamond.LineTo(at + Point{size, 0});
        diamond.LineTo(at + Point{0, size});
        diamond.Close();
        // Two passes over the same outline, dark and wide, then white and narrow; swapped, the
        // dark one would hide the white.
        for (const auto& [colour, width] : {std::pair{Color{0, 0, 0, 200}, 0.45 * unit}, std::pair{draw::White, 0.2 * unit}}) {
            canvas.SetPen(Pen(colour, width, draw::Dash::Solid, draw::Cap::Round, draw::Join::Round));
            canvas.DrawPath(diamond);
        }
        const std::string text = MeasuredBeamLabel;
        const Size textSize = TextSize(canvas, font, text);
        // Right of the mark, or left of it where the plot ends.
        const bool left = at.x + 1.6 * size + textSize.width > plot.right();
        const double x = left ? at.x - 1.6 * size - textSize.width : at.x + 1.6 * size;
        Rect box(Point{x, at.y + 1.2 * size}, textSize);
        canvas.SetFont(font);
        canvas.SetPen(Pen::None());
        canvas.SetBrush(Color{0, 0, 0, 150});
        canvas.DrawRoundedRect(box.adjusted(-0.3 * unit, 0, 0.3 * unit, 0), 0.3 * unit, 0.3 * unit);
        canvas.SetBrush(std::nullopt);
        canvas.SetPen(Pen(draw::White));
        canvas.DrawText(box, text);
    }
}

void PaintCurrent(const MapFrame& f, const MapPicture& picture)
{
    draw::Canvas& canvas = f.canvas;
    const double unit = f.unit;
    const auto mapX = [&f](double volts) { return f.mapX(volts); };
    const auto mapY = [&f](double degrees) { return f.mapY(degrees); };
    // The current setting: a ring with a cross, white over dark.
    if (picture.currentVoltage && picture.currentDetector) {
        const Point at{mapX(*picture.currentVoltage), mapY(*picture.currentDetector / 10.0)};
        const double radius = 0.8 * unit;
        for (const auto& [colour, width] : {std::pair{Color{0, 0, 0, 200}, 0.45 * unit}, std::pair{draw::White, 0.2 * unit}}) {
            canvas.SetPen(Pen(colour, width));
            canvas.DrawEllipse(at, radius, radius);
            // The four arms run from the ring outwards to twice its radius, leaving the cell in
            // the middle uncovered.
            canvas.DrawLine(at - Point{2 * radius, 0}, at - Point{radius, 0});
            canvas.DrawLine(at + Point{radius, 0}, at + Point{2 * radius, 0});
            canvas.DrawLine(at - Point{0, 2 * radius}, at - Point{0, radius});
            canvas.DrawLine(at + Point{0, radius}, at + Point{0, 2 * radius});
        }
    }
}

void PaintColourBar(const MapFrame& f, const Rect& bar, const ColourScale& scale)
{
    draw::Canvas& canvas = f.canvas;
    const double unit = f.unit;
    const Rect& target = f.target;
    const DiagramType& type = f.type;
    // The colour bar: the scale from bottom to top, a tick at each decade.
    std::vector<draw::GradientStop> stops;
    // 33 evenly spaced stops, because the canvas blends between stops while the viridis scale is
    // curved.
    for (int i = 0; i <= 32; ++i)
        stops.push_back({i / 32.0, ViridisF(i / 32.0)});
    canvas.FillRectGradient(bar, bar.bottomLeft(), bar.topLeft(), stops);
    canvas.SetPen(Pen(Frame, 0.1 * unit));
    canvas.DrawRect(bar);
    canvas.SetFont(type.tick);
    // Both ends are whole numbers, so the casts lose nothing; four decades give five ticks.
    for (int exponent = static_cast<int>(scale.bottom); exponent <= static_cast<int>(scale.top); ++exponent) {
        const double py = bar.bottom() - (exponent - scale.bottom) / (scale.top - scale.bottom) * bar.height;
        canvas.SetPen(Pen(Frame, 0.1 * unit));
        canvas.DrawLine(Point{bar.right(), py}, Point{bar.right() + 0.4 * unit, py});
        canvas.SetPen(Pen(Ink));
        std::string text = PowerText(exponent);
        // Fraction puts everything weaker on the lowest colour too, so the bottom number is marked
        // as an upper bound.
        if (exponent == static_cast<int>(scale.bottom))
            text = "\u2264 " + text;
        DrawText(canvas, Point{bar.right() + 0.4 * unit + type.gap, py}, draw::AlignLeft | draw::AlignVCenter, text);
    }
    canvas.SetFont(type.label);
    canvas.Save();
    canvas.Translate(target.right() - 1.6 * unit - type.labelHeight / 2, bar.center().y);
    canvas.Rotate(90);
    DrawText(canvas, Point{0, 0}, draw::AlignCenter, "zeitlich gemittelte Intensit\u00E4t (logarithmisch)");
    canvas.Restore();
}

}  // namespace

// Each step paints over the previous ones, so their order matters: the cells must come before the
// curves and marks.
void MapDiagram::paint(draw::Canvas& canvas, const Rect& target, const MapPicture& picture) const
{
    const map::MapGrid& grid = picture.grid;
    canvas.Save();
    canvas.SetAntialiasing(true);
    canvas.FillRect(target, draw::White);

    const Layout layout = LayOut(canvas, target, fontFamily_);
    const DiagramType type(canvas, DiagramArea{target, layout.unit, fontFamily_});
    // Initialised by position: the values must follow the order of MapFrame's fields, where
    // several neighbours share a type and a swap would still compile.
    const MapFrame frame{canvas, target, layout.plot, layout.unit, type, grid, fontFamily_,
                         VoltageLow(grid), VoltageHigh(grid), DetectorLow(grid), DetectorHigh(grid)};
    const ColourScale scale = ScaleOf(picture.values);
    PaintTitles(frame);
    PaintCells(frame, picture, scale);
    PaintAxes(frame);
    // The orders and the current setting inside the plot.
    canvas.Save();
    // The curves can leave the detector range, and the marks can reach over the edge; the clip
    // keeps them off the scales and the margins.
    canvas.ClipRect(layout.plot);
    PaintOrders(frame);
    PaintMeasuredBeam(frame);
    PaintCurrent(frame, picture);
    canvas.Restore();

    // The frame comes after the clip is lifted, since half its line width lies outside the plot,
    // and after the cells, whose edges it covers.
    canvas.SetPen(Pen(Frame, 0.12 * layout.unit));
    canvas.SetBrush(std::nullopt);
    canvas.DrawRect(layout.plot);
    PaintColourBar(frame, layout.bar, scale);
    canvas.Restore();
}

}  // namespace beugung::plot
