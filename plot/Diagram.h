// One kind of diagram: how it lays out its axes and draws its curves in the
// area below the titles. Each kind stands in its own file over the helpers
// of PlotStyle.h; IntensityPlot picks the kind the content names.
#pragma once

#include "Placement.h"
#include "PlotContent.h"
#include "PlotStyle.h"

#include <string>

namespace beugung::plot {

// What to paint. A widget that redraws often keeps the static layer as a
// picture and paints only the live layer over it; both lay out the diagram
// alike from the same content.
enum class Layer {
    All,     // everything, background included
    Static,  // everything but the live curves and the current reading
    Live,    // only those, on a transparent background
};

struct DiagramArea {
    Rect area;               // below the titles
    double unit = 1;         // the length unit (PlotStyle.h)
    std::string fontFamily;  // empty: the default sans serif
};

// The type and spacing that every kind of diagram sets, in the frame's unit,
// so that the kinds read alike side by side.
struct DiagramType {
    DiagramType(const draw::Canvas& canvas, const DiagramArea& frame)
        : tick(style::FontOf(frame.fontFamily, 1.25 * frame.unit)),
          label(style::FontOf(frame.fontFamily, 1.45 * frame.unit)),
          legend(style::FontOf(frame.fontFamily, 1.3 * frame.unit)),
          tickHeight(style::LineHeight(canvas, tick)),
          labelHeight(style::LineHeight(canvas, label)),
          gap(0.6 * frame.unit)
    {
    }

    draw::Font tick;     // scale numbers
    draw::Font label;    // axis titles
    draw::Font legend;
    double tickHeight;   // line heights of the two
    double labelHeight;
    double gap;          // between a scale, its numbers and its title
};

class Diagram {
public:
    virtual ~Diagram() = default;
    // Paints `layer`; returns where it put the values, with the intensity
    // scale it drew with. `pinned`: the scale to draw with instead of the
    // one the content asks for, so that a live layer matches the static
    // picture beneath it.
    virtual Placement paint(draw::Canvas& canvas, const PlotContent& content, const DiagramArea& frame, Layer layer,
                            const style::Scale* pinned = nullptr) const = 0;
};

}  // namespace beugung::plot
