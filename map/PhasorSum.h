// The sum of the scattered waves' phasors over many atoms and many
// wavelengths at once, for the map of the time-averaged intensity.
//
// MeanIntensity (model/MeanIntensity.h) needs |S|^2 with
// S = sum of Amplitude * exp(-i theta path), theta = 2 pi / lambda. A common
// path P0 only turns S as a whole, so |S| is the same with the paths
// measured from P0: delta = path - P0, which in the crystal stays within
// about 2e4 pm, and the phases theta delta within about 2600 rad instead of
// 1e5. delta is formed in extended precision (exact: both paths lie within a
// factor two of each other) and held as a sum of two doubles, theta as
// well; the product's leading part is exact (through a fused multiply-add, or
// Dekker's split where the processor has none), so
// the phase keeps about 1e-16 rad after the reduction by pi/2, as good as
// the extended-precision phases of MeanIntensity. Sine and cosine are short
// polynomials on [-pi/4, pi/4], evaluated for four or eight atoms at once
// where the processor offers AVX2 or AVX-512.
//
// The terms are summed per lane over short runs of atoms and the runs in
// extended precision (x87, or two doubles where long double is a software
// type), so that 64000 terms of size 1 keep their last digits.
#pragma once

#include <cstddef>
#include <vector>

namespace beugung::map {

// The atoms of one arrangement of source and detector: every scattering
// atom's path difference, split hi + lo, and its amplitude. The arrays are
// padded with atoms of amplitude 0 to a multiple of PhasorPadding.
struct PhasorAtoms {
    std::vector<double> deltaHi;  // pm
    std::vector<double> deltaLo;
    std::vector<double> amplitude;
};
inline constexpr std::size_t PhasorPadding = 64;

// theta = 2 pi / lambda (1/pm) as hi + lo.
struct Wave {
    double thetaHi = 0;
    double thetaLo = 0;
};

// For every wave w: re[w] and im[w] receive the real and imaginary part of
// sum of amplitude * exp(i theta delta) (the sign of the phase is immaterial
// for |S|).
void SumPhasors(const PhasorAtoms& atoms, const std::vector<Wave>& waves, std::vector<long double>& re,
                std::vector<long double>& im);

// The instruction set SumPhasors chose on this processor: "AVX-512", "AVX2"
// or "SSE2".
const char* PhasorInstructionSet();

}  // namespace beugung::map
