/*
 * Paints intensity curves through a QPainter, as a half-disc polar diagram or as a plot with
 * straight axes. paint() lays down the white ground, title and subtitle and hands the rest of the
 * area to one of the two painting methods. Each of them measures its texts first, derives the
 * plot's geometry from them and then draws from back to front, so later parts cover earlier ones.
 * The helpers share the painter's state: DrawText measures and draws with the font set at that
 * moment, so the font must be set before each call. Pixel coordinates grow downwards.
 */
#include "IntensityPlot.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace beugung::plot {

namespace {

// Every length is a multiple of this unit: an 80th of the target's width (or
// of its height * 4/3 for a wide target), so that a 1200 x 900 picture has
// 15-pixel units and a smaller one keeps its proportions.
double UnitOf(const QRectF& target)
{
    // The smaller of the two measures decides: 1600 x 900 gives 15 like 1200 x 900, while 600 x
    // 900 gives 7.5.
    return std::min(target.width(), target.height() * 4.0 / 3.0) / 80.0;
}

const QColor Ink(30, 30, 30);
const QColor Frame(70, 70, 70);
const QColor Grid(215, 215, 215);
const QColor GridStrong(170, 170, 170);
const QColor Muted(90, 90, 90);

// A step of 1, 2, 2.5 or 5 times a power of ten that splits `span` into at
// most `count` parts.
double NiceStep(double span, double count)
{
    // Written as negations so that NaN is caught too. The answer is always a positive step,
    // without which the tick loops would not end.
    if (!(span > 0) || !(count >= 1))
        return 1;
    // For a span of 37 in at most 6 parts, raw is about 6.17 and magnitude 1; 5 is too small, so
    // the step is 10 and gives 4 parts. The tiny allowance below accepts a factor that rounding
    // has put a hair under raw.
    const double raw = span / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * magnitude >= raw * (1 - 1e-9))
            return factor * magnitude;
    return 10 * magnitude;
}

// The decimals a multiple of `step` needs: 0.25 -> 2, 2.5 -> 1, 20 -> 0.
int DecimalsFor(double step)
{
    // Tries more decimals until the scaled step is whole: 0.25, then 2.5, then 25 gives 2. The
    // tolerance is relative to the step, since a fixed one would take a very small step for zero.
    for (int decimals = 0; decimals < 6; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * scaled)
            return decimals;
    }
    return 6;
}

// The intensity scale: from 0 to a tick at or above every value.
struct Scale {
    // These defaults serve when no curve has a value above zero: ticks from 0 to 1 in steps of
    // 0.2. In either case top and step are positive, so dividing by them is allowed.
    double top = 1;
    double step = 0.2;
    int decimals = 1;
};

Scale IntensityScale(const std::vector<PlotCurve>& curves, double ticks)
{
    // Infinite and NaN values are passed over, since one infinite point would flatten the rest.
    // Negative values do not count, as the scale begins at 0.
    double maximum = 0;
    for (const PlotCurve& curve : curves)
        for (const QPointF& p : curve.points)
            if (std::isfinite(p.y()))
                maximum = std::max(maximum, p.y());
    Scale scale;
    if (!(maximum > 0))
        return scale;
    scale.step = NiceStep(maximum, ticks);
    // Rounds up to a whole number of steps: a maximum of 37 with step 10 gives 40. The factor just
    // below 1 keeps a maximum of 40 at 40 when rounding makes the quotient a little more than 4.
    scale.top = std::ceil(maximum / scale.step * (1 - 1e-12)) * scale.step;
    scale.decimals = DecimalsFor(scale.step);
    return scale;
}

