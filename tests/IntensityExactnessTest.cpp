// ComputeIntensity against the loops written out (tests/ReferenceIntensity.h)
// with the same sine: every step sum, the total, the intensity and the readout
// must agree bit for bit, whatever the fast path caches, skips or hands to
// other threads.
#include "ExtendedSine.h"
#include "Geometry.h"
#include "Intensity.h"
#include "Lattice.h"
#include "PhaseReduction.h"
#include "ReferenceIntensity.h"

#include "SameBits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>

namespace beugung {
namespace {

using testsupport::SameBits;

// Compares everything ComputeIntensity leaves behind with the reference.
void ExpectSameAsReference(ModelState& model, int voltage)
{
    IntensityStepSums steps;
    ComputeIntensitySums(model, voltage, steps);
    const reference::Result expected = reference::EvaluateWithModelSine(model, voltage);
    for (int k = 0; k < IntensitySteps; ++k)
        EXPECT_TRUE(SameBits(steps[k], expected.stepSums[k]))
            << "step " << k + 1 << ": " << static_cast<double>(steps[k]) << " vs "
            << static_cast<double>(expected.stepSums[k]);
    EXPECT_TRUE(SameBits(model.StepSum, expected.stepSums.back()));
    EXPECT_TRUE(SameBits(model.TotalSum, expected.totalSum));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(model.Intensity), std::bit_cast<std::uint64_t>(expected.intensity));
    EXPECT_EQ(ComputeIntensity(model, voltage), IntensityReadout(expected.intensity));
}

TEST(IntensityExactnessTest, BothLatticesOverTheSettings)
{
    const struct {
        int incidencePosition;  // incidence = 90 - position degrees
        int detectorPosition;   // tenths of a degree
        int voltage;
    } settings[] = {
        {90, 507, 54},    // normal incidence, the first-order maximum
        {90, -507, 8},    // lowest voltage, detector on the source side
        {90, 900, 640},   // highest voltage, detector grazing
        {50, 400, 62},    // oblique, mirror reflection
        {20, -650, 640},  // steep oblique, negative detector angle
        {0, -900, 8},     // source grazing, detector grazing on its side
    };
    auto model = std::make_unique<ModelState>();
    for (const bool surfaceOnly : {true, false}) {
        BuildLattice(*model, surfaceOnly);
        for (const auto& s : settings) {
            SCOPED_TRACE(::testing::Message() << (surfaceOnly ? "surface" : "space") << " incidence position "
                                              << s.incidencePosition << " detector " << s.detectorPosition
                                              << " at " << s.voltage << " V");
            SetIncidenceAngle(*model, s.incidencePosition);
            SetDetectorAngle(*model, s.detectorPosition);
            ExpectSameAsReference(*model, s.voltage);
        }
    }
}

// With the inner potential, the refracted paths: the space lattice at values
// from the smallest step to the largest, and the surface lattice, whose
// atoms lie at z = 0 and must read as without.
TEST(IntensityExactnessTest, RefractedPathsAtSeveralInnerPotentials)
{
    const struct {
        int incidencePosition;
        int detectorPosition;
        int voltage;
    } settings[] = {
        {90, 507, 54},    // the spot of 1927 with V0 = 12.9 V
        {90, -900, 8},    // lowest voltage, where V0 / U reaches 3.75
        {50, 400, 62},    // mirror reflection
        {0, 900, 640},    // both legs grazing
    };
    auto model = std::make_unique<ModelState>();
    for (const bool surfaceOnly : {false, true}) {
        BuildLattice(*model, surfaceOnly);
        for (const Extended innerPotential : {0.1L, 5.0L, 12.9L, 30.0L}) {
            model->InnerPotential = innerPotential;
            for (const auto& s : settings) {
                SCOPED_TRACE(::testing::Message()
                             << (surfaceOnly ? "surface" : "space") << " V0 " << static_cast<double>(innerPotential)
                             << " incidence position " << s.incidencePosition << " detector "
                             << s.detectorPosition << " at " << s.voltage << " V");
                SetIncidenceAngle(*model, s.incidencePosition);
                SetDetectorAngle(*model, s.detectorPosition);
                ExpectSameAsReference(*model, s.voltage);
                if (surfaceOnly) {
                    const double refracted = model->Intensity;
                    model->InnerPotential = 0;
                    ComputeIntensity(*model, s.voltage);
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(model->Intensity),
                              std::bit_cast<std::uint64_t>(refracted));
                    model->InnerPotential = innerPotential;
                }
            }
        }
    }
}

