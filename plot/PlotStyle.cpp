#include "PlotStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>

namespace beugung::plot::style {

double UnitOf(const QRectF& target)
{
    return std::min(target.width(), target.height() * 4.0 / 3.0) / 80.0;
}

QColor CurveColor(int index)
{
    // The colour-blind safe set of Okabe and Ito, without its yellow, which
    // vanishes on white paper, and with a dark wine red in its place, which
    // stays apart from the others by its lightness.
    static const std::array<QColor, PaletteSize> colors = {
        QColor(0, 114, 178),   QColor(213, 94, 0),   QColor(0, 158, 115), QColor(204, 121, 167),
        QColor(230, 159, 0),   QColor(86, 180, 233), QColor(0, 0, 0),     QColor(136, 34, 85),
    };
    return colors[static_cast<std::size_t>(std::abs(index)) % colors.size()];
}

int ColorIndexOf(const PlotCurve& curve, std::size_t position)
{
    return curve.colorIndex >= 0 ? curve.colorIndex : static_cast<int>(position);
}

QPen CurvePen(int colorIndex, bool dashed, double width, bool light)
{
    QColor color = CurveColor(colorIndex);
    if (light)
        color = QColor((color.red() + 255) / 2, (color.green() + 255) / 2, (color.blue() + 255) / 2);
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (dashed)
        pen.setDashPattern({4.0, 2.5});
    else if (colorIndex >= PaletteSize)
        pen.setStyle(Qt::DashLine);
    return pen;
}

QFont FontOf(const QString& family, double pixels, bool bold)
{
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    if (family.isEmpty())
        font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

QSizeF TextSize(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

QRectF DrawText(QPainter& painter, const QPointF& anchor, Qt::Alignment alignment, const QString& text)
{
    const QSizeF size = TextSize(painter.font(), text);
    double x = anchor.x() - size.width() / 2;
    if (alignment & Qt::AlignLeft)
        x = anchor.x();
    else if (alignment & Qt::AlignRight)
        x = anchor.x() - size.width();
    double y = anchor.y() - size.height() / 2;
    if (alignment & Qt::AlignTop)
        y = anchor.y();
    else if (alignment & Qt::AlignBottom)
        y = anchor.y() - size.height();
    const QRectF box(QPointF(x, y), size);
    painter.drawText(box, Qt::AlignCenter, text);
    return box;
}

namespace {

struct LegendRow {
    QString label;
    QPen pen;
};

std::vector<LegendRow> LegendRows(const PlotContent& content, double unit)
{
    std::vector<LegendRow> rows;
    for (std::size_t i = 0; i < content.curves.size(); ++i) {
        const PlotCurve& curve = content.curves[i];
        if (!curve.label.empty())
            rows.push_back({ToQt(curve.label), CurvePen(ColorIndexOf(curve, i), curve.dashed, 0.25 * unit, curve.light)});
    }
    const bool anyDashed = std::any_of(content.curves.begin(), content.curves.end(),
                                       [](const PlotCurve& curve) { return curve.dashed; });
    if (anyDashed && !content.dashedLegend.empty()) {
        QPen pen(Muted, 0.25 * unit, Qt::SolidLine, Qt::FlatCap);
        pen.setDashPattern({4.0, 2.5});
        rows.push_back({ToQt(content.dashedLegend), pen});
    }
    return rows;
}

}  // namespace

Legend MeasureLegend(const PlotContent& content, const QFont& font, double unit)
{
    Legend legend;
    legend.padding = 0.8 * unit;
    legend.lineLength = 2.6 * unit;
    legend.rowHeight = QFontMetricsF(font).height() * 1.15;
    const std::vector<LegendRow> rows = LegendRows(content, unit);
    legend.rows = static_cast<int>(rows.size());
    double widest = 0;
    for (const LegendRow& row : rows)
        widest = std::max(widest, TextSize(font, row.label).width());
    legend.size = QSizeF(2 * legend.padding + legend.lineLength + 0.6 * unit + widest,
                         2 * legend.padding + legend.rowHeight * legend.rows);
    return legend;
}

void PaintLegend(QPainter& painter, const PlotContent& content, const Legend& legend, const QFont& font,
                 const QPointF& topLeft, double unit)
{
    if (legend.rows == 0)
        return;
    const QRectF box(topLeft, legend.size);
    painter.setPen(QPen(GridStrong, 0.08 * unit));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(box, 0.4 * unit, 0.4 * unit);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(font);
    const std::vector<LegendRow> rows = LegendRows(content, unit);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double y = box.top() + legend.padding + legend.rowHeight * (static_cast<double>(i) + 0.5);
        const double x = box.left() + legend.padding;
        painter.setPen(rows[i].pen);
        painter.drawLine(QPointF(x, y), QPointF(x + legend.lineLength, y));
        painter.setPen(Ink);
        DrawText(painter, QPointF(x + legend.lineLength + 0.6 * unit, y), Qt::AlignLeft | Qt::AlignVCenter,
                 rows[i].label);
    }
}

QPolygonF Thinned(const QPolygonF& line, double spacing)
{
    if (line.size() < 3)
        return line;
    QPolygonF kept;
    kept.reserve(line.size());
    kept << line.front();
    const double squared = spacing * spacing;
    for (qsizetype i = 1; i + 1 < line.size(); ++i) {
        const QPointF d = line[i] - kept.back();
        if (d.x() * d.x() + d.y() * d.y() >= squared)
            kept << line[i];
    }
    kept << line.back();
    return kept;
}

void StrokeCurve(QPainter& painter, const QPolygonF& line, QPen pen, bool segments)
{
    // A dash pattern runs on along a polyline but starts afresh in every
    // segment; dashed curves stay polylines.
    if (!segments || pen.style() != Qt::SolidLine) {
        painter.setPen(pen);
        painter.drawPolyline(line);
        return;
    }
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    QVarLengthArray<QLineF, 256> lines;
    for (qsizetype i = 1; i < line.size(); ++i)
        lines.append(QLineF(line[i - 1], line[i]));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void PaintCurrent(QPainter& painter, const QPointF& at, int colorIndex, double unit)
{
    painter.setPen(QPen(CurveColor(colorIndex), 0.25 * unit));
    painter.setBrush(QColor(255, 255, 255, 160));
    painter.drawEllipse(at, 0.7 * unit, 0.7 * unit);
    painter.setBrush(Qt::NoBrush);
}

void PaintPeak(QPainter& painter, const QPointF& at, int colorIndex, double unit)
{
    const double size = 0.9 * unit;
    const QPointF tip(at.x(), at.y() - 0.5 * unit);
    painter.setPen(QPen(Qt::white, 0.12 * unit));
    painter.setBrush(CurveColor(colorIndex));
    painter.drawPolygon(QPolygonF{tip, tip + QPointF(-0.6 * size, -size), tip + QPointF(0.6 * size, -size)});
    painter.setBrush(Qt::NoBrush);
}

void PaintCursor(QPainter& painter, const QPointF& at, const QString& text, int colorIndex, double unit,
                 const QRectF& bounds, const QFont& font)
{
    const QColor color = CurveColor(colorIndex);
    painter.setPen(QPen(color, 0.18 * unit));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, 0.9 * unit, 0.9 * unit);
    painter.drawLine(at - QPointF(1.6 * unit, 0), at - QPointF(0.9 * unit, 0));
    painter.drawLine(at + QPointF(0.9 * unit, 0), at + QPointF(1.6 * unit, 0));
    painter.drawLine(at - QPointF(0, 1.6 * unit), at - QPointF(0, 0.9 * unit));
    painter.drawLine(at + QPointF(0, 0.9 * unit), at + QPointF(0, 1.6 * unit));
    if (text.isEmpty())
        return;
    painter.setFont(font);
    const QSizeF size = TextSize(font, text) + QSizeF(unit, 0.4 * unit);
    // Above right of the point, or wherever the box stays inside the bounds.
    QRectF box(QPointF(at.x() + 1.2 * unit, at.y() - 1.2 * unit - size.height()), size);
    if (box.right() > bounds.right())
        box.moveRight(at.x() - 1.2 * unit);
    if (box.top() < bounds.top())
        box.moveTop(at.y() + 1.2 * unit);
    box.moveLeft(std::max(box.left(), bounds.left()));
    box.moveBottom(std::min(box.bottom(), bounds.bottom()));
    painter.setPen(QPen(color, 0.1 * unit));
    painter.setBrush(QColor(255, 255, 255, 240));
    painter.drawRoundedRect(box, 0.3 * unit, 0.3 * unit);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Ink);
    DrawText(painter, box.center(), Qt::AlignCenter, text);
}

void PaintPointMarks(QPainter& painter, const std::vector<QPointF>& points, int colorIndex, double unit)
{
    // Without antialiasing: thousands of small squares stay cheap to draw.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CurveColor(colorIndex));
    // Marks that would overlap the one before say nothing more: a dense
    // series shows as its line.
    const double half = std::max(1.0, 0.22 * unit);
    const double apart = 4 * half;
    QPointF last(-1e9, -1e9);
    for (const QPointF& p : points) {
        if (std::abs(p.x() - last.x()) < apart && std::abs(p.y() - last.y()) < apart)
            continue;
        painter.drawRect(QRectF(p.x() - half, p.y() - half, 2 * half, 2 * half));
        last = p;
    }
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}

void PaintCurves(QPainter& painter, const PlotContent& content, bool live, double unit,
                 const std::function<QPointF(const Point&)>& map, std::vector<std::vector<QPointF>>* drawn)
{
    for (std::size_t i = 0; i < content.curves.size(); ++i) {
        const PlotCurve& curve = content.curves[i];
        if (curve.live != live)
            continue;
        QPolygonF line;
        line.reserve(static_cast<qsizetype>(curve.points.size()));
        for (const Point& p : curve.points)
            line << map(p);
        if (drawn != nullptr)
            drawn->emplace_back(line.begin(), line.end());
        const int color = ColorIndexOf(curve, i);
        StrokeCurve(painter, content.segmentStrokes ? Thinned(line, 1.0) : line,
                    CurvePen(color, curve.dashed, 0.22 * unit, curve.light), content.segmentStrokes);
        if (curve.pointMarks)
            PaintPointMarks(painter, {line.begin(), line.end()}, color, unit);
        if (curve.peak)
            PaintPeak(painter, map(*curve.peak), color, unit);
    }
}

}  // namespace beugung::plot::style
