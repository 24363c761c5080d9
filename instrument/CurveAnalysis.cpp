/*
 * Turns a recorded series into the German evaluation sentences shown to the user. The peak
 * functions scan the measured or computed points through Highest, which keeps those near the
 * mirror direction apart from the rest. Evaluate puts a peak's value back into the series' fixed
 * setting and compares the wavelength from the voltage with the one from the grating.
 * EvaluationText words that comparison, and asks Reason for an explanation once the two differ too
 * much. Nothing is stored between calls: each function works from the series and peak it is given.
 */
#include "CurveAnalysis.h"

#include "Geometry.h"
#include "Grating.h"
#include "Intensity.h"
#include "Refraction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace beugung {

namespace {

// Replaces the first '.' after formatting; with 0 decimals there is none and the text stays as
// printed.
std::string Fixed(double value, int decimals, std::string_view decimalSeparator)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    if (const auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, decimalSeparator);
    return text;
}

// The full setting behind one point: a copy of the fixed values with the free one overwritten, so
// the series itself is untouched. Along the voltage axis, `setting.voltage` is therefore the
// point's own voltage.
ApparatusSetting SettingOf(const Series& series, int value)
{
    ApparatusSetting setting = series.fixed;
    SetValue(setting, series.axis, value);
    return setting;
}

Extended Radians(Extended degrees) { return degrees * Pi / 180; }
Extended Incidence(const ApparatusSetting& setting) { return Radians(setting.incidence); }
// The detector angle is held in tenths of a degree, the incidence in whole degrees: 507 means
// 50.7°. Mixing up the two scales would put an angle out by a factor of ten.
Extended Detector(const ApparatusSetting& setting) { return Radians(static_cast<Extended>(setting.detector) / 10); }

// False for all points of a voltage series, whatever the angles, so there Highest with `mirror`
// false considers each point and with `mirror` true finds none.
bool NearMirror(const Series& series, int value)
{
    const ApparatusSetting setting = SettingOf(series, value);
    return series.axis != SettingKind::Voltage &&
           beugung::NearMirror(Incidence(setting), Detector(setting), setting.voltage);
}

// The highest of `points` on the side of the mirror direction `mirror` asks for.
std::optional<PeakPoint> Highest(const Series& series, const auto& points, auto intensityOf, bool mirror)
{
    // Empty until a point on the wanted side turns up. The strict comparison below lets a later
    // point of equal intensity not displace the earlier one.
    std::optional<PeakPoint> peak;
    for (const auto& p : points)
        if (NearMirror(series, p.value) == mirror && (!peak || intensityOf(p) > peak->intensity))
            peak = PeakPoint{p.value, intensityOf(p)};
    return peak;
}

// A part as a percentage with the decimals its size needs: "0,06", "4,2", "17".
std::string Percent(double part, std::string_view decimalSeparator)
{
    // The sign is dropped here, so a caller that needs the direction must word it itself. The
    // decimals are chosen before rounding: 9.96 still counts as below 10 and prints as "10,0".
    const double percent = std::abs(part) * 100;
    return Fixed(percent, percent < 1 ? 2 : percent < 10 ? 1 : 0, decimalSeparator);
}

