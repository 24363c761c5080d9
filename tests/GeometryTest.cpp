/*
 * Checks how slider positions become angles, places, voltages and display texts. Each test moves a
 * setter on a fresh model, then compares the returned text and the values left in the model with
 * fixed numbers. Lengths are in picometres, and source and detector both stay 352400 pm from the
 * origin.
 */
#include "Geometry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>

namespace beugung {
namespace {

class GeometryTest : public ::testing::Test {
protected:
    std::unique_ptr<ModelState> model = std::make_unique<ModelState>();
};

// The default tolerance is half a unit of the fourth decimal, the last one the expected values
// give; a tolerance of 0 demands exact equality.
void ExpectPosition(const Position& p, long double x, long double y, long double z, long double tolerance = 5e-5L)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}

// Positions are tenths of a degree, and a whole number of degrees loses its decimal: 507 gives
// "50.7", 900 gives "90". Positive angles put the detector at negative x and y.
TEST_F(GeometryTest, DetectorAngleAndPosition)
{
    EXPECT_EQ(SetDetectorAngle(*model, 507), "50.7");
    EXPECT_EQ(std::bit_cast<std::uint64_t>(model->DetectorAngle), 0x3FEC50F3E92E1780u);
    EXPECT_EQ(model->DetectorAngle, 0.8848819307611251);
    ExpectPosition(model->DetectorPos, -236166.2447L, -136350.6450L, 223203.4195L);

    EXPECT_EQ(SetDetectorAngle(*model, -507), "-50.7");
    ExpectPosition(model->DetectorPos, 236166.2447L, 136350.6450L, 223203.4195L);

    EXPECT_EQ(SetDetectorAngle(*model, 900), "90");
    ExpectPosition(model->DetectorPos, -305187.3523L, -176200.0000L, 0);
    EXPECT_GT(model->DetectorPos.z, 2.0e-11L);  // cos of the double nearest pi/2 is not 0
    EXPECT_LT(model->DetectorPos.z, 2.3e-11L);

    EXPECT_EQ(SetDetectorAngle(*model, -900), "-90");
    ExpectPosition(model->DetectorPos, 305187.3523L, 176200.0000L, 0);

    EXPECT_EQ(SetDetectorAngle(*model, 0), "0");
    EXPECT_EQ(model->DetectorAngle, 0.0);
    ExpectPosition(model->DetectorPos, 0, 0, 352400, 0);

    EXPECT_EQ(SetDetectorAngle(*model, 5), "0.5");
}

// The position counts from grazing, so the angle is 90 minus the position: 90 is normal incidence,
// 0 is grazing.
TEST_F(GeometryTest, IncidenceAngleAndSource)
{
    EXPECT_EQ(SetIncidenceAngle(*model, 90), "0");
    EXPECT_EQ(model->IncidenceAngle, 0.0);
    EXPECT_EQ(model->SourcePos.x, 0.0L);
    EXPECT_EQ(model->SourcePos.y, 0.0L);
    EXPECT_EQ(model->SourcePos.z, 352400.0L);

    EXPECT_EQ(SetIncidenceAngle(*model, 0), "90");
    ExpectPosition(model->SourcePos, 305187.3523L, 176200.0000L, 0);
    EXPECT_GT(model->SourcePos.z, 2.0e-11L);
}

// Incidence position 50 and detector position 400 both mean 40 degrees, so x and y differ only in
// sign and z is equal.
TEST_F(GeometryTest, EqualAnglesGiveMirrorPositions)
{
    EXPECT_EQ(SetIncidenceAngle(*model, 50), "40");
    EXPECT_EQ(SetDetectorAngle(*model, 400), "40");
    ExpectPosition(model->SourcePos, 196170.6487L, 113259.1768L, 269954.0618L);
    ExpectPosition(model->DetectorPos, -196170.6487L, -113259.1768L, 269954.0618L);
}

TEST_F(GeometryTest, VoltageAndWavelengthTexts)
{
    const struct {
        int position;
        const char* voltage;
        const char* wavelength;
    } cases[] = {{8, "8", "433.61"}, {54, "54", "166.90"}, {640, "640", "48.48"}};
    for (const auto& c : cases) {
        const VoltageTexts texts = SetVoltage(*model, c.position);
        EXPECT_EQ(texts.voltage, c.voltage);
        EXPECT_EQ(texts.wavelength, c.wavelength);
        EXPECT_EQ(model->Voltage, c.position);
    }
    SetVoltage(*model, 54);
    EXPECT_NEAR(model->Wavelength, 166.8954543L, 5e-8L);
    EXPECT_EQ(SetVoltage(*model, 54, ",").wavelength, "166,90");
}

// The voltage grows as one over the squared sine of the detector angle, whatever its sign:
// position 300 (sine 0.5) needs 129 V, about four times the 32 V at 900.
TEST_F(GeometryTest, FirstOrderVoltage)
{
    const struct {
        int detectorPosition;
        int volts;
    } cases[] = {{507, 54}, {-507, 54}, {900, 32}, {400, 78}, {600, 43},
                 {300, 129}, {100, 1071}, {1, 10602923}, {-1, 10602923}};
    for (const auto& c : cases) {
        SetDetectorAngle(*model, c.detectorPosition);
        EXPECT_EQ(FirstOrderVoltage(*model), c.volts) << c.detectorPosition;
    }
}

// At angle 0 the sine is 0 and no voltage fits. The voltage is set first to show that the failed
// query leaves the model unchanged.
TEST_F(GeometryTest, FirstOrderVoltageHasNoAnswerAtTheNormal)
{
    SetDetectorAngle(*model, 0);
    SetVoltage(*model, 54);
    EXPECT_FALSE(FirstOrderVoltage(*model).has_value());
    EXPECT_EQ(model->Voltage, 54.0L);
    EXPECT_EQ(model->DetectorAngle, 0.0);
}

}  // namespace
}  // namespace beugung
