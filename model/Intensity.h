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
//
// The evaluation follows exactly this order of operations, so its result is
// the same, bit for bit, as the loops written out above with the sine of
// ExtendedSine.h. What it saves: the path length of each atom is computed once
// instead of twelve times; atoms of amplitude 0 are skipped (their term is 0,
// and adding 0 changes no sum); the terms of consecutive atoms of the same
// amplitude bits are multiplied by one value held in a register; the first
// stage of each sine runs in vector registers where the processor has them
// (PhaseReduction.h), giving the x87 unit's bits; and for large
// tables the gathering and the twelve steps are shared with helper threads
// kept for the whole run, each step still summed by one thread over the atoms
// in table order and the step sums added in step order (unless built with
// BEUGUNG_SINGLE_THREAD, as the browser edition is). No helper works on a call
// after it returns. Scratch space lives in ModelState::workspace: the sums
// allocate no memory (only the readout text does; the helpers are started
// with the first call).
#pragma once

#include "ModelState.h"

#include <array>
#include <string>
#include <string_view>

namespace beugung {

inline constexpr int IntensitySteps = 12;
// The extended real nearest 2 pi.
inline constexpr Extended TwoPi = 6.28318530717958647692528676655900577L;
inline constexpr Extended ReadoutDivisor = 10000000.0L;
// An intensity in the readout's units, as the diagrams and the curve
// window's numbers take it.
inline double ReadoutUnits(double intensity) { return intensity / static_cast<double>(ReadoutDivisor); }

using IntensityStepSums = std::array<Extended, IntensitySteps>;

// Recomputes Voltage and Wavelength from `voltagePosition` (whole volts, 8 ..
// 640), then StepSum, TotalSum and Intensity from AtomTable, SourcePos and
// DetectorPos. Returns the readout text, e.g. "9.392". An empty table gives
// "0.000".
std::string ComputeIntensity(ModelState& model, int voltagePosition,
                             std::string_view decimalSeparator = ".");

// The same evaluation without the readout text; stepSums[k - 1] receives the
// sum of step k.
void ComputeIntensitySums(ModelState& model, int voltagePosition, IntensityStepSums& stepSums);

// The readout text of an intensity.
std::string IntensityReadout(double intensity, std::string_view decimalSeparator = ".");

}  // namespace beugung
