/*
 * Paints a diagram into an in-memory picture file: the plot overload wraps its paint call in a
 * lambda and hands it, with the plot's title and subtitle, to the general overload.
 */
#include "PlotFile.h"

#include "IntensityPlot.h"
#include "PictureWriter.h"
#include "QtGeometry.h"

#include <QBuffer>

namespace beugung::cli {

QByteArray RenderPicture(const plot::IntensityPlot& plot, PictureFormat format, PixelSize size)
{
    return RenderPicture([&plot](QPainter& painter, const QRectF& target) { plot.paint(painter, target); },
                         plot::ToQt(plot.content().title), plot::ToQt(plot.content().subtitle), format, size);
}

QByteArray RenderPicture(const std::function<void(QPainter&, const QRectF&)>& paint, const QString& title,
                         const QString& description, PictureFormat format, PixelSize size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const plot::PictureFormat kind = format == PictureFormat::Svg ? plot::PictureFormat::Svg : plot::PictureFormat::Png;
    // A non-empty result counts as failure: whatever has already reached the buffer is dropped, so
    // no partial picture is returned.
    if (!plot::WritePicture(paint, title, description, kind, QSize(size.width, size.height), buffer).isEmpty())
        return {};
    return bytes;
}

}  // namespace beugung::cli
