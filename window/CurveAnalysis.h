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

// The highest measured point, the first of equal ones; none without points.
std::optional<PeakPoint> MeasuredPeak(const Series& series);
// The highest point of the computed time-averaged curve; none before the
// curve has been computed.
std::optional<PeakPoint> MeanPeak(const Series& series);

// "Maximum: 54 V – Intensität 9,392", "Maximum: 50,7° – Intensität 9,392".
std::string PeakText(const Series& series, const PeakPoint& peak, std::string_view decimalSeparator = ",");
// The setting of a point of the series and its intensity:
// "54 V – Intensität 9,392".
std::string PointText(const Series& series, const PeakPoint& point, std::string_view decimalSeparator = ",");

struct Evaluation {
    double voltageWavelength = 0;  // pm: h / sqrt(2 m e U) at the peak's voltage
    int order = 1;                 // n of the grating's wavelength nearest to it
    double gratingWavelength = 0;  // pm: d * |sin beta - sin alpha| / order
    // For a series against the voltage: the voltage at which the grating
    // sends order `order` to the fixed detector.
    std::optional<double> predictedVoltage;
};

// None where the grating says nothing: in the mirror direction (beta equal
// to alpha) every wavelength arrives in step.
std::optional<Evaluation> Evaluate(const Series& series, const PeakPoint& peak);

// "Auswertung: aus U = 54 V folgt λ = h/√(2·m·e·U) = 166,9 pm; das Gitter
// gibt λ = d·sin β = 167,0 pm (1. Ordnung, d = 215,8 pm); …"
std::string EvaluationText(const Series& series, const PeakPoint& peak, std::string_view decimalSeparator = ",");

}  // namespace beugung
