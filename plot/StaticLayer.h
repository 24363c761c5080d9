// The static layer of a diagram kept as a picture (Diagram.h): whether the
// picture drawn for one content is still the static layer of another, so
// that a widget or a browser canvas redraws it exactly when what it shows
// would differ from the diagram drawn afresh.
//
// The static layer holds everything but the live curves' points and peaks,
// the current reading and the cursor: titles, the axes' range and ticks,
// the intensity scale, the other curves, the legend, the marks. The scale
// follows every point, the live ones too, so a reading that changes the
// scale the diagram would ask for makes the picture stale, as does any
// change of the range the axes span.
#pragma once

#include "Placement.h"
#include "PlotContent.h"

#include <optional>

namespace beugung::plot {

// Whether `a` and `b` draw the same static layer on the same scale; the
// scale is not compared here.
bool SameStaticPart(const PlotContent& a, const PlotContent& b);

class StaticLayer {
public:
    // Whether the picture last drawn serves `content` in an area of `size`
    // (the target's size, in the units it was drawn in).
    bool Serves(const PlotContent& content, draw::Size size) const;
    // The static layer of `content` was drawn into `size`, at `placement`.
    void Drawn(const PlotContent& content, const Placement& placement, draw::Size size);
    // Something the content does not hold changed (the pixels themselves).
    void Forget() { drawn_.reset(); }
    // The placement of the picture drawn last; its scale pins the live layer.
    const Placement& Placed() const { return placement_; }
    bool Valid() const { return drawn_.has_value(); }

private:
    std::optional<PlotContent> drawn_;
    Placement placement_;
    draw::Size size_;
};

}  // namespace beugung::plot
