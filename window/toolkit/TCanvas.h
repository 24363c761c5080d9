// What a paint box draws on. Coordinates are pixels of the paint box, y
// downward; Scale multiplies everything drawn afterwards.
#pragma once

#include "TColor.h"

namespace toolkit {

struct TPoint {
    int X = 0;
    int Y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
};

class TCanvas {
public:
    virtual ~TCanvas() = default;

    // A solid pen `width` pixels wide with round caps and joins.
    virtual void SetPen(TColor color, int width) = 0;
    // Joined line segments through `count` points.
    virtual void Polyline(const TPoint* points, int count) = 0;
    virtual void Scale(double factor) = 0;
};

}  // namespace toolkit
