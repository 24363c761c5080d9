#include "Geometry.h"
#include "Intensity.h"
#include "Lattice.h"
#include "MeanIntensity.h"
#include "PreparedModel.h"
#include "ReferenceIntensity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace beugung {
namespace {

// Intensity with the twelve instants shifted together by `shift` pm of path.
double ShiftedIntensity(const ModelState& model, int voltage, Extended shift)
{
    return reference::Evaluate(model, voltage, [](Extended x) { return std::sin(x); }, shift).intensity;
}

// A small crystal of all 40 layers: every 211th atom of the space lattice, so
// that the amplitudes differ and the paths spread over many wavelengths.
std::unique_ptr<ModelState> SmallCrystal(const Setting& s)
{
    auto full = Prepared({false, s.incidencePosition, s.detectorPosition, s.voltage});
    auto small = std::make_unique<ModelState>();
    int count = 0;
    for (int n = 0; n < full->AtomCount; n += 211)
        small->AtomTable[count++] = full->AtomTable[n];
    small->AtomCount = count;
    small->SourcePos = full->SourcePos;
    small->DetectorPos = full->DetectorPos;
    return small;
}

TEST(MeanIntensityTest, IsTheAverageOfIntensityOverOneWavelengthOfShift)
{
    // The squared projection is a trigonometric polynomial of degree 2 in the
    // shift, so the mean over N >= 3 equally spaced shifts is exact; 20 leaves
    // nothing but rounding.
    constexpr int Shifts = 20;
    const Setting cases[] = {
        {false, 90, 507, 54}, {false, 90, 507, 51}, {false, 50, 400, 62},
        {false, 20, -333, 300}, {false, 0, 900, 8}, {false, 90, 0, 640},
    };
    // Without and with the inner potential: the mean refracts as the reading does.
    for (const Extended innerPotential : {0.0L, 12.9L, 30.0L})
    for (const Setting& s : cases) {
        SCOPED_TRACE(::testing::Message() << "incidence position " << s.incidencePosition << " detector "
                                          << s.detectorPosition << " at " << s.voltage << " V, V0 "
                                          << static_cast<double>(innerPotential));
        const auto model = SmallCrystal(s);
        model->InnerPotential = innerPotential;
        const Extended wavelength = WavelengthForVoltage(s.voltage);
        long double sum = 0;
        for (int j = 0; j < Shifts; ++j)
            sum += ShiftedIntensity(*model, s.voltage, wavelength * j / Shifts);
        const double average = static_cast<double>(sum / Shifts);
        const double mean = MeanIntensity(*model, s.voltage);
        EXPECT_NEAR(mean, average, 1e-9 * average + 1e-9);
        // The unshifted instants are one of the averaged projections.
        EXPECT_DOUBLE_EQ(ShiftedIntensity(*model, s.voltage, 0),
                         (ComputeIntensity(*model, s.voltage), model->Intensity));
    }
}

TEST(MeanIntensityTest, StepPhasor)
{
    // |K|^2 = sin^2(theta / 2) / sin^2(theta / 24) with theta = 2 pi / lambda.
    for (const Extended wavelength : {48.48L, 166.8954543L, 433.61L, 2.0L, 1.0L}) {
        const Extended theta = TwoPi / wavelength;
        const Extended closed = std::pow(std::sin(theta / 2) / std::sin(theta / 24), 2);
        EXPECT_NEAR(StepPhasorNormSquared(wavelength), closed, 1e-12L * 144) << wavelength;
    }
    // One pm of shift is a whole wavelength: the twelve phasors cancel.
    EXPECT_NEAR(StepPhasorNormSquared(1.0L), 0.0L, 1e-20L);
    EXPECT_LT(StepPhasorNormSquared(48.48L), 144);
    EXPECT_GT(StepPhasorNormSquared(48.48L), 143.5L);
}

TEST(MeanIntensityTest, NeverBelowHalfTheIntensityAndSmoothInVoltage)
{
    // Intensity catches one projection of the phasor, so it is at most twice
    // the mean. Between neighbouring voltages the readout jumps with the phase
    // the twelve instants catch; the mean does not.
    auto model = Prepared({true, 90, 507, 54});
    const struct {
        int voltage;
        const char* readout;
    } known[] = {{51, "0.011"}, {52, "2.338"}, {54, "9.392"}};
    double previous = 0;
    for (const auto& c : known) {
        EXPECT_EQ(ComputeIntensity(*model, c.voltage), c.readout);
        const double mean = MeanIntensity(*model, c.voltage);
        EXPECT_LE(model->Intensity, 2 * mean * (1 + 1e-12)) << c.voltage;
        EXPECT_GT(mean, previous) << c.voltage << " V: the mean rises towards the maximum at 54 V";
        previous = mean;
    }
    // Past the maximum it falls again, step by step.
    for (int voltage = 55; voltage <= 58; ++voltage)
        EXPECT_LT(MeanIntensity(*model, voltage), MeanIntensity(*model, voltage - 1)) << voltage;
}

TEST(MeanIntensityTest, PeaksWhereTheGratingEquationPutsTheFirstOrder)
{
    // At normal incidence the surface grating's first order meets the
    // detector where lambda = d sin(beta). There every row's wave arrives in
    // phase, up to the rounding of the voltage and the curvature of waves from
    // a source and to a detector at a finite distance: the crystal reaches
    // about 10 000 pm from the origin, where each leg's path is longer by
    // x^2 / 2R, about 140 pm, near a wavelength. So the mean reaches only a
    // part (15 to 45 %) of 1/2 |K|^2 (sum of amplitudes)^2, but it is the
    // largest over the neighbouring voltages.
    for (const int detector : {300, 400, 507, 600, 900}) {
        SCOPED_TRACE(::testing::Message() << "detector position " << detector);
        auto model = Prepared({true, 90, detector, 54});
        const int peak = *FirstOrderVoltage(*model);
        const double atPeak = MeanIntensity(*model, peak);
        const Extended full = StepPhasorNormSquared(WavelengthForVoltage(peak)) * 1600.0L * 1600.0L / 2;
        EXPECT_GT(atPeak, 0.1 * static_cast<double>(full));
        EXPECT_LE(atPeak, static_cast<double>(full) * (1 + 1e-12));
        for (const int offset : {-6, -3, 3, 6})
            EXPECT_LT(MeanIntensity(*model, peak + offset), atPeak) << "at " << peak + offset << " V";
    }
}

TEST(MeanIntensityTest, EmptyTableAndReadout)
{
    auto model = std::make_unique<ModelState>();
    SetIncidenceAngle(*model, 90);
    SetDetectorAngle(*model, 507);
    EXPECT_EQ(MeanIntensity(*model, 54), 0.0);
    EXPECT_EQ(MeanIntensityReadout(0.0), "0.000");
    EXPECT_EQ(MeanIntensityReadout(93920713.3, ","), "9,392");
}

}  // namespace
}  // namespace beugung
