// The map as a picture: `beugung --map --plot` draws the surface grating's
// first-order ridge where the grating equation puts it, through 54 V at
// 50.7 degrees, in the colours of the scale.

#include "BeugungRun.h"
#include "MapDiagram.h"
#include "Resources.h"

#include <gtest/gtest.h>

#include <QFile>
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

// The measured beam of 1927 is marked in the map of normal incidence, and
// only there; the inner potential is named in the subtitle while not 0.
TEST(MapPlotTest, TheBeamOf1927IsMarkedAtNormalIncidence)
{
    QTemporaryDir folder;
    const auto drawn = [&](const std::vector<std::string>& options, const std::string& detectors = "40:60:0.5") {
        const std::string svg = folder.filePath(QStringLiteral("karte.svg")).toStdString();
        std::vector<std::string> arguments{"--map", "--voltage-range", "40:70", "--detector-range", detectors,
                                           "--plot", svg};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const RunResult run = RunBeugung(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        QFile file(QString::fromStdString(svg));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    };
    const QString mark = QString::fromUtf8("Messung 1927: 54 V, 50°");
    const QString named = QString::fromUtf8("Inneres Potential V₀: 12,9 V");
    const QString refracted = drawn({"--lattice", "space", "--incidence", "0", "--inner-potential", "12.9"});
    EXPECT_TRUE(refracted.contains(mark));
    EXPECT_TRUE(refracted.contains(named));
    const QString plain = drawn({"--incidence", "0"});
    EXPECT_TRUE(plain.contains(mark));
    EXPECT_FALSE(plain.contains(QStringLiteral("Inneres Potential")));
    EXPECT_FALSE(drawn({"--incidence", "20"}).contains(mark));
    // Outside the plane drawn: no mark.
    EXPECT_FALSE(drawn({"--incidence", "0"}, "55:60").contains(mark));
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
