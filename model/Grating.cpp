/*
 * Converts both ways between a pair of angles and an electron's voltage, with the path difference
 * between neighbouring rows as the link. Dividing that path by an order gives a wavelength, which
 * either becomes a voltage or is compared with the wavelength of a given voltage. Angles are in
 * radians and lengths in pm; nothing here changes the model.
 */
#include "Grating.h"

#include "Geometry.h"

#include <cmath>
#include <limits>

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
    // The mirror test keeps a path near zero from becoming a zero wavelength, by whose square the
    // voltage is divided. Incidence 0 and detector 30 degrees give 107.9 pm: about 129 V for order
    // 1, four times that for order 2.
    if (order < 1 || std::abs(std::sin(detector) - std::sin(incidence)) < MirrorTolerance)
        return std::nullopt;
    return VoltageForWavelength(GratingPathDifference(incidence, detector) / order);
}

std::optional<int> WholeGratingVoltage(const ModelState& model)
{
    const std::optional<Extended> volts =
        GratingVoltage(static_cast<Extended>(model.IncidenceAngle), static_cast<Extended>(model.DetectorAngle));
    if (!volts)
        return std::nullopt;
    const Extended rounded = std::nearbyint(*volts);  // the default mode: halves to even
    // Written negated so that NaN also returns nothing; converting an out-of-range value to int is
    // undefined.
    if (!(rounded <= static_cast<Extended>(std::numeric_limits<int>::max())))
        return std::nullopt;
    return static_cast<int>(rounded);
}

}  // namespace beugung

namespace beugung {

std::optional<GratingCheck> CheckGrating(Extended incidence, Extended detector, Extended voltage, int highestOrder)
{
    if (std::abs(std::sin(detector) - std::sin(incidence)) < MirrorTolerance || !(voltage > 0))
        return std::nullopt;
    GratingCheck check;
    check.voltageWavelength = WavelengthForVoltage(voltage);
    const Extended path = GratingPathDifference(incidence, detector);
    check.orders = path / check.voltageWavelength;
    // The order whose wavelength lies nearest, relatively; the first where
    // two lie equally near.
    Extended bestMiss = -1;
    for (int order = 1; order <= highestOrder; ++order) {
        // The logarithm compares ratios, not differences: at 1.45 orders, order 2 (0.32) beats
        // order 1 (0.37).
        const Extended miss = std::abs(std::log(path / order / check.voltageWavelength));
        // The margin keeps rounding noise from moving a tie to the higher order.
        if (bestMiss < 0 || miss < bestMiss - 1e-12L) {
            bestMiss = miss;
            check.order = order;
        }
    }
    check.gratingWavelength = path / check.order;
    check.deviation = (check.gratingWavelength - check.voltageWavelength) / check.voltageWavelength;
    return check;
}

bool NearMirror(Extended incidence, Extended detector, Extended voltage)
{
    return GratingPathDifference(incidence, detector) < WavelengthForVoltage(voltage) / 2;
}

}  // namespace beugung
