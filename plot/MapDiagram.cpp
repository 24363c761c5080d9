#include "MapDiagram.h"

#include "Diagram.h"
#include "Intensity.h"
#include "PlotStyle.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace beugung::plot {

using namespace style;

namespace {

QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Decades of the colour scale below its top: weaker points take the lowest
// colour. Between the ridges the map falls some six decades below the
// brightest spot; four keep the ridges and their side maxima apart.
constexpr double Decades = 4;

// The scale's ends in readout units (Intensity / 10^7), top a power of ten
// at or above the largest value.
struct ColourScale {
    double top = 1;     // log10 of the top
    double bottom = -3;
};

ColourScale ScaleOf(const std::vector<double>& values)
{
    double largest = 0;
    for (const double v : values)
        if (std::isfinite(v))
            largest = std::max(largest, v / static_cast<double>(ReadoutDivisor));
    ColourScale scale;
    if (largest > 0)
        scale.top = std::ceil(std::log10(largest) - 1e-9);
    scale.bottom = scale.top - Decades;
    return scale;
}

double Fraction(const ColourScale& scale, double value)
{
    const double readout = value / static_cast<double>(ReadoutDivisor);
    if (!(readout > 0))
        return 0;
    return std::clamp((std::log10(readout) - scale.bottom) / (scale.top - scale.bottom), 0.0, 1.0);
}

// A power of ten as the scale labels it: "0,001", "1", "1000".
QString PowerText(int exponent)
{
    return Q(FormatNumber(std::pow(10.0, exponent), std::max(0, -exponent)));
}

struct Layout {
    QRectF plot;
    QRectF bar;
    double unit = 1;
};

// The axis ranges: each grid point is the middle of its cell.
double VoltageLow(const map::MapGrid& g) { return g.voltage.from - g.voltage.step / 2.0; }
double VoltageHigh(const map::MapGrid& g) { return g.voltage.to + g.voltage.step / 2.0; }
double DetectorLow(const map::MapGrid& g) { return (g.detector.from - g.detector.step / 2.0) / 10; }
double DetectorHigh(const map::MapGrid& g) { return (g.detector.to + g.detector.step / 2.0) / 10; }

}  // namespace

QColor Viridis(double t)
{
    // A polynomial fit of the viridis scale, within 5 of 255 levels of its
    // tabulated colours.
    t = std::clamp(t, 0.0, 1.0);
    static constexpr double c[7][3] = {
        {0.2777273272234177, 0.005407344544966578, 0.3340998053353061},
        {0.1050930431085774, 1.404613529898575, 1.384590162594685},
        {-0.3308618287255563, 0.214847559468213, 0.09509516302823659},
        {-4.634230498983486, -5.799100973351585, -19.33244095627987},
        {6.228269936347081, 14.17993336680509, 56.69055260068105},
        {4.776384997670288, -13.74514537774601, -65.35303263337234},
        {-5.435455855934631, 4.645852612178535, 26.3124352495832},
    };
    double rgb[3];
    for (int k = 0; k < 3; ++k) {
        double v = c[6][k];
        for (int i = 5; i >= 0; --i)
            v = c[i][k] + t * v;
        rgb[k] = std::clamp(v, 0.0, 1.0);
    }
    return QColor::fromRgbF(static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2]));
}

MapDiagram::MapDiagram(QString fontFamily) : fontFamily_(std::move(fontFamily)) {}

QString MapDiagram::title()
{
    return QStringLiteral("Zeitlich gemittelte Intensit\u00E4t \u00FCber Spannung und Detektorwinkel");
}

QString MapDiagram::subtitle(const map::MapGrid& grid)
{
    return (grid.surfaceOnly ? QStringLiteral("Nickelkristall als 2D-Reflexionsgitter")
                             : QStringLiteral("Nickelkristall als Raumgitter")) +
           QStringLiteral("   \u00B7   ") + Q(IncidenceSetting.label) + QStringLiteral(": ") +
           Q(ValueWithUnit(IncidenceSetting, grid.incidence, ","));
}

