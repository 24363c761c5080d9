// A model with its lattice built and source and detector placed, as the
// window holds it for one setting of its controls.
#pragma once

#include "Geometry.h"
#include "Lattice.h"
#include "ModelState.h"

#include <memory>

namespace beugung {

struct Setting {
    bool surfaceOnly;
    int incidencePosition;  // incidence = 90 - position, degrees
    int detectorPosition;   // tenths of a degree
    int voltage;            // V
};

inline std::unique_ptr<ModelState> Prepared(const Setting& s)
{
    auto model = std::make_unique<ModelState>();
    BuildLattice(*model, s.surfaceOnly);
    SetIncidenceAngle(*model, s.incidencePosition);
    SetDetectorAngle(*model, s.detectorPosition);
    return model;
}

}  // namespace beugung
