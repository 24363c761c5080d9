#include "PolarDiagram.h"

#include "PlotStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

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
void DrawTextOnArc(QPainter& painter, const QPointF& centre, double radius, const QString& text, double middle = 0)
{
    const QFontMetricsF metrics(painter.font());
    const double total = metrics.horizontalAdvance(text);
    double along = -total / 2;  // arc length from the top, negative to the left
    for (const QChar c : text) {
        const double advance = metrics.horizontalAdvance(c);
        const double angle = (along + advance / 2) / radius + middle;  // rad, from the top, clockwise
        painter.save();
        painter.translate(centre.x() + radius * std::sin(angle), centre.y() - radius * std::cos(angle));
        painter.rotate(angle * 180 / std::numbers::pi);
        painter.drawText(QPointF(-advance / 2, 0), QString(c));
        painter.restore();
        along += advance;
    }
}

// Where the half disc and its surroundings lie in the frame, and the scale
// the radius is drawn to. Lengths in pixels.
struct PolarLayout {
    double unit = 1;
    double from = -90;  // the angles shown, degrees from the normal
    double to = 90;
    QPointF centre;  // on the crystal surface, below the normal
    double radius = 0;
    QRectF disc;     // the square about the whole circle
    double band = 0;  // the crystal's depth below its surface
    QRectF crystal;
    double tickTop = 0;  // the top of the intensity numbers below the crystal
    Scale scale;
    Legend legend;
    QPointF legendTopLeft;

    // The point `r` pixels from the centre at `degrees` from the normal,
    // positive to the right.
    QPointF At(double degrees, double r) const
    {
        const double angle = degrees * std::numbers::pi / 180;
        return QPointF(centre.x() + r * std::sin(angle), centre.y() - r * std::cos(angle));
    }
    // A reading (degrees, intensity) on the scale.
    QPointF Of(const Point& reading) const
    {
        return At(reading.x, std::max(0.0, scale.Fraction(reading.y)) * radius);
    }
};

PolarLayout LayOut(const PlotContent& content, const DiagramArea& frame, const DiagramType& type,
                   const Scale* pinned)
{
    const QRectF& area = frame.area;
    const double unit = frame.unit;
    PolarLayout layout;
    layout.unit = unit;
    layout.band = 1.4 * unit;

    // Room around the half disc: the degree labels all round, the arched
    // title of the angle scale above, the crystal, the intensity ticks and
    // their title below.
    const double degreeWidth = TextSize(type.tick, QStringLiteral("\u221290\u00B0")).width();
    const double above = 2 * type.gap + 1.2 * type.tickHeight + type.labelHeight;
    const double below = layout.band + type.gap + type.tickHeight + type.gap + type.labelHeight;
    const double side = type.gap + degreeWidth + type.gap;

    layout.legend = MeasureLegend(content, type.legend, unit);
    layout.legendTopLeft = QPointF(area.right() - layout.legend.size.width(), area.top());

    // The largest half disc that fits and leaves the legend's corner free.
    double radius = std::min((area.width() - 2 * side) / 2, area.height() - above - below);
    QPointF centre;
    for (int attempt = 0; attempt < 60; ++attempt) {
        centre = QPointF(area.center().x(), area.top() + (area.height() - above - radius - below) / 2 + above + radius);
        const QPointF corner(layout.legendTopLeft.x(), layout.legendTopLeft.y() + layout.legend.size.height());
        const double dx = std::max(0.0, corner.x() - centre.x());
        const double dy = std::max(0.0, centre.y() - corner.y());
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
            return QPointF(std::sin(angle), -std::cos(angle));
        };
        // The intensity scale runs along the base line to the rim on each
        // side the sector reaches.
        std::vector<QPointF> corners = {QPointF(0, 0), direction(layout.from), direction(layout.to)};
        for (double extreme : {-90.0, 0.0, 90.0})
            if (layout.from <= extreme && extreme <= layout.to)
                corners.push_back(direction(extreme));
        if (layout.from < 0)
            corners.push_back(QPointF(-1, 0));
        if (layout.to > 0)
            corners.push_back(QPointF(1, 0));
        double left = 0, right = 0, top = 0;
        for (const QPointF& p : corners) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
        }
        // The arched title stands further out, clear of the slanting degree
        // labels; the legend keeps a band of its own above.
        const double titleLift = 0.5 * degreeWidth;
        const double width = area.width() - 2 * (side + titleLift);
        const double height = area.height() - above - titleLift - below -
                              (layout.legend.rows > 0 ? layout.legend.size.height() + type.gap : 0);
        radius = std::min(width / (right - left), height / -top);
        centre = QPointF(area.left() + side + titleLift + (width - (right - left) * radius) / 2 - left * radius,
                         area.bottom() - below - (height + top * radius) / 2);
        radius = std::max(radius, 5 * unit);
        layout.centre = centre;
        layout.radius = radius;
        layout.disc = QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        const double low = centre.x() + (layout.from < 0 ? -radius : 0.0);
        const double high = centre.x() + (layout.to > 0 ? radius : 0.0);
        layout.crystal = QRectF(low - unit, centre.y(), high - low + 2 * unit, layout.band);
        layout.tickTop = layout.crystal.bottom() + 0.3 * unit;
        layout.scale = pinned != nullptr
                           ? *pinned
                           : IntensityScale(content, std::max(2.0, std::min(6.0, radius / (6.0 * unit))));
        return layout;
    }
    radius = std::max(radius, 5 * unit);
    layout.centre = centre;
    layout.radius = radius;
    layout.disc = QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    layout.crystal = QRectF(centre.x() - radius - unit, centre.y(), 2 * radius + 2 * unit, layout.band);
    layout.tickTop = layout.crystal.bottom() + 0.3 * unit;

    layout.scale = pinned != nullptr ? *pinned
                                     : IntensityScale(content, std::max(2.0, std::min(6.0, radius / (6.0 * unit))));
    return layout;
}

