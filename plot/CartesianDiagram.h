// The intensity against the voltage or the incidence: x across, intensity
// up, with optional marks on the x axis (the first-order voltage).
#pragma once

#include "Diagram.h"

namespace beugung::plot {

class CartesianDiagram : public Diagram {
public:
    Placement paint(draw::Canvas& canvas, const PlotContent& content, const DiagramArea& frame, Layer layer,
                    const style::Scale* pinned = nullptr) const override;
};

}  // namespace beugung::plot