QFont FontOf(const QString& family, double pixels, bool bold = false)
{
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    if (family.isEmpty())
        font.setStyleHint(QFont::SansSerif);
    // Sized in pixels, so text keeps its proportion to the unit whatever resolution the paint
    // device reports. Qt does not accept a size of 0, hence the lower limit of 1 for tiny
    // pictures.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

// The advance width and the font's full line height, not the outline of the ink. Texts in one font
// therefore have equal heights and line up in rows.
QSizeF TextSize(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

// Draws `text` so that the point `anchor` lies at the side or corner of its
// box that `alignment` names (Qt::AlignLeft | Qt::AlignTop: the top-left
// corner; Qt::AlignCenter: the middle).
QRectF DrawText(QPainter& painter, const QPointF& anchor, Qt::Alignment alignment, const QString& text)
{
    // Measures with the font the painter will draw with. The box is returned so that paint() can
    // stack the next text below it.
    const QSizeF size = TextSize(painter.font(), text);
    // Starts from the centred position, so a missing or centred flag needs no case. With anchor x
    // 100 and width 40 the box begins at 80; AlignLeft makes that 100 and AlignRight 60.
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

QPen CurvePen(int index, double width)
{
    // The palette has seven colours, so curve 7 has the colour of curve 0 again and is told apart
    // by its dashes. Pens 0 to 13 all differ; the 7 here must match the size of the palette.
    QPen pen(IntensityPlot::curveColor(index), width, index >= 7 ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    return pen;
}

// The legend: a short line in each curve's colour and its label.
struct Legend {
    QSizeF size;
    double lineLength = 0;
    double rowHeight = 0;
    double padding = 0;
};

// Works out the box before anything is drawn, because the position of the legend, and in the polar
// diagram the size of the disc, depend on it. PaintLegend needs the same font and unit, or the
// labels will not fit the box.
Legend MeasureLegend(const std::vector<PlotCurve>& curves, const QFont& font, double unit)
{
    Legend legend;
    legend.padding = 0.8 * unit;
    legend.lineLength = 2.6 * unit;
    legend.rowHeight = QFontMetricsF(font).height() * 1.15;
    double widest = 0;
    for (const PlotCurve& curve : curves)
        widest = std::max(widest, TextSize(font, curve.label).width());
    // Padding, line, a gap of 0.6 units, the widest label and padding again. At a unit of 15 that
    // is 72 pixels plus the label. PaintLegend uses the same gap of 0.6.
    legend.size = QSizeF(2 * legend.padding + legend.lineLength + 0.6 * unit + widest,
                         2 * legend.padding + legend.rowHeight * static_cast<double>(curves.size()));
    return legend;
}

void PaintLegend(QPainter& painter, const std::vector<PlotCurve>& curves, const Legend& legend, const QFont& font,
                 const QPointF& topLeft, double unit)
{
    if (curves.empty())
        return;
    const QRectF box(topLeft, legend.size);
    painter.setPen(QPen(GridStrong, 0.08 * unit));
    // Almost opaque, so what lies under the legend shows only faintly.
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(box, 0.4 * unit, 0.4 * unit);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(font);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        // The middle of row i, at which both the sample line and its label are centred.
        const double y = box.top() + legend.padding + legend.rowHeight * (static_cast<double>(i) + 0.5);
        const double x = box.left() + legend.padding;
        painter.setPen(CurvePen(static_cast<int>(i), 0.25 * unit));
        painter.drawLine(QPointF(x, y), QPointF(x + legend.lineLength, y));
        painter.setPen(Ink);
        DrawText(painter, QPointF(x + legend.lineLength + 0.6 * unit, y), Qt::AlignLeft | Qt::AlignVCenter,
                 curves[i].label);
    }
}

// Where the legend covers the fewest curve points: one of the four corners of
// the plot area.
QPointF LegendCorner(const QRectF& plot, const QSizeF& size, double inset,
                     const std::vector<std::vector<QPointF>>& drawn)
{
    // The order is the order of preference: top right, top left, bottom right, bottom left.
    const std::array<QPointF, 4> corners = {
        QPointF(plot.right() - inset - size.width(), plot.top() + inset),
        QPointF(plot.left() + inset, plot.top() + inset),
        QPointF(plot.right() - inset - size.width(), plot.bottom() - inset - size.height()),
        QPointF(plot.left() + inset, plot.bottom() - inset - size.height()),
    };
    QPointF best = corners[0];
    // Starts at the largest value, so the first corner is taken at once. Later ones must cover
    // strictly fewer points, so a tie, or a plot without points, stays at the top right.
    std::size_t fewest = SIZE_MAX;
    for (const QPointF& corner : corners) {
        const QRectF box(corner, size);
        std::size_t covered = 0;
        for (const auto& curve : drawn)
            covered += static_cast<std::size_t>(
                std::count_if(curve.begin(), curve.end(), [&](const QPointF& p) { return box.contains(p); }));
        if (covered < fewest) {
            fewest = covered;
            best = corner;
        }
    }
    return best;
}

// Text laid along a circle about `centre`, centred on the top of the circle,
// each letter upright to the circle: the title of the angle scale.
void DrawTextOnArc(QPainter& painter, const QPointF& centre, double radius, const QString& text)
{
    // The radius is that of the letters' base line, and it must not be zero, since arc lengths are
    // divided by it.
    const QFontMetricsF metrics(painter.font());
    const double total = metrics.horizontalAdvance(text);
    // Each letter is placed by its own middle. With a total of 100, a radius of 200 and a first
    // letter 10 wide, that middle lies 45 left of the top, an angle of -0.225 rad or about -13
    // degrees.
    double along = -total / 2;  // arc length from the top, negative to the left
    for (const QChar c : text) {
        const double advance = metrics.horizontalAdvance(c);
        const double angle = (along + advance / 2) / radius;  // rad, from the top, clockwise
        // Translation and rotation add up in the painter, so each letter starts again from the
        // saved state.
        painter.save();
        painter.translate(centre.x() + radius * std::sin(angle), centre.y() - radius * std::cos(angle));
        painter.rotate(angle * 180 / std::numbers::pi);
        painter.drawText(QPointF(-advance / 2, 0), QString(c));
        painter.restore();
        along += advance;
    }
}

}  // namespace

IntensityPlot::IntensityPlot(PlotContent content, QString fontFamily)
    : content_(std::move(content)), fontFamily_(std::move(fontFamily))
{
}

QColor IntensityPlot::curveColor(int index)
{
    // The colour-blind safe set of Okabe and Ito, without its yellow, which
    // vanishes on white paper.
    static const std::array<QColor, 7> colors = {
        QColor(0, 114, 178),   QColor(213, 94, 0),   QColor(0, 158, 115), QColor(204, 121, 167),
        QColor(230, 159, 0),   QColor(86, 180, 233), QColor(0, 0, 0),
    };
    // The remainder leads back to the first colour after the seventh, and abs keeps the subscript
    // in range for a negative index.
    return colors[static_cast<std::size_t>(std::abs(index)) % colors.size()];
}

// Formats the magnitude first and decides on the sign afterwards from the digits left: -2.5 with
// one decimal becomes a minus sign and "2,5", but -0.04 becomes "0,0" without a sign.
QString IntensityPlot::formatNumber(double value, int decimals)
{
    QString text = QString::number(std::abs(value), 'f', decimals);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    const bool zero = text.count(QLatin1Char('0')) + text.count(QLatin1Char(',')) == text.size();
    if (value < 0 && !zero)
        text.prepend(QChar(0x2212));  // minus sign
    return text;
}

void IntensityPlot::paint(QPainter& painter, const QRectF& target) const
{
    // Paired with the restore at the end, so the caller's pen, font and render hints come back
    // unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(target, Qt::white);

    const double unit = UnitOf(target);
    const double padding = 1.6 * unit;
    // The lower edge of what has been drawn so far. Title and subtitle each move it down, and the
    // plot begins below it, so an absent subtitle leaves no gap.
    double top = target.top() + padding;

    painter.setPen(Ink);
    painter.setFont(FontOf(fontFamily_, 2.0 * unit, true));
    top = DrawText(painter, QPointF(target.center().x(), top), Qt::AlignHCenter | Qt::AlignTop, content_.title)
              .bottom();
    if (!content_.subtitle.isEmpty()) {
        painter.setPen(Muted);
        painter.setFont(FontOf(fontFamily_, 1.35 * unit));
        top = DrawText(painter, QPointF(target.center().x(), top + 0.3 * unit), Qt::AlignHCenter | Qt::AlignTop,
                       content_.subtitle)
                  .bottom();
    }
    // What is left for the plot and its labels: 1.6 units of margin at the sides and below, 1.2
    // units under the headings.
    const QRectF area(QPointF(target.left() + padding, top + 1.2 * unit),
                      QPointF(target.right() - padding, target.bottom() - padding));
    if (content_.kind == PlotKind::Polar)
        paintPolar(painter, area, unit);
    else
        paintCartesian(painter, area, unit);
    painter.restore();
}

void IntensityPlot::paintCartesian(QPainter& painter, const QRectF& area, double unit) const
{
    const QFont tickFont = FontOf(fontFamily_, 1.25 * unit);
    const QFont labelFont = FontOf(fontFamily_, 1.45 * unit);
    const QFont legendFont = FontOf(fontFamily_, 1.3 * unit);
    const double tickHeight = QFontMetricsF(tickFont).height();
    const double labelHeight = QFontMetricsF(labelFont).height();
    const double gap = 0.6 * unit;

    const double xMin = content_.xMin;
    // An empty or reversed range is widened to 1, so that mapX does not divide by zero.
    const double xMax = content_.xMax > content_.xMin ? content_.xMax : content_.xMin + 1;

    // Intensity ticks, then the room their labels need on the left.
    QRectF plot(area);
    // About one tick per 5.5 units of height, but at least 2. It uses the height of the whole area
    // because the plot's own left edge depends on the labels of this scale.
    const Scale scale = IntensityScale(content_.curves, std::max(2.0, area.height() / (5.5 * unit)));
    double widest = 0;
    // Runs through the same values as the drawing loop below, so the margin fits the widest label
    // that appears. The allowance on the limit keeps the top tick when repeated addition ends
    // slightly above it.
    for (double y = 0; y <= scale.top * (1 + 1e-9); y += scale.step)
        widest = std::max(widest, TextSize(tickFont, formatNumber(y, scale.decimals)).width());
    // From left to right: the turned axis title, a gap, the tick labels, a gap and the tick marks
    // of 0.4 units. Title and ticks below are drawn at matching distances.
    plot.setLeft(area.left() + labelHeight + gap + widest + gap + 0.4 * unit);
    plot.setBottom(area.bottom() - labelHeight - gap - tickHeight - 0.7 * unit);
    plot.setTop(area.top() + 0.5 * unit);
    plot.setRight(area.right() - 1.5 * unit);

    const auto mapX = [&](double x) { return plot.left() + (x - xMin) / (xMax - xMin) * plot.width(); };
    // Intensity 0 lies on the bottom edge and scale.top on the top edge; the subtraction turns the
    // axis upwards.
    const auto mapY = [&](double y) { return plot.bottom() - y / scale.top * plot.height(); };

    // Grid and ticks.
    const double xStep = NiceStep(xMax - xMin, std::max(2.0, plot.width() / (7.0 * unit)));
    const int xDecimals = DecimalsFor(xStep);
    painter.setFont(tickFont);
    // Starts at the first multiple of the step inside the range: -90 to 90 in steps of 20 gives
    // -80, -60 and so on to 80. The allowances keep a tick that falls exactly on either end.
    for (double x = std::ceil(xMin / xStep - 1e-9) * xStep; x <= xMax + 1e-9 * xStep; x += xStep) {
        const double px = mapX(x);
        painter.setPen(QPen(Grid, 0.08 * unit));
        painter.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
        painter.setPen(QPen(Frame, 0.1 * unit));
        painter.drawLine(QPointF(px, plot.bottom()), QPointF(px, plot.bottom() + 0.4 * unit));
        painter.setPen(Ink);
        DrawText(painter, QPointF(px, plot.bottom() + 0.4 * unit + 0.3 * unit), Qt::AlignHCenter | Qt::AlignTop,
                 formatNumber(x, xDecimals));
    }
    for (double y = 0; y <= scale.top * (1 + 1e-9); y += scale.step) {
        const double py = mapY(y);
        painter.setPen(QPen(Grid, 0.08 * unit));
        painter.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
        painter.setPen(QPen(Frame, 0.1 * unit));
        painter.drawLine(QPointF(plot.left() - 0.4 * unit, py), QPointF(plot.left(), py));
        painter.setPen(Ink);
        DrawText(painter, QPointF(plot.left() - 0.4 * unit - gap, py), Qt::AlignRight | Qt::AlignVCenter,
                 formatNumber(y, scale.decimals));
    }

    // Axis titles.
    painter.setFont(labelFont);
    painter.setPen(Ink);
    DrawText(painter, QPointF(plot.center().x(), area.bottom()), Qt::AlignHCenter | Qt::AlignBottom,
             content_.xLabel);
    // The title is drawn about a moved and turned origin so that it reads upwards. The restore
    // keeps this from affecting the curves.
    painter.save();
    painter.translate(area.left() + labelHeight / 2, plot.center().y());
    painter.rotate(-90);
    DrawText(painter, QPointF(0, 0), Qt::AlignCenter, content_.yLabel);
    painter.restore();

    // Curves, clipped to the frame.
    std::vector<std::vector<QPointF>> drawn;
    painter.save();
    // Reaches 0.2 units past the frame, more than half a curve's width, so a curve running along
    // the edge keeps its full thickness.
    painter.setClipRect(plot.adjusted(-0.2 * unit, -0.2 * unit, 0.2 * unit, 0.2 * unit));
    for (std::size_t i = 0; i < content_.curves.size(); ++i) {
        QPolygonF line;
        for (const QPointF& p : content_.curves[i].points)
            line << QPointF(mapX(p.x()), mapY(p.y()));
        // Keeps the pixel positions for LegendCorner, which counts how many of them each corner
        // would cover.
        drawn.emplace_back(line.begin(), line.end());
        painter.setPen(CurvePen(static_cast<int>(i), 0.22 * unit));
        painter.drawPolyline(line);
    }
    painter.restore();

    // Marks: dashed lines with their values, staggered so that labels of
    // neighbouring marks do not overlap.
    const QFont markFont = FontOf(fontFamily_, 1.2 * unit, true);
    painter.setFont(markFont);
    // Counts labels actually drawn and not marks, so a mark without a label leaves no empty row.
    // Each label sits one row lower than the one before.
    int row = 0;
    for (std::size_t i = 0; i < content_.curves.size(); ++i) {
        const PlotCurve& curve = content_.curves[i];
        // A mark outside the axis is left out; one exactly on either end is drawn.
        if (!curve.markX || *curve.markX < xMin || *curve.markX > xMax)
            continue;
        const QColor color = curveColor(static_cast<int>(i));
        const double px = mapX(*curve.markX);
        QPen pen(color, 0.14 * unit, Qt::DashLine);
        painter.setPen(pen);
        painter.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
        if (!curve.markLabel.isEmpty()) {
            const QSizeF size = TextSize(markFont, curve.markLabel);
            // The label stands right of its line unless it would cross the plot's right edge; then
            // it changes to the left side.
            const bool left = px + 0.4 * unit + size.width() > plot.right();
            const QPointF anchor(left ? px - 0.4 * unit : px + 0.4 * unit,
                                 plot.top() + 0.4 * unit + row * (size.height() + 0.2 * unit));
            const Qt::Alignment alignment = (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 220));
            QRectF box(anchor, size);
            // For a label on the left the anchor is its right edge, so the backing box is moved to
            // end there, as DrawText does with the text.
            if (left)
                box.moveRight(anchor.x());
            painter.drawRect(box.adjusted(-0.2 * unit, 0, 0.2 * unit, 0));
            painter.setBrush(Qt::NoBrush);
            painter.setPen(color);
            DrawText(painter, anchor, alignment, curve.markLabel);
            ++row;
        }
    }

    // Drawn after the curves, so the frame stays unbroken where they touch it.
    painter.setPen(QPen(Frame, 0.12 * unit));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);

    const Legend legend = MeasureLegend(content_.curves, legendFont, unit);
    // Lowers the top of the permitted area by 1.8 units per mark label, so a legend in an upper
    // corner starts below them. Two labels at a unit of 15 take 54 pixels.
    const QPointF corner = LegendCorner(plot.adjusted(0, row * 1.8 * unit, 0, 0), legend.size, unit, drawn);
    PaintLegend(painter, content_.curves, legend, legendFont, corner, unit);
}

