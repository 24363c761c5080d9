/*
 * Checks the computed intensity against fixed readouts and against the reference loops. A test
 * prepares a model from a setting, runs ComputeIntensity, and then examines both the returned text
 * and the sums, intensity, voltage and wavelength it left in the model. The intensity is the
 * square of the total sum, and the readout shows it in units of 1e7 with three decimals.
 */
#include "Geometry.h"
#include "Intensity.h"
#include "Lattice.h"
#include "PreparedModel.h"
#include "ReferenceIntensity.h"

#include "SameBits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>

namespace beugung {
namespace {

using testsupport::SameBits;

TEST(IntensityTest, ReadoutsOfTheExperiment)
{
    // A setting lists surface only, incidence position, detector position and voltage. With source
    // and detector both at 40 degrees (50, 400) the space lattice reacts sharply to the voltage:
    // 1734.646 at 62 V, but 0.380 at 54 V.
    const struct {
        Setting setting;
        const char* readout;
    } cases[] = {
        {{true, 90, 507, 54}, "9.392"},    {{false, 90, 507, 54}, "2.401"},
        {{true, 90, 0, 54}, "9.442"},      {{false, 90, 0, 54}, "3.387"},
        {{true, 90, 507, 8}, "0.014"},     {{false, 90, 507, 8}, "0.016"},
        {{true, 90, 507, 640}, "0.000"},   {{false, 90, 507, 640}, "0.000"},
        {{false, 50, 400, 62}, "1734.646"}, {{false, 50, 400, 54}, "0.380"},
        {{false, 50, 400, 139}, "485.857"},
    };
    for (const auto& c : cases) {
        const Setting& s = c.setting;
        SCOPED_TRACE(::testing::Message() << (s.surfaceOnly ? "surface" : "space") << " incidence position "
                                          << s.incidencePosition << " detector " << s.detectorPosition
                                          << " at " << s.voltage << " V");
        auto model = Prepared(s);
        EXPECT_EQ(ComputeIntensity(*model, s.voltage), c.readout);

        // Bit for bit against the loops written out, with the same sine.
        const reference::Result expected = reference::EvaluateWithModelSine(*model, s.voltage);
        EXPECT_TRUE(SameBits(model->TotalSum, expected.totalSum));
        // StepSum keeps the sum of the last step, hence back().
        EXPECT_TRUE(SameBits(model->StepSum, expected.stepSums.back()));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(model->Intensity), std::bit_cast<std::uint64_t>(expected.intensity));

        // The C library's sine may differ in the last bit of a term, never in
        // the readout.
        const reference::Result withSinl = reference::Evaluate(*model, s.voltage);
        EXPECT_EQ(IntensityReadout(withSinl.intensity), c.readout);
        // The absolute term keeps the bound above zero when the total is near 0; for a total of
        // -9691.27 the relative term allows about 1e-8.
        EXPECT_NEAR(model->TotalSum, withSinl.totalSum, 1e-12L * std::abs(withSinl.totalSum) + 1e-12L);
    }
}

TEST(IntensityTest, DefaultSettingsInDetail)
{
    auto model = Prepared({true, 90, 507, 54});
    const reference::Result steps = reference::Evaluate(*model, 54);
    EXPECT_NEAR(steps.stepSums.front(), -814.4213L, 5e-5L);
    EXPECT_NEAR(steps.stepSums.back(), -800.6447L, 5e-5L);
    for (int k = 1; k < IntensitySteps; ++k)
        EXPECT_LT(std::abs(steps.stepSums[k]), std::abs(steps.stepSums[k - 1])) << k;

    // The numbers below belong together: -9691.27 squared is about 93920713, which reads 9.392.
    EXPECT_EQ(ComputeIntensity(*model, 54), "9.392");
    EXPECT_NEAR(model->Wavelength, 166.8954543L, 5e-8L);
    EXPECT_NEAR(model->TotalSum, -9691.2700L, 5e-5L);
    EXPECT_NEAR(model->Intensity, 93920713.3, 0.05);
    // Unchanged inputs give the same bits and the same text again.
    const double first = model->Intensity;
    EXPECT_EQ(ComputeIntensity(*model, 54, ","), "9,392");
    EXPECT_EQ(std::bit_cast<std::uint64_t>(model->Intensity), std::bit_cast<std::uint64_t>(first));

    auto space = Prepared({false, 90, 507, 54});
    ComputeIntensity(*space, 54);
    EXPECT_NEAR(space->TotalSum, -4899.6142L, 5e-5L);
    // Squaring this total gives about 1.7346e10, the 1734.646 of the readout table.
    auto mirror = Prepared({false, 50, 400, 62});
    ComputeIntensity(*mirror, 62);
    EXPECT_NEAR(mirror->TotalSum, -131705.949L, 5e-4L);
}

// Both intensities read "0.000" (2117.1 / 1e7 is about 0.0002), so only the raw value can show an
// error here.
TEST(IntensityTest, HighVoltageLeavesATinyIntensity)
{
    auto surface = Prepared({true, 90, 507, 640});
    ComputeIntensity(*surface, 640);
    EXPECT_NEAR(surface->Intensity, 2117.1, 0.05);
    auto space = Prepared({false, 90, 507, 640});
    ComputeIntensity(*space, 640);
    EXPECT_NEAR(space->Intensity, 1839.8, 0.05);
}

// A new model has no atoms, so the sums are 0, yet the call must still store the voltage and its
// wavelength.
TEST(IntensityTest, EmptyTableGivesZero)
{
    auto model = std::make_unique<ModelState>();
    SetIncidenceAngle(*model, 90);
    SetDetectorAngle(*model, 507);
    EXPECT_EQ(ComputeIntensity(*model, 54), "0.000");
    EXPECT_EQ(model->Intensity, 0.0);
    EXPECT_EQ(model->TotalSum, 0.0L);
    EXPECT_EQ(model->Voltage, 54.0L);
    EXPECT_NEAR(model->Wavelength, 166.8954543L, 5e-8L);
}

}  // namespace
}  // namespace beugung
