// Where the electrons come from, where they are detected, and their wavelength.
//
// Source and detector sit on a sphere of ApparatusRadius about the origin,
// which lies in the crystal surface. Both lie in the plane of incidence, which
// contains the surface normal (z) and runs at an azimuth of 30 degrees from x
// toward y: the source at azimuth pi/6, the detector at 7 pi/6, so a positive
// detector angle puts the detector beyond the normal, and equal angles give the
// mirror reflection. That plane is perpendicular to one family of surface atom
// rows, whose spacing of 215.8 pm is the grating constant of the surface.
//
// Each operation takes a scroll position and returns the readout text(s); the
// caller writes them into the window (or prints them).
#pragma once

#include "ModelState.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace beugung {

inline constexpr Extended ApparatusRadius = 352400.0L;  // pm
// The doubles nearest pi/6 and 7 pi/6. Computed in double from a double pi,
// pi/6 lands one unit in the last place low, so they are given bit for bit.
// (The compiler's builtin, which std::bit_cast wraps: the C++ library of the
// browser build predates std::bit_cast.)
inline constexpr double SourceAzimuth = __builtin_bit_cast(double, std::uint64_t{0x3FE0C152382D7366});
inline constexpr double DetectorAzimuth = __builtin_bit_cast(double, std::uint64_t{0x400D524FE24F89F2});
// The extended real nearest pi (3.1415926535897932385).
inline constexpr Extended Pi = 3.14159265358979323846264338327950288L;
inline constexpr Extended Planck = 6.626069e-34L;                   // J s
inline constexpr Extended TwiceElectronMassCharge = 2.9189666430464e-49L;  // 2 m e, kg C
inline constexpr Extended MetresPerPicometre = 1e-12L;
inline constexpr Extended SurfaceRowSpacing = 2.158e-10L;  // m, the grating constant

inline constexpr int DetectorPositionMin = -900;  // tenths of a degree
inline constexpr int DetectorPositionMax = 900;
inline constexpr int IncidencePositionMin = 0;    // incidence = 90 - position, degrees
inline constexpr int IncidencePositionMax = 90;
inline constexpr int VoltageMin = 8;              // V
inline constexpr int VoltageMax = 640;

// Straight-line distance, in pm, from an atom to the source or the detector.
// The intensity and its time average both form an atom's path as the sum of
// two of these (refracted by AtomPath of Refraction.h), so that their phases
// agree bit for bit.
inline Extended Distance(const Atom& atom, const Position& point)
{
    const Extended dx = atom.X - point.x;
    const Extended dy = atom.Y - point.y;
    const Extended dz = atom.Z - point.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Non-relativistic de Broglie wavelength, in pm, of an electron accelerated
// through `voltage` volts: h / sqrt(2 m e U).
Extended WavelengthForVoltage(Extended voltage);

// `position`: tenths of a degree, -900 .. 900. Sets DetectorAngle and
// DetectorPos; returns the degrees in general format ("50.7").
std::string SetDetectorAngle(ModelState& model, int position, std::string_view decimalSeparator = ".");

// `position`: 0 .. 90, the incidence angle in degrees being 90 - position.
// Sets IncidenceAngle and SourcePos; returns the degrees ("0" at position 90).
std::string SetIncidenceAngle(ModelState& model, int position, std::string_view decimalSeparator = ".");

struct VoltageTexts {
    std::string voltage;     // "54"
    std::string wavelength;  // "166.90"
};

// `position`: whole volts, 8 .. 640. Sets Voltage and Wavelength.
VoltageTexts SetVoltage(ModelState& model, int position, std::string_view decimalSeparator = ".");

// The voltage whose wavelength equals the grating constant times
// sin(DetectorAngle): at normal incidence the first-order maximum of the
// surface grating then lies at the detector. Rounded half to even. At a
// detector angle of 0 no voltage satisfies the relation: returns nothing.
std::optional<int> FirstOrderVoltage(const ModelState& model);

}  // namespace beugung