namespace {

Layout LayOut(const QRectF& target, const QString& family)
{
    Layout layout;
    const double unit = UnitOf(target);
    layout.unit = unit;
    const double padding = 1.6 * unit;
    const QFont titleFont = FontOf(family, 2.0 * unit, true);
    const QFont subtitleFont = FontOf(family, 1.35 * unit);
    double top = target.top() + padding + QFontMetricsF(titleFont).height() + 0.3 * unit +
                 QFontMetricsF(subtitleFont).height() + 1.2 * unit;
    const DiagramType type(DiagramArea{QRectF(target), unit, family});
    // The detector's scale numbers on the left: "−90" is the widest.
    const double numbers = TextSize(type.tick, QStringLiteral("\u221290")).width();
    const double barNumbers = TextSize(type.tick, PowerText(-6)).width();
    QRectF plot;
    plot.setLeft(target.left() + padding + type.labelHeight + type.gap + numbers + type.gap + 0.4 * unit);
    plot.setTop(top + 0.5 * unit);
    plot.setBottom(target.bottom() - padding - type.labelHeight - type.gap - type.tickHeight - 0.7 * unit);
    const double barWidth = 1.5 * unit;
    const double barSpace = 2.0 * unit + barWidth + 0.4 * unit + type.gap + barNumbers + type.gap + type.labelHeight;
    plot.setRight(target.right() - padding - barSpace);
    layout.plot = plot;
    layout.bar = QRectF(QPointF(plot.right() + 2.0 * unit, plot.top()), QSizeF(barWidth, plot.height()));
    return layout;
}

}  // namespace

QRectF MapDiagram::plotArea(const QRectF& target) const
{
    return LayOut(target, fontFamily_).plot;
}

QPointF MapDiagram::pointOf(int voltage, int detector, const QRectF& target, const map::MapGrid& grid) const
{
    const QRectF plot = plotArea(target);
    return {plot.left() + (voltage - VoltageLow(grid)) / (VoltageHigh(grid) - VoltageLow(grid)) * plot.width(),
            plot.bottom() - (detector / 10.0 - DetectorLow(grid)) / (DetectorHigh(grid) - DetectorLow(grid)) * plot.height()};
}

std::optional<std::pair<int, int>> MapDiagram::settingAt(const QPointF& point, const QRectF& target,
                                                         const map::MapGrid& grid) const
{
    const QRectF plot = plotArea(target);
    if (!plot.contains(point) || grid.points() == 0)
        return std::nullopt;
    const double voltage = VoltageLow(grid) + (point.x() - plot.left()) / plot.width() * (VoltageHigh(grid) - VoltageLow(grid));
    const double degrees =
        DetectorHigh(grid) - (point.y() - plot.top()) / plot.height() * (DetectorHigh(grid) - DetectorLow(grid));
    const int volts = std::clamp(static_cast<int>(std::lround(voltage)), grid.voltage.from, grid.voltage.at(grid.voltage.count() - 1));
    const int tenths = std::clamp(static_cast<int>(std::lround(degrees * 10)), grid.detector.from,
                                  grid.detector.at(grid.detector.count() - 1));
    return std::pair{volts, tenths};
}

