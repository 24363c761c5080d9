// The electron gun and the detector, drawn over the crystal picture.
//
// Each figure is an outline of 11 points standing straight up from the pivot
// where the beam meets the crystal (drawing frame: pixels of the drawing area,
// y upward): a box with an opening toward the crystal (points 0-5), an arrow
// head on the beam (6-8) and the beam (9-10, ending at the pivot). The
// detector is turned clockwise by the detector angle, the gun the other way
// by the incidence angle, so both swing about the pivot like the arms of the
// apparatus.
#pragma once

#include "TCanvas.h"

#include <array>

struct OutlinePoint {
    double X = 0;
    double Y = 0;
};

using Outline = std::array<OutlinePoint, 11>;
using ScreenOutline = std::array<toolkit::TPoint, 11>;

class ApparatusDrawing {
public:
    static constexpr OutlinePoint Pivot{440, 80};

    // Sets OutlineLift, which raises points 0-9 of both figures, and fills
    // the upright outlines.
    void FillOutlines(int outlineLift);

    // Turns both outlines into the rotated copies for the given angles (rad).
    void Rotate(double incidenceAngle, double detectorAngle);

    // A rotated point goes to column [x'] and row height - [y'], [v] rounding
    // to the nearest integer with halves to the even neighbour.
    static ScreenOutline ToScreen(const Outline& rotated, int height);

    // Draws the detector, then the gun on top; nothing before the first Rotate.
    void Paint(toolkit::TCanvas& canvas, int height) const;

    int OutlineLift = 0;
    Outline GunOutline{};
    Outline DetectorOutline{};
    Outline RotatedGun{};
    Outline RotatedDetector{};
    bool HasRotated = false;
};