// Hand-made tables for what the lattices do not show: zeros between scattering
// atoms, a workspace reused for a smaller table, lengths that leave a short
// last block, phases outside the range of the table-driven sine.
class IntensityTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetIncidenceAngle(*model, 70);
        SetDetectorAngle(*model, 317);
    }

    void SetAtoms(std::initializer_list<Atom> atoms)
    {
        model->AtomCount = 0;
        for (const Atom& a : atoms)
            model->AtomTable[model->AtomCount++] = a;
    }

    std::unique_ptr<ModelState> model = std::make_unique<ModelState>();
};

TEST_F(IntensityTableTest, ZeroAmplitudesBetweenScatteringAtoms)
{
    SetAtoms({{0, 0, 0, 1}, {249.18L, 0, 0, 0}, {-124.59L, 215.8L, -203.46L, -0.5L},
              {17.3L, -4.1L, -406.9L, 0}, {1e3L, 2e3L, -3e3L, 0.25L}, {5, 5, 5, -0.0L}, {-7, 3, -610.4L, 2}});
    ExpectSameAsReference(*model, 54);
    ExpectSameAsReference(*model, 8);
    ExpectSameAsReference(*model, 640);
}

TEST_F(IntensityTableTest, WorkspaceOfALargerTableLeavesNoTrace)
{
    BuildLattice(*model, false);
    ExpectSameAsReference(*model, 99);
    SetAtoms({{0, 0, 0, 1}, {249.18L, 0, 0, 0.75L}, {-124.59L, 215.8L, -203.46L, 0.5L}});
    ExpectSameAsReference(*model, 99);
    BuildLattice(*model, true);
    ExpectSameAsReference(*model, 99);
}

TEST_F(IntensityTableTest, LengthsThatAreNoMultipleOfTheBlock)
{
    // The sines are evaluated in blocks of atoms; the last block may be short,
    // with or without threads.
    BuildLattice(*model, false);
    for (const int count : {9999, 63973, 130}) {
        SCOPED_TRACE(count);
        model->AtomCount = count;
        ExpectSameAsReference(*model, 177);
    }
}

TEST_F(IntensityTableTest, RunsOfEqualAmplitude)
{
    // Consecutive atoms of the same amplitude share one multiplier. In the
    // lattice a layer is such a run and the threads part the table between two
    // layers; these patterns move the runs elsewhere.
    BuildLattice(*model, false);
    const int middle = model->AtomCount / 2;
    const struct {
        const char* name;
        Extended (*amplitude)(int n, int middle);
    } patterns[] = {
        {"a new amplitude at every atom", [](int n, int) { return 1 + n * 0x1p-20L; }},
        {"runs of three alternating, broken by atoms that do not scatter",
         [](int n, int) { return n % 7 == 6 ? 0.0L : (n / 3) % 2 != 0 ? 0.5L : -0.75L; }},
        {"one run across the middle of the table",
         [](int n, int middle) { return std::abs(n - middle) < 800 ? 0.3L : std::exp(-0.01L * (n / 1000)); }},
        {"the run before the middle ends on its last atom",
         [](int n, int middle) { return n < middle - 1 ? 1.0L : n == middle - 1 ? 2.0L : 1.0L; }},
    };
    for (const auto& pattern : patterns) {
        SCOPED_TRACE(pattern.name);
        for (int n = 0; n < model->AtomCount; ++n)
            model->AtomTable[n].Amplitude = pattern.amplitude(n, middle);
        ExpectSameAsReference(*model, 54);
    }
}

