/*
 * Turns scroll positions into angles, points on the sphere and a wavelength, stores them in the
 * model and returns the readout texts. The setters write separate fields, so they can run in any
 * order. FirstOrderVoltage only reads the model and depends on the DetectorAngle last stored.
 */
#include "Geometry.h"

#include "NumberFormat.h"

#include <cmath>
#include <limits>

namespace beugung {

namespace {

// Wavelength: two decimals, at most six significant digits.
constexpr int WavelengthDecimals = 2;
constexpr int WavelengthPrecision = 6;

// The polar angle is measured from z. A negative one makes s negative, which moves x and y to the
// opposite side of the normal and leaves z unchanged.
Position OnSphere(double polarAngle, double azimuth)
{
    // Sines and cosines of the stored doubles, taken in extended precision.
    const Extended s = std::sin(static_cast<Extended>(polarAngle)) * ApparatusRadius;
    Position p;
    p.x = std::cos(static_cast<Extended>(azimuth)) * s;
    p.y = std::sin(static_cast<Extended>(azimuth)) * s;
    p.z = std::cos(static_cast<Extended>(polarAngle)) * ApparatusRadius;
    return p;
}

}  // namespace

Extended WavelengthForVoltage(Extended voltage)
{
    return (Planck / std::sqrt(voltage * TwiceElectronMassCharge)) / MetresPerPicometre;
}

std::string SetDetectorAngle(ModelState& model, int position, std::string_view decimalSeparator)
{
    const Extended position_ = position;
    model.DetectorAngle = static_cast<double>((position_ * Pi) / 1800.0);
    // Takes the angle as already rounded to double, so the point matches the stored value.
    model.DetectorPos = OnSphere(model.DetectorAngle, DetectorAzimuth);
    return FormatGeneral(position_ / 10.0, decimalSeparator);
}

std::string SetIncidenceAngle(ModelState& model, int position, std::string_view decimalSeparator)
{
    const Extended degrees = 90 - position;
    model.IncidenceAngle = static_cast<double>((degrees * Pi) / 180.0);
    model.SourcePos = OnSphere(model.IncidenceAngle, SourceAzimuth);
    return FormatGeneral(degrees, decimalSeparator);
}

VoltageTexts SetVoltage(ModelState& model, int position, std::string_view decimalSeparator)
{
    model.Voltage = position;
    model.Wavelength = WavelengthForVoltage(model.Voltage);
    return {FormatGeneral(model.Voltage, decimalSeparator),
            FormatFixed(model.Wavelength, WavelengthDecimals, WavelengthPrecision, decimalSeparator)};
}

std::optional<int> FirstOrderVoltage(const ModelState& model)
{
    const Extended s = std::sin(static_cast<Extended>(model.DetectorAngle)) * SurfaceRowSpacing;
    // s enters squared, so angles of either sign give the same voltage. Position 507 (50.7
    // degrees) gives u of about 53.94, hence 54 V.
    const Extended q = s * s * TwiceElectronMassCharge;
    if (q == 0)
        return std::nullopt;
    const double u = static_cast<double>((Planck * Planck) / q);
    const double rounded = std::nearbyint(u);  // the default mode: halves to even
    // The negated test also refuses NaN; converting a value beyond the range of int would be
    // undefined.
    if (!(rounded <= static_cast<double>(std::numeric_limits<int>::max())))
        return std::nullopt;
    return static_cast<int>(rounded);
}

}  // namespace beugung
