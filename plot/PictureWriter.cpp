#include "PictureWriter.h"

#include "IntensityPlot.h"

#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace beugung::plot {

QString WritePicture(const IntensityPlot& plot, PictureFormat format, QSize size, QIODevice& device)
{
    const QRectF target(0, 0, size.width(), size.height());
    if (format == PictureFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&device);
        // At 96 dots per inch the picture's size is its pixel size in CSS
        // units, the size a browser or office program shows it at.
        svg.setResolution(96);
        svg.setSize(size);
        svg.setViewBox(target);
        svg.setTitle(plot.content().title);
        svg.setDescription(plot.content().subtitle);
        QPainter painter(&svg);
        plot.paint(painter, target);
        painter.end();
        return {};
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    plot.paint(painter, target);
    painter.end();
    // The device's own error, if any, says more; the caller asks it.
    if (!image.save(&device, "PNG"))
        return QStringLiteral("PNG-Kodierung fehlgeschlagen");
    return {};
}

}  // namespace beugung::plot
