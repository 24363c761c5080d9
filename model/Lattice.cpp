/*
 * Fills the atom table from the surface layer down, giving each atom its place and scattering
 * weight. AtomCount doubles as the write index, so a call starts again at record 0.
 */
#include "Lattice.h"

#include <cmath>

namespace beugung {

void BuildLattice(ModelState& model, bool surfaceOnly)
{
    const Extended a0 = LatticeConstant / std::sqrt(Extended{2});
    const Extended rowFactor = std::sqrt(Extended{0.75});
    const Extended layerFactor = std::sqrt(Extended{2} / 3);

    model.AtomCount = 0;
    for (int p = 0; p < LayerCount; ++p) {
        for (int j = 1; j <= AtomsPerRow; ++j) {
            for (int i = 1; i <= AtomsPerRow; ++i) {
                const int s = p % 3;  // A-B-C stacking
                ++model.AtomCount;
                Atom& atom = model.AtomTable[model.AtomCount - 1];
                // Indices 1 .. 40 become -19 .. 20, so atom i = j = 20 of the surface layer lies
                // at the origin.
                atom.X = static_cast<Extended>((i - 20) + (j - 20) + s) * 0.5 * a0;
                atom.Y = rowFactor * (static_cast<Extended>((i - 20) - (j - 20)) + s / Extended{3}) * a0;
                // For p = 0 this is -0.0, which compares equal to zero: the
                // surface scatters with weight 1 in both modes.
                atom.Z = -layerFactor * static_cast<Extended>(p) * a0;
                // Deeper atoms keep their records and places; a weight of 0 alone takes them out
                // of the scattering.
                if (surfaceOnly && atom.Z != 0)
                    atom.Amplitude = 0;
                else
                    atom.Amplitude = std::exp(-LayerAttenuation * static_cast<Extended>(p));
            }
        }
    }
}

}  // namespace beugung
