#include "IntensityPlot.h"

#include "CartesianDiagram.h"
#include "PlotStyle.h"
#include "PolarDiagram.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace beugung::plot {

using namespace style;

namespace {

const Diagram& DiagramOf(PlotKind kind)
{
    static const PolarDiagram polar;
    static const CartesianDiagram cartesian;
    switch (kind) {
    case PlotKind::Polar:
        return polar;
    case PlotKind::Cartesian:
        break;
    }
    return cartesian;
}

}  // namespace

IntensityPlot::IntensityPlot(PlotContent content, QString fontFamily)
    : content_(std::move(content)), fontFamily_(std::move(fontFamily))
{
}

QColor IntensityPlot::curveColor(int index)
{
    return CurveColor(index);
}

QString IntensityPlot::formatNumber(double value, int decimals)
{
    return FormatNumber(value, decimals);
}

Placement IntensityPlot::paint(QPainter& painter, const QRectF& target, Layer layer, const Scale* pinned) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const double unit = UnitOf(target);
    const double padding = 1.6 * unit;
    double top = target.top() + padding;

    // The titles fix where the diagram's area begins; the live layer only
    // measures them.
    const QFont titleFont = FontOf(fontFamily_, 2.0 * unit, true);
    const QFont subtitleFont = FontOf(fontFamily_, 1.35 * unit);
    if (layer == Layer::Live) {
        top += QFontMetricsF(titleFont).height();
        if (!content_.subtitle.isEmpty())
            top += 0.3 * unit + QFontMetricsF(subtitleFont).height();
    } else {
        painter.fillRect(target, Qt::white);
        painter.setPen(Ink);
        painter.setFont(titleFont);
        top = DrawText(painter, QPointF(target.center().x(), top), Qt::AlignHCenter | Qt::AlignTop, content_.title)
                  .bottom();
        if (!content_.subtitle.isEmpty()) {
            painter.setPen(Muted);
            painter.setFont(subtitleFont);
            top = DrawText(painter, QPointF(target.center().x(), top + 0.3 * unit), Qt::AlignHCenter | Qt::AlignTop,
                           content_.subtitle)
                      .bottom();
        }
    }
    const DiagramArea frame{QRectF(QPointF(target.left() + padding, top + 1.2 * unit),
                                   QPointF(target.right() - padding, target.bottom() - padding)),
                            unit, fontFamily_};
    const Placement placement = DiagramOf(content_.kind).paint(painter, content_, frame, layer, pinned);
    painter.restore();
    return placement;
}

QPointF Placement::ToPixel(const QPointF& value) const
{
    if (kind == PlotKind::Polar) {
        const double r = std::max(0.0, scale.Fraction(value.y())) * radius;
        const double angle = value.x() * std::numbers::pi / 180;
        return {centre.x() + r * std::sin(angle), centre.y() - r * std::cos(angle)};
    }
    return {plot.left() + (value.x() - xMin) / (xMax - xMin) * plot.width(),
            plot.bottom() - scale.Fraction(value.y()) * plot.height()};
}

QPointF Placement::ToValue(const QPointF& pixel) const
{
    if (kind == PlotKind::Polar) {
        const QPointF d = pixel - centre;
        const double r = std::hypot(d.x(), d.y());
        return {std::atan2(d.x(), -d.y()) * 180 / std::numbers::pi, scale.ValueAt(r / radius)};
    }
    return {xMin + (pixel.x() - plot.left()) / plot.width() * (xMax - xMin),
            scale.ValueAt((plot.bottom() - pixel.y()) / plot.height())};
}

}  // namespace beugung::plot
