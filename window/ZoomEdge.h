// Design coordinates at a zoom factor, for the window on every platform.
#pragma once

#include <algorithm>
#include <cmath>

namespace zoom {

// A design coordinate at the zoom, rounded to the nearest pixel, halves up.
// Edges are rounded, not sizes, so that controls which touch at the design
// size still touch, and a size is the difference of its rounded edges.
inline int Edge(int design, double factor) { return static_cast<int>(std::floor(design * factor + 0.5)); }

// A font's pixel height at the zoom; never below 1.
inline int FontPixels(int design, double factor) { return std::max(1, Edge(design, factor)); }

}  // namespace zoom