// Whether the measured neighbours of the peak lie so far apart that the
// voltage's wavelength lies between the grating's wavelengths at them: the
// maximum lies somewhere between the points.
bool BetweenPoints(const Series& series, const PeakPoint& peak, const Evaluation& evaluation)
{
    // The peak is found again by its setting value, and the points beside it in the vector are
    // taken as its neighbours, so the points must lie in order along the axis.
    const auto at = std::find_if(series.measured.begin(), series.measured.end(),
                                 [&](const MeasuredPoint& p) { return p.value == peak.value; });
    if (at == series.measured.end())
        return false;
    // The wavelength that changes from point to point. Along an angle this is the grating's,
    // worked out with the peak's order for the neighbours too, so that all are compared within one
    // order.
    const auto gratingAt = [&](const MeasuredPoint& p) -> std::optional<double> {
        if (series.axis == SettingKind::Voltage)  // the grating's wavelength stays; the voltage's moves
            return static_cast<double>(WavelengthForVoltage(p.value));
        const ApparatusSetting setting = SettingOf(series, p.value);
        return static_cast<double>(GratingPathDifference(Incidence(setting), Detector(setting)) / evaluation.order);
    };
    // The range starts as the peak's own wavelength and is widened by each neighbour.
    double low = series.axis == SettingKind::Voltage ? evaluation.voltageWavelength : evaluation.gratingWavelength;
    double high = low;
    // At either end of the series the missing neighbour is replaced by the peak itself, which
    // avoids stepping outside the vector and leaves the range open to one side only.
    for (const auto neighbour : {at - (at != series.measured.begin() ? 1 : 0), at + (at + 1 != series.measured.end() ? 1 : 0)})
        if (const auto lambda = gratingAt(*neighbour)) {
            low = std::min(low, *lambda);
            high = std::max(high, *lambda);
        }
    // The wavelength that stays fixed along the axis. For a voltage peak at 54 V (166.9 pm) and a
    // grating wavelength of 180 pm, a neighbour at 44 V (about 184.9 pm) brings 180 into the
    // range; one at 50 V (about 173.4 pm) does not.
    const double wanted = series.axis == SettingKind::Voltage ? evaluation.gratingWavelength : evaluation.voltageWavelength;
    return low <= wanted && wanted <= high;
}

// Why the two wavelengths differ by more than a few per cent.
std::string Reason(const Series& series, const PeakPoint& peak, const Evaluation& evaluation, bool measured)
{
    // The order of the tests matters: the first that applies gives the reason, and the last text
    // is what remains when neither does.
    if (evaluation.orders < 0.75)
        return "das Maximum liegt nahe der Spiegelrichtung, wo alle Wellen im Takt ankommen und das Gitter wenig "
               "\u00FCber \u03BB sagt";
    // A computed peak skips this test, since BetweenPoints looks only at measured points and could
    // match one that happens to share its value.
    if (measured && BetweenPoints(series, peak, evaluation))
        return "das Maximum liegt zwischen den Messpunkten: in kleineren Schritten messen oder "
               "\u201EKurve berechnen\u201C";
    return "das Maximum passt zu keiner Ordnung des Gitters: vermutlich ein Nebenmaximum oder eine andere Ordnung "
           "als angenommen";
}

}  // namespace

std::optional<PeakPoint> MeasuredPeak(const Series& series)
{
    return Highest(series, series.measured, [](const MeasuredPoint& p) { return p.intensity; }, false);
}

std::optional<PeakPoint> ComputedPeak(const Series& series)
{
    return Highest(series, series.computed, [](const ComputedPoint& p) { return p.intensity; }, false);
}

std::optional<PeakPoint> MeanPeak(const Series& series)
{
    // Ranks by the time average, so the peak can lie at another setting than ComputedPeak's, and
    // its intensity is the averaged one.
    return Highest(series, series.computed, [](const ComputedPoint& p) { return p.meanIntensity; }, false);
}

std::optional<PeakPoint> MirrorPeak(const Series& series)
{
    if (series.axis == SettingKind::Voltage)
        return std::nullopt;
    return Highest(series, series.measured, [](const MeasuredPoint& p) { return p.intensity; }, true);
}

std::string PointText(const Series& series, const PeakPoint& point, std::string_view decimalSeparator)
{
    return ValueWithUnit(Describe(series.axis), point.value, decimalSeparator) + " \u2013 Intensit\u00E4t " +
           IntensityReadout(point.intensity, decimalSeparator);
}

std::string PeakText(const Series& series, const PeakPoint& peak, std::string_view decimalSeparator)
{
    return "Maximum: " + PointText(series, peak, decimalSeparator);
}

std::string MirrorText(const Series& series, const PeakPoint& peak, std::string_view decimalSeparator)
{
    return "Spiegelrichtung " + PointText(series, peak, decimalSeparator);
}

