// Zoom of the whole window content, for projectors and large screens. Every
// place, size and font of the window definition is multiplied by one factor;
// at 1 everything is exactly as designed.
#pragma once

#include "ZoomEdge.h"
#include "ZoomSteps.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

namespace zoom {

// A rectangle of the design at the zoom: its edges as Edge gives them.
QRect Rect(const QRect& design, double factor);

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
