#include "MeanIntensity.h"

#include "Geometry.h"
#include "Intensity.h"
#include "Refraction.h"

#include <algorithm>
#include <cmath>

namespace beugung {

namespace {

// phase reduced to (-pi, pi]: exact enough in extended precision, as |phase|
// stays below about 1e5 and 2 pi is known to 64 bits.
double Reduced(Extended phase)
{
    return static_cast<double>(phase - TwoPi * std::nearbyint(phase / TwoPi));
}

}  // namespace

Extended StepPhasorNormSquared(Extended wavelength)
{
    Extended re = 0;
    Extended im = 0;
    for (int k = 1; k <= IntensitySteps; ++k) {
        const Extended phase = static_cast<Extended>(k) / 12.0L * TwoPi / wavelength;
        re += std::cos(phase);
        im += std::sin(phase);
    }
    return re * re + im * im;
}

double MeanIntensity(const ModelState& model, int voltagePosition)
{
    const Extended wavelength = WavelengthForVoltage(static_cast<Extended>(voltagePosition));
    const int atomCount = std::clamp<int>(model.AtomCount, 0, AtomCapacity);
    const Extended ratio = InnerPotentialRatio(model, static_cast<Extended>(voltagePosition));
    // Both parts summed in extended precision: up to 64000 terms of size up
    // to 1 would lose their last digits in a double sum.
    Extended re = 0;
    Extended im = 0;
    for (int n = 0; n < atomCount; ++n) {
        const Atom& atom = model.AtomTable[n];
        if (atom.Amplitude == 0)
            continue;
        // The same paths as the intensity's (Intensity.cpp).
        const Extended path = AtomPath(atom, model.SourcePos, model.DetectorPos, ratio);
        const double phase = Reduced(path * TwoPi / wavelength);
        // exp(-i phase): the sign of the imaginary part drops out of |S|.
        re += std::cos(phase) * atom.Amplitude;
        im += std::sin(phase) * atom.Amplitude;
    }
    return static_cast<double>(StepPhasorNormSquared(wavelength) * (re * re + im * im) / 2);
}

std::string MeanIntensityReadout(double meanIntensity, std::string_view decimalSeparator)
{
    return IntensityReadout(meanIntensity, decimalSeparator);
}

}  // namespace beugung
