#include "Intensity.h"

#include "Geometry.h"
#include "NumberFormat.h"

#include <cmath>

namespace beugung {

namespace {

constexpr int ReadoutDecimals = 3;
constexpr int ReadoutPrecision = 8;

Extended Distance(const Atom& atom, const Position& point)
{
    const Extended dx = atom.X - point.x;
    const Extended dy = atom.Y - point.y;
    const Extended dz = atom.Z - point.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

std::string IntensityReadout(double intensity, std::string_view decimalSeparator)
{
    return FormatFixed(static_cast<Extended>(intensity) / ReadoutDivisor, ReadoutDecimals,
                       ReadoutPrecision, decimalSeparator);
}

std::string ComputeIntensity(ModelState& model, int voltagePosition, std::string_view decimalSeparator)
{
    model.TotalSum = 0;
    model.Voltage = voltagePosition;
    model.Wavelength = WavelengthForVoltage(model.Voltage);

    for (int k = 1; k <= IntensitySteps; ++k) {
        model.StepSum = 0;
        const Extended shift = static_cast<Extended>(k) / 12.0L;
        for (int n = 0; n < model.AtomCount; ++n) {
            const Atom& atom = model.AtomTable[n];
            const Extended d1 = Distance(atom, model.SourcePos);
            const Extended d2 = Distance(atom, model.DetectorPos);
            const Extended phi = (shift - (d1 + d2)) * TwoPi / model.Wavelength;
            model.StepSum = model.StepSum + std::sin(phi) * atom.Amplitude;
        }
        model.TotalSum = model.TotalSum + model.StepSum;
    }
    model.Intensity = static_cast<double>(model.TotalSum * model.TotalSum);
    return IntensityReadout(model.Intensity, decimalSeparator);
}

}  // namespace beugung
