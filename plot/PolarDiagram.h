// The intensity against the detector angle: the angle from the surface
// normal as polar angle, -90 to 90 degrees, the crystal surface as base line,
// the intensity as radius, and the incoming beam on the source's side.
#pragma once

#include "Diagram.h"

namespace beugung::plot {

class PolarDiagram : public Diagram {
public:
    Placement paint(draw::Canvas& canvas, const PlotContent& content, const DiagramArea& frame, Layer layer,
                    const style::Scale* pinned = nullptr) const override;
};

}  // namespace beugung::plot
