#include "ScanPlot.h"

#include "Experiment1927.h"
#include "Intensity.h"
#include "Settings.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace beugung::cli {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The value in the units the diagram shows: degrees or volts.
double ShownValue(SettingKind axis, int value)
{
    return Shown(Describe(axis), value);
}

// "50,7°", "−3°", "54 V": a decimal comma and a true minus sign, as the
// diagram's scales write numbers.
QString ValueText(SettingKind axis, int value)
{
    // Only a leading hyphen is a sign; one further on in the text would stay as it is.
    QString text = QString::fromStdString(ValueWithUnit(Describe(axis), value, ","));
    if (text.startsWith(QLatin1Char('-')))
        text.replace(0, 1, QChar(0x2212));
    return text;
}

QString SettingText(SettingKind axis, int value)
{
    return Q(Describe(axis).label) + QStringLiteral(": ") + ValueText(axis, value);
}

QString LegendText(SettingKind axis, int value)
{
    return Q(Describe(axis).legendPrefix) + ValueText(axis, value);
}

}  // namespace

plot::PlotContent PlotOfScan(SettingKind axis, SettingKind curveAxis,
                             const std::vector<std::vector<Reading>>& curves)
{
    plot::PlotContent content;
    const SettingDescription& scanned = Describe(axis);
    content.kind = axis == SettingKind::Detector ? plot::PlotKind::Polar : plot::PlotKind::Cartesian;
    content.title = std::string(scanned.plotTitle);
    content.xLabel = std::string(scanned.label) + " in " + std::string(scanned.unitName);
    content.yLabel = "Intensit\u00E4t";
    content.dashedLegend = "zeitlich gemittelt";
    if (curves.empty() || curves.front().empty())
        return content;

    // The subtitle: the crystal and every setting that is the same for all
    // curves and not scanned.
    const ApparatusSetting& first = curves.front().front().setting;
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
    for (SettingKind other : {SettingKind::Voltage, SettingKind::Incidence, SettingKind::Detector}) {
        if (other == axis || (other == curveAxis && curves.size() > 1))
            continue;
        fixed << SettingText(other, ValueOf(first, other));
    }
    if (first.innerPotential != 0)
        fixed << QStringLiteral("Inneres Potential V\u2080 = %1 V")
                     .arg(QString::fromStdString(InnerPotentialText(first.innerPotential, ",")));
    content.subtitle = fixed.join(QStringLiteral("   \u00B7   ")).toStdString();

    const int from = ValueOf(curves.front().front().setting, axis);
    const int to = ValueOf(curves.front().back().setting, axis);
    content.xMin = ShownValue(axis, from);
    content.xMax = ShownValue(axis, to);
    if (axis == SettingKind::Detector && (curves.size() == 1 || curveAxis != SettingKind::Incidence))
        content.beamAngle = first.incidence;
    // A detector scan where the beam of 1927 was measured: its direction. All
    // curves at 54 V and normal incidence, or the one curve.
    const auto measuredSetting = [](const std::vector<Reading>& readings) {
        return readings.front().setting.voltage == MeasuredBeamVoltage &&
               readings.front().setting.incidence == MeasuredBeamIncidence;
    };
    if (axis == SettingKind::Detector && std::all_of(curves.begin(), curves.end(), measuredSetting)) {
        content.referenceAngle = MeasuredBeamDetector / 10.0;
        content.referenceLabel = MeasuredBeamLabel;
    }

    for (const auto& readings : curves) {
        plot::PlotCurve curve;
        curve.label = LegendText(curveAxis, ValueOf(readings.front().setting, curveAxis)).toStdString();
        for (const Reading& reading : readings)
            curve.points.push_back(plot::Point{ShownValue(axis, ValueOf(reading.setting, axis)),
                                      ReadoutUnits(reading.intensityRaw)});
        // The voltage at which the surface grating's first order meets the
        // detector at the curve's incidence: where the ridge crosses it.
        if (axis == SettingKind::Voltage && readings.front().gratingVoltage) {
            curve.markX = *readings.front().gratingVoltage;
            curve.markLabel = QStringLiteral("1. Ordnung: %1 V").arg(*readings.front().gratingVoltage).toStdString();
        }
        content.curves.push_back(std::move(curve));
    }
    // The time-averaged intensity: dashed, each in the colour of its curve,
    // one legend entry for all.
    const std::size_t solid = content.curves.size();
    for (std::size_t i = 0; i < solid; ++i) {
        const auto& readings = curves[i];
        if (readings.empty() || !readings.front().meanIntensityRaw)
            continue;
        plot::PlotCurve mean;
        mean.colorIndex = static_cast<int>(i);
        mean.dashed = true;
        for (const Reading& reading : readings)
            mean.points.push_back(plot::Point{ShownValue(axis, ValueOf(reading.setting, axis)),
                                     ReadoutUnits(reading.meanIntensityRaw.value_or(0))});
        content.curves.push_back(std::move(mean));
    }
    return content;
}

}  // namespace beugung::cli