// The curves, clipped to the half disc; the live ones only in the live layer.
void PaintCurvesInDisc(QPainter& painter, const PlotContent& content, const PolarLayout& layout, bool live)
{
    const double unit = layout.unit;
    const QRectF& disc = layout.disc;
    painter.save();
    // The live layer draws only points at or below the pinned scale's
    // top, inside the disc; a rectangle clips them many times faster
    // than the half disc, whose mask slows every stroked span.
    if (live) {
        painter.setClipRect(QRectF(disc.left() - unit, disc.top() - unit, disc.width() + 2 * unit,
                                   layout.radius + 2 * unit));
    } else {
        QPainterPath clip;
        clip.moveTo(layout.centre);
        clip.arcTo(disc.adjusted(-unit, -unit, unit, unit), 90 - layout.to, layout.to - layout.from);
        clip.closeSubpath();
        painter.setClipPath(clip);
    }
    PaintCurves(painter, content, live, unit, [&](const Point& p) { return layout.Of(p); });
    painter.restore();
}

void PaintLive(QPainter& painter, const PlotContent& content, const PolarLayout& layout, const QRectF& bounds,
               const QFont& font)
{
    PaintCurvesInDisc(painter, content, layout, true);
    if (content.current)
        PaintCurrent(painter, layout.Of(*content.current), content.currentColorIndex, layout.unit);
    if (content.cursor)
        PaintCursor(painter, layout.Of(*content.cursor), ToQt(content.cursorText), content.cursorColorIndex, layout.unit,
                    bounds, font);
}

// Spokes: every 5 degrees faint, every 15 with a label; the normal stronger.
void PaintSpokes(QPainter& painter, const PolarLayout& layout, const DiagramType& type)
{
    const double unit = layout.unit;
    const double radius = layout.radius;
    for (int degrees = -90; degrees <= 90; degrees += 5) {
        if (degrees < layout.from - 1e-9 || degrees > layout.to + 1e-9)
            continue;
        const bool major = degrees % 15 == 0;
        painter.setPen(QPen(degrees == 0 ? GridStrong : Grid, (major ? 0.09 : 0.05) * unit));
        painter.drawLine(layout.At(degrees, major ? 0 : radius * 0.5), layout.At(degrees, radius));
        if (!major)
            continue;
        painter.setFont(type.tick);
        painter.setPen(Ink);
        const QString text = ToQt(FormatNumber(degrees, 0)) + QChar(0x00B0);
        const QSizeF size = TextSize(type.tick, text);
        const double angle = degrees * std::numbers::pi / 180;
        const double reach =
            type.gap + 0.5 * (std::abs(std::sin(angle)) * size.width() + std::abs(std::cos(angle)) * size.height());
        QPointF middle = layout.At(degrees, radius + reach);
        // The labels at the ends stand on the base line, clear of the
        // crystal.
        middle.setY(std::min(middle.y(), layout.centre.y() - 0.2 * unit - size.height() / 2));
        DrawText(painter, middle, Qt::AlignCenter, text);
    }
}