std::optional<Evaluation> Evaluate(const Series& series, const PeakPoint& peak)
{
    const ApparatusSetting setting = SettingOf(series, peak.value);
    const std::optional<GratingCheck> check = CheckGrating(Incidence(setting), Detector(setting), setting.voltage);
    if (!check)
        return std::nullopt;
    Evaluation evaluation;
    evaluation.voltageWavelength = static_cast<double>(check->voltageWavelength);
    evaluation.order = check->order;
    evaluation.orders = static_cast<double>(check->orders);
    evaluation.gratingWavelength = static_cast<double>(check->gratingWavelength);
    evaluation.deviation = static_cast<double>(check->deviation);
    // Goes back from the grating's wavelength to a voltage: 167.0 pm gives about 53.9 V. Along an
    // angle the field stays empty, and EvaluationText then leaves out its closing clause.
    if (series.axis == SettingKind::Voltage)
        evaluation.predictedVoltage = static_cast<double>(VoltageForWavelength(check->gratingWavelength));
    return evaluation;
}

std::string EvaluationText(const Series& series, const PeakPoint& peak, bool measured,
                           std::string_view decimalSeparator)
{
    const ApparatusSetting setting = SettingOf(series, peak.value);
    const std::optional<Evaluation> evaluation = Evaluate(series, peak);
    const std::string voltage = ValueWithUnit(VoltageSetting, setting.voltage, decimalSeparator);
    std::string fromVoltage = "aus U = " + voltage + " folgt \u03BB = h/\u221A(2\u00B7m\u00B7e\u00B7U) = " +
                              Fixed(static_cast<double>(WavelengthForVoltage(setting.voltage)), 1, decimalSeparator) +
                              " pm";
    // Inside the crystal the electron has the energy e (U + V0) (Refraction.h).
    if (setting.innerPotential != 0)
        fromVoltage += ", im Kristall \u03BB\u2032 = h/\u221A(2\u00B7m\u00B7e\u00B7(U + V\u2080)) = " +
                       Fixed(static_cast<double>(WavelengthForVoltage(setting.voltage +
                                                                      InnerPotentialVolts(setting.innerPotential))),
                             1, decimalSeparator) +
                       " pm (V\u2080 = " + InnerPotentialText(setting.innerPotential, decimalSeparator) + " V)";
    // The wavelength inside the crystal is only shown: Evaluate passes on the plain voltage, so
    // the comparison below does not use it.
    if (!evaluation)
        return "Auswertung: " + fromVoltage +
               "; in Spiegelrichtung (Detektorwinkel = Einfallswinkel) kommen alle Wellen im Takt an, das Gitter "
               "sagt hier nichts \u00FCber \u03BB.";
    const std::string spacing = Fixed(static_cast<double>(SurfaceRowSpacing / MetresPerPicometre), 1, decimalSeparator);
    // At an incidence of 0 the term sin α vanishes, so the shorter formula is shown.
    const std::string grating = setting.incidence == 0 ? "d\u00B7sin \u03B2" : "d\u00B7|sin \u03B2 \u2212 sin \u03B1|";
    std::string text = "Auswertung: " + fromVoltage + "; das Gitter gibt \u03BB = ";
    if (evaluation->order > 1)
        text += grating + "/" + std::to_string(evaluation->order);
    else
        text += grating;
    text += " = " + Fixed(evaluation->gratingWavelength, 1, decimalSeparator) + " pm (" +
            std::to_string(evaluation->order) + ". Ordnung, d = " + spacing + " pm)";
    // A deviation of exactly the limit still counts as fitting. With 180 pm against 166.9 pm it is
    // about 0.078, which reads "7,9 % mehr" and returns here, before any predicted voltage is
    // named.
    if (std::abs(evaluation->deviation) > LargestFittingDeviation)
        return text + ", " + Percent(evaluation->deviation, decimalSeparator) +
               (evaluation->deviation > 0 ? " % mehr" : " % weniger") + " als aus der Spannung: " +
               Reason(series, peak, *evaluation, measured) + ".";
    text += ", Abweichung " + Percent(evaluation->deviation, decimalSeparator) + " %";
    if (evaluation->predictedVoltage)
        text += "; die Gittergleichung erwartet das Maximum bei " +
                Fixed(*evaluation->predictedVoltage, 1, decimalSeparator) + " V";
    return text + ".";
}

}  // namespace beugung
