// The straightforward evaluation of the detector intensity: the loops, the
// order of every sum and the sine exactly as the physics is written down, with
// nothing cached or skipped. Every faster evaluation is checked against it bit
// for bit. `sine` is the sine routine whose results both sides share.
// `shift` moves the twelve instants together by that many pm of path (0: the
// instants the model uses), for the time average over one wavelength.
// With the model's InnerPotential V0 > 0 each leg gains, written out here,
// h (sqrt(cos^2 + V0 / U) - cos) in the stable form h v / (sqrt(cos^2 + v) + cos)
// that the model uses, cos = (z_point - z_atom) / leg, h = -z_atom.
#pragma once

#include "ExtendedSine.h"
#include "Geometry.h"
#include "Intensity.h"
#include "ModelState.h"

#include <array>
#include <cmath>

namespace beugung::reference {

struct Result {
    std::array<Extended, IntensitySteps> stepSums{};
    Extended totalSum = 0;
    double intensity = 0;
};

template <class Sine>
Result Evaluate(const ModelState& model, int voltagePosition, Sine sine, Extended shift = 0)
{
    const Extended wavelength = WavelengthForVoltage(static_cast<Extended>(voltagePosition));
    const Extended v = model.InnerPotential / static_cast<Extended>(voltagePosition);
    Result result;
    for (int k = 1; k <= IntensitySteps; ++k) {
        Extended stepSum = 0;
        for (int n = 0; n < model.AtomCount; ++n) {
            const Atom& a = model.AtomTable[n];
            const Position& s = model.SourcePos;
            const Position& d = model.DetectorPos;
            const Extended d1 = std::sqrt((a.X - s.x) * (a.X - s.x) + (a.Y - s.y) * (a.Y - s.y) +
                                          (a.Z - s.z) * (a.Z - s.z));
            const Extended d2 = std::sqrt((a.X - d.x) * (a.X - d.x) + (a.Y - d.y) * (a.Y - d.y) +
                                          (a.Z - d.z) * (a.Z - d.z));
            Extended path = d1 + d2;
            if (v != 0) {
                const Extended h = -a.Z;
                const Extended c1 = (s.z - a.Z) / d1;
                const Extended c2 = (d.z - a.Z) / d2;
                path = path + (h * v / (std::sqrt(c1 * c1 + v) + c1) + h * v / (std::sqrt(c2 * c2 + v) + c2));
            }
            const Extended phi = (static_cast<Extended>(k) / 12.0L + shift - path) * TwoPi / wavelength;
            stepSum = stepSum + sine(phi) * a.Amplitude;
        }
        result.stepSums[k - 1] = stepSum;
        result.totalSum = result.totalSum + stepSum;
    }
    result.intensity = static_cast<double>(result.totalSum * result.totalSum);
    return result;
}

// With the C library's sine (sinl), the routine the physics was first written
// with.
inline Result Evaluate(const ModelState& model, int voltagePosition)
{
    return Evaluate(model, voltagePosition, [](Extended x) { return std::sin(x); });
}

// With the sine ComputeIntensity uses: its result must match this bit for bit.
inline Result EvaluateWithModelSine(const ModelState& model, int voltagePosition)
{
    return Evaluate(model, voltagePosition, [](Extended x) { return ExtendedSine(x); });
}

}  // namespace beugung::reference
