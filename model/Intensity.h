// The intensity at the detector.
//
// Every atom scatters a wave with its amplitude and the phase of its path
// length d1 + d2 (source to atom, atom to detector). The sum over all atoms is
// formed for twelve steps k = 1 .. 12, each shifting every phase by the same
// k / 12 pm of path:
//
//     phi_k = (k / 12 - (d1 + d2)) * 2 pi / lambda
//     StepSum_k = sum over atoms, in table order, of sin(phi_k) * Amplitude
//
// The twelve step sums are added in order and the total is squared:
// Intensity = TotalSum^2. The readout shows Intensity / 10^7 with three
// decimals. Every intermediate is an extended real; only Intensity is rounded
// to double.
#pragma once

#include "ModelState.h"

#include <string>
#include <string_view>

namespace beugung {

inline constexpr int IntensitySteps = 12;
// The extended real nearest 2 pi.
inline constexpr Extended TwoPi = 6.28318530717958647692528676655900577L;
inline constexpr Extended ReadoutDivisor = 10000000.0L;

// Recomputes Voltage and Wavelength from `voltagePosition` (whole volts, 8 ..
// 640), then StepSum, TotalSum and Intensity from AtomTable, SourcePos and
// DetectorPos. Returns the readout text, e.g. "9.392". An empty table gives
// "0.000".
std::string ComputeIntensity(ModelState& model, int voltagePosition,
                             std::string_view decimalSeparator = ".");

// The readout text of an intensity.
std::string IntensityReadout(double intensity, std::string_view decimalSeparator = ".");

}  // namespace beugung
