// The layers a widget paints separately make up the whole diagram, a kept
// static layer is renewed exactly when it would differ from a fresh one, the
// thinning of long curves keeps their shape, and the time-averaged curves
// are dashed in the colour of their curve.
#include "IntensityPlot.h"
#include "PlotStyle.h"
#include "StaticLayer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace beugung::plot {
namespace {

// Builds three series of 181 points each, so the split into layers has something on both sides: a
// plain one, a dashed one and a live one with point marks. The y values swing within 3 ± 2, so
// they stay between 1 and 5.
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
        // Index 2 is the live series; current and currentColorIndex below refer to the same index
        // and must move with it.
        curve.live = i == 2;
        curve.pointMarks = i == 2;
        curve.dashed = i == 1;
        for (int step = 0; step <= 180; ++step) {
            // Step 0 lands on xMin and step 180 on xMax. For the polar kind that is one unit per
            // step: step 40 gives -90 + 180 * 40 / 180 = -50.
            const double x = content.xMin + (content.xMax - content.xMin) * step / 180.0;
            // The divisor is 7, 8 or 9, which gives each series a wave of its own, so the curves
            // do not lie on top of each other.
            curve.points.push_back({x, 3 + 2 * std::sin(step / (7.0 + i))});
        }
        content.curves.push_back(curve);
    }
    content.current = content.curves[2].points[40];
    content.currentColorIndex = 2;
    return content;
}

