// Diagrams of the detector intensity for worksheets and for the window: a
// polar diagram against the detector angle, or a Cartesian curve against
// voltage or incidence.
//
// The renderer paints through the drawing interface (draw/Canvas.h) into a
// target rectangle and scales every length with the rectangle, so the same
// code fills a PNG, an SVG, a widget or a browser's canvas. Numbers are
// written with a decimal comma, as on a German worksheet.
#pragma once

#include "Canvas.h"
#include "Diagram.h"
#include "PlotContent.h"

#include <string>

// The desktop's entry points take Qt's types (QtPlot.cpp, in beugung_plot).
class QColor;
class QPainter;
class QRectF;
class QString;

namespace beugung::plot {

class IntensityPlot {
public:
    // `fontFamily` empty: the target's default sans serif.
    explicit IntensityPlot(PlotContent content, std::string fontFamily = {});
    IntensityPlot(PlotContent content, const QString& fontFamily);

    // Paints the titles and the diagram of the content's kind into `target`;
    // the background too unless only the live layer is asked for. Returns
    // where the values lie and the intensity scale drawn; `pinned` imposes
    // one (Diagram.h).
    Placement paint(draw::Canvas& canvas, const Rect& target, Layer layer = Layer::All,
                    const style::Scale* pinned = nullptr) const;
    Placement paint(QPainter& painter, const QRectF& target, Layer layer = Layer::All,
                    const style::Scale* pinned = nullptr) const;

    const PlotContent& content() const { return content_; }
    const std::string& fontFamily() const { return fontFamily_; }

    // The colour of palette entry `index` (PlotStyle.h).
    static QColor curveColor(int index);

    // "1,5", "−20", "0": a comma and a true minus sign, `decimals` places.
    static std::string formatNumber(double value, int decimals);

private:
    PlotContent content_;
    std::string fontFamily_;
};

}  // namespace beugung::plot
