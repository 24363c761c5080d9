// The layers a widget paints separately make up the whole diagram, the
// thinning of long curves keeps their shape, and the time-averaged curves
// are dashed in the colour of their curve.
#include "IntensityPlot.h"
#include "PlotStyle.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace beugung::plot {
namespace {

// Builds three curves of 181 points each, with values between 1 and 5: a plain one, a dashed one
// and a live one with point marks, so that the static and the live layer both have something to
// draw. The x range is the only thing that depends on the kind.
PlotContent Example(PlotKind kind)
{
    PlotContent content;
    content.kind = kind;
    content.title = "Intensit\u00E4t";
    content.subtitle = "Nickelkristall als 2D-Reflexionsgitter";
    content.xLabel = "Winkel";
    content.yLabel = "Intensit\u00E4t";
    content.xMin = kind == PlotKind::Polar ? -90 : 8;
    content.xMax = kind == PlotKind::Polar ? 90 : 640;
    content.dashedLegend = "zeitlich gemittelt";
    for (int i = 0; i < 3; ++i) {
        PlotCurve curve;
        curve.label = "Reihe " + std::to_string(i + 1);
        curve.live = i == 2;
        curve.pointMarks = i == 2;
        curve.dashed = i == 1;
        for (int step = 0; step <= 180; ++step) {
            const double x = content.xMin + (content.xMax - content.xMin) * step / 180.0;
            curve.points.push_back({x, 3 + 2 * std::sin(step / (7.0 + i))});
        }
        content.curves.push_back(curve);
    }
    // The current point lies on the live curve and shares its colour index 2. In the polar plot,
    // point 40 is at -90 + 40 = -50 degrees.
    content.current = content.curves[2].points[40];
    content.currentColorIndex = 2;
    return content;
}

// Paints the same plot in one pass or in two onto equal images, so that the results can be
// compared pixel by pixel.
QImage Painted(const IntensityPlot& plot, bool layered)
{
    QImage image(640, 480, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill the comparison would depend on
    // leftover memory.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF target(0, 0, 640, 480);
    if (layered) {
        // The static pass returns the scale it settled on, and the live pass takes it over, so
        // that both layers map values to the same pixels.
        const style::Scale scale = plot.paint(painter, target, Layer::Static).scale;
        plot.paint(painter, target, Layer::Live, &scale);
    } else {
        plot.paint(painter, target, Layer::All);
    }
    return image;
}

TEST(DiagramTest, StaticAndLiveLayersMakeTheWholeDiagram)
{
    for (const PlotKind kind : {PlotKind::Polar, PlotKind::Cartesian}) {
        SCOPED_TRACE(kind == PlotKind::Polar ? "polar" : "cartesian");
        const IntensityPlot plot(Example(kind));
        const QImage whole = Painted(plot, false);
        EXPECT_EQ(Painted(plot, true), whole);

        // The live layer alone draws the live series and nothing of the rest.
        QImage live(640, 480, QImage::Format_ARGB32_Premultiplied);
        live.fill(Qt::transparent);
        QPainter painter(&live);
        // No scale is handed over here, so the live layer has to work without a static pass before
        // it.
        plot.paint(painter, QRectF(0, 0, 640, 480), Layer::Live);
        painter.end();
        int inked = 0;
        for (int y = 0; y < live.height(); ++y)
            for (int x = 0; x < live.width(); ++x)
                inked += qAlpha(live.pixel(x, y)) != 0 ? 1 : 0;
        EXPECT_GT(inked, 200);
        // At most a twentieth of the image, 15360 pixels, may be inked: enough for a curve with
        // its marks, too little for a filled background.
        EXPECT_LT(inked, 640 * 480 / 20);
    }
}

TEST(DiagramTest, ThinningKeepsEndsAndSpacing)
{
    std::vector<Point> line;
    for (int i = 0; i <= 1000; ++i)
        line.push_back({i * 0.01, std::sin(i * 0.01)});  // 10 units long, points 0.01 apart
    const std::vector<Point> thinned = style::Thinned(line, 0.5);
    ASSERT_GE(thinned.size(), 3u);
    EXPECT_LT(thinned.size(), 40u);
    EXPECT_EQ(thinned.front(), line.front());
    EXPECT_EQ(thinned.back(), line.back());
    // The loop leaves out the last gap: the end point is kept wherever it falls, so it may lie
    // closer than 0.5 to the point before it.
    for (std::size_t i = 1; i + 1 < thinned.size(); ++i) {
        const Point d = thinned[i] - thinned[i - 1];
        EXPECT_GE(std::hypot(d.x, d.y), 0.5) << i;
    }
    // Every dropped point lies within the spacing of a kept one.
    for (const Point& p : line) {
        double nearest = 1e9;
        for (const Point& q : thinned)
            nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
        EXPECT_LT(nearest, 0.5 + 1e-9);
    }
    // Short lines stay as they are.
    const std::vector<Point> two{{0, 0}, {0.1, 0}};
    // The two points are only 0.1 apart at a spacing of 1.0, yet both stay, because both are ends.
    EXPECT_EQ(style::Thinned(two, 1.0), two);
}

TEST(DiagramTest, DashedCurvesTakeTheirCurvesColour)
{
    // Two indices past the palette are included, since the pen of an ordinary curve changes there
    // from solid to dashed. Averaged curves use Pattern throughout, which keeps them apart from
    // those.
    for (int color = 0; color < style::PaletteSize + 2; ++color) {
        const draw::Pen mean = style::CurvePen(color, true, 2);
        EXPECT_EQ(mean.color, style::CurveColor(color));
        EXPECT_EQ(mean.dash, draw::Dash::Pattern);
        EXPECT_EQ(style::CurvePen(color, false, 2).dash,
                  color >= style::PaletteSize ? draw::Dash::Dashed : draw::Dash::Solid);
        // Lighter, in the same hue: halfway to white.
        const draw::Color light = style::CurvePen(color, true, 2, true).color;
        // The halving is in integers: a channel of 0 becomes 127, and one of 255 stays 255.
        EXPECT_EQ(light.red, (style::CurveColor(color).red + 255) / 2);
        EXPECT_EQ(light.blue, (style::CurveColor(color).blue + 255) / 2);
    }
    // The palette's colours differ from each other.
    for (int a = 0; a < style::PaletteSize; ++a)
        for (int b = a + 1; b < style::PaletteSize; ++b)
            EXPECT_NE(style::CurveColor(a), style::CurveColor(b));
    PlotCurve curve;
    // Without an index of its own a curve takes the one passed in; once set, its own index wins.
    EXPECT_EQ(style::ColorIndexOf(curve, 4), 4);
    curve.colorIndex = 1;
    EXPECT_EQ(style::ColorIndexOf(curve, 4), 1);
    // Numbers carry a decimal comma and the true minus sign U+2212, not a hyphen. A value that
    // rounds to zero loses its sign.
    EXPECT_EQ(style::FormatNumber(-1.25, 2), "\u22121,25");
    EXPECT_EQ(style::FormatNumber(-0.001, 1), "0,0");
}

}  // namespace
}  // namespace beugung::plot
