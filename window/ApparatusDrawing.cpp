#include "ApparatusDrawing.h"

#include <QPainter>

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

void DrawFigure(QPainter& painter, const ScreenOutline& p)
{
    QPen pen(QColor(255, 255, 255), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPolyline(&p[0], 6);  // the box, open toward the crystal
    pen.setColor(QColor(255, 255, 0));
    painter.setPen(pen);
    painter.drawPolyline(&p[6], 3);  // the arrow head
    painter.drawLine(p[9], p[10]);   // the beam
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
        screen[n] = QPoint(static_cast<int>(std::nearbyint(rotated[n].X)),
                           height - static_cast<int>(std::nearbyint(rotated[n].Y)));
    }
    return screen;
}

void ApparatusDrawing::Paint(QPainter& painter, int height) const
{
    if (!HasRotated)
        return;
    // Crisp pixel lines at 96 dpi and the design size; smooth ones where the
    // screen is finer or the window zoomed.
    const qreal devicePixels = painter.device()->devicePixelRatioF() * painter.worldTransform().m11();
    painter.setRenderHint(QPainter::Antialiasing, devicePixels != 1.0);
    DrawFigure(painter, ToScreen(RotatedDetector, height));
    DrawFigure(painter, ToScreen(RotatedGun, height));
}
