// Diagrams of the detector intensity for worksheets and for the window: a
// polar diagram against the detector angle, or a Cartesian curve against
// voltage or incidence.
//
// The renderer paints on any QPainter into a target rectangle and scales
// every length with the rectangle, so the same code fills a PNG, an SVG or a
// widget. Numbers are written with a decimal comma, as on a German worksheet.
#pragma once

#include "Diagram.h"
#include "PlotContent.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <string>

class QPainter;

namespace beugung::plot {

class IntensityPlot {
public:
    // `fontFamily` empty: the painter's default sans serif.
    explicit IntensityPlot(PlotContent content, QString fontFamily = {});

    // Paints the titles and the diagram of the content's kind into `target`;
    // the background too unless only the live layer is asked for. Returns
    // where the values lie and the intensity scale drawn; `pinned` imposes
    // one (Diagram.h).
    Placement paint(QPainter& painter, const QRectF& target, Layer layer = Layer::All,
                       const style::Scale* pinned = nullptr) const;

    const PlotContent& content() const { return content_; }

    // The colour of palette entry `index` (PlotStyle.h).
    static QColor curveColor(int index);

    // "1,5", "−20", "0": a comma and a true minus sign, `decimals` places.
    static std::string formatNumber(double value, int decimals);

private:
    PlotContent content_;
    QString fontFamily_;
};

}  // namespace beugung::plot
