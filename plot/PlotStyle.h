// What every diagram kind draws alike: the length unit, colours, pens, fonts,
// text placement and the legend (Scale.h: the scales and their numbers).
// Everything is drawn through the drawing interface (draw/Canvas.h).
#pragma once

#include "Canvas.h"
#include "PlotContent.h"
#include "Scale.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace beugung::plot::style {

using draw::Canvas;
using draw::Color;
using draw::Font;
using draw::Pen;
using draw::Size;

// Every length is a multiple of this unit: an 80th of the target's width (or
// of its height * 4/3 for a wide target), so that a 1200 x 900 picture has
// 15-pixel units and a smaller one keeps its proportions.
double UnitOf(const Rect& target);

inline constexpr Color Ink{30, 30, 30};
inline constexpr Color Frame{70, 70, 70};
inline constexpr Color Grid{215, 215, 215};
inline constexpr Color GridStrong{170, 170, 170};
inline constexpr Color Muted{90, 90, 90};
// The crystal below the polar diagram's base line: its band and hatching.
inline constexpr Color CrystalFill{222, 226, 231};
inline constexpr Color CrystalHatching{160, 168, 178};
// The incoming electron beam drawn into the polar diagram.
inline constexpr Color Beam{110, 110, 110};

// The colour of palette entry `index`: colours that stay apart for
// colour-blind readers and in greyscale print; after eight they repeat.
inline constexpr int PaletteSize = 8;
Color CurveColor(int index);

// The palette entry of curve `position` in the content's list.
int ColorIndexOf(const PlotCurve& curve, std::size_t position);

// Solid, or dashed for a time-averaged curve and for the palette's second
// round (entries 8 and up); `light` mixes the colour halfway to white.
Pen CurvePen(int colorIndex, bool dashed, double width, bool light = false);

// `family` empty: the target's default sans serif; the size rounded to
// whole pixels.
Font FontOf(const std::string& family, double pixels, bool bold = false);

// The advance and the line height of `text`.
Size TextSize(const Canvas& canvas, const Font& font, std::string_view text);
// The height of a line of the font.
double LineHeight(const Canvas& canvas, const Font& font);

// Draws `text` in the canvas's font so that the point `anchor` lies at the
// side or corner of its box that `alignment` names (draw::AlignLeft |
// draw::AlignTop: the top-left corner; draw::AlignCenter: the middle).
// Returns the box.
Rect DrawText(Canvas& canvas, Point anchor, unsigned alignment, std::string_view text);
// `text` broken at its spaces into lines no wider than `width` in `font`; a
// single word wider than that stands on a line of its own.
std::vector<std::string> WrappedLines(const Canvas& canvas, const Font& font, std::string_view text, double width);

// The legend: a short line in each labelled curve's colour and its label,
// then the entry for the dashed curves.
struct Legend {
    Size size;
    double lineLength = 0;
    double rowHeight = 0;
    double padding = 0;
    int rows = 0;
};
Legend MeasureLegend(const Canvas& canvas, const PlotContent& content, const Font& font, double unit);
void PaintLegend(Canvas& canvas, const PlotContent& content, const Legend& legend, const Font& font, Point topLeft,
                 double unit);

// The polyline without the points that lie closer than `spacing` pixels to
// the point kept before them; the first and the last stay. A series of
// 1801 readings has many points per pixel near the centre of a polar
// diagram: thinned to about a pixel apart it looks the same and strokes
// several times faster.
std::vector<Point> Thinned(const std::vector<Point>& line, double spacing);

// Strokes the curve with `pen`: one polyline, or with `segments` each
// segment on its own with square caps (PlotContent::segmentStrokes).
void StrokeCurve(Canvas& canvas, const std::vector<Point>& line, Pen pen, bool segments);

// A small ring about the current reading.
void PaintCurrent(Canvas& canvas, Point at, int colorIndex, double unit);

// A triangle above the highest point of a curve, its tip on the point.
void PaintPeak(Canvas& canvas, Point at, int colorIndex, double unit);

// The pointed-at point: a cross-hair ring and its text in a box beside it,
// kept inside `bounds`.
void PaintCursor(Canvas& canvas, Point at, std::string_view text, int colorIndex, double unit, const Rect& bounds,
                 const Font& font);

// Dots on the points of a curve measured one by one.
void PaintPointMarks(Canvas& canvas, const std::vector<Point>& points, int colorIndex, double unit);

// The curves of `content` that are `live` (or not), each point placed by
// `map` and stroked in its colour and dash, with point marks where asked;
// the canvas's clip stays the caller's. With `drawn`, each curve's placed
// points are added to it.
void PaintCurves(Canvas& canvas, const PlotContent& content, bool live, double unit,
                 const std::function<Point(const Point&)>& map, std::vector<std::vector<Point>>* drawn = nullptr);

}  // namespace beugung::plot::style