TEST_F(IntensityTableTest, PhasesAtAndNearZero)
{
    // Source and detector at the origin: an atom 1/24 pm away has the path
    // 1/12 pm, and its phase in step 1 is exactly 0; its neighbour one unit in
    // the last place further (3e-21 pm) has a phase of about -3e-22. Such
    // phases leave the table-driven range at the small end.
    model->SourcePos = {};
    model->DetectorPos = {};
    const Extended near = 1.0L / 24;
    SetAtoms({{near, 0, 0, 1}, {std::nextafter(near, 1.0L), 0, 0, 0.5L}, {0, -near, 0, 0.25L}, {3, 4, 0, 1}});
    ExpectSameAsReference(*model, 54);
}

TEST_F(IntensityTableTest, PhasesBeyondTheTableDrivenRange)
{
    // Moved 4e6 pm (4 micrometres) away, the paths reach 8e6 pm and the phases
    // about 1e6 rad at 640 V, beyond ExtendedSineLimit: every term takes the
    // checked sine. With the whole space lattice, also on several threads.
    BuildLattice(*model, false);
    for (int n = 0; n < model->AtomCount; ++n)
        model->AtomTable[n].X += 4e6L;
    const Atom& first = model->AtomTable[0];
    const Position& s = model->SourcePos;
    const Extended toSource = std::hypot(first.X - s.x, first.Y - s.y, first.Z - s.z);
    ASSERT_GT(toSource * TwoPi / WavelengthForVoltage(640), ExtendedSineLimit);
    ExpectSameAsReference(*model, 640);
}

#ifdef BEUGUNG_EXTENDED_SINE
TEST_F(IntensityTableTest, PhasesOnAHalfStepOfTheSine)
{
    // Source and detector at the origin, an atom at distance d on the x axis:
    // its path is 2 d. Near each d whose phase in step 1 lies half a step of
    // the sine's reduction (pi / 512) off a multiple of pi / 256, the atoms
    // are kept whose phase times 256 / pi rounds to the half-integer itself
    // in extended precision: there the tie, rounded to even, decides the
    // step. The vectors hand such blocks back to the x87 unit; what they
    // would have given makes a few dozen of these sines differ in the last
    // bit (the q one higher or lower with r a whole step apart).
    model->SourcePos = {};
    model->DetectorPos = {};
    const Extended wavelength = WavelengthForVoltage(54);
    const Extended shift = static_cast<Extended>(1) / 12.0;
    const Extended stepsPerRadian = extended_sine::StepsPerRadian;  // as the reduction counts
    model->AtomCount = 0;
    int handedBack = 0;
    for (long step = 800000; step < 820000; ++step) {
        const Extended target = -(static_cast<Extended>(step) + 0.5L) / stepsPerRadian;
        Extended x = (shift - target * wavelength / TwoPi) / 2;
        for (int i = 0; i < 8; ++i)
            x = std::nextafter(x, 0.0L);
        for (int i = 0; i < 16; ++i, x = std::nextafter(x, 1e6L)) {
            const Atom atom{x, 0, 0, 1};
            const Extended d = Distance(atom, model->SourcePos);
            const Extended phase = (shift - (d + d)) * TwoPi / wavelength;
            const Extended scaled = phase * stepsPerRadian;
            if (scaled - std::floor(scaled) != 0.5L)
                continue;
            const double hi = static_cast<double>(phase);
            const double lo = static_cast<double>(phase - hi);
            unsigned index;
            double rHi, rLo, tailHi, tailLo;
            handedBack += !extended_sine::ReducePhases(&hi, &lo, 1, {&index, &rHi, &rLo, &tailHi, &tailLo});
            model->AtomTable[model->AtomCount++] = atom;
        }
    }
    ASSERT_GE(model->AtomCount, 10000);
    if (extended_sine::HasVectorReduction()) {
        EXPECT_EQ(handedBack, model->AtomCount);
    }
    ExpectSameAsReference(*model, 54);
}
#endif

TEST_F(IntensityTableTest, NanAmplitudeIsNotSkipped)
{
    SetAtoms({{0, 0, 0, 1}, {249.18L, 0, 0, std::numeric_limits<Extended>::quiet_NaN()}});
    ComputeIntensity(*model, 54);
    EXPECT_TRUE(std::isnan(model->Intensity));
}

}  // namespace
}  // namespace beugung
