// The inner potential of the crystal: refraction of the electron wave at the
// surface.
//
// Inside the metal an electron accelerated through U moves in the mean
// potential of the ions and the other electrons, V0 volts deeper than
// outside: its kinetic energy is e (U + V0), its wavelength the shorter
//
//     lambda' = h / sqrt(2 m e (U + V0)),      n = lambda / lambda' = sqrt(1 + V0 / U).
//
// The surface keeps the wave's momentum parallel to it, so a leg at the
// angle theta to the normal outside runs inside at theta' with
// sin theta = n sin theta'. The two-dimensional grating condition of the
// surface rows, d (sin beta - sin alpha) = N lambda, holds the parallel
// momenta only and does not move; the condition that the layers beneath add
// in step does. For normal incidence on Ni(111) a spot on a first-order ridge
// moves down in voltage by about V0.
//
// The path of an atom at the depth h = |z|
// ----------------------------------------
// The intensity counts every phase in wavelengths outside, 2 pi L / lambda,
// with L = d1 + d2 the straight distances source -> atom -> detector. For a
// wave arriving at the angle theta, the part of the phase that belongs to the
// depth is h cos theta wavelengths-of-path outside; inside, with the normal
// component of the wave number n k cos theta' = k sqrt(n^2 - sin^2 theta), it
// is h sqrt(n^2 - sin^2 theta). Each leg therefore gains
//
//     h (sqrt(n^2 - sin^2 theta) - cos theta) = h (sqrt(cos^2 theta + v) - cos theta)
//                                             = h v / (sqrt(cos^2 theta + v) + cos theta),
//
// v = V0 / U (n^2 - sin^2 theta = 1 + v - 1 + cos^2 theta). The last form
// loses no digits where v is small. cos theta is the straight leg's own,
// (z_point - z_atom) / distance, per atom and leg: the wave from a source at
// 352400 pm is not plane over the crystal's 10 000 pm, and the angle of each
// atom's leg keeps the first order of its curvature.
//
// The exact form for a point source is Fermat's: the ray from the source
// meets the surface at the point P that makes |S P| + n |P A| stationary,
// and L = |S P| + n |P A| + (the same for the detector). It needs the root of
// a quartic per atom, leg and voltage. Its difference from the form above is
// of second order in the deviation of the two rays, h tan^2 of the angle the
// crystal subtends at the source: up to 2.2 pm of path for the deepest,
// outermost atoms at 54 V and V0 = 12.9 V, phases of up to 0.08 rad. The
// sums over the 64000 atoms computed both ways (in double precision, by a
// separate program) give at normal incidence, V0 = 12.9 V:
//
//     54 V, 50.7 deg:   1422.4 (the form above)   1414.2 (Fermat)
//     54 V, 50.0 deg:    578.3                      569.4
//    300 V, 40 deg (incidence 10):  0.002382    0.002381
//
// under 1.6 % on the spot, where the layers' weights of exp(-0.05756 p) and
// point scatterers without their own phase are coarser still; the spot does
// not move. The form above costs two square roots per atom and reading, the
// quartic many times that.
//
// At V0 = 0 no term is added: every path, sum and readout is the one without
// refraction, bit for bit. The surface layer (z = 0) gains 0 at any V0, so the
// two-dimensional grating reads the same with and without.
#pragma once

#include "Geometry.h"
#include "ModelState.h"

#include <cmath>

namespace beugung {

// V0 in tenths of a volt, as the setting holds it: 0 .. 30 V in steps of 0.1 V.
inline constexpr int InnerPotentialMax = 300;
// The inner potential whose refraction puts the space lattice's spot of normal
// incidence at 54 V and 50 deg, as in the measurement of 1927; inside the
// range of the low-energy diffraction values published for nickel (about 9 to
// 13.5 eV).
inline constexpr int NickelInnerPotential = 129;

// The model's V0 in volts from tenths: the one conversion every edition uses.
inline Extended InnerPotentialVolts(int tenths)
{
    return static_cast<Extended>(tenths) / 10.0L;
}

// What one leg gains inside, in pm of path outside: depth h (pm, >= 0), the
// leg's cosine to the normal outside, v = V0 / U.
inline Extended RefractionTerm(Extended depth, Extended cosine, Extended ratio)
{
    return depth * ratio / (std::sqrt(cosine * cosine + ratio) + cosine);
}

// The cosine of the straight leg from the atom to `point` (outside, above the
// surface) to the normal, given the leg's length.
inline Extended LegCosine(const Atom& atom, const Position& point, Extended distance)
{
    return (point.z - atom.Z) / distance;
}

// The atom's path source -> atom -> detector with both legs refracted, from the
// two straight distances; `ratio` = V0 / U > 0. The intensity, its time
// average and the map form it in this order of operations.
inline Extended RefractedPath(const Atom& atom, const Position& source, const Position& detector, Extended d1,
                              Extended d2, Extended ratio)
{
    const Extended depth = -atom.Z;
    return (d1 + d2) + (RefractionTerm(depth, LegCosine(atom, source, d1), ratio) +
                        RefractionTerm(depth, LegCosine(atom, detector, d2), ratio));
}

// The path of an atom as the intensity, its time average and the map's check
// form it: d1 + d2 as ever where `ratio` is 0, refracted otherwise.
inline Extended AtomPath(const Atom& atom, const Position& source, const Position& detector, Extended ratio)
{
    const Extended d1 = Distance(atom, source);
    const Extended d2 = Distance(atom, detector);
    if (ratio == 0)
        return d1 + d2;
    return RefractedPath(atom, source, detector, d1, d2, ratio);
}

// V0 / U of the model at the voltage `voltage`; 0 without inner potential.
inline Extended InnerPotentialRatio(const ModelState& model, Extended voltage)
{
    return model.InnerPotential / voltage;
}

}  // namespace beugung
