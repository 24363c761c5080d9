#include "Meter.h"

#include <gtest/gtest.h>

namespace beugung {
namespace {

TEST(MeterTest, LevelsAtEachSensitivity)
{
    const double defaults = 93920713.3;  // the intensity of the start settings
    EXPECT_EQ(MeterLevel(defaults, SensitivityHigh), 188);
    EXPECT_EQ(MeterLevel(defaults, SensitivityMedium), 9);
    EXPECT_EQ(MeterLevel(defaults, SensitivityLow), 1);  // 0.94
    EXPECT_EQ(MeterLevel(0.0, SensitivityHigh), 0);
}

TEST(MeterTest, HalvesRoundToEven)
{
    // Whole multiples of 5e7 divide exactly; at gain 0.5 odd ones give x.5.
    EXPECT_EQ(MeterLevel(5 * 5e7, SensitivityLow), 2);
    EXPECT_EQ(MeterLevel(7 * 5e7, SensitivityLow), 4);
    EXPECT_EQ(MeterLevel(881 * 5e7, SensitivityLow), 440);
}

TEST(MeterTest, TheMeterLimitsTheLevel)
{
    const double largest = 9543.47e7;  // above any intensity of the space lattice
    EXPECT_GT(MeterLevel(largest, SensitivityHigh), 190000);
    EXPECT_EQ(LimitedMeterLevel(MeterLevel(largest, SensitivityHigh)), 440);
    EXPECT_EQ(LimitedMeterLevel(440), 440);
    EXPECT_EQ(LimitedMeterLevel(441), 440);
    EXPECT_EQ(LimitedMeterLevel(-3), 0);
}

}  // namespace
}  // namespace beugung
