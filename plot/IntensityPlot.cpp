#include "IntensityPlot.h"

#include "CartesianDiagram.h"
#include "PlotStyle.h"
#include "PolarDiagram.h"

#include <QFontMetricsF>
#include <QPainter>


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

std::string IntensityPlot::formatNumber(double value, int decimals)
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
        if (!content_.subtitle.empty())
            top += 0.3 * unit + QFontMetricsF(subtitleFont).height();
    } else {
        painter.fillRect(target, Qt::white);
        painter.setPen(Ink);
        painter.setFont(titleFont);
        top = DrawText(painter, QPointF(target.center().x(), top), Qt::AlignHCenter | Qt::AlignTop, ToQt(content_.title))
                  .bottom();
        if (!content_.subtitle.empty()) {
            painter.setPen(Muted);
            painter.setFont(subtitleFont);
            top = DrawText(painter, QPointF(target.center().x(), top + 0.3 * unit), Qt::AlignHCenter | Qt::AlignTop,
                           ToQt(content_.subtitle))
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

}  // namespace beugung::plot
