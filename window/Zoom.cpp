/*
 * Converts design geometry, the start-up zoom text and window sizes into zoomed pixels and
 * factors. Rect and Fit both round through Edge, so a factor from Fit is tested with the same
 * rounding that Rect uses.
 */
#include "Zoom.h"

#include <algorithm>
#include <cmath>

namespace zoom {

QRect Rect(const QRect& design, double factor)
{
    const int left = Edge(design.left(), factor);
    const int top = Edge(design.top(), factor);
    // At 1.25, left 10 and width 11 give edges 13 and 26; rounding the width alone would give 14
    // and overlap a neighbour starting at 21.
    const int right = Edge(design.left() + design.width(), factor);
    const int bottom = Edge(design.top() + design.height(), factor);
    return QRect(left, top, right - left, bottom - top);
}

std::optional<StartZoom> ParseStartZoom(const QString& text)
{
    if (text == QLatin1String("fit"))
        return StartZoom{true, 1.0};
    QString number = text;
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    bool ok = false;
    const int percent = number.toInt(&ok);
    if (!ok || percent < Smallest * 100 || percent > Largest * 100)
        return std::nullopt;
    return StartZoom{false, percent / 100.0};
}

double Fit(QSize designSize, QSize available)
{
    if (designSize.isEmpty() || available.isEmpty())
        return 1.0;
    double factor = std::min(double(available.width()) / designSize.width(),
                             double(available.height()) / designSize.height());
    // Clamped up to Smallest, the design may still exceed the available size; the loop stops
    // there.
    factor = std::clamp(factor, Smallest, Largest);
    // Rounding the far edge may add a pixel; give up the last fraction then.
    while (factor > Smallest && (Edge(designSize.width(), factor) > available.width() ||
                                 Edge(designSize.height(), factor) > available.height()))
        factor = std::nextafter(factor, 0.0) - 1e-9;
    return factor;
}

}  // namespace zoom
