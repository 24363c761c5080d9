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

}  // namespace
}  // namespace beugung
