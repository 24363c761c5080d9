// The diagrams' points and rectangles: those of the drawing interface.
#pragma once

#include "Shapes.h"

namespace beugung::plot {

using draw::Point;
using draw::Rect;

}  // namespace beugung::plot
