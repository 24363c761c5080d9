#include "ApparatusDrawing.h"

#include <cmath>

namespace {

Outline Turned(const Outline& outline, double angle)
{
    // Computed in extended precision, stored as doubles. In the drawing frame
    // (y up) a positive angle turns clockwise.
    const long double a = angle;
    const long double c = std::cos(a);
    const long double s = std::sin(a);
    const long double px = ApparatusDrawing::Pivot.X;
    const long double py = ApparatusDrawing::Pivot.Y;
    Outline turned;
    for (std::size_t n = 0; n < outline.size(); ++n) {
        const long double x = outline[n].X;
        const long double y = outline[n].Y;
        turned[n].X = static_cast<double>(c * (x - px) + s * (y - py) + px);
        turned[n].Y = static_cast<double>(-s * (x - px) + c * (y - py) + py);
    }
    return turned;
}

void DrawFigure(toolkit::TCanvas& canvas, const ScreenOutline& p)
{
    canvas.SetPen(0xFFFFFF, 2);
    canvas.Polyline(&p[0], 6);  // the box, open toward the crystal
    canvas.SetPen(0x00FFFF, 2);  // yellow
    canvas.Polyline(&p[6], 3);  // the arrow head
    canvas.Polyline(&p[9], 2);  // the beam
}

}  // namespace

void ApparatusDrawing::FillOutlines(int outlineLift)
{
    OutlineLift = outlineLift;
    const double lift = outlineLift;
    // Gun: a box 16 wide and 40 long, 388 to 428 out from the pivot, the
    // arrow 200 out pointing toward the crystal.
    GunOutline = {{{436, lift + 420}, {432, lift + 420}, {432, lift + 460}, {448, lift + 460},
                   {448, lift + 420}, {444, lift + 420}, {436, lift + 242}, {440, lift + 232},
                   {444, lift + 242}, {440, lift + 425}, {Pivot.X, Pivot.Y}}};
    // Detector: a flat box 20 wide and 12 long, 388 to 400 out, the arrow 210
    // out pointing away from the crystal.
    DetectorOutline = {{{436, lift + 420}, {430, lift + 420}, {430, lift + 432}, {450, lift + 432},
                        {450, lift + 420}, {444, lift + 420}, {436, lift + 232}, {440, lift + 242},
                        {444, lift + 232}, {440, lift + 425}, {Pivot.X, Pivot.Y}}};
}

void ApparatusDrawing::Rotate(double incidenceAngle, double detectorAngle)
{
    RotatedDetector = Turned(DetectorOutline, detectorAngle);
    RotatedGun = Turned(GunOutline, -incidenceAngle);
    HasRotated = true;
}

ScreenOutline ApparatusDrawing::ToScreen(const Outline& rotated, int height)
{
    ScreenOutline screen;
    for (std::size_t n = 0; n < rotated.size(); ++n) {
        // nearbyint rounds in the default mode: halves to even.
        screen[n] = {static_cast<int>(std::nearbyint(rotated[n].X)),
                     height - static_cast<int>(std::nearbyint(rotated[n].Y))};
    }
    return screen;
}

void ApparatusDrawing::Paint(toolkit::TCanvas& canvas, int height) const
{
    if (!HasRotated)
        return;
    DrawFigure(canvas, ToScreen(RotatedDetector, height));
    DrawFigure(canvas, ToScreen(RotatedGun, height));
}
