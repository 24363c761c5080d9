// The desktop's entry points of the diagrams: Qt's types in, the drawing
// interface's QPainter back end beneath.
#include "IntensityPlot.h"
#include "MapDiagram.h"
#include "PlotStyle.h"
#include "QtCanvas.h"
#include "QtGeometry.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace beugung::plot {

namespace {

// Lays out as the painter of a picture would: the fonts' metrics do not
// depend on the device.
Rect PlotAreaOf(const MapDiagram& diagram, const QRectF& target)
{
    // A painter needs a device, and the layout needs a painter for the font metrics. One pixel is
    // enough, because only the computed rectangle is used.
    QImage scratch(1, 1, QImage::Format_RGB32);
    // Declared after the image, so it is destroyed first and ends while its device still exists.
    QPainter painter(&scratch);
    const draw::QtCanvas canvas(painter);
    return diagram.plotArea(canvas, FromQt(target));
}

}  // namespace

IntensityPlot::IntensityPlot(PlotContent content, const QString& fontFamily)
    : IntensityPlot(std::move(content), fontFamily.toStdString())
{
}

Placement IntensityPlot::paint(QPainter& painter, const QRectF& target, Layer layer, const style::Scale* pinned) const
{
    // Wraps the caller's painter for the length of this call; the canvas argument then selects the
    // toolkit-free overload.
    draw::QtCanvas canvas(painter);
    return paint(canvas, FromQt(target), layer, pinned);
}

QColor IntensityPlot::curveColor(int index)
{
    return draw::ToQColor(style::CurveColor(index));
}

MapDiagram::MapDiagram(const QString& fontFamily) : MapDiagram(fontFamily.toStdString()) {}

void MapDiagram::paint(QPainter& painter, const QRectF& target, const MapPicture& picture) const
{
    draw::QtCanvas canvas(painter);
    paint(canvas, FromQt(target), picture);
}

QRectF MapDiagram::plotArea(const QRectF& target) const
{
    return ToQt(PlotAreaOf(*this, target));
}

QPointF MapDiagram::pointOf(int voltage, int detector, const QRectF& target, const map::MapGrid& grid) const
{
    // The plot area is laid out anew from the target on each call. The caller must therefore pass
    // the same rectangle as to paint, or the point will not match the picture.
    return ToQt(pointOf(voltage, detector, PlotAreaOf(*this, target), grid));
}

std::optional<std::pair<int, int>> MapDiagram::settingAt(const QPointF& point, const QRectF& target,
                                                         const map::MapGrid& grid) const
{
    // Works from the same plot area as pointOf, so both directions agree for equal targets.
    return settingAt(FromQt(point), PlotAreaOf(*this, target), grid);
}

QString MapDiagram::title()
{
    return ToQt(titleText());
}

QString MapDiagram::subtitle(const map::MapGrid& grid)
{
    return ToQt(subtitleText(grid));
}

}  // namespace beugung::plot
