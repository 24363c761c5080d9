// The nickel crystal: 40 close-packed (111) layers of 40 x 40 atoms.
//
// Nickel is face-centred cubic with the cube edge LatticeConstant = 352.4 pm.
// Its (111) planes are triangular nets with the nearest-neighbour spacing
// a0 = a / sqrt 2 (about 249.18 pm). Within a net, rows of atoms lie
// sqrt(0.75) * a0 = 215.8 pm apart; the nets lie sqrt(2/3) * a0 = 203.46 pm
// apart and are stacked A-B-C: layer p is shifted by (p mod 3) times
// (a0 / 2, sqrt(0.75) * a0 / 3) against the surface layer.
//
// Slow electrons hardly enter the crystal. In the surface-only mode only the
// top layer scatters (a two-dimensional reflection grating); in the space
// lattice every layer scatters, layer p with the weight exp(-0.05756 p).
#pragma once

#include "ModelState.h"

namespace beugung {

inline constexpr Extended LatticeConstant = 352.4L;  // pm
// Layer p scatters with the weight exp(-LayerAttenuation p).
inline constexpr Extended LayerAttenuation = 0.05756L;

// Refills records 0 .. 63999 of AtomTable in layer, row, column order: layer p
// (0 = surface), net indices j and i (1 .. 40) go to record
// 1600 p + 40 (j - 1) + (i - 1). Sets AtomCount to 64000. Nothing else changes.
void BuildLattice(ModelState& model, bool surfaceOnly);

}  // namespace beugung
