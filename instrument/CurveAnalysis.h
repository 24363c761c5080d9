// What a pupil reads off a measured series: its highest point, and that
// point checked against the wave picture of the electron.
//
// At a maximum of the surface grating the waves from neighbouring atom rows,
// d = 215.8 pm apart, arrive in step: their paths differ by
// d * (sin beta - sin alpha), which must be a whole number n of wavelengths.
// The wavelength the voltage gives the electron, lambda = h / sqrt(2 m e U),
// should then equal d * |sin beta - sin alpha| / n for a small n.
#pragma once

#include "CurveRecorder.h"

#include <optional>
#include <string>
#include <string_view>

namespace beugung {

struct PeakPoint {
    int value = 0;          // the free setting, held units
    double intensity = 0;   // as the model computed it
};

// The maximum the Auswertung means. Along an angle (detector or incidence)
// the highest point away from the mirror direction: the grating sends its
// zeroth order there at every wavelength, often brighter than the first, and
// says nothing about lambda. Along the voltage the highest point. The first
// of equal ones; none without such points.
std::optional<PeakPoint> MeasuredPeak(const Series& series);
// The same of the computed curve and of its time average; none before the
// curve has been computed.
std::optional<PeakPoint> ComputedPeak(const Series& series);
std::optional<PeakPoint> MeanPeak(const Series& series);
// The highest measured point near the mirror direction (NearMirror in
// Grating.h), for a series along an angle; none along the voltage.
std::optional<PeakPoint> MirrorPeak(const Series& series);

// "Maximum: 54 V – Intensität 9,392", "Maximum: 50,7° – Intensität 9,392".
std::string PeakText(const Series& series, const PeakPoint& peak, std::string_view decimalSeparator = ",");
// "Spiegelrichtung 0° – Intensität 9,442".
std::string MirrorText(const Series& series, const PeakPoint& peak, std::string_view decimalSeparator = ",");
// The setting of a point of the series and its intensity:
// "54 V – Intensität 9,392".
std::string PointText(const Series& series, const PeakPoint& point, std::string_view decimalSeparator = ",");

struct Evaluation {
    double voltageWavelength = 0;  // pm: h / sqrt(2 m e U) at the peak's voltage
    int order = 1;                 // n of the grating's wavelength nearest to it
    double orders = 1;             // the same unrounded
    double gratingWavelength = 0;  // pm: d * |sin beta - sin alpha| / order
    double deviation = 0;          // (grating - voltage) / voltage wavelength
    // For a series against the voltage: the voltage at which the grating
    // sends order `order` to the fixed detector.
    std::optional<double> predictedVoltage;
};

// None where the grating says nothing: in the mirror direction (beta equal
// to alpha) every wavelength arrives in step.
std::optional<Evaluation> Evaluate(const Series& series, const PeakPoint& peak);

// Where the two wavelengths differ by more than this part, the Auswertung
// names the likely reason instead of a deviation.
inline constexpr double LargestFittingDeviation = 0.05;

// "Auswertung: aus U = 54 V folgt λ = h/√(2·m·e·U) = 166,9 pm; das Gitter
// gibt λ = d·sin β = 167,0 pm (1. Ordnung, d = 215,8 pm), Abweichung 0,06 %;
// …". `measured`: the peak is one of the series' measured points, whose
// neighbours tell whether they lie too far apart to find the maximum.
std::string EvaluationText(const Series& series, const PeakPoint& peak, bool measured = true,
                           std::string_view decimalSeparator = ",");

}  // namespace beugung
