// Zoom of the whole window content, for projectors and large screens. Every
// place, size and font of the window definition is multiplied by one factor;
// at 1 everything is exactly as designed.
#pragma once

#include "ZoomEdge.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

namespace zoom {

// The steps of Ctrl+Plus and Ctrl+Minus, in per cent.
inline constexpr std::array<int, 7> StepsPercent = {100, 125, 150, 175, 200, 250, 300};

// "An Fenster anpassen" and the command line may leave the steps, within these bounds.
inline constexpr double Smallest = 0.25;
inline constexpr double Largest = 4.0;

// A rectangle of the design at the zoom: its edges as Edge gives them.
QRect Rect(const QRect& design, double factor);

// The next step above or below `factor`; the last step when there is none.
double Next(double factor);
double Previous(double factor);

// Whether Next enlarges `factor` and Previous reduces it: not at or beyond
// the last step in that direction.
bool CanEnlarge(double factor);
bool CanReduce(double factor);

// The start-up zoom of the command line: a whole number of per cent from
// Smallest to Largest ("150", also "150%"), or "fit"; nothing if the text is
// neither.
struct StartZoom {
    bool fit = false;
    double factor = 1.0;
};
std::optional<StartZoom> ParseStartZoom(const QString& text);

// The largest factor at which `designSize` fits into `available` (both in
// logical pixels), limited to Smallest .. Largest.
double Fit(QSize designSize, QSize available);

}  // namespace zoom
