// The intensity a detector that integrates over time would measure.
//
// Intensity (Intensity.h) squares the wave summed at twelve instants k / 12
// pm of path apart. With theta = 2 pi / lambda, the amplitude sum
//
//     S = sum over atoms of Amplitude * exp(-i theta (d1 + d2))
//
// and the sum over the twelve instants
//
//     K = sum over k = 1 .. 12 of exp(i theta k / 12),
//
// the total is TotalSum = Im(K S): the projection of a phasor that turns once
// per wavelength of shift. Which projection the twelve instants happen to
// catch changes with the voltage, so Intensity jumps between neighbouring
// voltages (51 V: 0.011, 52 V: 2.338, 54 V: 9.392 at the default angles).
// Shifting all instants together by t turns the phasor by theta t; over one
// wavelength of t the mean of Im(K S e^(i theta t))^2 is half the squared
// length:
//
//     MeanIntensity = 1/2 |K|^2 |S|^2,
//
// in the units of Intensity (the readout divides by 10^7 as well). It never
// falls below half of Intensity's largest value over the shifts, and
// Intensity <= 2 MeanIntensity always.
//
// Each atom costs one sine and one cosine in double precision. The phase is
// formed and reduced to (-pi, pi] in extended precision first, so that the
// reduction loses nothing of the phase of up to about 1e5 rad.
#pragma once

#include "ModelState.h"

#include <string>
#include <string_view>

namespace beugung {

// |K|^2 for the wavelength `wavelength` (pm): 144 for a wavelength far beyond
// the 1 pm the twelve instants span.
Extended StepPhasorNormSquared(Extended wavelength);

// The time-averaged intensity for the voltage `voltagePosition` (whole volts)
// with the model's lattice, source and detector as they stand. Reads the
// model, changes nothing; an empty table gives 0.
double MeanIntensity(const ModelState& model, int voltagePosition);

// Its readout text, in the format of the intensity readout: "9.392".
std::string MeanIntensityReadout(double meanIntensity, std::string_view decimalSeparator = ".");

}  // namespace beugung
