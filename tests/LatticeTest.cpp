/*
 * Checks the atom table that BuildLattice fills: 64000 records, 1600 to a layer from the surface
 * down, so record n lies in layer n / 1600. The tests compare positions with worked coordinates,
 * then the amplitudes of both modes chosen by the bool argument, and finally a rebuild over a used
 * table with a first build.
 */
#include "Lattice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace beugung {
namespace {

class LatticeTest : public ::testing::Test {
protected:
    // Googletest constructs a new fixture for each test, so no test starts from a lattice another
    // one built.
    std::unique_ptr<ModelState> model = std::make_unique<ModelState>();
};

struct RecordCase {
    int index;
    long double x, y, z;
};

TEST_F(LatticeTest, RecordsLieWhereTheCrystalPutsThem)
{
    BuildLattice(*model, true);
    ASSERT_EQ(model->AtomCount, 64000);
    const long double a0 = 352.4L / std::sqrt(2.0L);
    // Within a layer one index step adds a0 / 2 to x and 215.8 to y; a row of 40 further on, x
    // gains a0 / 2 and y loses 215.8. Record 39 therefore has x = (-19 + 39 / 2) a0 = 124.5922.
    const RecordCase cases[] = {
        {0, -19 * a0, 0, 0},
        {1, -4609.9119L, 215.8000L, 0},
        {39, 124.5922L, 8416.2018L, 0},
        {40, -4609.9119L, -215.8000L, 0},
        {1599, 20 * a0, 0, 0},
        {1600, -4609.9119L, 71.9333L, -203.4582L},
        {3200, -4485.3197L, 143.8667L, -406.9165L},
        {63999, 4983.6886L, 0, -7934.8712L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const Atom& atom = model->AtomTable[c.index];
        EXPECT_NEAR(atom.X, c.x, 5e-5L);
        EXPECT_NEAR(atom.Y, c.y, 5e-5L);
        EXPECT_NEAR(atom.Z, c.z, 5e-5L);
    }
    EXPECT_NEAR(model->AtomTable[0].X, -4734.5042L, 5e-5L);
    EXPECT_NEAR(model->AtomTable[1599].X, 4983.6886L, 5e-5L);
    // The surface carries a zero with its sign bit set.
    EXPECT_TRUE(std::signbit(model->AtomTable[0].Z));
}

TEST_F(LatticeTest, StackingRepeatsEveryThreeLayers)
{
    BuildLattice(*model, false);
    // 37 shares no factor with 1600, so the samples fall on different places within the layers.
    for (int n = 0; n < 64000 - 3 * 1600; n += 37) {
        EXPECT_EQ(model->AtomTable[n].X, model->AtomTable[n + 3 * 1600].X) << n;
        EXPECT_EQ(model->AtomTable[n].Y, model->AtomTable[n + 3 * 1600].Y) << n;
    }
}

TEST_F(LatticeTest, SurfaceOnlyModeWeightsOnlyTheTopLayer)
{
    BuildLattice(*model, true);
    long double sum = 0;
    for (int n = 0; n < 64000; ++n) {
        ASSERT_EQ(model->AtomTable[n].Amplitude, n < 1600 ? 1.0L : 0.0L) << n;
        sum += model->AtomTable[n].Amplitude;
    }
    EXPECT_EQ(sum, 1600.0L);
}

TEST_F(LatticeTest, SpaceLatticeWeakensWithDepth)
{
    BuildLattice(*model, false);
    long double sum = 0;
    for (int n = 0; n < 64000; ++n) {
        const int layer = n / 1600;
        ASSERT_EQ(model->AtomTable[n].Amplitude, std::exp(-0.05756L * layer)) << n;
        sum += model->AtomTable[n].Amplitude;
    }
    EXPECT_EQ(model->AtomTable[0].Amplitude, 1.0L);
    EXPECT_NEAR(model->AtomTable[1600].Amplitude, 0.94407L, 5e-6L);
    EXPECT_NEAR(model->AtomTable[63999].Amplitude, 0.10594L, 5e-6L);
    // The geometric series 1600 (1 - q^40) / (1 - q) with q = exp(-0.05756).
    EXPECT_NEAR(sum, 25743.75L, 0.005L);
}

TEST_F(LatticeTest, RebuildInTheOtherModeRewritesEveryAmplitudeAndNothingElse)
{
    BuildLattice(*model, false);
    BuildLattice(*model, true);
    auto fresh = std::make_unique<ModelState>();
    BuildLattice(*fresh, true);
    // Running to AtomCapacity rather than AtomCount also compares the spare records.
    for (int n = 0; n < AtomCapacity; ++n) {
        const Atom& a = model->AtomTable[n];
        const Atom& b = fresh->AtomTable[n];
        ASSERT_TRUE(a.X == b.X && a.Y == b.Y && a.Z == b.Z && a.Amplitude == b.Amplitude) << n;
    }
    EXPECT_EQ(model->AtomCount, 64000);
    // The spare records stay zero.
    EXPECT_EQ(model->AtomTable[64000].Amplitude, 0.0L);
    EXPECT_EQ(model->AtomTable[67999].X, 0.0L);
}

}  // namespace
}  // namespace beugung
