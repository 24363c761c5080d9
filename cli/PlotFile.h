// A diagram as the bytes of a picture file.
#pragma once

#include "Arguments.h"

#include <QByteArray>

#include <optional>
#include <string_view>

namespace beugung::plot {
class IntensityPlot;
}

namespace beugung::cli {

// The whole file's content, painted in memory, so that writing it is one
// checked step. Needs a QGuiApplication. Empty if the PNG encoder failed.
QByteArray RenderPicture(const plot::IntensityPlot& plot, PictureFormat format, PixelSize size);

}  // namespace beugung::cli
