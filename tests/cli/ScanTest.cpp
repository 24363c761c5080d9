// The scan behind the CSV output and the diagrams.

#include "Scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace beugung::cli {
namespace {

// The de Broglie wavelength in pm from the defined SI constants, kept apart
// from the model's own so that a wrong constant there shows up here.
double WavelengthPm(double volts)
{
    constexpr double h = 6.62607015e-34;     // J s
    constexpr double m = 9.1093837015e-31;   // kg
    constexpr double e = 1.602176634e-19;    // C
    return h / std::sqrt(2 * m * e * volts) * 1e12;
}

TEST(ScanTest, FirstOrderMaximumLiesWhereTheGratingEquationPutsIt)
{
    // At normal incidence the surface rows, 215.8 pm apart, send the first
    // order to sin(theta) = lambda / d: about 59.0, 50.7, 45.3 and 34.6
    // degrees. The scan runs 3 degrees to either side in tenths, twice the
    // tolerance, so that a misplaced peak falls to the edge of the window.
    constexpr double RowSpacing = 215.8;  // pm
    for (int volts : {44, 54, 64, 100}) {
        SCOPED_TRACE(::testing::Message() << volts << " V");
        const double expected = std::asin(WavelengthPm(volts) / RowSpacing) * 180 / std::numbers::pi;
        const int centre = static_cast<int>(std::lround(expected * 10));
        const Range range{centre - 30, centre + 30, 1};

        ApparatusSetting setting;
        setting.voltage = volts;
        setting.incidence = 0;
        setting.surfaceOnly = true;
        const auto curves = Scan(std::span(&setting, 1), SettingKind::Detector, range);
        ASSERT_TRUE(curves);
        const std::vector<Reading>& curve = curves->front();
        ASSERT_EQ(curve.size(), 61u);

        const auto peak = std::max_element(curve.begin(), curve.end(), [](const Reading& a, const Reading& b) {
            return a.intensityRaw < b.intensityRaw;
        });
        const double peakDegrees = peak->setting.detector / 10.0;
        EXPECT_NEAR(peakDegrees, expected, 1.5);
        // A maximum, not the rising flank of something outside the window.
        EXPECT_GT(peak->intensityRaw, 5 * curve.front().intensityRaw);
        EXPECT_GT(peak->intensityRaw, 5 * curve.back().intensityRaw);
    }
}

TEST(ScanTest, InnerPotentialPutsTheSpaceLatticesMaximumAt54Volts)
{
    // The experiment of 1927: normal incidence, the beam at 54 V. The space
    // lattice's layers add in step there only with the refraction of
    // V0 = 12.9 V; without it the voltage scan at 50.7 degrees finds no more
    // than the weak first-order ridge, several hundred times fainter.
    ApparatusSetting setting;
    setting.incidence = 0;
    setting.detector = 507;
    setting.surfaceOnly = false;
    const auto peakOf = [&](int innerPotential) {
        setting.innerPotential = innerPotential;
        const auto curves = Scan(std::span(&setting, 1), SettingKind::Voltage, Range{30, 80, 1});
        EXPECT_TRUE(curves);
        const std::vector<Reading>& curve = curves->front();
        return *std::max_element(curve.begin(), curve.end(), [](const Reading& a, const Reading& b) {
            return a.intensityRaw < b.intensityRaw;
        });
    };
    const Reading refracted = peakOf(129);
    const Reading straight = peakOf(0);
    EXPECT_NEAR(refracted.setting.voltage, 54, 1);
    EXPECT_EQ(refracted.setting.innerPotential, 129);
    EXPECT_GT(refracted.intensityRaw, 100 * straight.intensityRaw);
}

TEST(ScanTest, PointsMatchSingleReadingsOnAnyNumberOfThreads)
{
    const ApparatusSetting curves[] = {{54, 0, 0, false}, {62, 0, 0, false}};
    const Range range{395, 405, 5};  // 39.5, 40.0, 40.5 degrees
    ScanControl one;
    one.threads = 1;
    ScanControl two;
    two.threads = 2;
    const auto serial = Scan(curves, SettingKind::Detector, range, one);
    const auto parallel = Scan(curves, SettingKind::Detector, range, two);
    ASSERT_TRUE(serial && parallel);
    ASSERT_EQ(serial->size(), 2u);

    auto model = ModelWithLattice(false);
    for (std::size_t c = 0; c < 2; ++c) {
        ASSERT_EQ((*serial)[c].size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            ApparatusSetting setting = curves[c];
            setting.detector = 395 + 5 * static_cast<int>(i);
            const Reading single = Measure(*model, setting);
            for (const auto* scanned : {&(*serial)[c][i], &(*parallel)[c][i]}) {
                EXPECT_EQ(scanned->setting.detector, setting.detector);
                EXPECT_EQ(scanned->setting.voltage, setting.voltage);
                EXPECT_EQ(scanned->intensity, single.intensity);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(scanned->intensityRaw),
                          std::bit_cast<std::uint64_t>(single.intensityRaw));
            }
        }
    }
}

TEST(ScanTest, LatticeFollowsTheIncidenceAtEveryPoint)
{
    // The window's rule: the surface grating at normal incidence, the space
    // lattice elsewhere, point by point and curve by curve, whatever mode the
    // curves were given; the same bits as a single reading on that lattice.
    const ApparatusSetting curves[] = {{54, 0, 200, false}, {64, 0, 200, true}};
    ScanControl control;
    control.latticeFollowsIncidence = true;
    std::size_t lastDone = 0;
    control.progress = [&](std::size_t done, std::size_t, std::chrono::steady_clock::duration) { lastDone = done; };
    const auto scanned = Scan(curves, SettingKind::Incidence, {0, 20, 10}, control);
    ASSERT_TRUE(scanned);
    EXPECT_EQ(lastDone, 6u);

    const auto surface = ModelWithLattice(true);
    const auto space = ModelWithLattice(false);
    for (std::size_t c = 0; c < 2; ++c) {
        ASSERT_EQ((*scanned)[c].size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const Reading& reading = (*scanned)[c][i];
            ApparatusSetting setting = curves[c];
            setting.incidence = 10 * static_cast<int>(i);
            setting.surfaceOnly = setting.incidence == 0;
            const Reading single = Measure(setting.surfaceOnly ? *surface : *space, setting);
            EXPECT_EQ(reading.setting.surfaceOnly, setting.surfaceOnly) << c << " " << i;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(reading.intensityRaw),
                      std::bit_cast<std::uint64_t>(single.intensityRaw))
                << c << " " << i;
        }
    }
}

TEST(ScanTest, StopsWhenAskedAndReportsProgress)
{
    const ApparatusSetting setting;
    std::atomic<bool> stop{true};
    ScanControl control;
    control.stop = &stop;
    EXPECT_FALSE(Scan(std::span(&setting, 1), SettingKind::Voltage, FullRange(SettingKind::Voltage), control));

    std::size_t lastDone = 0;
    std::size_t lastTotal = 0;
    ScanControl watched;
    watched.progress = [&](std::size_t done, std::size_t total, std::chrono::steady_clock::duration) {
        EXPECT_GE(done, lastDone);
        lastDone = done;
        lastTotal = total;
    };
    ASSERT_TRUE(Scan(std::span(&setting, 1), SettingKind::Voltage, {50, 56, 2}, watched));
    EXPECT_EQ(lastDone, 4u);
    EXPECT_EQ(lastTotal, 4u);
}

}  // namespace
}  // namespace beugung::cli
