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

namespace beugung {

// A maximum read at `voltage` volts in the direction `detector` for the
// incidence `incidence` (radians) against the grating: the wavelength the
// voltage gives the electron, and the one the grating's condition gives
// for the order that lies nearest to it.
struct GratingCheck {
    Extended voltageWavelength = 0;  // pm, h / sqrt(2 m e U)
    Extended orders = 0;             // d |sin beta - sin alpha| / lambda: the order unrounded
    int order = 1;                   // the whole order nearest, relatively
    Extended gratingWavelength = 0;  // pm, d |sin beta - sin alpha| / order
    // (grating - voltage) / voltage wavelength: 0.0006 is 0.06 %.
    Extended deviation = 0;
};

// None in the mirror direction. Orders beyond `highestOrder` are not tried.
std::optional<GratingCheck> CheckGrating(Extended incidence, Extended detector, Extended voltage,
                                         int highestOrder = 6);

// Whether a direction lies nearer the mirror direction than halfway to the
// first order at `voltage`: the reach of the zeroth order, whose maximum the
// grating sends there at every wavelength.
bool NearMirror(Extended incidence, Extended detector, Extended voltage);

}  // namespace beugung
