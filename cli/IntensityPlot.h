// Diagrams of the detector intensity for worksheets: a polar diagram against
// the detector angle, or a Cartesian curve against voltage or incidence.
//
// The renderer paints on any QPainter into a target rectangle and scales
// every length with the rectangle, so the same code fills a PNG, an SVG or a
// widget. Numbers are written with a decimal comma, as on a German worksheet.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace beugung::plot {

struct PlotCurve {
    QString label;  // legend entry: "U = 54 V"
    // x: degrees (detector or incidence) or volts; y: the intensity in the
    // units of the window's readout (Intensity / 10^7).
    std::vector<QPointF> points;
    // A value on the x axis to mark, drawn as a dashed line in the curve's
    // colour with `markLabel` beside it (the first-order voltage).
    std::optional<double> markX;
    QString markLabel;
};

enum class PlotKind {
    // The detector angle from the surface normal as polar angle, -90 to 90
    // degrees, the crystal surface as base line, the intensity as radius.
    Polar,
    // x across, intensity up.
    Cartesian,
};

struct PlotContent {
    PlotKind kind = PlotKind::Cartesian;
    QString title;
    QString subtitle;   // the settings held fixed
    QString xLabel;     // polar: the angle
    QString yLabel;     // polar: the radius
    double xMin = 0;    // Cartesian only
    double xMax = 1;
    // Polar only: the direction the electrons come from, in degrees from the
    // normal; drawn on the side of negative detector angles, where the source
    // sits.
    std::optional<double> beamAngle;
    std::vector<PlotCurve> curves;
};

class IntensityPlot {
public:
    // `fontFamily` empty: the painter's default sans serif.
    explicit IntensityPlot(PlotContent content, QString fontFamily = {});

    // Paints the whole diagram, background included, into `target`.
    void paint(QPainter& painter, const QRectF& target) const;

    const PlotContent& content() const { return content_; }

    // The colour of curve `index`: colours that stay apart for colour-blind
    // readers and in greyscale print; after seven they repeat, dashed.
    static QColor curveColor(int index);

    // "1,5", "−20", "0": a comma and a true minus sign, `decimals` places.
    static QString formatNumber(double value, int decimals);

private:
    void paintPolar(QPainter& painter, const QRectF& area, double unit) const;
    void paintCartesian(QPainter& painter, const QRectF& area, double unit) const;

    PlotContent content_;
    QString fontFamily_;
};

}  // namespace beugung::plot
