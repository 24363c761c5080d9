// What every diagram kind draws alike: the length unit, colours, pens, fonts,
// text placement and the legend (Scale.h: the scales and their numbers).
#pragma once

#include "PlotContent.h"
#include "QtGeometry.h"
#include "Scale.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QPainter;

namespace beugung::plot::style {

// Every length is a multiple of this unit: an 80th of the target's width (or
// of its height * 4/3 for a wide target), so that a 1200 x 900 picture has
// 15-pixel units and a smaller one keeps its proportions.
double UnitOf(const QRectF& target);

inline const QColor Ink(30, 30, 30);
inline const QColor Frame(70, 70, 70);
inline const QColor Grid(215, 215, 215);
inline const QColor GridStrong(170, 170, 170);
inline const QColor Muted(90, 90, 90);
// The crystal below the polar diagram's base line: its band and hatching.
inline const QColor CrystalFill(222, 226, 231);
inline const QColor CrystalHatching(160, 168, 178);
// The incoming electron beam drawn into the polar diagram.
inline const QColor Beam(110, 110, 110);

// The colour of palette entry `index`: colours that stay apart for
// colour-blind readers and in greyscale print; after eight they repeat.
inline constexpr int PaletteSize = 8;
QColor CurveColor(int index);

// The palette entry of curve `position` in the content's list.
int ColorIndexOf(const PlotCurve& curve, std::size_t position);

// Solid, or dashed for a time-averaged curve and for the palette's second
// round (entries 8 and up); `light` mixes the colour halfway to white.
QPen CurvePen(int colorIndex, bool dashed, double width, bool light = false);

// `family` empty: the painter's default sans serif.
QFont FontOf(const QString& family, double pixels, bool bold = false);

QSizeF TextSize(const QFont& font, const QString& text);

// Draws `text` so that the point `anchor` lies at the side or corner of its
// box that `alignment` names (Qt::AlignLeft | Qt::AlignTop: the top-left
// corner; Qt::AlignCenter: the middle). Returns the box.
QRectF DrawText(QPainter& painter, const QPointF& anchor, Qt::Alignment alignment, const QString& text);

// The legend: a short line in each labelled curve's colour and its label,
// then the entry for the dashed curves.
struct Legend {
    QSizeF size;
    double lineLength = 0;
    double rowHeight = 0;
    double padding = 0;
    int rows = 0;
};
Legend MeasureLegend(const PlotContent& content, const QFont& font, double unit);
void PaintLegend(QPainter& painter, const PlotContent& content, const Legend& legend, const QFont& font,
                 const QPointF& topLeft, double unit);

// The polyline without the points that lie closer than `spacing` pixels to
// the point kept before them; the first and the last stay. A series of
// 1801 readings has many points per pixel near the centre of a polar
// diagram: thinned to about a pixel apart it looks the same and strokes
// several times faster.
QPolygonF Thinned(const QPolygonF& line, double spacing);

// Strokes the curve with `pen`: one polyline, or with `segments` each
// segment on its own with square caps (PlotContent::segmentStrokes).
void StrokeCurve(QPainter& painter, const QPolygonF& line, QPen pen, bool segments);

// A small ring about the current reading.
void PaintCurrent(QPainter& painter, const QPointF& at, int colorIndex, double unit);

// A triangle above the highest point of a curve, its tip on the point.
void PaintPeak(QPainter& painter, const QPointF& at, int colorIndex, double unit);

// The pointed-at point: a cross-hair ring and its text in a box beside it,
// kept inside `bounds`.
void PaintCursor(QPainter& painter, const QPointF& at, const QString& text, int colorIndex, double unit,
                 const QRectF& bounds, const QFont& font);

// Dots on the points of a curve measured one by one.
void PaintPointMarks(QPainter& painter, const std::vector<QPointF>& points, int colorIndex, double unit);

// The curves of `content` that are `live` (or not), each point placed by
// `map` and stroked in its colour and dash, with point marks where asked;
// the painter's clip stays the caller's. With `drawn`, each curve's placed
// points are added to it.
void PaintCurves(QPainter& painter, const PlotContent& content, bool live, double unit,
                 const std::function<QPointF(const Point&)>& map, std::vector<std::vector<QPointF>>* drawn = nullptr);

}  // namespace beugung::plot::style
