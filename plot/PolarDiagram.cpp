#include "PolarDiagram.h"

#include "PlotStyle.h"

#include <algorithm>
#include <vector>
#include <cmath>
#include <numbers>

namespace beugung::plot {

using namespace style;

namespace {

// Text laid along a circle about `centre`, centred `middle` radians
// clockwise from the top of the circle, each letter upright to the circle:
// the title of the angle scale.
void DrawTextOnArc(draw::Canvas& canvas, Point centre, double radius, std::string_view text, double middle = 0)
{
    const Font& font = canvas.CurrentFont();
    const double total = canvas.MeasureText(font, text).width;
    double along = -total / 2;  // arc length from the top, negative to the left
    for (const std::string& c : draw::Characters(text)) {
        const double advance = canvas.MeasureText(font, c).width;
        const double angle = (along + advance / 2) / radius + middle;  // rad, from the top, clockwise
        canvas.Save();
        canvas.Translate(centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle));
        canvas.Rotate(angle * 180 / std::numbers::pi);
        canvas.DrawTextAt(Point{-advance / 2, 0}, c);
        canvas.Restore();
        along += advance;
    }
}

// Where the half disc and its surroundings lie in the frame, and the scale
// the radius is drawn to. Lengths in pixels.
struct PolarLayout {
    double unit = 1;
    double from = -90;  // the angles shown, degrees from the normal
    double to = 90;
    Point centre;  // on the crystal surface, below the normal
    double radius = 0;
    Rect disc;     // the square about the whole circle
    double band = 0;  // the crystal's depth below its surface
    Rect crystal;
    double tickTop = 0;  // the top of the intensity numbers below the crystal
    Scale scale;
    double scaleTicks = 0;  // the steps the scale was asked for
    Legend legend;
    Point legendTopLeft;

