// Internals of the crystal picture, shared with its tests.
#pragma once

#include <QColor>
#include <QPolygonF>

namespace beugung::resources::crystal {

// Fill of the triangular (111) face on which the electrons fall.
inline constexpr QColor TopFaceColor{236, 236, 232};
// Its outline in logical picture coordinates (pixel (x, y) covers x .. x + 1).
QPolygonF TopFaceOutline();

}  // namespace beugung::resources::crystal
