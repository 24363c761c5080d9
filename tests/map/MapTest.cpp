#include "MeanIntensityMap.h"

#include "Geometry.h"
#include "MeanIntensity.h"
#include "PhasorSum.h"
#include "PreparedModel.h"
#include "Refraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace beugung::map {
namespace {

using namespace std::chrono_literals;

void RunToEnd(MapComputation& map)
{
    while (!map.finished())
        map.waitForChange(1s);
    map.wait();
}

// Every point of the map against MeanIntensity at its setting, on a sample
// of points.
void ExpectSampleMatches(const MapComputation& map, int samples, unsigned seed)
{
    const MapGrid& grid = map.grid();
    const std::vector<double> values = map.values();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> row(0, map.rows() - 1);
    std::uniform_int_distribution<int> column(0, map.columns() - 1);
    for (int sample = 0; sample < samples; ++sample) {
        // The corners and edges of the grid first, then anywhere.
        const int r = sample < 4 ? (sample % 2) * (map.rows() - 1) : row(random);
        const int c = sample < 4 ? (sample / 2) * (map.columns() - 1) : column(random);
        const int voltage = grid.voltage.at(r);
        const int detector = grid.detector.at(c);
        const auto model = Prepared({grid.surfaceOnly, ScrollPosition(IncidenceSetting, grid.incidence), detector, 0});
        model->InnerPotential = InnerPotentialVolts(grid.innerPotential);
        const double expected = MeanIntensity(*model, voltage);
        const double got = values[static_cast<std::size_t>(c) * map.rows() + r];
        EXPECT_NEAR(got, expected, 1e-9 * expected)
            << voltage << " V, detector " << detector / 10.0 << " degrees, relative "
            << (got - expected) / expected;
    }
}

TEST(MapTest, DefaultGridOfTheSurfaceEqualsMeanIntensity)
{
    MapGrid grid;
    grid.incidence = 0;
    grid.surfaceOnly = true;
    MapComputation map(grid);
    EXPECT_EQ(map.total(), 317u * 181u);
    RunToEnd(map);
    EXPECT_EQ(map.done(), map.total());
    EXPECT_EQ(map.completedLevels(), LevelCount);
    ExpectSampleMatches(map, 120, 1);
    SCOPED_TRACE(PhasorInstructionSet());
}

// The whole map of `grid`, computed to the end, sampled against MeanIntensity.
void ExpectMapMatches(const MapGrid& grid, int samples, unsigned seed)
{
    MapComputation map(grid);
    RunToEnd(map);
    ASSERT_EQ(map.done(), map.total());
    ExpectSampleMatches(map, samples, seed);
}

TEST(MapTest, SpaceLatticeEqualsMeanIntensity)
{
    // A coarser grid of the same plane, at two incidences, with the ends off
    // the default steps.
    for (const int incidence : {0, 40}) {
        MapGrid grid;
        grid.voltage = {9, 640, 23};
        grid.detector = {-897, 900, 57};
        grid.incidence = incidence;
        grid.surfaceOnly = false;
        ExpectMapMatches(grid, 40, 2 + incidence);
    }
}

TEST(MapTest, RefractedSpaceLatticeEqualsMeanIntensity)
{
    // The paths then change with the voltage; the lowest voltage gives the
    // largest terms (V0 / U = 3.75), the grazing detector the largest of a leg.
    for (const int innerPotential : {1, 129, 300}) {
        MapGrid grid;
        grid.voltage = {8, 640, 79};
        grid.detector = {-900, 900, 90};
        grid.incidence = 20;
        grid.surfaceOnly = false;
        grid.innerPotential = innerPotential;
        ExpectMapMatches(grid, 24, 7 + innerPotential);
    }
}

TEST(MapTest, RidgesOfTheSurfaceAndSpotsOfTheSpaceLattice)
{
    // At normal incidence the surface's first order runs through 54 V at
    // 50.7 degrees: along the 54 V row of the surface's map the brightest
    // angle beyond the normal lies there.
    MapGrid grid;
    grid.voltage = {50, 70, 1};
    grid.detector = {300, 700, 1};
    grid.incidence = 0;
    MapComputation surface(grid);
    RunToEnd(surface);
    const std::vector<double> ridge = surface.values();
    int brightest = 0;
    for (int c = 0; c < surface.columns(); ++c)
        if (ridge[static_cast<std::size_t>(c) * surface.rows() + 4] >
            ridge[static_cast<std::size_t>(brightest) * surface.rows() + 4])
            brightest = c;
    EXPECT_EQ(grid.voltage.at(4), 54);
    EXPECT_NEAR(grid.detector.at(brightest), 507, 3);

    // The space lattice's layers leave spots on the ridges: its brightest
    // point in this part of the plane lies on the first order.
    grid.surfaceOnly = false;
    grid.voltage = {40, 100, 1};
    grid.detector = {300, 600, 5};
    MapComputation space(grid);
    RunToEnd(space);
    const std::vector<double> spots = space.values();
    const auto spot = static_cast<int>(std::max_element(spots.begin(), spots.end()) - spots.begin());
    const int voltage = grid.voltage.at(spot % space.rows());
    const double detector = grid.detector.at(spot / space.rows()) / 10.0;
    EXPECT_NEAR(detector, *OrderDetectorAngle(1, 0, voltage), 1.5) << voltage << " V";
}

TEST(MapTest, InnerPotentialMovesTheSpotOfNormalIncidenceTo54Volts)
{
    // Without refraction the space lattice's spot on the first-order ridge
    // lies near 67 V; V0 = 12.9 V moves it down the ridge to the measured
    // beam of 1927, 54 V (the ridge itself at 50.7 degrees there).
    MapGrid grid;
    grid.voltage = {40, 80, 1};
    grid.detector = {400, 600, 5};
    grid.incidence = 0;
    grid.surfaceOnly = false;
    for (const auto& [innerPotential, expectedVoltage] : {std::pair{0, 67}, std::pair{129, 54}}) {
        grid.innerPotential = innerPotential;
        MapComputation map(grid);
        RunToEnd(map);
        const std::vector<double> values = map.values();
        const auto spot = static_cast<int>(std::max_element(values.begin(), values.end()) - values.begin());
        const int voltage = grid.voltage.at(spot % map.rows());
        const double detector = grid.detector.at(spot / map.rows()) / 10.0;
        EXPECT_NEAR(voltage, expectedVoltage, 1) << "V0 " << innerPotential / 10.0;
        EXPECT_NEAR(detector, *OrderDetectorAngle(1, 0, voltage), 1.0) << voltage << " V";
    }
}

TEST(MapTest, OrdersOfTheSurfaceGrating)
{
    const struct {
        int order;
        int incidence;
        double voltage;
        std::optional<double> degrees;
    } cases[] = {
        {1, 0, 54, 50.66}, {-1, 0, 54, -50.66}, {2, 0, 216, 50.66}, {1, 0, 100, 34.63},
        {1, 0, 8, std::nullopt},  // the wavelength, 434 pm, exceeds the row spacing
        {-1, 40, 54, -7.50},      // sin(beta) = sin 40 - 166.9 / 215.8
        {3, 0, 100, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto angle = OrderDetectorAngle(c.order, c.incidence, c.voltage);
        ASSERT_EQ(angle.has_value(), c.degrees.has_value()) << c.order << " at " << c.voltage << " V";
        if (angle) {
            EXPECT_NEAR(*angle, *c.degrees, 0.05) << c.order << " at " << c.voltage << " V";
        }
    }
    // The angle of each order falls as the voltage rises.
    EXPECT_GT(*OrderDetectorAngle(1, 20, 100), *OrderDetectorAngle(1, 20, 200));
}

TEST(MapTest, LevelsGoFromCoarseToFine)
{
    const struct {
        int row, column, level;
    } cases[] = {{0, 0, 0}, {8, 16, 0}, {4, 8, 1}, {8, 4, 1}, {2, 0, 2}, {6, 6, 2}, {1, 0, 3}, {8, 3, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(LevelOf(c.row, c.column), c.level) << c.row << ", " << c.column;

    // Whenever a point of a level is there, every point of the levels
    // before it is there too; and after the first level the picture has no
    // gaps.
    MapGrid grid;
    grid.incidence = 30;
    grid.surfaceOnly = false;
    grid.voltage = {8, 640, 4};
    MapComputation map(grid);
    int snapshots = 0;
    int lastLevels = 0;
    while (!map.finished()) {
        map.waitForChange(1s);
        const int levels = map.completedLevels();
        EXPECT_GE(levels, lastLevels);
        lastLevels = levels;
        const std::vector<double> values = map.values();
        int finestPresent = -1;
        std::array<bool, LevelCount> missing{};
        for (int c = 0; c < map.columns(); ++c)
            for (int r = 0; r < map.rows(); ++r) {
                const int level = LevelOf(r, c);
                if (std::isnan(values[static_cast<std::size_t>(c) * map.rows() + r]))
                    missing[level] = true;
                else
                    finestPresent = std::max(finestPresent, level);
            }
        for (int level = 0; level < finestPresent; ++level)
            EXPECT_FALSE(missing[level]) << "level " << level << " incomplete while level " << finestPresent
                                         << " has points";
        for (int level = 0; level < levels; ++level)
            EXPECT_FALSE(missing[level]) << "level " << level << " said complete";
        if (levels >= 1) {
            const std::vector<double> picture = map.picture();
            EXPECT_TRUE(std::none_of(picture.begin(), picture.end(), [](double v) { return std::isnan(v); }));
        }
        ++snapshots;
    }
    map.wait();
    EXPECT_EQ(map.done(), map.total());
    EXPECT_GT(snapshots, 1);
}

TEST(MapTest, CancelStopsTheWorkersWithThePointsDoneKept)
{
    MapGrid grid;
    grid.incidence = 10;
    grid.surfaceOnly = false;
    MapComputation map(grid);
    while (map.completedLevels() < 1 && !map.finished())
        map.waitForChange(1s);
    map.cancel();
    map.wait();
    EXPECT_TRUE(map.cancelled());
    EXPECT_TRUE(map.finished());
    EXPECT_LT(map.done(), map.total());
    EXPECT_LT(map.completedLevels(), LevelCount);
    // What was done stays correct, and the count matches the points there.
    const std::vector<double> values = map.values();
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(values.begin(), values.end(),
                                                     [](double v) { return !std::isnan(v); })),
              map.done());
    const auto model = Prepared({false, 80, grid.detector.at(0), 0});
    EXPECT_NEAR(values[0], MeanIntensity(*model, grid.voltage.at(0)), 1e-9 * values[0]);
}

// A coarse grid of the space lattice, at an incidence off the normal.
MapGrid CoarseSpaceGrid()
{
    MapGrid grid;
    grid.incidence = 20;
    grid.surfaceOnly = false;
    grid.voltage = {8, 640, 8};
    grid.detector = {-900, 900, 30};
    return grid;
}

void ExpectSameValues(const std::vector<double>& a, const std::vector<double>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << i;
}

TEST(MapTest, SteppedOnTheCallersThreadEqualsTheWorkers)
{
    // The browser edition without workers: the same points, coarse to fine,
    // in slices it computes between frames.
    const MapGrid grid = CoarseSpaceGrid();
    MapComputation workers(grid);
    MapComputation stepped(grid, MapComputation::Stepped);
    EXPECT_EQ(stepped.done(), 0u);
    int steps = 0;
    int lastLevels = 0;
    while (stepped.step(std::chrono::milliseconds(0))) {
        ++steps;
        EXPECT_GE(stepped.completedLevels(), lastLevels);
        lastLevels = stepped.completedLevels();
        EXPECT_FALSE(stepped.finished());
    }
    EXPECT_TRUE(stepped.finished());
    EXPECT_EQ(stepped.completedLevels(), LevelCount);
    EXPECT_EQ(stepped.done(), stepped.total());
    // A zero budget computes one point a step, however many a column has:
    // a step never holds the page for a whole column.
    EXPECT_EQ(static_cast<std::size_t>(steps) + 1, stepped.total());
    workers.wait();
    ExpectSameValues(workers.values(), stepped.values());

    MapComputation cancelled(grid, MapComputation::Stepped);
    EXPECT_TRUE(cancelled.step(std::chrono::milliseconds(0)));
    cancelled.cancel();
    EXPECT_TRUE(cancelled.finished());
    EXPECT_FALSE(cancelled.step(std::chrono::milliseconds(0)));
    EXPECT_LT(cancelled.done(), cancelled.total());
}

TEST(MapTest, UnitsComputedByHelpersEqualTheWorkers)
{
    // The browser's workers: each unit handed out by the page's computation,
    // computed by a helper's own computation of the same grid, out of order,
    // and stored back; the last ones of a column finish on the page's
    // thread by Step.
    const MapGrid grid = CoarseSpaceGrid();
    MapComputation workers(grid);
    MapComputation page(grid, MapComputation::Stepped);
    MapComputation helper(grid, MapComputation::Stepped);
    std::vector<MapComputation::UnitTicket> out;
    int lastLevels = 0;
    while (!page.finished()) {
        while (const auto ticket = page.takeUnit())
            out.push_back(*ticket);
        ASSERT_FALSE(out.empty()) << "nothing handed out and nothing out, " << page.done() << " done";
        // A level's units all out: the next level waits for them.
        EXPECT_EQ(page.completedLevels(), out.front().level);
        for (const auto& ticket : out)
            EXPECT_EQ(ticket.level, out.front().level);
        // Half of them stored, the last first; then the rest.
        const std::size_t half = (out.size() + 1) / 2;
        for (std::size_t i = half; i-- > 0;)
            page.storeUnit(out[i], helper.computeUnit(out[i]));
        EXPECT_FALSE(page.takeUnit().has_value());
        EXPECT_EQ(page.completedLevels(), half == out.size() ? out.front().level + 1 : out.front().level);
        for (std::size_t i = half; i < out.size(); ++i)
            page.storeUnit(out[i], helper.computeUnit(out[i]));
        out.clear();
        EXPECT_GT(page.completedLevels(), lastLevels);
        lastLevels = page.completedLevels();
        const std::vector<double> picture = page.picture();
        EXPECT_TRUE(std::none_of(picture.begin(), picture.end(), [](double v) { return std::isnan(v); }));
    }
    EXPECT_EQ(page.completedLevels(), LevelCount);
    EXPECT_EQ(page.done(), page.total());
    EXPECT_FALSE(page.step(std::chrono::milliseconds(0)));
    workers.wait();
    const std::vector<double> b = page.values();
    ExpectSameValues(workers.values(), b);

    // Handed out, then the rest stepped once every unit taken is back.
    MapComputation mixed(grid, MapComputation::Stepped);
    const auto first = mixed.takeUnit();
    const auto second = mixed.takeUnit();
    ASSERT_TRUE(first && second);
    mixed.storeUnit(*second, helper.computeUnit(*second));
    mixed.storeUnit(*first, helper.computeUnit(*first));
    while (mixed.step(std::chrono::milliseconds(5))) {
    }
    EXPECT_EQ(mixed.done(), mixed.total());
    EXPECT_EQ(mixed.values(), b);

    // Cancelled: nothing more handed out, nothing stored.
    MapComputation cancelled(grid, MapComputation::Stepped);
    const auto ticket = cancelled.takeUnit();
    ASSERT_TRUE(ticket);
    cancelled.cancel();
    cancelled.storeUnit(*ticket, helper.computeUnit(*ticket));
    EXPECT_FALSE(cancelled.takeUnit().has_value());
    EXPECT_EQ(cancelled.done(), 0u);
}

TEST(MapTest, UnitsOfARefractedMapComputedByHelpersEqualTheWorkers)
{
    // The browser's workers with an inner potential: a helper's computation
    // of the same grid gives the refracted values, not the straight ones.
    MapGrid grid = CoarseSpaceGrid();
    grid.innerPotential = 129;
    MapComputation workers(grid);
    MapComputation page(grid, MapComputation::Stepped);
    MapComputation helper(grid, MapComputation::Stepped);
    while (!page.finished()) {
        std::vector<MapComputation::UnitTicket> out;
        while (const auto ticket = page.takeUnit())
            out.push_back(*ticket);
        ASSERT_FALSE(out.empty()) << page.done() << " done";
        for (const auto& ticket : out)
            page.storeUnit(ticket, helper.computeUnit(ticket));
    }
    workers.wait();
    ExpectSameValues(workers.values(), page.values());
    MapGrid straight = grid;
    straight.innerPotential = 0;
    MapComputation unrefracted(straight);
    unrefracted.wait();
    EXPECT_NE(unrefracted.values(), page.values());
}

TEST(MapTest, EmptyGridIsFinishedAtOnce)
{
    MapGrid grid;
    grid.voltage = {100, 90, 1};
    MapComputation map(grid);
    EXPECT_TRUE(map.finished());
    EXPECT_EQ(map.total(), 0u);
    map.wait();
}

}  // namespace
}  // namespace beugung::map
