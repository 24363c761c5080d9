// The map of the time-averaged intensity: voltage across, detector angle up,
// the intensity as colour on a logarithmic scale (viridis: perceptually
// uniform, readable with the common colour-vision deficiencies and in
// greyscale), with a labelled colour bar, the first three orders of the
// surface grating on both sides of the normal as thin labelled lines, and
// the current setting marked.
//
// Painted on any QPainter into a target rectangle, every length scaled with
// it (PlotStyle.h), for pictures and for the window alike.
#pragma once

#include "MeanIntensityMap.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace beugung::plot {

struct MapPicture {
    map::MapGrid grid;
    // Column by column as MapComputation gives them, in Intensity units
    // (the readout's times 10^7); NaN where not yet computed (drawn grey).
    std::vector<double> values;
    // The current setting, held units: volts and tenths of a degree.
    std::optional<int> currentVoltage;
    std::optional<int> currentDetector;
};

// The colour of t in [0, 1] on the viridis scale.
QColor Viridis(double t);

class MapDiagram {
public:
    // `fontFamily` empty: the painter's default sans serif.
    explicit MapDiagram(QString fontFamily = {});

    void paint(QPainter& painter, const QRectF& target, const MapPicture& picture) const;

    // The plot area (the coloured cells) inside `target`, as paint lays it
    // out.
    QRectF plotArea(const QRectF& target) const;

    // Where paint draws the setting (volts, tenths of a degree) of `grid`.
    QPointF pointOf(int voltage, int detector, const QRectF& target, const map::MapGrid& grid) const;

    // The setting at `point` in held units (whole volts, tenths of a
    // degree), within the grid's range; nothing outside the plot area.
    std::optional<std::pair<int, int>> settingAt(const QPointF& point, const QRectF& target,
                                                 const map::MapGrid& grid) const;

    // The title and subtitle paint writes, also the SVG's title and
    // description.
    static QString title();
    static QString subtitle(const map::MapGrid& grid);

private:
    QString fontFamily_;
};

}  // namespace beugung::plot
