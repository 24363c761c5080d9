#include "Geometry.h"
#include "Grating.h"

#include <gtest/gtest.h>

#include <cmath>

namespace beugung {
namespace {

Extended Radians(Extended degrees) { return degrees * Pi / 180; }

TEST(GratingTest, VoltageOfTheFirstOrders)
{
    struct Case {
        Extended incidence, detector;  // degrees
        int order;
        double volts;  // from U = h^2 n^2 / (2 m e d^2 (sin b - sin a)^2), worked by hand
    };
    const Case cases[] = {
        {0, 50.7L, 1, 53.93},   // the maximum of the experiment's setting
        {0, -50.7L, 1, 53.93},  // the other side of the normal
        {20, 50.7L, 1, 173.2},  // oblique incidence moves it far up
        {0, 50.7L, 2, 215.7},   // order n needs n^2 times the voltage
        {0, 90, 1, 32.3},
    };
    for (const Case& c : cases) {
        const auto volts = GratingVoltage(Radians(c.incidence), Radians(c.detector), c.order);
        ASSERT_TRUE(volts) << c.incidence << " " << c.detector;
        EXPECT_NEAR(static_cast<double>(*volts), c.volts, 0.05) << c.incidence << " " << c.detector;
    }
}

TEST(GratingTest, NoVoltageInTheMirrorDirection)
{
    EXPECT_FALSE(GratingVoltage(Radians(40), Radians(40)));
    EXPECT_FALSE(GratingVoltage(0, 0));
    EXPECT_FALSE(GratingVoltage(0, Radians(50.7L), 0));
}

TEST(GratingTest, VoltageAndWavelengthInvertEachOther)
{
    for (int volts : {8, 54, 640})
        EXPECT_NEAR(static_cast<double>(VoltageForWavelength(WavelengthForVoltage(volts))), volts, 1e-9 * volts);
}

TEST(GratingTest, TheCheckOfAMaximumAgainstTheGrating)
{
    // 54 V at 50.7 degrees: the first order, 166.9 pm against 167.0 pm.
    const auto first = CheckGrating(0, Radians(50.7L), 54);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->order, 1);
    EXPECT_NEAR(static_cast<double>(first->voltageWavelength), 166.90, 0.005);
    EXPECT_NEAR(static_cast<double>(first->gratingWavelength), 215.8 * std::sin(50.7 * std::acos(-1.0) / 180), 1e-6);
    EXPECT_NEAR(static_cast<double>(first->deviation), 0.0006, 0.0001);
    EXPECT_NEAR(static_cast<double>(first->orders), 1.0006, 0.0001);
    // 200 V at 53.5 degrees: the second order.
    const auto second = CheckGrating(0, Radians(53.5L), 200);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->order, 2);
    EXPECT_NEAR(static_cast<double>(second->gratingWavelength * 2), 215.8 * std::sin(53.5 * std::acos(-1.0) / 180),
                1e-6);
    EXPECT_FALSE(CheckGrating(Radians(30), Radians(30), 54));
    EXPECT_FALSE(CheckGrating(0, Radians(50.7L), 0));
}

TEST(GratingTest, TheMirrorDirectionReachesHalfwayToTheFirstOrder)
{
    // At 54 V the first order lies at 50.7 degrees: d sin beta = lambda; the
    // zeroth order's reach ends where d sin beta = lambda / 2, at 22.7 degrees.
    EXPECT_TRUE(NearMirror(0, 0, 54));
    EXPECT_TRUE(NearMirror(0, Radians(22.5L), 54));
    EXPECT_FALSE(NearMirror(0, Radians(23), 54));
    EXPECT_FALSE(NearMirror(0, Radians(-50.7L), 54));
    EXPECT_TRUE(NearMirror(Radians(30), Radians(30), 54));
    // A shorter wavelength narrows it.
    EXPECT_FALSE(NearMirror(0, Radians(22.5L), 200));
}

}  // namespace
}  // namespace beugung
