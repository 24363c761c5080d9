#include "CartesianDiagram.h"

#include "PlotStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cstdint>

namespace beugung::plot {

using namespace style;

namespace {

// Where the legend covers the fewest curve points: one of the four corners of
// the plot area.
QPointF LegendCorner(const QRectF& plot, const QSizeF& size, double inset,
                     const std::vector<std::vector<QPointF>>& drawn)
{
    const std::array<QPointF, 4> corners = {
        QPointF(plot.right() - inset - size.width(), plot.top() + inset),
        QPointF(plot.left() + inset, plot.top() + inset),
        QPointF(plot.right() - inset - size.width(), plot.bottom() - inset - size.height()),
        QPointF(plot.left() + inset, plot.bottom() - inset - size.height()),
    };
    QPointF best = corners[0];
    std::size_t fewest = SIZE_MAX;
    for (const QPointF& corner : corners) {
        const QRectF box(corner, size);
        std::size_t covered = 0;
        for (const auto& curve : drawn)
            covered += static_cast<std::size_t>(
                std::count_if(curve.begin(), curve.end(), [&](const QPointF& p) { return box.contains(p); }));
        if (covered < fewest) {
            fewest = covered;
            best = corner;
        }
    }
    return best;
}

}  // namespace

Placement CartesianDiagram::paint(QPainter& painter, const PlotContent& content, const DiagramArea& frame, Layer layer,
                            const Scale* pinned) const
{
    const QRectF& area = frame.area;
    const double unit = frame.unit;
    const DiagramType type(frame);

    const double xMin = content.xMin;
    const double xMax = content.xMax > content.xMin ? content.xMax : content.xMin + 1;

    // Intensity ticks, then the room their labels need on the left.
    QRectF plot(area);
    const Scale scale =
        pinned != nullptr ? *pinned : IntensityScale(content, std::max(2.0, area.height() / (5.5 * unit)));
    const std::vector<double> yTicks = scale.Ticks();
    double widest = 0;
    for (double y : yTicks)
        widest = std::max(widest, TextSize(type.tick, ToQt(scale.Label(y))).width());
    plot.setLeft(area.left() + type.labelHeight + type.gap + widest + type.gap + 0.4 * unit);
    plot.setBottom(area.bottom() - type.labelHeight - type.gap - type.tickHeight - 0.7 * unit);
    plot.setTop(area.top() + 0.5 * unit);
    plot.setRight(area.right() - 1.5 * unit);

    const QRectF clip = plot.adjusted(-0.2 * unit, -0.2 * unit, 0.2 * unit, 0.2 * unit);
    Placement placement;
    placement.scale = scale;
    placement.kind = PlotKind::Cartesian;
    placement.plot = FromQt(plot);
    placement.xMin = xMin;
    placement.xMax = xMax;
    const auto mapX = [&](double x) { return plot.left() + (x - xMin) / (xMax - xMin) * plot.width(); };
    const auto mapY = [&](double y) { return plot.bottom() - scale.Fraction(y) * plot.height(); };
    const auto map = [&](const Point& p) { return QPointF(mapX(p.x), mapY(p.y)); };
    const auto paintLive = [&] {
        painter.save();
        painter.setClipRect(clip);
        PaintCurves(painter, content, true, unit, map, nullptr);
        painter.restore();
        if (content.current)
            PaintCurrent(painter, map(*content.current), content.currentColorIndex, unit);
        if (content.cursor)
            PaintCursor(painter, map(*content.cursor), ToQt(content.cursorText), content.cursorColorIndex, unit, plot,
                        type.legend);
    };

    // Curves, clipped to the frame; the live ones only in the live layer.
    const auto paintCurves = [&](bool live, std::vector<std::vector<QPointF>>* drawn) {
        painter.save();
        painter.setClipRect(clip);
        PaintCurves(painter, content, live, unit, map, drawn);
        painter.restore();
    };

    if (layer == Layer::Live) {
        paintLive();
        return placement;
    }

    // Grid and ticks.
    const double xStep = NiceStep(xMax - xMin, std::max(2.0, plot.width() / (7.0 * unit)));
    const int xDecimals = DecimalsFor(xStep);
    painter.setFont(type.tick);
    for (double x = std::ceil(xMin / xStep - 1e-9) * xStep; x <= xMax + 1e-9 * xStep; x += xStep) {
        const double px = mapX(x);
        painter.setPen(QPen(Grid, 0.08 * unit));
        painter.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
        painter.setPen(QPen(Frame, 0.1 * unit));
        painter.drawLine(QPointF(px, plot.bottom()), QPointF(px, plot.bottom() + 0.4 * unit));
        painter.setPen(Ink);
        DrawText(painter, QPointF(px, plot.bottom() + 0.4 * unit + 0.3 * unit), Qt::AlignHCenter | Qt::AlignTop,
                 ToQt(FormatNumber(x, xDecimals)));
    }
    for (double y : yTicks) {
        const double py = mapY(y);
        painter.setPen(QPen(Grid, 0.08 * unit));
        painter.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
        painter.setPen(QPen(Frame, 0.1 * unit));
        painter.drawLine(QPointF(plot.left() - 0.4 * unit, py), QPointF(plot.left(), py));
        painter.setPen(Ink);
        DrawText(painter, QPointF(plot.left() - 0.4 * unit - type.gap, py), Qt::AlignRight | Qt::AlignVCenter,
                 ToQt(scale.Label(y)));
    }

    // Axis titles.
    painter.setFont(type.label);
    painter.setPen(Ink);
    DrawText(painter, QPointF(plot.center().x(), area.bottom()), Qt::AlignHCenter | Qt::AlignBottom,
             ToQt(content.xLabel));
    painter.save();
    painter.translate(area.left() + type.labelHeight / 2, plot.center().y());
    painter.rotate(-90);
    DrawText(painter, QPointF(0, 0), Qt::AlignCenter, ToQt(content.yLabel));
    painter.restore();

    std::vector<std::vector<QPointF>> drawn;
    paintCurves(false, &drawn);

    // Marks: dashed lines with their values, staggered so that labels of
    // neighbouring marks do not overlap.
    const QFont markFont = FontOf(frame.fontFamily, 1.2 * unit, true);
    painter.setFont(markFont);
    int row = 0;
    for (std::size_t i = 0; i < content.curves.size(); ++i) {
        const PlotCurve& curve = content.curves[i];
        if (!curve.markX || *curve.markX < xMin || *curve.markX > xMax)
            continue;
        const QColor color = CurveColor(ColorIndexOf(curve, i));
        const double px = mapX(*curve.markX);
        QPen pen(color, 0.14 * unit, Qt::DashLine);
        painter.setPen(pen);
        painter.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
        if (!curve.markLabel.empty()) {
            const QString markLabel = ToQt(curve.markLabel);
            const QSizeF size = TextSize(markFont, markLabel);
            const bool left = px + 0.4 * unit + size.width() > plot.right();
            const QPointF anchor(left ? px - 0.4 * unit : px + 0.4 * unit,
                                 plot.top() + 0.4 * unit + row * (size.height() + 0.2 * unit));
            const Qt::Alignment alignment = (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 220));
            QRectF box(anchor, size);
            if (left)
                box.moveRight(anchor.x());
            painter.drawRect(box.adjusted(-0.2 * unit, 0, 0.2 * unit, 0));
            painter.setBrush(Qt::NoBrush);
            painter.setPen(color);
            DrawText(painter, anchor, alignment, markLabel);
            ++row;
        }
    }

    painter.setPen(QPen(Frame, 0.12 * unit));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);

    const Legend legend = MeasureLegend(content, type.legend, unit);
    const QPointF corner = LegendCorner(plot.adjusted(0, row * 1.8 * unit, 0, 0), legend.size, unit, drawn);
    PaintLegend(painter, content, legend, type.legend, corner, unit);

    if (layer == Layer::All)
        paintLive();
    return placement;
}

}  // namespace beugung::plot
