#include "ScanPlot.h"

#include "Intensity.h"

namespace beugung::cli {

namespace {

using plot::IntensityPlot;

QString Degrees(double value, int decimals)
{
    return IntensityPlot::formatNumber(value, decimals) + QChar(0x00B0);
}

// The value in the units the diagram shows: degrees or volts.
double Shown(Axis axis, int value)
{
    return static_cast<double>(value) / LimitsOf(axis).unitsPerDisplayed;
}

QString ValueText(Axis axis, int value)
{
    switch (axis) {
    case Axis::Detector:
        return Degrees(Shown(axis, value), value % 10 != 0 ? 1 : 0);
    case Axis::Voltage:
        return QString::number(value) + QStringLiteral(" V");
    case Axis::Incidence:
        break;
    }
    return Degrees(value, 0);
}

QString SettingText(Axis axis, int value)
{
    switch (axis) {
    case Axis::Detector:
        return QStringLiteral("Winkel des Detektors (zum Lot): ") + ValueText(axis, value);
    case Axis::Voltage:
        return QStringLiteral("Beschleunigungsspannung U: ") + ValueText(axis, value);
    case Axis::Incidence:
        break;
    }
    return QStringLiteral("Einfallswinkel (zum Lot): ") + ValueText(axis, value);
}

QString LegendText(Axis axis, int value)
{
    switch (axis) {
    case Axis::Detector:
        return QStringLiteral("Detektor bei ") + ValueText(axis, value);
    case Axis::Voltage:
        return QStringLiteral("U = ") + ValueText(axis, value);
    case Axis::Incidence:
        break;
    }
    return QStringLiteral("Einfallswinkel ") + ValueText(axis, value);
}

}  // namespace

plot::PlotContent PlotOfScan(Axis axis, Axis curveAxis, const std::vector<std::vector<Reading>>& curves)
{
    plot::PlotContent content;
    content.yLabel = QStringLiteral("Intensit\u00E4t");
    switch (axis) {
    case Axis::Detector:
        content.kind = plot::PlotKind::Polar;
        content.title = QStringLiteral("Intensit\u00E4t in Abh\u00E4ngigkeit vom Winkel des Detektors");
        content.xLabel = QStringLiteral("Winkel des Detektors (zum Lot) in Grad");
        break;
    case Axis::Voltage:
        content.title = QStringLiteral("Intensit\u00E4t in Abh\u00E4ngigkeit von der Beschleunigungsspannung");
        content.xLabel = QStringLiteral("Beschleunigungsspannung U in V");
        break;
    case Axis::Incidence:
        content.title = QStringLiteral("Intensit\u00E4t in Abh\u00E4ngigkeit vom Einfallswinkel");
        content.xLabel = QStringLiteral("Einfallswinkel (zum Lot) in Grad");
        break;
    }
    if (curves.empty() || curves.front().empty())
        return content;

    // The subtitle: the crystal and every setting that is the same for all
    // curves and not scanned.
    const Setting& first = curves.front().front().setting;
    QStringList fixed;
    bool someSurface = false;
    bool someSpace = false;
    for (const auto& readings : curves)
        for (const Reading& reading : readings)
            (reading.setting.surfaceOnly ? someSurface : someSpace) = true;
    if (someSurface && someSpace)
        fixed << QStringLiteral("Nickelkristall bei Einfallswinkel 0\u00B0 als 2D-Reflexionsgitter, sonst als "
                                "Raumgitter");
    else
        fixed << (someSurface ? QStringLiteral("Nickelkristall als 2D-Reflexionsgitter")
                              : QStringLiteral("Nickelkristall als Raumgitter"));
    for (Axis other : {Axis::Voltage, Axis::Incidence, Axis::Detector}) {
        if (other == axis || (other == curveAxis && curves.size() > 1))
            continue;
        fixed << SettingText(other, ValueOf(first, other));
    }
    content.subtitle = fixed.join(QStringLiteral("   \u00B7   "));

    const int from = ValueOf(curves.front().front().setting, axis);
    const int to = ValueOf(curves.front().back().setting, axis);
    content.xMin = Shown(axis, from);
    content.xMax = Shown(axis, to);
    if (axis == Axis::Detector && (curves.size() == 1 || curveAxis != Axis::Incidence))
        content.beamAngle = first.incidence;

    for (const auto& readings : curves) {
        plot::PlotCurve curve;
        curve.label = LegendText(curveAxis, ValueOf(readings.front().setting, curveAxis));
        for (const Reading& reading : readings)
            curve.points.emplace_back(Shown(axis, ValueOf(reading.setting, axis)),
                                      reading.intensityRaw / static_cast<double>(ReadoutDivisor));
        // The voltage whose first-order maximum meets the detector: where a
        // voltage curve should peak at normal incidence.
        if (axis == Axis::Voltage && readings.front().firstOrderVoltage) {
            curve.markX = *readings.front().firstOrderVoltage;
            curve.markLabel = QStringLiteral("1. Ordnung: %1 V").arg(*readings.front().firstOrderVoltage);
        }
        content.curves.push_back(std::move(curve));
    }
    return content;
}

}  // namespace beugung::cli
