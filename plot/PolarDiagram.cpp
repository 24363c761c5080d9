#include "PolarDiagram.h"

#include "PlotStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace beugung::plot {

using namespace style;

namespace {

// Text laid along a circle about `centre`, centred on the top of the circle,
// each letter upright to the circle: the title of the angle scale.
void DrawTextOnArc(QPainter& painter, const QPointF& centre, double radius, const QString& text)
{
    const QFontMetricsF metrics(painter.font());
    const double total = metrics.horizontalAdvance(text);
    double along = -total / 2;  // arc length from the top, negative to the left
    for (const QChar c : text) {
        const double advance = metrics.horizontalAdvance(c);
        const double angle = (along + advance / 2) / radius;  // rad, from the top, clockwise
        painter.save();
        painter.translate(centre.x() + radius * std::sin(angle), centre.y() - radius * std::cos(angle));
        painter.rotate(angle * 180 / std::numbers::pi);
        painter.drawText(QPointF(-advance / 2, 0), QString(c));
        painter.restore();
        along += advance;
    }
}

}  // namespace

Scale PolarDiagram::paint(QPainter& painter, const PlotContent& content, const DiagramArea& frame, Layer layer,
                            const Scale* pinned) const
{
    const QRectF& area = frame.area;
    const double unit = frame.unit;
    const DiagramType type(frame);
    const QFont smallFont = FontOf(frame.fontFamily, 1.1 * unit);
    const double band = 1.4 * unit;  // the crystal below its surface

    // Room around the half disc: the degree labels all round, the arched
    // title of the angle scale above, the crystal, the intensity ticks and
    // their title below.
    const double degreeWidth = TextSize(type.tick, QStringLiteral("\u221290\u00B0")).width();
    const double above = 2 * type.gap + 1.2 * type.tickHeight + type.labelHeight;
    const double below = band + type.gap + type.tickHeight + type.gap + type.labelHeight;
    const double side = type.gap + degreeWidth + type.gap;

    const Legend legend = MeasureLegend(content, type.legend, unit);
    const QPointF legendTopLeft(area.right() - legend.size.width(), area.top());

    // The largest half disc that fits and leaves the legend's corner free.
    double radius = std::min((area.width() - 2 * side) / 2, area.height() - above - below);
    QPointF centre;
    for (int attempt = 0; attempt < 60; ++attempt) {
        centre = QPointF(area.center().x(), area.top() + (area.height() - above - radius - below) / 2 + above + radius);
        const QPointF corner(legendTopLeft.x(), legendTopLeft.y() + legend.size.height());
        const double dx = std::max(0.0, corner.x() - centre.x());
        const double dy = std::max(0.0, centre.y() - corner.y());
        if (legend.rows == 0 || std::hypot(dx, dy) > radius + type.gap + type.tickHeight)
            break;
        radius *= 0.97;
    }
    radius = std::max(radius, 5 * unit);

    const Scale scale = pinned != nullptr
                            ? *pinned
                            : IntensityScale(content.curves, std::max(2.0, std::min(6.0, radius / (6.0 * unit))));
    const auto at = [&](double degrees, double r) {
        const double angle = degrees * std::numbers::pi / 180;
        return QPointF(centre.x() + r * std::sin(angle), centre.y() - r * std::cos(angle));
    };
    const QRectF disc(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    // The curves, clipped to the half disc; the live ones only in the live
    // layer.
    const auto paintCurves = [&](bool live) {
        painter.save();
        // The live layer draws only points at or below the pinned scale's
        // top, inside the disc; a rectangle clips them many times faster
        // than the half disc, whose mask slows every stroked span.
        if (live) {
            painter.setClipRect(QRectF(disc.left() - unit, disc.top() - unit, disc.width() + 2 * unit,
                                       radius + 2 * unit));
        } else {
            QPainterPath clip;
            clip.moveTo(centre);
            clip.arcTo(disc.adjusted(-unit, -unit, unit, unit), 0, 180);
            clip.closeSubpath();
            painter.setClipPath(clip);
        }
        PaintCurves(painter, content, live, unit,
                    [&](const QPointF& p) { return at(p.x(), p.y() / scale.top * radius); });
        painter.restore();
    };
    const auto paintLive = [&] {
        paintCurves(true);
        if (content.current)
            PaintCurrent(painter, at(content.current->x(), content.current->y() / scale.top * radius),
                         content.currentColorIndex, unit);
    };
    if (layer == Layer::Live) {
        paintLive();
        return scale;
    }

    // Spokes: every 5 degrees faint, every 15 with a label; the normal
    // stronger.
    for (int degrees = -90; degrees <= 90; degrees += 5) {
        const bool major = degrees % 15 == 0;
        painter.setPen(QPen(degrees == 0 ? GridStrong : Grid, (major ? 0.09 : 0.05) * unit));
        painter.drawLine(at(degrees, major ? 0 : radius * 0.5), at(degrees, radius));
        if (!major)
            continue;
        painter.setFont(type.tick);
        painter.setPen(Ink);
        const QString text = FormatNumber(degrees, 0) + QChar(0x00B0);
        const QSizeF size = TextSize(type.tick, text);
        const double angle = degrees * std::numbers::pi / 180;
        const double reach =
            type.gap + 0.5 * (std::abs(std::sin(angle)) * size.width() + std::abs(std::cos(angle)) * size.height());
        QPointF middle = at(degrees, radius + reach);
        // The labels at the ends stand on the base line, clear of the
        // crystal.
        middle.setY(std::min(middle.y(), centre.y() - 0.2 * unit - size.height() / 2));
        DrawText(painter, middle, Qt::AlignCenter, text);
    }

    // Rings at the intensity ticks.
    for (double r = scale.step; r <= scale.top * (1 + 1e-9); r += scale.step) {
        const double pixels = r / scale.top * radius;
        const bool outer = r > scale.top * (1 - 1e-9);
        painter.setPen(QPen(outer ? Frame : Grid, (outer ? 0.12 : 0.08) * unit));
        painter.drawArc(QRectF(centre.x() - pixels, centre.y() - pixels, 2 * pixels, 2 * pixels), 0, 180 * 16);
    }

    // The crystal: a hatched band below its surface, the base line.
    const QRectF crystal(centre.x() - radius - unit, centre.y(), 2 * radius + 2 * unit, band);
    painter.fillRect(crystal, QColor(222, 226, 231));
    // Hatching drawn as lines cut to the band by hand: pattern brushes become
    // bitmap masks in SVG, which several viewers render black, and the SVG
    // generator ignores clipping.
    painter.setPen(QPen(QColor(160, 168, 178), 0.07 * unit));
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
    {
        const QString name = QStringLiteral("Nickelkristall");
        const QSizeF size = TextSize(smallFont, name);
        const QRectF box(QPointF(crystal.left() + 0.6 * unit, crystal.center().y() - size.height() / 2), size);
        painter.fillRect(box.adjusted(-0.3 * unit, 0, 0.3 * unit, 0), QColor(222, 226, 231));
        painter.setPen(Muted);
        DrawText(painter, box.topLeft(), Qt::AlignLeft | Qt::AlignTop, name);
    }

    // Intensity ticks along the base line, to both sides of the centre.
    painter.setFont(type.tick);
    const double tickTop = crystal.bottom() + 0.3 * unit;
    const double labelWidth = TextSize(type.tick, FormatNumber(scale.top, scale.decimals)).width();
    const int every = std::max(1, static_cast<int>(std::ceil((labelWidth + unit) / (scale.step / scale.top * radius))));
    int index = 0;
    for (double r = 0; r <= scale.top * (1 + 1e-9); r += scale.step, ++index) {
        const double pixels = r / scale.top * radius;
        for (int sign : {-1, 1}) {
            if (r == 0 && sign < 0)
                continue;
            const double x = centre.x() + sign * pixels;
            painter.setPen(QPen(Frame, 0.1 * unit));
            painter.drawLine(QPointF(x, centre.y()), QPointF(x, tickTop));
            if (index % every == 0 || r > scale.top * (1 - 1e-9)) {
                painter.setPen(Ink);
                DrawText(painter, QPointF(x, tickTop + 0.15 * unit), Qt::AlignHCenter | Qt::AlignTop,
                         FormatNumber(r, scale.decimals));
            }
        }
    }
    painter.setFont(type.label);
    painter.setPen(Ink);
    DrawText(painter, QPointF(centre.x(), tickTop + type.tickHeight + type.gap), Qt::AlignHCenter | Qt::AlignTop,
             content.yLabel);
    DrawTextOnArc(painter, centre, radius + 2 * type.gap + 1.2 * type.tickHeight + QFontMetricsF(type.label).descent(),
                  content.xLabel);

    // The incoming electrons: from the source's side towards the crystal.
    if (content.beamAngle) {
        const double beam = -*content.beamAngle;
        const QColor color(110, 110, 110);
        const QPointF from = at(beam, radius);
        const QPointF to = at(beam, 0.03 * radius);
        painter.setPen(QPen(color, 0.14 * unit, Qt::DashLine, Qt::FlatCap));
        painter.drawLine(from, to);
        const double angle = beam * std::numbers::pi / 180;
        const QPointF along(std::sin(angle), -std::cos(angle));  // outwards
        const QPointF across(-along.y(), along.x());
        const double head = 1.1 * unit;
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF{to, to + along * head + across * head * 0.4, to + along * head - across * head * 0.4});
        painter.setBrush(Qt::NoBrush);
        painter.setFont(smallFont);
        painter.setPen(color);
        painter.save();
        const QPointF label = at(beam, radius * 0.62);
        painter.translate(label);
        // Along the beam, reading from the rim inwards on the left half.
        painter.rotate(beam - 90);
        DrawText(painter, QPointF(0, -0.3 * unit), Qt::AlignHCenter | Qt::AlignBottom,
                 QStringLiteral("Elektronenstrahl"));
        painter.restore();
    }

    paintCurves(false);
    PaintLegend(painter, content, legend, type.legend, legendTopLeft, unit);
    if (layer == Layer::All)
        paintLive();
    return scale;
}

}  // namespace beugung::plot