// Paints the same plot either in one pass or as static layer plus live layer, on a transparent
// ground, so that a comparison of the two images also covers the alpha of pixels nobody drew on.
QImage Painted(const IntensityPlot& plot, bool layered)
{
    QImage image(640, 480, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF target(0, 0, 640, 480);
    if (layered) {
        // The static pass comes first because the live series lies over it, and the scale it
        // returns goes into the live pass so that both map values to the same pixels.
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
        // QImage compares pixel by pixel, so an antialiased edge blended in another order would
        // already count as a difference.
        EXPECT_EQ(Painted(plot, true), whole);

        // The live layer alone draws the live series and nothing of the rest.
        QImage live(640, 480, QImage::Format_ARGB32_Premultiplied);
        live.fill(Qt::transparent);
        QPainter painter(&live);
        // Called without a pinned scale here; the live layer has to draw on its own as well.
        plot.paint(painter, QRectF(0, 0, 640, 480), Layer::Live);
        painter.end();
        // Counts pixels with any alpha at all. More than 200 means that something was drawn, and
        // fewer than 15360, a twentieth of the image, means that no background was filled in.
        int inked = 0;
        for (int y = 0; y < live.height(); ++y)
            for (int x = 0; x < live.width(); ++x)
                inked += qAlpha(live.pixel(x, y)) != 0 ? 1 : 0;
        EXPECT_GT(inked, 200);
        EXPECT_LT(inked, 640 * 480 / 20);
    }
}

// A series entered reading by reading, its axes spanning the readings as
// the curve window's do: 54 V, then down to 30 V and up to 80 V.
PlotContent Reading(PlotKind kind, const std::vector<Point>& readings, bool logarithmic = false)
{
    PlotContent content;
    content.kind = kind;
    content.title = "Messkurve";
    content.xLabel = "Spannung in V";
    content.yLabel = "Intensit\u00E4t";
    content.logarithmic = logarithmic;
    PlotCurve kept;  // an older series, drawn in the static layer
    kept.label = "\u03B1 = 10\u00B0";
    kept.points = {{40, 1.0}, {50, 2.0}, {60, 1.5}};
    content.curves.push_back(kept);
    PlotCurve live;
    live.label = "\u03B1 = 0\u00B0";
    live.live = true;
    live.pointMarks = true;
    // Starts from the ends of the kept series, 40 and 60, so the axis covers that series even when
    // the readings span less or there are none.
    double low = 40, high = 60;
    for (const Point& p : readings) {
        live.points.push_back(p);
        low = std::min(low, p.x);
        high = std::max(high, p.x);
    }
    content.curves.push_back(live);
    // Rounded outward to whole tens: a reading at 39 moves xMin from 40 to 30, one at 61 moves
    // xMax from 60 to 70. Readings in between leave the axis alone, which is what lets a static
    // layer serve for several of them.
    content.xMin = std::floor(low / 10) * 10;
    content.xMax = std::ceil(high / 10) * 10;
    if (kind == PlotKind::Polar)
        content.sector = std::pair{content.xMin, content.xMax};
    if (!readings.empty())
        content.current = readings.back();
    return content;
}

// The reference picture: everything in one pass on white, the same ground the kept layer is filled
// with below.
QImage Fresh(const PlotContent& content)
{
    QImage image(640, 480, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    IntensityPlot(content).paint(painter, QRectF(0, 0, 640, 480), Layer::All);
    return image;
}

TEST(DiagramTest, AKeptStaticLayerIsRenewedWheneverItWouldDifferFromAFreshOne)
{
    // As the window draws: the static picture kept while it serves, the
    // live layer over it on the pinned scale. After every reading the
    // composition must be the diagram drawn afresh.
    for (const PlotKind kind : {PlotKind::Cartesian, PlotKind::Polar})
        for (const bool logarithmic : {false, true}) {
            SCOPED_TRACE(std::string(kind == PlotKind::Polar ? "polar" : "cartesian") + (logarithmic ? ", log" : ""));
            // 51 readings in all: 54, then 24 going down to 30 and 26 going up to 80. The values
            // wave between about 0.5 and 9.5, so the intensity scale is put to the test as well as
            // the x range.
            std::vector<Point> readings{{54, 9.4}};
            for (double x = 53; x >= 30; x -= 1)
                readings.push_back({x, 5 + 4 * std::cos((x - 54) / 4)});
            for (double x = 55; x <= 80; x += 1)
                readings.push_back({x, 5 + 4.5 * std::cos((x - 54) / 4)});
            // Layer and image live across all readings of one case and belong together: layer
            // records what the image in kept was drawn from.
            StaticLayer layer;
            QImage kept(640, 480, QImage::Format_ARGB32_Premultiplied);
            const QRectF target(0, 0, 640, 480);
            int renewals = 0;
            // n is the number of readings entered so far, so each round sees the content as it
            // stood after reading n.
            for (std::size_t n = 1; n <= readings.size(); ++n) {
                const PlotContent content =
                    Reading(kind, std::vector<Point>(readings.begin(), readings.begin() + n), logarithmic);
                const IntensityPlot plot(content);
                if (!layer.Serves(content, {640, 480})) {
                    // The old static picture has to be wiped first, or its axes and curves would
                    // show through the new one.
                    kept.fill(Qt::white);
                    QPainter painter(&kept);
                    // Content, placement and size are recorded together with the painting; Serves
                    // judges later contents against them, and Placed hands out the scale for the
                    // live layer.
                    layer.Drawn(content, plot.paint(painter, target, Layer::Static), {640, 480});
                    ++renewals;
                }
                // The live layer goes onto a copy. Painted into kept itself, the live curves of
                // earlier readings would pile up there.
                QImage shown = kept;
                QPainter painter(&shown);
                // Takes the scale of the kept picture even when that was drawn several readings
                // ago, since its axes are the ones on show.
                plot.paint(painter, target, Layer::Live, &layer.Placed().scale);
                painter.end();
                ASSERT_EQ(shown, Fresh(content)) << "after reading " << n << " at " << readings[n - 1].x;
            }
            // Renewed for a new range or scale, not for every reading.
            EXPECT_GT(renewals, 2);
            // The x range alone grows three times, to 30, 70 and 80, which with the first painting
            // makes four renewals. The upper bound is 51 / 2 = 25.
            EXPECT_LT(renewals, static_cast<int>(readings.size()) / 2);
        }
}

// Starts from one recorded content and applies a single change at a time, stating for each whether
// the static picture still serves.
TEST(DiagramTest, WhatMakesAKeptStaticLayerStale)
{
    const PlotContent base = Reading(PlotKind::Cartesian, {{54, 3.0}, {55, 3.2}});
    QImage image(640, 480, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    StaticLayer layer;
    EXPECT_FALSE(layer.Serves(base, {640, 480}));
    // The image merely gives the painter something to draw on; what counts here is the placement
    // that paint returns.
    layer.Drawn(base, IntensityPlot(base).paint(painter, QRectF(0, 0, 640, 480), Layer::Static), {640, 480});
    ASSERT_TRUE(layer.Serves(base, {640, 480}));
    // The lambdas capture nothing, so they convert to plain function pointers. In them curves[0]
    // is the kept series and curves[1] the live one, as Reading orders them. A change to the live
    // series' legend makes the layer stale although changes to its points within the scale do not.
    const struct {
        const char* change;
        void (*apply)(PlotContent&);
        bool stale;
    } cases[] = {
        {"a live reading inside the scale", [](PlotContent& c) { c.curves[1].points.push_back({56, 3.1}); }, false},
        {"the ring and the cursor move", [](PlotContent& c) { c.current = Point{55, 3.2}; c.cursor = Point{54, 3}; }, false},
        {"the live peak moves", [](PlotContent& c) { c.curves[1].peak = Point{55, 3.2}; }, false},
        {"a live reading above the scale", [](PlotContent& c) { c.curves[1].points.push_back({56, 9.0}); }, true},
        {"the x axis grows", [](PlotContent& c) { c.xMin = 30; }, true},
        {"the sector changes", [](PlotContent& c) { c.sector = std::pair{20.0, 80.0}; }, true},
        {"the ray of 1927 appears", [](PlotContent& c) { c.referenceAngle = 50.0; }, true},
        {"the ray's label", [](PlotContent& c) { c.referenceLabel = "Messung 1927: 54 V, 50\u00B0"; }, true},
        {"a point of a kept series", [](PlotContent& c) { c.curves[0].points[1].y = 2.1; }, true},
        {"a new series", [](PlotContent& c) { c.curves.push_back(c.curves[0]); }, true},
        {"the live series' legend", [](PlotContent& c) { c.curves[1].label = "U = 54 V"; }, true},
        {"logarithmic", [](PlotContent& c) { c.logarithmic = true; }, true},
        {"a zoomed intensity range", [](PlotContent& c) { c.yMax = 2.0; }, true},
        {"the subtitle", [](PlotContent& c) { c.subtitle = "2 Reihen"; }, true},
    };
    for (const auto& c : cases) {
        // A fresh copy each time, so that no change carries over into the next case.
        PlotContent changed = base;
        c.apply(changed);
        EXPECT_EQ(!layer.Serves(changed, {640, 480}), c.stale) << c.change;
    }
    // One pixel of width is enough, though the content is the same.
    EXPECT_FALSE(layer.Serves(base, {641, 480})) << "another size";
    layer.Forget();
    EXPECT_FALSE(layer.Serves(base, {640, 480})) << "forgotten";
}

TEST(DiagramTest, ThinningKeepsEndsAndSpacing)
{
    std::vector<Point> line;
    for (int i = 0; i <= 1000; ++i)
        line.push_back({i * 0.01, std::sin(i * 0.01)});  // 10 units long, points 0.01 apart
    // The sine is about 12 units long measured along the curve, so steps of at least 0.5 leave
    // some 25 points, well below the 40 allowed.
    const std::vector<Point> thinned = style::Thinned(line, 0.5);
    // Three points guarantee an inner one, without which the spacing loop below would check
    // nothing.
    ASSERT_GE(thinned.size(), 3u);
    EXPECT_LT(thinned.size(), 40u);
    EXPECT_EQ(thinned.front(), line.front());
    EXPECT_EQ(thinned.back(), line.back());
    // Stops before the last point: the end is kept wherever it falls, so it may lie closer than
    // 0.5 to the point before it.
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
    // Both points are ends, so they stay although they lie 0.1 apart and the spacing is 1.0.
    EXPECT_EQ(style::Thinned(two, 1.0), two);
}

TEST(DiagramTest, DashedCurvesTakeTheirCurvesColour)
{
    // Runs two indices past the palette, where an ordinary curve is expected to turn from solid to
    // dashed. A mean curve has a dash of its own, Pattern, and so stays distinct from those.
    for (int color = 0; color < style::PaletteSize + 2; ++color) {
        const draw::Pen mean = style::CurvePen(color, true, 2);
        EXPECT_EQ(mean.color, style::CurveColor(color));
        EXPECT_EQ(mean.dash, draw::Dash::Pattern);
        EXPECT_EQ(style::CurvePen(color, false, 2).dash,
                  color >= style::PaletteSize ? draw::Dash::Dashed : draw::Dash::Solid);
        // Lighter, in the same hue: halfway to white.
        const draw::Color light = style::CurvePen(color, true, 2, true).color;
        // Integer halving, rounded down: a channel of 100 becomes (100 + 255) / 2 = 177.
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
    // The minus is the typographic sign U+2212 and the decimal mark a comma.
    EXPECT_EQ(style::FormatNumber(-1.25, 2), "\u22121,25");
    // A value that rounds to zero loses its sign, so no "minus zero" appears on an axis.
    EXPECT_EQ(style::FormatNumber(-0.001, 1), "0,0");
}

// The diagrams lay out with draw::Rect and draw::Point where they used
// QRectF and QPointF; the same operations must give the same doubles, bit
// for bit, or a picture moves by a pixel.
TEST(DiagramTest, RectArithmeticIsQtsTermForTerm)
{
    // Includes a negative width, a zero height and sizes as far apart as 1e-9 and 1e9, where
    // another order of additions would round differently.
    const struct {
        double x, y, w, h, a, b;
    } cases[] = {
        {0.1, 0.2, 1200.3, 899.7, 33.33, 0.7},     {-5.5, 1e-3, 0.3, 7.1, 1.0 / 3, -2.2},
        {101.25, 77.125, 1e-9, 1e9, 5.0 / 7, 8e5}, {3.3, -4.4, -2.0, 0.0, 0.1, 0.2},
    };
    for (const auto& c : cases) {
        Rect r(c.x, c.y, c.w, c.h);
        QRectF q(c.x, c.y, c.w, c.h);
        // Compares with == on purpose; a tolerance would hide the last-bit differences this test
        // looks for.
        const auto same = [](const Rect& mine, const QRectF& qt) {
            return mine.x == qt.x() && mine.y == qt.y() && mine.width == qt.width() && mine.height == qt.height();
        };
        EXPECT_TRUE(same(r.adjusted(-c.a, c.b, c.a, -c.b), q.adjusted(-c.a, c.b, c.a, -c.b)));
        // From here on both rectangles go through the same calls in the same order, each working
        // on the result of the one before. In Qt, setLeft and setTop keep the opposite edge in
        // place and so change the size.
        r.setLeft(c.x + c.a);
        q.setLeft(c.x + c.a);
        r.setTop(c.y - c.b);
        q.setTop(c.y - c.b);
        r.setRight(c.a * 3);
        q.setRight(c.a * 3);
        r.setBottom(c.b * 5);
        q.setBottom(c.b * 5);
        EXPECT_TRUE(same(r, q)) << c.x;
        EXPECT_EQ(r.center().x, q.center().x());
        EXPECT_EQ(r.center().y, q.center().y());
        EXPECT_EQ(r.right(), q.right());
        EXPECT_EQ(r.bottom(), q.bottom());
        // Unlike setRight, moveRight shifts the rectangle and keeps its width.
        r.moveRight(c.a);
        q.moveRight(c.a);
        r.moveBottom(c.b);
        q.moveBottom(c.b);
        EXPECT_TRUE(same(r, q));
        // The second corner may lie left of or above the first, as (-5.5, 0.001) to (0.333, -2.2)
        // does in y. The size is then negative, and contains must still agree with Qt.
        const Rect between(Point{c.x, c.y}, Point{c.a, c.b});
        EXPECT_TRUE(same(between, QRectF(QPointF(c.x, c.y), QPointF(c.a, c.b))));
        // Tries a corner, the centre, a point 1e-12 beside an edge and one far away, so that the
        // treatment of the border is compared too.
        for (const Point p : {Point{c.x, c.y}, between.center(), Point{c.a + 1e-12, c.b}, Point{1e9, 0}})
            EXPECT_EQ(between.contains(p), QRectF(QPointF(c.x, c.y), QPointF(c.a, c.b)).contains(QPointF(p.x, p.y)))
                << p.x << ", " << p.y;
    }
}

}  // namespace
}  // namespace beugung::plot