void MapDiagram::paint(QPainter& painter, const QRectF& target, const MapPicture& picture) const
{
    const map::MapGrid& grid = picture.grid;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(target, Qt::white);

    const Layout layout = LayOut(target, fontFamily_);
    const double unit = layout.unit;
    const QRectF& plot = layout.plot;
    const DiagramType type(DiagramArea{target, unit, fontFamily_});

    // Titles.
    double top = target.top() + 1.6 * unit;
    painter.setPen(Ink);
    painter.setFont(FontOf(fontFamily_, 2.0 * unit, true));
    top = DrawText(painter, QPointF(target.center().x(), top), Qt::AlignHCenter | Qt::AlignTop, title()).bottom();
    painter.setPen(Muted);
    painter.setFont(FontOf(fontFamily_, 1.35 * unit));
    DrawText(painter, QPointF(target.center().x(), top + 0.3 * unit), Qt::AlignHCenter | Qt::AlignTop,
             subtitle(grid));

    const int rows = grid.voltage.count();
    const int columns = grid.detector.count();
    const double xLow = VoltageLow(grid), xHigh = VoltageHigh(grid);
    const double yLow = DetectorLow(grid), yHigh = DetectorHigh(grid);
    const auto mapX = [&](double volts) { return plot.left() + (volts - xLow) / (xHigh - xLow) * plot.width(); };
    const auto mapY = [&](double degrees) { return plot.bottom() - (degrees - yLow) / (yHigh - yLow) * plot.height(); };

    // The cells: one image pixel per grid point, voltage across, the
    // largest detector angle on top, scaled up without smoothing.
    const ColourScale scale = ScaleOf(picture.values);
    if (rows > 0 && columns > 0 && picture.values.size() == grid.points()) {
        QImage cells(rows, columns, QImage::Format_RGB32);
        for (int c = 0; c < columns; ++c) {
            auto* line = reinterpret_cast<QRgb*>(cells.scanLine(columns - 1 - c));
            for (int r = 0; r < rows; ++r) {
                const double v = picture.values[static_cast<std::size_t>(c) * rows + r];
                line[r] = std::isnan(v) ? qRgb(200, 200, 200) : Viridis(Fraction(scale, v)).rgb();
            }
        }
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(plot, cells);
        painter.restore();
    } else {
        painter.fillRect(plot, QColor(200, 200, 200));
    }

    // Ticks, grid marks and numbers.
    painter.setFont(type.tick);
    const double xStep = NiceStep(xHigh - xLow, std::max(2.0, plot.width() / (7.0 * unit)));
    for (double x = std::ceil(xLow / xStep - 1e-9) * xStep; x <= xHigh + 1e-9 * xStep; x += xStep) {
        const double px = mapX(x);
        painter.setPen(QPen(Frame, 0.1 * unit));
        painter.drawLine(QPointF(px, plot.bottom()), QPointF(px, plot.bottom() + 0.4 * unit));
        painter.setPen(Ink);
        DrawText(painter, QPointF(px, plot.bottom() + 0.7 * unit), Qt::AlignHCenter | Qt::AlignTop,
                 Q(FormatNumber(x, DecimalsFor(xStep))));
    }
    const double yStep = NiceStep(yHigh - yLow, std::max(2.0, plot.height() / (4.0 * unit)));
    for (double y = std::ceil(yLow / yStep - 1e-9) * yStep; y <= yHigh + 1e-9 * yStep; y += yStep) {
        const double py = mapY(y);
        painter.setPen(QPen(Frame, 0.1 * unit));
        painter.drawLine(QPointF(plot.left() - 0.4 * unit, py), QPointF(plot.left(), py));
        painter.setPen(Ink);
        DrawText(painter, QPointF(plot.left() - 0.4 * unit - type.gap, py), Qt::AlignRight | Qt::AlignVCenter,
                 Q(FormatNumber(y, DecimalsFor(yStep))));
    }
    painter.setFont(type.label);
    DrawText(painter, QPointF(plot.center().x(), target.bottom() - 1.6 * unit), Qt::AlignHCenter | Qt::AlignBottom,
             Q(VoltageSetting.label) + QStringLiteral(" in ") + Q(VoltageSetting.unitName));
    painter.save();
    painter.translate(target.left() + 1.6 * unit + type.labelHeight / 2, plot.center().y());
    painter.rotate(-90);
    DrawText(painter, QPointF(0, 0), Qt::AlignCenter,
             Q(DetectorSetting.label) + QStringLiteral(" in ") + Q(DetectorSetting.unitName));
    painter.restore();

    // The orders of the surface grating: thin white lines with a dark edge,
    // readable on every colour of the scale, each labelled where it leaves
    // the plot at the top or the bottom, or else at its high-voltage end.
    painter.save();
    painter.setClipRect(plot);
    const QFont orderFont = FontOf(fontFamily_, 1.15 * unit, true);
    struct Label {
        QPointF at;
        Qt::Alignment alignment;
        QString text;
    };
    std::vector<Label> labels;
    for (const int order : {1, 2, 3, -1, -2, -3}) {
        QPainterPath path;
        bool drawing = false;
        QPointF last;
        const int samples = std::max(200, static_cast<int>(plot.width() / 2));
        for (int i = 0; i <= samples; ++i) {
            const double volts = xLow + (xHigh - xLow) * i / samples;
            const auto angle = map::OrderDetectorAngle(order, grid.incidence, volts);
            if (!angle) {
                drawing = false;
                continue;
            }
            const QPointF p(mapX(volts), mapY(*angle));
            if (drawing)
                path.lineTo(p);
            else
                path.moveTo(p);
            drawing = true;
            last = p;
        }
        if (path.isEmpty())
            continue;
        painter.setPen(QPen(QColor(0, 0, 0, 150), 0.32 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
        painter.setPen(QPen(Qt::white, 0.14 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
        // Where the line is within the plot at the high-voltage side, or its
        // last point inside.
        const QString text = (order < 0 ? QStringLiteral("\u2212%1. Ordnung").arg(-order)
                                        : QStringLiteral("%1. Ordnung").arg(order));
        const QPointF end(std::clamp(last.x(), plot.left(), plot.right()), std::clamp(last.y(), plot.top(), plot.bottom()));
        if (plot.adjusted(-1, -1, 1, 1).contains(last))
            labels.push_back({end, (order > 0 ? Qt::AlignBottom : Qt::AlignTop) | Qt::AlignRight, text});
    }
    painter.setFont(orderFont);
    for (const Label& label : labels) {
        const QPointF anchor = label.at + QPointF(-0.5 * unit, label.alignment & Qt::AlignBottom ? -0.4 * unit : 0.4 * unit);
        const QSizeF size = TextSize(orderFont, label.text);
        QRectF box(QPointF(anchor.x() - size.width(), label.alignment & Qt::AlignBottom ? anchor.y() - size.height() : anchor.y()),
                   size);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 150));
        painter.drawRoundedRect(box.adjusted(-0.3 * unit, 0, 0.3 * unit, 0), 0.3 * unit, 0.3 * unit);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, label.text);
    }

    // The current setting: a ring with a cross, white over dark.
    if (picture.currentVoltage && picture.currentDetector) {
        const QPointF at(mapX(*picture.currentVoltage), mapY(*picture.currentDetector / 10.0));
        const double radius = 0.8 * unit;
        for (const auto& [colour, width] : {std::pair{QColor(0, 0, 0, 200), 0.45 * unit}, std::pair{QColor(Qt::white), 0.2 * unit}}) {
            painter.setPen(QPen(colour, width));
            painter.drawEllipse(at, radius, radius);
            painter.drawLine(at - QPointF(2 * radius, 0), at - QPointF(radius, 0));
            painter.drawLine(at + QPointF(radius, 0), at + QPointF(2 * radius, 0));
            painter.drawLine(at - QPointF(0, 2 * radius), at - QPointF(0, radius));
            painter.drawLine(at + QPointF(0, radius), at + QPointF(0, 2 * radius));
        }
    }
    painter.restore();

    painter.setPen(QPen(Frame, 0.12 * unit));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);

    // The colour bar: the scale from bottom to top, a tick at each decade.
    const QRectF& bar = layout.bar;
    QLinearGradient gradient(bar.bottomLeft(), bar.topLeft());
    for (int i = 0; i <= 32; ++i)
        gradient.setColorAt(i / 32.0, Viridis(i / 32.0));
    painter.fillRect(bar, gradient);
    painter.setPen(QPen(Frame, 0.1 * unit));
    painter.drawRect(bar);
    painter.setFont(type.tick);
    for (int exponent = static_cast<int>(scale.bottom); exponent <= static_cast<int>(scale.top); ++exponent) {
        const double py = bar.bottom() - (exponent - scale.bottom) / (scale.top - scale.bottom) * bar.height();
        painter.setPen(QPen(Frame, 0.1 * unit));
        painter.drawLine(QPointF(bar.right(), py), QPointF(bar.right() + 0.4 * unit, py));
        painter.setPen(Ink);
        QString text = PowerText(exponent);
        if (exponent == static_cast<int>(scale.bottom))
            text = QStringLiteral("\u2264 ") + text;
        DrawText(painter, QPointF(bar.right() + 0.4 * unit + type.gap, py), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    painter.setFont(type.label);
    painter.save();
    painter.translate(target.right() - 1.6 * unit - type.labelHeight / 2, bar.center().y());
    painter.rotate(90);
    DrawText(painter, QPointF(0, 0), Qt::AlignCenter,
             QStringLiteral("zeitlich gemittelte Intensit\u00E4t (logarithmisch)"));
    painter.restore();
    painter.restore();
}

}  // namespace beugung::plot
