// The type of a window that follows the main window's zoom.
#pragma once

#include <QFont>

#include <algorithm>
#include <cmath>

namespace beugung {

// `base` scaled by `zoom`, in points where it is given in points, else in
// whole pixels (at least one).
inline QFont ZoomedFont(const QFont& base, double zoom)
{
    QFont font = base;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * zoom);
    else
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(base.pixelSize() * zoom))));
    return font;
}

}  // namespace beugung
