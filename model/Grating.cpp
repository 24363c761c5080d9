#include "Grating.h"

#include "Geometry.h"

#include <cmath>

namespace beugung {

namespace {

// Below this the two sines agree to the rounding of the angles themselves.
constexpr Extended MirrorTolerance = 1e-9L;

}  // namespace

Extended GratingPathDifference(Extended incidence, Extended detector)
{
    return std::abs(std::sin(detector) - std::sin(incidence)) * SurfaceRowSpacing / MetresPerPicometre;
}

Extended VoltageForWavelength(Extended wavelength)
{
    const Extended metres = wavelength * MetresPerPicometre;
    return (Planck * Planck) / (TwiceElectronMassCharge * metres * metres);
}

std::optional<Extended> GratingVoltage(Extended incidence, Extended detector, int order)
{
    if (order < 1 || std::abs(std::sin(detector) - std::sin(incidence)) < MirrorTolerance)
        return std::nullopt;
    return VoltageForWavelength(GratingPathDifference(incidence, detector) / order);
}

}  // namespace beugung
