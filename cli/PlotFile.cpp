#include "PlotFile.h"

#include "IntensityPlot.h"
#include "PictureWriter.h"

#include <QBuffer>

namespace beugung::cli {

QByteArray RenderPicture(const plot::IntensityPlot& plot, PictureFormat format, PixelSize size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const plot::PictureFormat kind = format == PictureFormat::Svg ? plot::PictureFormat::Svg : plot::PictureFormat::Png;
    if (!plot::WritePicture(plot, kind, QSize(size.width, size.height), buffer).isEmpty())
        return {};
    return bytes;
}

}  // namespace beugung::cli
