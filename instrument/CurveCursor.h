// The cursor of the instrument's diagram: a point of the chosen series the
// user steps through with the arrow keys, Home and End, or points at with
// the mouse or a finger; its value and intensity stand under the diagram.
// The same rules in both editions.
#pragma once

#include "CurveSession.h"
#include "Placement.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace beugung {

enum class CursorMove { Previous, Next, First, Last };

// The point a key moves the cursor to among `count` points in the order of
// their values; none without points. Without a cursor, Next and Previous
// start at the first and the last point.
std::optional<std::size_t> MovedCursor(std::optional<std::size_t> at, std::size_t count, CursorMove move);

// The point nearest to `pixel` within `reach` pixels, where `placement`
// draws `values`; none farther.
std::optional<std::size_t> PointedAt(const plot::Placement& placement, const std::vector<plot::Point>& values,
                                     plot::Point pixel, double reach);

// After the points changed: the index of the point with the x the cursor
// was on, or none.
std::optional<std::size_t> KeptCursor(std::optional<double> x, const std::vector<plot::Point>& values);

// The cursor's points: those of the chosen series, in the diagram's units;
// and the line under the diagram for point `index`: "Cursor: 54 V –
// Intensität 9,392", empty for none.
std::vector<plot::Point> CursorPoints(const CurveSession& session);
std::string CursorPointText(const CurveSession& session, std::size_t index);
std::string CursorLine(const std::string& pointText);

}  // namespace beugung
