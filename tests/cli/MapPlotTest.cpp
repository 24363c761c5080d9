// The map as a picture: `beugung --map --plot` draws the surface grating's
// first-order ridge where the grating equation puts it, through 54 V at
// 50.7 degrees, in the colours of the scale.

#include "BeugungRun.h"
#include "MapDiagram.h"
#include "Resources.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cmath>

namespace beugung::cli::test {
namespace {

// The position on the colour scale of a pixel drawn in a colour of the scale;
// nothing for the lines, labels and marks drawn over it.
std::optional<double> ScalePosition(QColor pixel)
{
    std::optional<double> best;
    double nearest = 1e9;
    for (int i = 0; i <= 512; ++i) {
        const draw::Color c = plot::Viridis(i / 512.0);
        const double d = std::hypot(c.red - pixel.red(), c.green - pixel.green(), c.blue - pixel.blue());
        if (d < nearest) {
            nearest = d;
            best = i / 512.0;
        }
    }
    return nearest < 6 ? best : std::nullopt;
}

TEST(MapPlotTest, FirstOrderRidgePassesFiftyFourVoltAtFiftyPointSevenDegrees)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string png = folder.filePath(QStringLiteral("karte.png")).toStdString();
    // The mark of the current setting away from the ridge.
    const RunResult run = RunBeugung(
        {"--map", "--lattice", "surface", "--incidence", "0", "--voltage", "400", "--detector", "-80", "--plot", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(1200, 900));

    const plot::MapDiagram diagram(resources::RegisterFonts());
    const QRectF plot = diagram.plotArea(QRectF(0, 0, 1200, 900));
    const auto column = [&](double volts) {
        return static_cast<int>(plot.left() + (volts - 7) / (641 - 7) * plot.width());
    };
    const auto degreesAt = [&](int y) { return 90.5 - (y + 0.5 - plot.top()) / plot.height() * 181; };

    // Up the 54 V column beyond the normal: the brightest cell lies on the
    // first order.
    const int x = column(54);
    double brightest = -1;
    double brightestAngle = 0;
    int coloured = 0;
    for (int y = static_cast<int>(plot.top()) + 1; y < plot.bottom() - 1; ++y) {
        const double degrees = degreesAt(y);
        const auto t = ScalePosition(image.pixelColor(x, y));
        if (!t || degrees < 10)
            continue;
        ++coloured;
        if (*t > brightest) {
            brightest = *t;
            brightestAngle = degrees;
        }
    }
    EXPECT_GT(coloured, 100);
    EXPECT_NEAR(brightestAngle, 50.7, 1.5);
    EXPECT_GT(brightest, 0.35);
    // Between the orders the plane is dark.
    const auto between = ScalePosition(image.pixelColor(x, static_cast<int>(plot.top() + (90.5 - 30) / 181 * plot.height())));
    ASSERT_TRUE(between);
    EXPECT_LT(*between, 0.25);
}

TEST(MapPlotTest, SvgIsWellFormed)
{
    QTemporaryDir folder;
    const std::string svg = folder.filePath(QStringLiteral("karte.svg")).toStdString();
    const RunResult run = RunBeugung({"--map", "--voltage-range", "40:80", "--detector-range", "30:70", "--plot",
                                      svg, "--size", "800x600"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QSvgRenderer renderer(QString::fromStdString(svg));
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 800, 600));
}

}  // namespace
}  // namespace beugung::cli::test
