/*
 * Paints the background and titles, then hands the space below them to the diagram that the
 * content's kind selects. Whatever the layer, the title block sets the top of that space, so a
 * live layer must reach the same height as the static picture beneath it. The diagram's placement
 * goes back to the caller unchanged, once the canvas state is restored.
 */
#include "IntensityPlot.h"

#include "CartesianDiagram.h"
#include "PlotStyle.h"
#include "PolarDiagram.h"

namespace beugung::plot {

using namespace style;

namespace {

const Diagram& DiagramOf(PlotKind kind)
{
    // One instance of each kind serves all plots. They are function statics, so the returned
    // reference stays valid after the call.
    static const PolarDiagram polar;
    static const CartesianDiagram cartesian;
    switch (kind) {
    case PlotKind::Polar:
        return polar;
    case PlotKind::Cartesian:
        break;
    }
    return cartesian;
}

}  // namespace

IntensityPlot::IntensityPlot(PlotContent content, std::string fontFamily)
    : content_(std::move(content)), fontFamily_(std::move(fontFamily))
{
}

std::string IntensityPlot::formatNumber(double value, int decimals)
{
    return FormatNumber(value, decimals);
}

Placement IntensityPlot::paint(draw::Canvas& canvas, const Rect& target, Layer layer, const Scale* pinned) const
{
    canvas.Save();
    canvas.SetAntialiasing(true);

    const double unit = UnitOf(target);
    const double padding = 1.6 * unit;
    double top = target.top() + padding;

    // The titles fix where the diagram's area begins; the live layer only
    // measures them.
    const Font titleFont = FontOf(fontFamily_, 2.0 * unit, true);
    const Font subtitleFont = FontOf(fontFamily_, 1.35 * unit);
    // Adds up the heights that drawing the titles would use, without putting ink on the
    // transparent layer. An empty subtitle takes neither its line nor the 0.3 unit gap, here as
    // below.
    if (layer == Layer::Live) {
        top += LineHeight(canvas, titleFont);
        if (!content_.subtitle.empty())
            top += 0.3 * unit + LineHeight(canvas, subtitleFont);
    } else {
        canvas.FillRect(target, draw::White);
        canvas.SetPen(Pen(Ink));
        canvas.SetFont(titleFont);
        top = DrawText(canvas, Point{target.center().x, top}, draw::AlignHCenter | draw::AlignTop, content_.title)
                  .bottom();
        if (!content_.subtitle.empty()) {
            canvas.SetPen(Pen(Muted));
            canvas.SetFont(subtitleFont);
            top = DrawText(canvas, Point{target.center().x, top + 0.3 * unit}, draw::AlignHCenter | draw::AlignTop,
                           content_.subtitle)
                      .bottom();
        }
    }
    // With a unit of 10, the area starts 12 below the last title and keeps 16 from the left, right
    // and bottom edges.
    const DiagramArea frame{Rect(Point{target.left() + padding, top + 1.2 * unit},
                                 Point{target.right() - padding, target.bottom() - padding}),
                            unit, fontFamily_};
    const Placement placement = DiagramOf(content_.kind).paint(canvas, content_, frame, layer, pinned);
    canvas.Restore();
    return placement;
}

}  // namespace beugung::plot
