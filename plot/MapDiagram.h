// The map of the time-averaged intensity: voltage across, detector angle up,
// the intensity as colour on a logarithmic scale (viridis: perceptually
// uniform, readable with the common colour-vision deficiencies and in
// greyscale), with a labelled colour bar, the first three orders of the
// surface grating on both sides of the normal as thin labelled lines, and
// the current setting marked.
//
// Painted through the drawing interface (draw/Canvas.h) into a target
// rectangle, every length scaled with it (PlotStyle.h), for pictures, the
// window and the browser alike.
#pragma once

#include "Canvas.h"
#include "MeanIntensityMap.h"

#include <optional>
#include <string>
#include <vector>

// The desktop's entry points take Qt's types (QtPlot.cpp, in beugung_plot).
class QPainter;
class QPointF;
class QRectF;
class QString;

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

// The colour of t in [0, 1] on the viridis scale, and in 8 bits a channel.
draw::ColorF ViridisF(double t);
draw::Color Viridis(double t);

class MapDiagram {
public:
    // `fontFamily` empty: the target's default sans serif.
    explicit MapDiagram(std::string fontFamily = {});
    explicit MapDiagram(const QString& fontFamily);

    void paint(draw::Canvas& canvas, const draw::Rect& target, const MapPicture& picture) const;
    void paint(QPainter& painter, const QRectF& target, const MapPicture& picture) const;

    // The plot area (the coloured cells) inside `target`, as paint lays it
    // out on `canvas`, whose fonts set the margins.
    draw::Rect plotArea(const draw::Canvas& canvas, const draw::Rect& target) const;
    // With the desktop's fonts.
    QRectF plotArea(const QRectF& target) const;

    // Where paint draws the setting (volts, tenths of a degree) of `grid`
    // in `plot`, the plot area.
    static draw::Point pointOf(int voltage, int detector, const draw::Rect& plot, const map::MapGrid& grid);
    QPointF pointOf(int voltage, int detector, const QRectF& target, const map::MapGrid& grid) const;

    // The setting at `point` in held units (whole volts, tenths of a
    // degree), within the grid's range; nothing outside the plot area.
    static std::optional<std::pair<int, int>> settingAt(draw::Point point, const draw::Rect& plot,
                                                        const map::MapGrid& grid);
    std::optional<std::pair<int, int>> settingAt(const QPointF& point, const QRectF& target,
                                                 const map::MapGrid& grid) const;

    // The title and subtitle paint writes, also the SVG's title and
    // description.
    static std::string titleText();
    static std::string subtitleText(const map::MapGrid& grid);
    static QString title();
    static QString subtitle(const map::MapGrid& grid);

private:
    std::string fontFamily_;
};

}  // namespace beugung::plot