// Rings at the intensity ticks.
void PaintRings(QPainter& painter, const PolarLayout& layout)
{
    const Scale& scale = layout.scale;
    const QPointF& centre = layout.centre;
    for (double r : scale.Ticks()) {
        const double pixels = scale.Fraction(r) * layout.radius;
        if (!(pixels > 0))
            continue;
        const bool outer = r > scale.top * (1 - 1e-9);
        painter.setPen(QPen(outer ? Frame : Grid, (outer ? 0.12 : 0.08) * layout.unit));
        painter.drawArc(QRectF(centre.x() - pixels, centre.y() - pixels, 2 * pixels, 2 * pixels),
                        static_cast<int>(std::lround((90 - layout.to) * 16)),
                        static_cast<int>(std::lround((layout.to - layout.from) * 16)));
    }
}

// The crystal: a hatched band below its surface, the base line, its name.
void PaintCrystal(QPainter& painter, const PolarLayout& layout, const QFont& smallFont)
{
    const double unit = layout.unit;
    const double band = layout.band;
    const QRectF& crystal = layout.crystal;
    painter.fillRect(crystal, CrystalFill);
    // Hatching drawn as lines cut to the band by hand: pattern brushes become
    // bitmap masks in SVG, which several viewers render black, and the SVG
    // generator ignores clipping.
    painter.setPen(QPen(CrystalHatching, 0.07 * unit));
    for (double x = crystal.left() - band; x < crystal.right(); x += 0.5 * unit) {
        const double from = std::max(0.0, (crystal.left() - x) / band);
        const double to = std::min(1.0, (crystal.right() - x) / band);
        if (from < to)
            painter.drawLine(QPointF(x + band * from, crystal.bottom() - band * from),
                             QPointF(x + band * to, crystal.bottom() - band * to));
    }
    painter.setPen(QPen(Frame, 0.18 * unit));
    painter.drawLine(crystal.topLeft(), crystal.topRight());
    painter.setFont(smallFont);
    const QString name = QStringLiteral("Nickelkristall");
    const QSizeF size = TextSize(smallFont, name);
    const QRectF box(QPointF(crystal.left() + 0.6 * unit, crystal.center().y() - size.height() / 2), size);
    painter.fillRect(box.adjusted(-0.3 * unit, 0, 0.3 * unit, 0), CrystalFill);
    painter.setPen(Muted);
    DrawText(painter, box.topLeft(), Qt::AlignLeft | Qt::AlignTop, name);
}

// Intensity ticks along the base line, to both sides of the centre, numbered
// as often as the numbers leave room.
void PaintIntensityTicks(QPainter& painter, const PolarLayout& layout, const DiagramType& type)
{
    const double unit = layout.unit;
    const double radius = layout.radius;
    const Scale& scale = layout.scale;
    const QPointF& centre = layout.centre;
    painter.setFont(type.tick);
    const std::vector<double> ticks = scale.Ticks();
    // On a linear scale the top's number is the widest.
    double labelWidth = TextSize(type.tick, ToQt(scale.Label(scale.top))).width();
    if (scale.logarithmic)
        for (double r : ticks)
            labelWidth = std::max(labelWidth, TextSize(type.tick, ToQt(scale.Label(r))).width());
    const double spacing = ticks.size() > 1 ? (scale.Fraction(ticks[1]) - scale.Fraction(ticks[0])) * radius : radius;
    const int every = std::max(1, static_cast<int>(std::ceil((labelWidth + unit) / spacing)));
    int index = 0;
    for (const double r : ticks) {
        const double pixels = scale.Fraction(r) * radius;
        const int at = index++;
        for (int sign : {-1, 1}) {
            if ((pixels == 0 && sign < 0) || (sign < 0 && layout.from >= 0) || (sign > 0 && layout.to <= 0))
                continue;
            const double x = centre.x() + sign * pixels;
            painter.setPen(QPen(Frame, 0.1 * unit));
            painter.drawLine(QPointF(x, centre.y()), QPointF(x, layout.tickTop));
            if (at % every == 0 || r > scale.top * (1 - 1e-9)) {
                painter.setPen(Ink);
                DrawText(painter, QPointF(x, layout.tickTop + 0.15 * unit), Qt::AlignHCenter | Qt::AlignTop,
                         ToQt(scale.Label(r)));
            }
        }
    }
}

