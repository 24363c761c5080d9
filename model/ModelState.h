// The state of the diffraction model: one instance holds everything the
// simulation computes. The window owns one for the whole run; the command line
// and the tests make their own. The struct is large (the atom table alone is
// about 4.4 MB), so allocate it on the heap or in static storage, never on the
// stack.
//
// Physics in brief
// ----------------
// Electrons accelerated through a voltage U have the de Broglie wavelength
// lambda = h / sqrt(2 m e U). They fall from a source on a sphere of radius
// 352400 pm onto a face-centred cubic nickel crystal cut along a (111) plane,
// and are detected on the same sphere. Every atom scatters a wave whose phase
// follows the path source -> atom -> detector; the detector registers the
// square of the summed amplitudes.
//
// Frame: Cartesian, in picometres. The x-y plane is the crystal surface, z
// points out of the crystal, deeper layers lie at negative z.
//
// Precision: the quantities held as `Extended` are computed in x87 extended
// precision (64-bit mantissa) where the platform has it. A value is rounded
// only where it is stored: the angles and the intensity to double.
//
// On WebAssembly, long double is IEEE quadruple precision done in software,
// dozens of times slower than hardware doubles; there Extended is double. The
// sums then deviate from the desktop's by up to about 1e-6 (a few 1e-12 of
// their largest size), which moves a readout by some 1e-5 of its last digit:
// the readouts stay those of the desktop unless one lies that close to a
// rounding boundary (the browser edition's test checks a table of them).
#pragma once

#include <array>
#include <cstdint>

namespace beugung {

#ifdef __wasm__
using Extended = double;
#else
using Extended = long double;
#endif

struct Atom {
    Extended X = 0;          // pm
    Extended Y = 0;          // pm
    Extended Z = 0;          // pm, 0 at the surface, negative below
    Extended Amplitude = 0;  // weight of the scattered wave, dimensionless
};

struct Position {
    Extended x = 0;
    Extended y = 0;
    Extended z = 0;
};

// 40 layers of 40 x 40 atoms fill the first 64000 records; the table has room
// for 68000 and the rest stays zero.
inline constexpr int AtomCapacity = 68000;
inline constexpr int LayerCount = 40;
inline constexpr int AtomsPerRow = 40;
inline constexpr int AtomsPerLayer = AtomsPerRow * AtomsPerRow;
inline constexpr int LatticeAtomCount = LayerCount * AtomsPerLayer;

// Scratch space of the intensity sum, kept here so that no call allocates.
// Consecutive scattering atoms of the same amplitude form a run (in the
// lattices, a layer is one run): run r begins at slot runStart[r].
struct IntensityWorkspace {
    std::array<Extended, AtomCapacity> pathLength{};    // d1 + d2 per scattering atom, pm, refracted (Refraction.h)
    std::array<Extended, AtomCapacity> runAmplitude{};  // the amplitude of a run
    std::array<std::int32_t, AtomCapacity> runStart{};  // its first slot
};

struct ModelState {
    // Crystal lattice (Lattice.h)
    std::array<Atom, AtomCapacity> AtomTable{};
    std::int32_t AtomCount = 0;

    // Beam geometry and wavelength (Geometry.h)
    double IncidenceAngle = 0.0;  // rad, 0 .. pi/2 from the surface normal
    double DetectorAngle = 0.0;   // rad, -pi/2 .. pi/2, positive beyond the normal
    Position SourcePos{};         // pm
    Position DetectorPos{};       // pm
    Extended Voltage = 0;         // V, whole volts 8 .. 640
    Extended Wavelength = 0;      // pm
    // V, 0 .. 30: the crystal's inner potential, 0 without refraction (Refraction.h)
    Extended InnerPotential = 0;

    // Detector intensity (Intensity.h)
    Extended StepSum = 0;   // sum over all atoms of the last of the twelve steps
    Extended TotalSum = 0;  // sum of the twelve step sums
    double Intensity = 0.0; // TotalSum squared

    IntensityWorkspace workspace{};
};

}  // namespace beugung
