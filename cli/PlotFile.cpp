#include "PlotFile.h"

#include "IntensityPlot.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>


namespace beugung::cli {

QByteArray RenderPicture(const plot::IntensityPlot& plot, PictureFormat format, PixelSize size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QRectF target(0, 0, size.width, size.height);
    if (format == PictureFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        // At 96 dots per inch the picture's size is its pixel size in CSS
        // units, the size a browser or office program shows it at.
        svg.setResolution(96);
        svg.setSize(QSize(size.width, size.height));
        svg.setViewBox(target);
        svg.setTitle(plot.content().title);
        svg.setDescription(plot.content().subtitle);
        QPainter painter(&svg);
        plot.paint(painter, target);
        painter.end();
        return bytes;
    }
    QImage image(size.width, size.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    plot.paint(painter, target);
    painter.end();
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

}  // namespace beugung::cli
