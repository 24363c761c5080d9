/*
 * Finds the highest point of a series and puts it into German text, together with a comparison of
 * two wavelengths for the electron. A PeakPoint carries only the free setting and the intensity,
 * so the later steps rebuild the full apparatus setting from the fixed settings of the series.
 * Evaluate does the numbers in extended precision; EvaluationText calls it itself and words the
 * result, so the two cannot disagree. No state is kept between calls.
 */
#include "CurveAnalysis.h"

#include "Geometry.h"
#include "Intensity.h"
#include "Refraction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace beugung {

namespace {

// The strict comparison keeps the first of equal points. The first point is taken whatever its
// intensity, so only an empty list gives none.
std::optional<PeakPoint> Highest(const auto& points, auto intensityOf)
{
    std::optional<PeakPoint> peak;
    for (const auto& p : points)
        if (!peak || intensityOf(p) > peak->intensity)
            peak = PeakPoint{p.value, intensityOf(p)};
    return peak;
}

std::string Fixed(double value, int decimals, std::string_view decimalSeparator)
{
    // The number is written with a point and that point is then exchanged: 166.94 with one decimal
    // and a comma as separator becomes 166,9.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    if (const auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, decimalSeparator);
    return text;
}

ApparatusSetting SettingOf(const Series& series, int value)
{
    ApparatusSetting setting = series.fixed;
    SetValue(setting, series.axis, value);
    return setting;
}

// sin beta - sin alpha of a setting, in the model's extended precision.
Extended SineDifference(const ApparatusSetting& setting)
{
    // The held units differ: the detector angle counts tenths of a degree, the incidence angle
    // whole degrees. A detector value of 507 is 50.7°, with a sine of about 0.774.
    const Extended beta = static_cast<Extended>(setting.detector) * Pi / 1800;
    const Extended alpha = static_cast<Extended>(setting.incidence) * Pi / 180;
    return std::sin(beta) - std::sin(alpha);
}

constexpr int HighestOrder = 6;

}  // namespace

std::optional<PeakPoint> MeasuredPeak(const Series& series)
{
    return Highest(series.measured, [](const MeasuredPoint& p) { return p.intensity; });
}

std::optional<PeakPoint> MeanPeak(const Series& series)
{
    return Highest(series.computed, [](const ComputedPoint& p) { return p.meanIntensity; });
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

std::optional<Evaluation> Evaluate(const Series& series, const PeakPoint& peak)
{
    const ApparatusSetting setting = SettingOf(series, peak.value);
    const Extended difference = std::abs(SineDifference(setting));
    // Towards the mirror direction the path shrinks to zero, and its logarithm in the loop below
    // would run to minus infinity.
    if (difference < 1e-9L)
        return std::nullopt;
    Evaluation evaluation;
    const Extended voltageWavelength = WavelengthForVoltage(setting.voltage);  // pm
    evaluation.voltageWavelength = static_cast<double>(voltageWavelength);
    const Extended path = difference * SurfaceRowSpacing / MetresPerPicometre;  // pm
    // The order whose wavelength lies nearest, relatively; the first where
    // two lie equally near.
    Extended bestMiss = -1;
    for (int order = 1; order <= HighestOrder; ++order) {
        // The logarithm of the ratio weighs misses relatively, so half and double count as equally
        // far off. With a path of 167.0 pm against 166.9 pm from the voltage, order 1 misses by
        // about 0.0006 and order 2 by about 0.69, so order 1 is taken.
        const Extended miss = std::abs(std::log(path / order / voltageWavelength));
        // The negative start value means that no order has been tried, as a miss is never
        // negative. The margin of 1e-12 keeps rounding noise from handing a tie to the higher
        // order.
        if (bestMiss < 0 || miss < bestMiss - 1e-12L) {
            bestMiss = miss;
            evaluation.order = order;
        }
    }
    const Extended gratingWavelength = path / evaluation.order;
    evaluation.gratingWavelength = static_cast<double>(gratingWavelength);
    // In a series against an angle the voltage is fixed and the prediction stays empty. For a
    // grating wavelength of 167.0 pm the formula gives about 53.9 V.
    if (series.axis == SettingKind::Voltage) {
        // U = h^2 / (2 m e lambda^2), lambda in metres.
        const Extended metres = gratingWavelength * MetresPerPicometre;
        evaluation.predictedVoltage =
            static_cast<double>((Planck * Planck) / (TwiceElectronMassCharge * metres * metres));
    }
    return evaluation;
}

std::string EvaluationText(const Series& series, const PeakPoint& peak, std::string_view decimalSeparator)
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
    // Without a grating wavelength the part derived from the voltage still holds, so it is given
    // along with the reason.
    if (!evaluation)
        return "Auswertung: " + fromVoltage +
               "; in Spiegelrichtung (Detektorwinkel = Einfallswinkel) kommen alle Wellen im Takt an, das Gitter "
               "sagt hier nichts \u00FCber \u03BB.";
    const std::string spacing = Fixed(static_cast<double>(SurfaceRowSpacing / MetresPerPicometre), 1, decimalSeparator);
    // At incidence 0 the term sin α is zero, so the shorter formula describes the same
    // calculation.
    const std::string grating = setting.incidence == 0 ? "d\u00B7sin \u03B2" : "d\u00B7|sin \u03B2 \u2212 sin \u03B1|";
    std::string text = "Auswertung: " + fromVoltage + "; das Gitter gibt \u03BB = ";
    if (evaluation->order > 1)
        text += grating + "/" + std::to_string(evaluation->order);
    else
        text += grating;
    text += " = " + Fixed(evaluation->gratingWavelength, 1, decimalSeparator) + " pm (" +
            std::to_string(evaluation->order) + ". Ordnung, d = " + spacing + " pm)";
    if (evaluation->predictedVoltage)
        text += "; die Gittergleichung erwartet das Maximum bei " +
                Fixed(*evaluation->predictedVoltage, 1, decimalSeparator) + " V";
    return text + ".";
}

}  // namespace beugung