    // The point `r` pixels from the centre at `degrees` from the normal,
    // positive to the right.
    Point At(double degrees, double r) const
    {
        const double angle = degrees * std::numbers::pi / 180;
        return Point{centre.x + r * std::sin(angle), centre.y - r * std::cos(angle)};
    }
    // A reading (degrees, intensity) on the scale.
    Point Of(const Point& reading) const
    {
        return At(reading.x, std::max(0.0, scale.Fraction(reading.y)) * radius);
    }
};

PolarLayout LayOut(const draw::Canvas& canvas, const PlotContent& content, const DiagramArea& frame,
                   const DiagramType& type, const Scale* pinned)
{
    const Rect& area = frame.area;
    const double unit = frame.unit;
    PolarLayout layout;
    layout.unit = unit;
    layout.band = 1.4 * unit;

    // Room around the half disc: the degree labels all round, the arched
    // title of the angle scale above, the crystal, the intensity ticks and
    // their title below.
    const double degreeWidth = TextSize(canvas, type.tick, "\u221290\u00B0").width;
    const double above = 2 * type.gap + 1.2 * type.tickHeight + type.labelHeight;
    const double below = layout.band + type.gap + type.tickHeight + type.gap + type.labelHeight;
    const double side = type.gap + degreeWidth + type.gap;

    layout.legend = MeasureLegend(canvas, content, type.legend, unit);
    layout.legendTopLeft = Point{area.right() - layout.legend.size.width, area.top()};

    // The largest half disc that fits and leaves the legend's corner free.
    double radius = std::min((area.width - 2 * side) / 2, area.height - above - below);
    Point centre;
    for (int attempt = 0; attempt < 60; ++attempt) {
        centre = Point{area.center().x, area.top() + (area.height - above - radius - below) / 2 + above + radius};
        const Point corner{layout.legendTopLeft.x, layout.legendTopLeft.y + layout.legend.size.height};
        const double dx = std::max(0.0, corner.x - centre.x);
        const double dy = std::max(0.0, centre.y - corner.y);
        if (layout.legend.rows == 0 || std::hypot(dx, dy) > radius + type.gap + type.tickHeight)
            break;
        radius *= 0.97;
    }
    if (content.sector && (content.sector->first > -90 || content.sector->second < 90)) {
        // A sector of the circle, as large as the area allows: its bounding
        // box in units of the radius, from the foot of the normal, the two
        // ends of its arc and the points of the arc at -90, 0 and 90 degrees.
        layout.from = std::clamp(content.sector->first, -90.0, 90.0);
        layout.to = std::clamp(content.sector->second, layout.from + 1, 90.0);
        const auto direction = [](double degrees) {
            const double angle = degrees * std::numbers::pi / 180;
            return Point{std::sin(angle), -std::cos(angle)};
        };
        // The intensity scale runs along the base line to the rim on each
        // side the sector reaches.
        std::vector<Point> corners = {Point{0, 0}, direction(layout.from), direction(layout.to)};
        for (double extreme : {-90.0, 0.0, 90.0})
            if (layout.from <= extreme && extreme <= layout.to)
                corners.push_back(direction(extreme));
        if (layout.from < 0)
            corners.push_back(Point{-1, 0});
        if (layout.to > 0)
            corners.push_back(Point{1, 0});
        double left = 0, right = 0, top = 0;
        for (const Point& p : corners) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
        }
        // The arched title stands further out, clear of the slanting degree
        // labels; the legend keeps a band of its own above.
        const double titleLift = 0.5 * degreeWidth;
        const double width = area.width - 2 * (side + titleLift);
        const double height = area.height - above - titleLift - below -
                              (layout.legend.rows > 0 ? layout.legend.size.height + type.gap : 0);
        radius = std::min(width / (right - left), height / -top);
        centre = Point{area.left() + side + titleLift + (width - (right - left) * radius) / 2 - left * radius,
                       area.bottom() - below - (height + top * radius) / 2};
        radius = std::max(radius, 5 * unit);
        layout.centre = centre;
        layout.radius = radius;
        layout.disc = Rect(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
        const double low = centre.x + (layout.from < 0 ? -radius : 0.0);
        const double high = centre.x + (layout.to > 0 ? radius : 0.0);
        layout.crystal = Rect(low - unit, centre.y, high - low + 2 * unit, layout.band);
        layout.tickTop = layout.crystal.bottom() + 0.3 * unit;
        layout.scaleTicks = std::max(2.0, std::min(6.0, radius / (6.0 * unit)));
        layout.scale = pinned != nullptr ? *pinned : IntensityScale(content, layout.scaleTicks);
        return layout;
    }
    radius = std::max(radius, 5 * unit);
    layout.centre = centre;
    layout.radius = radius;
    layout.disc = Rect(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
    layout.crystal = Rect(centre.x - radius - unit, centre.y, 2 * radius + 2 * unit, layout.band);
    layout.tickTop = layout.crystal.bottom() + 0.3 * unit;

    layout.scaleTicks = std::max(2.0, std::min(6.0, radius / (6.0 * unit)));
    layout.scale = pinned != nullptr ? *pinned : IntensityScale(content, layout.scaleTicks);
    return layout;
}

// The curves, clipped to the half disc; the live ones only in the live layer.
void PaintCurvesInDisc(draw::Canvas& canvas, const PlotContent& content, const PolarLayout& layout, bool live)
{
    const double unit = layout.unit;
    const Rect& disc = layout.disc;
    canvas.Save();
    // The live layer draws only points at or below the pinned scale's
    // top, inside the disc; a rectangle clips them many times faster
    // than the half disc, whose mask slows every stroked span.
    if (live) {
        canvas.ClipRect(Rect(disc.left() - unit, disc.top() - unit, disc.width + 2 * unit, layout.radius + 2 * unit));
    } else {
        draw::Path clip;
        clip.MoveTo(layout.centre);
        clip.ArcTo(disc.adjusted(-unit, -unit, unit, unit), 90 - layout.to, layout.to - layout.from);
        clip.Close();
        canvas.ClipPath(clip);
    }
    PaintCurves(canvas, content, live, unit, [&](const Point& p) { return layout.Of(p); });
    canvas.Restore();
}

void PaintLive(draw::Canvas& canvas, const PlotContent& content, const PolarLayout& layout, const Rect& bounds,
               const Font& font)
{
    PaintCurvesInDisc(canvas, content, layout, true);
    if (content.current)
        PaintCurrent(canvas, layout.Of(*content.current), content.currentColorIndex, layout.unit);
    if (content.cursor)
        PaintCursor(canvas, layout.Of(*content.cursor), content.cursorText, content.cursorColorIndex, layout.unit,
                    bounds, font);
}

// Spokes: every 5 degrees faint, every 15 with a label; the normal stronger.
void PaintSpokes(draw::Canvas& canvas, const PolarLayout& layout, const DiagramType& type)
{
    const double unit = layout.unit;
    const double radius = layout.radius;
    for (int degrees = -90; degrees <= 90; degrees += 5) {
        if (degrees < layout.from - 1e-9 || degrees > layout.to + 1e-9)
            continue;
        const bool major = degrees % 15 == 0;
        canvas.SetPen(Pen(degrees == 0 ? GridStrong : Grid, (major ? 0.09 : 0.05) * unit));
        canvas.DrawLine(layout.At(degrees, major ? 0 : radius * 0.5), layout.At(degrees, radius));
        if (!major)
            continue;
        canvas.SetFont(type.tick);
        canvas.SetPen(Pen(Ink));
        const std::string text = FormatNumber(degrees, 0) + "\u00B0";
        const Size size = TextSize(canvas, type.tick, text);
        const double angle = degrees * std::numbers::pi / 180;
        const double reach =
            type.gap + 0.5 * (std::abs(std::sin(angle)) * size.width + std::abs(std::cos(angle)) * size.height);
        Point middle = layout.At(degrees, radius + reach);
        // The labels at the ends stand on the base line, clear of the
        // crystal.
        middle.y = std::min(middle.y, layout.centre.y - 0.2 * unit - size.height / 2);
        DrawText(canvas, middle, draw::AlignCenter, text);
    }
}

// Rings at the intensity ticks.
void PaintRings(draw::Canvas& canvas, const PolarLayout& layout)
{
    const Scale& scale = layout.scale;
    const Point& centre = layout.centre;
    for (double r : scale.Ticks()) {
        const double pixels = scale.Fraction(r) * layout.radius;
        if (!(pixels > 0))
            continue;
        const bool outer = r > scale.top * (1 - 1e-9);
        canvas.SetPen(Pen(outer ? Frame : Grid, (outer ? 0.12 : 0.08) * layout.unit));
        canvas.DrawArc(Rect(centre.x - pixels, centre.y - pixels, 2 * pixels, 2 * pixels), 90 - layout.to,
                       layout.to - layout.from);
    }
}

// The crystal: a hatched band below its surface, the base line, its name.
void PaintCrystal(draw::Canvas& canvas, const PolarLayout& layout, const Font& smallFont)
{
    const double unit = layout.unit;
    const double band = layout.band;
    const Rect& crystal = layout.crystal;
    canvas.FillRect(crystal, CrystalFill);
    // Hatching drawn as lines cut to the band by hand: pattern brushes become
    // bitmap masks in SVG, which several viewers render black, and an SVG
    // writer may ignore clipping.
    canvas.SetPen(Pen(CrystalHatching, 0.07 * unit));
    for (double x = crystal.left() - band; x < crystal.right(); x += 0.5 * unit) {
        const double from = std::max(0.0, (crystal.left() - x) / band);
        const double to = std::min(1.0, (crystal.right() - x) / band);
        if (from < to)
            canvas.DrawLine(Point{x + band * from, crystal.bottom() - band * from},
                            Point{x + band * to, crystal.bottom() - band * to});
    }
    canvas.SetPen(Pen(Frame, 0.18 * unit));
    canvas.DrawLine(crystal.topLeft(), crystal.topRight());
    canvas.SetFont(smallFont);
    const std::string name = "Nickelkristall";
    const Size size = TextSize(canvas, smallFont, name);
    const Rect box(Point{crystal.left() + 0.6 * unit, crystal.center().y - size.height / 2}, size);
    canvas.FillRect(box.adjusted(-0.3 * unit, 0, 0.3 * unit, 0), CrystalFill);
    canvas.SetPen(Pen(Muted));
    DrawText(canvas, box.topLeft(), draw::AlignLeft | draw::AlignTop, name);
}

// Intensity ticks along the base line, to both sides of the centre, numbered
// as often as the numbers leave room.
void PaintIntensityTicks(draw::Canvas& canvas, const PolarLayout& layout, const DiagramType& type)
{
    const double unit = layout.unit;
    const double radius = layout.radius;
    const Scale& scale = layout.scale;
    const Point& centre = layout.centre;
    canvas.SetFont(type.tick);
    const std::vector<double> ticks = scale.Ticks();
    // On a linear scale the top's number is the widest.
    double labelWidth = TextSize(canvas, type.tick, scale.Label(scale.top)).width;
    if (scale.logarithmic)
        for (double r : ticks)
            labelWidth = std::max(labelWidth, TextSize(canvas, type.tick, scale.Label(r)).width);
    const double spacing = ticks.size() > 1 ? (scale.Fraction(ticks[1]) - scale.Fraction(ticks[0])) * radius : radius;
    const int every = std::max(1, static_cast<int>(std::ceil((labelWidth + unit) / spacing)));
    int index = 0;
    for (const double r : ticks) {
        const double pixels = scale.Fraction(r) * radius;
        const int at = index++;
        for (int sign : {-1, 1}) {
            if ((pixels == 0 && sign < 0) || (sign < 0 && layout.from >= 0) || (sign > 0 && layout.to <= 0))
                continue;
            const double x = centre.x + sign * pixels;
            canvas.SetPen(Pen(Frame, 0.1 * unit));
            canvas.DrawLine(Point{x, centre.y}, Point{x, layout.tickTop});
            if (at % every == 0 || r > scale.top * (1 - 1e-9)) {
                canvas.SetPen(Pen(Ink));
                DrawText(canvas, Point{x, layout.tickTop + 0.15 * unit}, draw::AlignHCenter | draw::AlignTop,
                         scale.Label(r));
            }
        }
    }
}

// The intensity's title below its numbers, the angle's arched over the half
// disc.
void PaintAxisTitles(draw::Canvas& canvas, const PlotContent& content, const PolarLayout& layout,
                     const DiagramType& type)
{
    canvas.SetFont(type.label);
    canvas.SetPen(Pen(Ink));
    const bool whole = layout.from <= -90 && layout.to >= 90;
    const double lift = whole ? 0.0 : 0.5 * TextSize(canvas, type.tick, "\u221290\u00B0").width;
    DrawText(canvas, Point{whole ? layout.centre.x : layout.crystal.center().x,
                           layout.tickTop + type.tickHeight + type.gap},
             draw::AlignHCenter | draw::AlignTop, content.yLabel);
    DrawTextOnArc(canvas, layout.centre,
                  layout.radius + 2 * type.gap + 1.2 * type.tickHeight + canvas.MeasureText(type.label, {}).descent +
                      lift,
                  content.xLabel, whole ? 0.0 : (layout.from + layout.to) / 2 * std::numbers::pi / 180);
}

// `text` along the line from the centre at `angle` degrees from the normal,
// centred at `fraction` of the radius, just beside the line.
void LabelAlong(draw::Canvas& canvas, const PolarLayout& layout, double angle, double fraction, const std::string& text,
                const Pen& pen, const Font& font)
{
    canvas.SetFont(font);
    canvas.SetPen(pen);
    canvas.Save();
    const Point label = layout.At(angle, layout.radius * fraction);
    canvas.Translate(label.x, label.y);
    canvas.Rotate(angle - 90);
    DrawText(canvas, Point{0, -0.3 * layout.unit}, draw::AlignHCenter | draw::AlignBottom, text);
    canvas.Restore();
}

// The incoming electrons: a dashed line with an arrowhead from the source's
// side, `incidence` degrees from the normal, towards the crystal.
void PaintBeam(draw::Canvas& canvas, const PolarLayout& layout, double incidence, const Font& smallFont)
{
    const double unit = layout.unit;
    const double radius = layout.radius;
    const double beam = -incidence;
    const Point from = layout.At(beam, radius);
    const Point to = layout.At(beam, 0.03 * radius);
    canvas.SetPen(Pen(Beam, 0.14 * unit, draw::Dash::Dashed, draw::Cap::Flat));
    canvas.DrawLine(from, to);
    const double angle = beam * std::numbers::pi / 180;
    const Point along{std::sin(angle), -std::cos(angle)};  // outwards
    const Point across{-along.y, along.x};
    const double head = 1.1 * unit;
    canvas.SetPen(Pen::None());
    canvas.SetBrush(Beam);
    canvas.DrawPolygon({to, to + along * head + across * head * 0.4, to + along * head - across * head * 0.4});
    canvas.SetBrush(std::nullopt);
    // Along the beam, reading from the rim inwards on the left half.
    LabelAlong(canvas, layout, beam, 0.62, "Elektronenstrahl", Pen(Beam), smallFont);
}

// A dashed ray from the crystal to the rim in the reference direction, its
// label along it near the rim.
void PaintReference(draw::Canvas& canvas, const PolarLayout& layout, double angle, const std::string& text,
                    const Font& smallFont)
{
    const double unit = layout.unit;
    const double radius = layout.radius;
    canvas.SetPen(Pen(Ink, 0.12 * unit, draw::Dash::Dashed, draw::Cap::Flat));
    canvas.DrawLine(layout.At(angle, 0.03 * radius), layout.At(angle, radius));
    // Along the ray, reading from the centre outwards on the right half.
    LabelAlong(canvas, layout, angle, 0.7, text, Pen(Ink), smallFont);
}

}  // namespace

Placement PolarDiagram::paint(draw::Canvas& canvas, const PlotContent& content, const DiagramArea& frame, Layer layer,
                              const Scale* pinned) const
{
    const DiagramType type(canvas, frame);
    const PolarLayout layout = LayOut(canvas, content, frame, type, pinned);
    Placement placement;
    placement.scale = layout.scale;
    placement.scaleTicks = layout.scaleTicks;
    placement.kind = PlotKind::Polar;
    placement.plot = layout.disc;
    placement.xMin = layout.from;
    placement.xMax = layout.to;
    placement.centre = layout.centre;
    placement.radius = layout.radius;
    if (layer == Layer::Live) {
        PaintLive(canvas, content, layout, frame.area, type.legend);
        return placement;
    }

    const Font smallFont = FontOf(frame.fontFamily, 1.1 * frame.unit);
    PaintSpokes(canvas, layout, type);
    PaintRings(canvas, layout);
    PaintCrystal(canvas, layout, smallFont);
    PaintIntensityTicks(canvas, layout, type);
    PaintAxisTitles(canvas, content, layout, type);
    if (content.beamAngle && -*content.beamAngle >= layout.from && -*content.beamAngle <= layout.to)
        PaintBeam(canvas, layout, *content.beamAngle, smallFont);
    if (content.referenceAngle && *content.referenceAngle >= layout.from && *content.referenceAngle <= layout.to)
        PaintReference(canvas, layout, *content.referenceAngle, content.referenceLabel, smallFont);
    PaintCurvesInDisc(canvas, content, layout, false);
    PaintLegend(canvas, content, layout.legend, type.legend, layout.legendTopLeft, frame.unit);
    if (layer == Layer::All)
        PaintLive(canvas, content, layout, frame.area, type.legend);
    return placement;
}

}  // namespace beugung::plot
