// A diagram as an SVG or PNG picture, written to any device (a file being
// saved atomically, a buffer).
#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class QIODevice;
class QPainter;

namespace beugung::plot {

class IntensityPlot;

enum class PictureFormat { Svg, Png };

// Paints `plot` at `size` pixels and writes it to `device`, which must be
// open for writing. SVG at 96 dots per inch, so that its size in CSS units
// is its pixel size. Needs a QGuiApplication. Returns an empty text on
// success, otherwise what failed (the device may know more).
QString WritePicture(const IntensityPlot& plot, PictureFormat format, QSize size, QIODevice& device);

// The same for any picture `paint` draws into the target rectangle it is
// given; `title` and `description` go into the SVG.
using PaintPicture = std::function<void(QPainter&, const QRectF&)>;
QString WritePicture(const PaintPicture& paint, const QString& title, const QString& description,
                     PictureFormat format, QSize size, QIODevice& device);

}  // namespace beugung::plot