void IntensityPlot::paintPolar(QPainter& painter, const QRectF& area, double unit) const
{
    const QFont tickFont = FontOf(fontFamily_, 1.25 * unit);
    const QFont labelFont = FontOf(fontFamily_, 1.45 * unit);
    const QFont legendFont = FontOf(fontFamily_, 1.3 * unit);
    const QFont smallFont = FontOf(fontFamily_, 1.1 * unit);
    const double tickHeight = QFontMetricsF(tickFont).height();
    const double labelHeight = QFontMetricsF(labelFont).height();
    const double gap = 0.6 * unit;
    const double band = 1.4 * unit;  // the crystal below its surface

    // Room around the half disc: the degree labels all round, the arched
    // title of the angle scale above, the crystal, the intensity ticks and
    // their title below.
    const double degreeWidth = TextSize(tickFont, QStringLiteral("\u221290\u00B0")).width();
    // Degree labels and the arched title lie outside the rim, so their room is taken from the area
    // before the radius is chosen.
    const double above = 2 * gap + 1.2 * tickHeight + labelHeight;
    const double below = band + gap + tickHeight + gap + labelHeight;
    const double side = gap + degreeWidth + gap;

    // Measured before the disc, because here the legend stays in the top right corner and the disc
    // gives way to it.
    const Legend legend = MeasureLegend(content_.curves, legendFont, unit);
    const QPointF legendTopLeft(area.right() - legend.size.width(), area.top());

    // The largest half disc that fits and leaves the legend's corner free.
    double radius = std::min((area.width() - 2 * side) / 2, area.height() - above - below);
    QPointF centre;
    // Shrinks the disc by 3 percent at a time until it clears the legend. The limit of 60 tries
    // ends the search at about 16 percent of the first radius.
    for (int attempt = 0; attempt < 60; ++attempt) {
        // Half of the spare height goes above the figure and half below. It is worked out in each
        // round because the spare height grows as the radius shrinks.
        centre = QPointF(area.center().x(), area.top() + (area.height() - above - radius - below) / 2 + above + radius);
        const QPointF corner(legendTopLeft.x(), legendTopLeft.y() + legend.size.height());
        // The legend's lower left corner is its nearest point to the centre; an offset is 0 where
        // the centre already lies beyond that corner's edge. The distance must exceed the radius
        // plus room for the degree labels.
        const double dx = std::max(0.0, corner.x() - centre.x());
        const double dy = std::max(0.0, centre.y() - corner.y());
        if (content_.curves.empty() || std::hypot(dx, dy) > radius + gap + tickHeight)
            break;
        radius *= 0.97;
    }
    // In a very small area the radius above can come out negative. The tick spacing and the arched
    // title divide by lengths built from it, so it is held at 5 units or more.
    radius = std::max(radius, 5 * unit);

    const Scale scale = IntensityScale(content_.curves, std::max(2.0, std::min(6.0, radius / (6.0 * unit))));
    // Angles count from the normal, which points straight up, and are positive to the right: at(0,
    // r) is above the centre, at(90, r) to its right and at(-90, r) to its left.
    const auto at = [&](double degrees, double r) {
        const double angle = degrees * std::numbers::pi / 180;
        return QPointF(centre.x() + r * std::sin(angle), centre.y() - r * std::cos(angle));
    };
    const QRectF disc(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    // Spokes: every 5 degrees faint, every 15 with a label; the normal
    // stronger.
    for (int degrees = -90; degrees <= 90; degrees += 5) {
        const bool major = degrees % 15 == 0;
        painter.setPen(QPen(degrees == 0 ? GridStrong : Grid, (major ? 0.09 : 0.05) * unit));
        // The faint spokes begin halfway out, so the lines do not crowd together at the centre.
        painter.drawLine(at(degrees, major ? 0 : radius * 0.5), at(degrees, radius));
        if (!major)
            continue;
        painter.setFont(tickFont);
        painter.setPen(Ink);
        const QString text = formatNumber(degrees, 0) + QChar(0x00B0);
        const QSizeF size = TextSize(tickFont, text);
        const double angle = degrees * std::numbers::pi / 180;
        // The gap plus half the label's extent along its spoke: half its height at 0 degrees, half
        // its width at 90. Labels of different shape thus keep a similar distance from the rim.
        const double reach =
            gap + 0.5 * (std::abs(std::sin(angle)) * size.width() + std::abs(std::cos(angle)) * size.height());
        QPointF middle = at(degrees, radius + reach);
        // The labels at the ends stand on the base line, clear of the
        // crystal.
        middle.setY(std::min(middle.y(), centre.y() - 0.2 * unit - size.height() / 2));
        DrawText(painter, middle, Qt::AlignCenter, text);
    }

    // Rings at the intensity ticks.
    for (double r = scale.step; r <= scale.top * (1 + 1e-9); r += scale.step) {
        const double pixels = r / scale.top * radius;
        // Compared with an allowance, because the ring's value comes from repeated addition and
        // may miss scale.top slightly. The outermost ring is drawn as the rim.
        const bool outer = r > scale.top * (1 - 1e-9);
        painter.setPen(QPen(outer ? Frame : Grid, (outer ? 0.12 : 0.08) * unit));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right, so this is
        // the upper half circle.
        painter.drawArc(QRectF(centre.x() - pixels, centre.y() - pixels, 2 * pixels, 2 * pixels), 0, 180 * 16);
    }

    // The crystal: a hatched band below its surface, the base line.
    const QRectF crystal(centre.x() - radius - unit, centre.y(), 2 * radius + 2 * unit, band);
    painter.fillRect(crystal, QColor(222, 226, 231));
    // Hatching drawn as lines cut to the band by hand: pattern brushes become
    // bitmap masks in SVG, which several viewers render black, and the SVG
    // generator ignores clipping.
    painter.setPen(QPen(QColor(160, 168, 178), 0.07 * unit));
    // Each line rises at 45 degrees from the lower edge to the upper. Starting one band to the
    // left also hatches the left end, where only the upper part of a line falls inside.
    for (double x = crystal.left() - band; x < crystal.right(); x += 0.5 * unit) {
        // The fractions of the line that lie within the band's ends. With a band of 21 and a start
        // 10.5 left of it, from is 0.5 and only the upper half is drawn.
        const double from = std::max(0.0, (crystal.left() - x) / band);
        const double to = std::min(1.0, (crystal.right() - x) / band);
        if (from < to)
            painter.drawLine(QPointF(x + band * from, crystal.bottom() - band * from),
                             QPointF(x + band * to, crystal.bottom() - band * to));
    }
    painter.setPen(QPen(Frame, 0.18 * unit));
    painter.drawLine(crystal.topLeft(), crystal.topRight());
    painter.setFont(smallFont);
    {
        const QString name = QStringLiteral("Nickelkristall");
        const QSizeF size = TextSize(smallFont, name);
        const QRectF box(QPointF(crystal.left() + 0.6 * unit, crystal.center().y() - size.height() / 2), size);
        // Covers the hatching behind the name with the band's own colour.
        painter.fillRect(box.adjusted(-0.3 * unit, 0, 0.3 * unit, 0), QColor(222, 226, 231));
        painter.setPen(Muted);
        DrawText(painter, box.topLeft(), Qt::AlignLeft | Qt::AlignTop, name);
    }

    // Intensity ticks along the base line, to both sides of the centre.
    painter.setFont(tickFont);
    const double tickTop = crystal.bottom() + 0.3 * unit;
    const double labelWidth = TextSize(tickFont, formatNumber(scale.top, scale.decimals)).width();
    // Thins out the labels when rings lie close together. With 40 pixels between ticks, a label of
    // 50 and a unit of 15, 65 / 40 rounds up to 2, so every second tick is labelled.
    const int every = std::max(1, static_cast<int>(std::ceil((labelWidth + unit) / (scale.step / scale.top * radius))));
    int index = 0;
    for (double r = 0; r <= scale.top * (1 + 1e-9); r += scale.step, ++index) {
        const double pixels = r / scale.top * radius;
        for (int sign : {-1, 1}) {
            // The tick at 0 belongs to both sides and is drawn once.
            if (r == 0 && sign < 0)
                continue;
            const double x = centre.x() + sign * pixels;
            painter.setPen(QPen(Frame, 0.1 * unit));
            painter.drawLine(QPointF(x, centre.y()), QPointF(x, tickTop));
            // The outermost tick has its label even when the thinning would skip it, so the end of
            // the scale can be read.
            if (index % every == 0 || r > scale.top * (1 - 1e-9)) {
                painter.setPen(Ink);
                DrawText(painter, QPointF(x, tickTop + 0.15 * unit), Qt::AlignHCenter | Qt::AlignTop,
                         formatNumber(r, scale.decimals));
            }
        }
    }
    painter.setFont(labelFont);
    painter.setPen(Ink);
    DrawText(painter, QPointF(centre.x(), tickTop + tickHeight + gap), Qt::AlignHCenter | Qt::AlignTop,
             content_.yLabel);
    // Lies beyond the degree labels. The font's descent is added because DrawTextOnArc takes the
    // radius of the base line and letters such as "g" reach below it.
    DrawTextOnArc(painter, centre, radius + 2 * gap + 1.2 * tickHeight + QFontMetricsF(labelFont).descent(),
                  content_.xLabel);

    // The incoming electrons: from the source's side towards the crystal.
    if (content_.beamAngle) {
        // The sign is turned because the beam arrives on the side opposite to positive detector
        // angles: an angle of 30 is drawn at -30, to the left of the normal.
        const double beam = -*content_.beamAngle;
        const QColor color(110, 110, 110);
        const QPointF from = at(beam, radius);
        // Ends a little short of the centre, and the arrow's tip is placed at this point.
        const QPointF to = at(beam, 0.03 * radius);
        painter.setPen(QPen(color, 0.14 * unit, Qt::DashLine, Qt::FlatCap));
        painter.drawLine(from, to);
        const double angle = beam * std::numbers::pi / 180;
        const QPointF along(std::sin(angle), -std::cos(angle));  // outwards
        // At right angles to `along` and also of length 1, so the arrowhead is 1.1 units long and
        // 0.8 times that wide at its base.
        const QPointF across(-along.y(), along.x());
        const double head = 1.1 * unit;
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF{to, to + along * head + across * head * 0.4, to + along * head - across * head * 0.4});
        painter.setBrush(Qt::NoBrush);
        painter.setFont(smallFont);
        painter.setPen(color);
        painter.save();
        const QPointF label = at(beam, radius * 0.62);
        painter.translate(label);
        // Along the beam, reading from the rim inwards on the left half.
        painter.rotate(beam - 90);
        DrawText(painter, QPointF(0, -0.3 * unit), Qt::AlignHCenter | Qt::AlignBottom,
                 QStringLiteral("Elektronenstrahl"));
        painter.restore();
    }

    // The curves.
    painter.save();
    QPainterPath clip;
    clip.moveTo(centre);
    // One unit larger than the disc, so a curve at the rim keeps its full width. Unlike drawArc,
    // arcTo takes whole degrees; closing the path cuts it off along the base line.
    clip.arcTo(disc.adjusted(-unit, -unit, unit, unit), 0, 180);
    clip.closeSubpath();
    painter.setClipPath(clip);
    for (std::size_t i = 0; i < content_.curves.size(); ++i) {
        QPolygonF line;
        // A point's x is its angle in degrees and its y the intensity, scaled so that scale.top
        // lies on the rim. This is the same scale as that of the rings and ticks.
        for (const QPointF& p : content_.curves[i].points)
            line << at(p.x(), p.y() / scale.top * radius);
        painter.setPen(CurvePen(static_cast<int>(i), 0.22 * unit));
        painter.drawPolyline(line);
    }
    painter.restore();

    // Painted last, at the place the radius was chosen to leave free.
    PaintLegend(painter, content_.curves, legend, legendFont, legendTopLeft, unit);
}

}  // namespace beugung::plot