// The intensity's title below its numbers, the angle's arched over the half
// disc.
void PaintAxisTitles(QPainter& painter, const PlotContent& content, const PolarLayout& layout,
                     const DiagramType& type)
{
    painter.setFont(type.label);
    painter.setPen(Ink);
    const bool whole = layout.from <= -90 && layout.to >= 90;
    const double lift = whole ? 0.0 : 0.5 * TextSize(type.tick, QStringLiteral("\u221290\u00B0")).width();
    DrawText(painter, QPointF(whole ? layout.centre.x() : layout.crystal.center().x(),
                              layout.tickTop + type.tickHeight + type.gap),
             Qt::AlignHCenter | Qt::AlignTop, ToQt(content.yLabel));
    DrawTextOnArc(painter, layout.centre,
                  layout.radius + 2 * type.gap + 1.2 * type.tickHeight + QFontMetricsF(type.label).descent() + lift,
                  ToQt(content.xLabel), whole ? 0.0 : (layout.from + layout.to) / 2 * std::numbers::pi / 180);
}

// The incoming electrons: a dashed line with an arrowhead from the source's
// side, `incidence` degrees from the normal, towards the crystal.
void PaintBeam(QPainter& painter, const PolarLayout& layout, double incidence, const QFont& smallFont)
{
    const double unit = layout.unit;
    const double radius = layout.radius;
    const double beam = -incidence;
    const QPointF from = layout.At(beam, radius);
    const QPointF to = layout.At(beam, 0.03 * radius);
    painter.setPen(QPen(Beam, 0.14 * unit, Qt::DashLine, Qt::FlatCap));
    painter.drawLine(from, to);
    const double angle = beam * std::numbers::pi / 180;
    const QPointF along(std::sin(angle), -std::cos(angle));  // outwards
    const QPointF across(-along.y(), along.x());
    const double head = 1.1 * unit;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Beam);
    painter.drawPolygon(
        QPolygonF{to, to + along * head + across * head * 0.4, to + along * head - across * head * 0.4});
    painter.setBrush(Qt::NoBrush);
    painter.setFont(smallFont);
    painter.setPen(Beam);
    painter.save();
    const QPointF label = layout.At(beam, radius * 0.62);
    painter.translate(label);
    // Along the beam, reading from the rim inwards on the left half.
    painter.rotate(beam - 90);
    DrawText(painter, QPointF(0, -0.3 * unit), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Elektronenstrahl"));
    painter.restore();
}

}  // namespace

Placement PolarDiagram::paint(QPainter& painter, const PlotContent& content, const DiagramArea& frame, Layer layer,
                              const Scale* pinned) const
{
    const DiagramType type(frame);
    const PolarLayout layout = LayOut(content, frame, type, pinned);
    Placement placement;
    placement.scale = layout.scale;
    placement.kind = PlotKind::Polar;
    placement.plot = FromQt(layout.disc);
    placement.xMin = layout.from;
    placement.xMax = layout.to;
    placement.centre = FromQt(layout.centre);
    placement.radius = layout.radius;
    if (layer == Layer::Live) {
        PaintLive(painter, content, layout, frame.area, type.legend);
        return placement;
    }

    const QFont smallFont = FontOf(frame.fontFamily, 1.1 * frame.unit);
    PaintSpokes(painter, layout, type);
    PaintRings(painter, layout);
    PaintCrystal(painter, layout, smallFont);
    PaintIntensityTicks(painter, layout, type);
    PaintAxisTitles(painter, content, layout, type);
    if (content.beamAngle && -*content.beamAngle >= layout.from && -*content.beamAngle <= layout.to)
        PaintBeam(painter, layout, *content.beamAngle, smallFont);
    PaintCurvesInDisc(painter, content, layout, false);
    PaintLegend(painter, content, layout.legend, type.legend, layout.legendTopLeft, frame.unit);
    if (layer == Layer::All)
        PaintLive(painter, content, layout, frame.area, type.legend);
    return placement;
}

}  // namespace beugung::plot
