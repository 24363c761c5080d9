// What a paint box draws on: the window's figures in the pen the window
// definition describes, over the drawing interface (draw/Canvas.h) of the
// back end. Coordinates are pixels of the paint box, y downward; Scale
// multiplies everything drawn afterwards. Each back end places the pen its
// own way (window/toolkit/README.md).
#pragma once

#include "Canvas.h"
#include "TColor.h"

namespace toolkit {

struct TPoint {
    int X = 0;
    int Y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
};

inline beugung::draw::Color ToDrawColor(TColor color)
{
    return {RedOf(color), GreenOf(color), BlueOf(color)};
}

class TCanvas {
public:
    virtual ~TCanvas() = default;

    // A solid pen `width` pixels wide with round caps and joins.
    virtual void SetPen(TColor color, int width) = 0;
    // Joined line segments through `count` points.
    virtual void Polyline(const TPoint* points, int count) = 0;
    virtual void Scale(double factor) = 0;
    // The surface beneath, for anything beyond the figures' pen.
    virtual beugung::draw::Canvas& Surface() = 0;
};

}  // namespace toolkit
