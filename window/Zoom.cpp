#include "Zoom.h"

#include <algorithm>
#include <cmath>

namespace zoom {

namespace {
// Factors that differ by less than this are the same step; a fitted factor
// such as 1.2499999 then still zooms in to 1.5, not to 1.25.
constexpr double SameStep = 1e-6;
}

QRect Rect(const QRect& design, double factor)
{
    const int left = Edge(design.left(), factor);
    const int top = Edge(design.top(), factor);
    const int right = Edge(design.left() + design.width(), factor);
    const int bottom = Edge(design.top() + design.height(), factor);
    return QRect(left, top, right - left, bottom - top);
}

double Next(double factor)
{
    for (int percent : StepsPercent)
        if (percent / 100.0 > factor + SameStep)
            return percent / 100.0;
    return StepsPercent.back() / 100.0;
}

double Previous(double factor)
{
    for (auto it = StepsPercent.rbegin(); it != StepsPercent.rend(); ++it)
        if (*it / 100.0 < factor - SameStep)
            return *it / 100.0;
    return StepsPercent.front() / 100.0;
}

bool CanEnlarge(double factor) { return Next(factor) > factor + SameStep; }

bool CanReduce(double factor) { return Previous(factor) < factor - SameStep; }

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
    factor = std::clamp(factor, Smallest, Largest);
    // Rounding the far edge may add a pixel; give up the last fraction then.
    while (factor > Smallest && (Edge(designSize.width(), factor) > available.width() ||
                                 Edge(designSize.height(), factor) > available.height()))
        factor = std::nextafter(factor, 0.0) - 1e-9;
    return factor;
}

}  // namespace zoom
