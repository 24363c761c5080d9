#include "PictureWriter.h"

#include "IntensityPlot.h"
#include "QtGeometry.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace beugung::plot {

QString WritePicture(const IntensityPlot& plot, PictureFormat format, QSize size, QIODevice& device)
{
    return WritePicture([&plot](QPainter& painter, const QRectF& target) { plot.paint(painter, target); },
                        ToQt(plot.content().title), ToQt(plot.content().subtitle), format, size, device);
}

QString WritePicture(const PaintPicture& paint, const QString& title, const QString& description,
                     PictureFormat format, QSize size, QIODevice& device)
{
    const QRectF target(0, 0, size.width(), size.height());
    if (format == PictureFormat::Svg) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        // At 96 dots per inch the picture's size is its pixel size in CSS
        // units, the size a browser or office program shows it at.
        svg.setResolution(96);
        svg.setSize(size);
        svg.setViewBox(target);
        svg.setTitle(title);
        svg.setDescription(description);
        QPainter painter(&svg);
        paint(painter, target);
        painter.end();
        // The generator names only the family painted with; a machine
        // without it would fall back to a serif face. Fonts of the same
        // widths come next.
        QByteArray text = buffer.data();
        text.replace(QByteArrayLiteral("font-family=\"Liberation Sans\""),
                     QByteArrayLiteral("font-family=\"Liberation Sans, Arial, Helvetica, sans-serif\""));
        if (device.write(text) != text.size())
            return QStringLiteral("SVG nicht vollst\u00E4ndig geschrieben");
        return {};
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, target);
    painter.end();
    // The device's own error, if any, says more; the caller asks it.
    if (!image.save(&device, "PNG"))
        return QStringLiteral("PNG-Kodierung fehlgeschlagen");
    return {};
}

}  // namespace beugung::plot
