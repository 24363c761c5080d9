/*
 * Keeps the diagram's cursor as an index into the chosen series' points and finds that index by
 * key, by distance in pixels, or by the x it had before the points changed. CursorPoints lists the
 * points in the order of the measured ones, so the same index serves the diagram and
 * CursorPointText. No state is held here: the caller stores the index and has to find it again
 * with KeptCursor when the points change.
 */
#include "CurveCursor.h"

#include "CurveAnalysis.h"
#include "Intensity.h"

#include <algorithm>
#include <cmath>

namespace beugung {

std::optional<std::size_t> MovedCursor(std::optional<std::size_t> at, std::size_t count, CursorMove move)
{
    if (count == 0)
        return std::nullopt;
    const std::size_t last = count - 1;
    switch (move) {
    case CursorMove::First:
        return 0;
    case CursorMove::Last:
        return last;
    case CursorMove::Next:
        // Stops at the end without wrapping: among 5 points, Next from 4 gives min(5, 4) = 4.
        return at ? std::min(*at + 1, last) : 0;
    case CursorMove::Previous:
        // The index is unsigned, so 0 is tested before subtracting. The min pulls back an index
        // from a longer list: 9 among 5 points gives 4.
        return at ? (*at > 0 ? std::min(*at - 1, last) : 0) : last;
    }
    return at;
}

std::optional<std::size_t> PointedAt(const plot::Placement& placement, const std::vector<plot::Point>& values,
                                     plot::Point pixel, double reach)
{
    std::optional<std::size_t> nearest;
    // Starting at reach with a strict comparison leaves out a point exactly at reach; of two
    // equally near points the lower index wins.
    double best = reach;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const plot::Point d = placement.ToPixel(values[i]) - pixel;
        const double distance = std::hypot(d.x, d.y);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

std::optional<std::size_t> KeptCursor(std::optional<double> x, const std::vector<plot::Point>& values)
{
    if (!x)
        return std::nullopt;
    // Exact comparison works because CursorPoints derives the same x from the same held value.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].x == *x)
            return i;
    return std::nullopt;
}

std::vector<plot::Point> CursorPoints(const CurveSession& session)
{
    std::vector<plot::Point> points;
    const Series* chosen = session.Chosen();
    if (chosen == nullptr)
        return points;
    const SettingDescription& description = Describe(chosen->axis);
    points.reserve(chosen->measured.size());
    for (const MeasuredPoint& p : chosen->measured)
        points.push_back({Shown(description, p.value), ReadoutUnits(p.intensity)});
    return points;
}

std::string CursorPointText(const CurveSession& session, std::size_t index)
{
    const Series* chosen = session.Chosen();
    if (chosen == nullptr || index >= chosen->measured.size())
        return {};
    const MeasuredPoint& p = chosen->measured[index];
    return PointText(*chosen, {p.value, p.intensity});
}

std::string CursorLine(const std::string& pointText)
{
    return pointText.empty() ? std::string() : "Cursor: " + pointText;
}

}  // namespace beugung
