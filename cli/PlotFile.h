// A diagram as the bytes of a picture file.
#pragma once

#include "Arguments.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <functional>

#include <optional>
#include <string_view>

class QPainter;

namespace beugung::plot {
class IntensityPlot;
}

namespace beugung::cli {

// The whole file's content, painted in memory, so that writing it is one
// checked step. Needs a QGuiApplication. Empty if the PNG encoder failed.
QByteArray RenderPicture(const plot::IntensityPlot& plot, PictureFormat format, PixelSize size);

// The same for any painting, with the SVG's title and description.
QByteArray RenderPicture(const std::function<void(QPainter&, const QRectF&)>& paint, const QString& title,
                         const QString& description, PictureFormat format, PixelSize size);

}  // namespace beugung::cli
