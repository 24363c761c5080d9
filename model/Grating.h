// The surface grating's condition for a maximum, apart from the intensity sum.
//
// Neighbouring atom rows of the (111) surface lie d = 215.8 pm apart across
// the plane of incidence. A wave that arrives at the incidence angle alpha and
// leaves towards the detector angle beta (both to the normal, the detector's
// positive beyond it) picks up the path difference d * (sin beta - sin alpha)
// between neighbouring rows; the rows add in step where that is a whole number
// n of wavelengths. With lambda = h / sqrt(2 m e U) the order n reaches the
// detector at U = h^2 n^2 / (2 m e d^2 (sin beta - sin alpha)^2).
#pragma once

#include "ModelState.h"

#include <optional>

namespace beugung {

// d * |sin beta - sin alpha| in pm, angles in radians.
Extended GratingPathDifference(Extended incidence, Extended detector);

// The voltage, in volts, whose de Broglie wavelength is `wavelength` pm:
// U = h^2 / (2 m e lambda^2).
Extended VoltageForWavelength(Extended wavelength);

// The voltage at which order `order` of the surface grating reaches the
// detector, angles in radians. None in the mirror direction (beta = alpha),
// where every wavelength arrives in step and the grating fixes none.
std::optional<Extended> GratingVoltage(Extended incidence, Extended detector, int order = 1);

// The first order's voltage at the model's incidence and detector angle in
// whole volts, rounded half to even: what the readings report and the voltage
// curve marks. None in the mirror direction or beyond the range of an int.
// (FirstOrderVoltage of Geometry.h is the same for normal incidence only.)
std::optional<int> WholeGratingVoltage(const ModelState& model);

}  // namespace beugung
