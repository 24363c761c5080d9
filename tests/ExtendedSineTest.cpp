#include "ExtendedSine.h"

#include "SameBits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace beugung {
namespace {

using Extended = long double;

using testsupport::SameBits;

// The intensity sum needs 4e-16 absolute. Within that, the table-driven sine is
// meant to be about as good as sinl: both stay within a unit or so in the last
// place, so they may differ by a few units (2^-64 relative is half a unit at
// the top of a binade). A wrong table entry or series coefficient shows far
// beyond either bound.
constexpr Extended AbsoluteTolerance = 4e-16L;
constexpr Extended RelativeTolerance = 6 * 0x1p-64L;

struct Deviation {
    int count = 0;
    Extended worstArgument = 0;
    Extended worstDifference = 0;
};

void Check(Extended x, Deviation& deviation)
{
    const Extended ours = ExtendedSine(x);
    const Extended theirs = std::sin(x);
    const Extended difference = std::fabs(ours - theirs);
    if (!(difference <= AbsoluteTolerance && difference <= RelativeTolerance * std::fabs(theirs))) {
        if (deviation.count == 0 || !(difference <= deviation.worstDifference)) {
            deviation.worstArgument = x;
            deviation.worstDifference = difference;
        }
        ++deviation.count;
    }
}

void ExpectNoDeviation(const Deviation& d)
{
    EXPECT_EQ(d.count, 0) << "worst at x = " << static_cast<double>(d.worstArgument) << " ("
                          << std::hexfloat << d.worstArgument << std::defaultfloat
                          << "), difference " << static_cast<double>(d.worstDifference);
}

TEST(ExtendedSineTest, AgreesWithSinlOverThePhaseRange)
{
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<Extended> phase(-2e5L, 2e5L);
    std::uniform_real_distribution<Extended> exponent(-60.0L, 17.6L);  // 2^17.6 ~ 2e5
    Deviation uniform;
    Deviation logarithmic;
    for (int i = 0; i < 200000; ++i) {
        Check(phase(random), uniform);
        const Extended magnitude = std::exp2(exponent(random));
        Check(random() % 2 ? magnitude : -magnitude, logarithmic);
    }
    ExpectNoDeviation(uniform);
    ExpectNoDeviation(logarithmic);
}

TEST(ExtendedSineTest, AgreesWithSinlAtHardArguments)
{
    std::vector<Extended> hard = {
        // The extended reals closest to a multiple of pi in each binade up to
        // 2^17: there the reduction cancels down to 1e-19 .. 1e-20.
        0x1.921fb54442d1846ap1L, 0x1.921fb54442d1846ap2L, 0x1.f6a7a2955385e584p3L,
        0x1.f6a7a2955385e584p4L, 0x1.f6a7a2955385e584p5L, 0x1.d0f4a996ed42411ap6L,
        0x1.66243d70cb8299eep7L, 0x1.66243d70cb8299eep8L, 0x1.9b8c7383dc626d84p9L,
        0x1.19f53b995cd9e858p10L, 0x1.19f53b995cd9e858p11L, 0x1.19f53b995cd9e858p12L,
        0x1.19f53b995cd9e858p13L, 0x1.19f53b995cd9e858p14L, 0x1.19f53b995cd9e858p15L,
        0x1.ed120d1d51063322p16L, 0x1.a694be36f9cfb90cp17L,
        // Zero and tiny arguments, where sin x rounds to x, up to where the
        // table-driven path takes over.
        0.0L, std::numeric_limits<Extended>::denorm_min(), LDBL_MIN, 1e-4000L, 1e-300L, 1e-19L,
        ExtendedSineTiny, 1e-10L,
        // Half a table step (pi / 512), where q changes.
        0.00613592315154256491887235L,
        // The ends of the phase range and of the table-driven range; beyond it
        // the C library takes over.
        2e5L, ExtendedSineLimit, 1e6L, 1e300L, 1e4000L,
    };
    // Multiples of pi / 2: near even ones the result is tiny, near odd ones
    // close to +-1.
    for (const long k : {1L, 2L, 3L, 4L, 5L, 77L, 1000L, 4095L, 65536L, 99999L, 127323L})
        hard.push_back(static_cast<Extended>(k) * 1.57079632679489661923132169163975144L);
    Deviation deviation;
    for (Extended x : hard) {
        // The argument, its neighbours and their mirror images.
        x = std::nextafter(x, -std::numeric_limits<Extended>::infinity());
        for (int step = 0; step < 3; ++step) {
            Check(x, deviation);
            Check(-x, deviation);
            x = std::nextafter(x, std::numeric_limits<Extended>::infinity());
        }
    }
    ExpectNoDeviation(deviation);
    EXPECT_TRUE(std::isnan(ExtendedSine(std::numeric_limits<Extended>::infinity())));
    EXPECT_TRUE(std::isnan(ExtendedSine(std::numeric_limits<Extended>::quiet_NaN())));
}

// The fast intensity sum calls ExtendedSineInRange once it knows every phase is
// within the limit, the reference calls ExtendedSine: both must give the same
// bits. The routine is also exactly odd, which a table that is not exactly
// symmetric would break.
TEST(ExtendedSineTest, UncheckedEntryAndMirrorImageGiveTheSameBits)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<Extended> phase(-ExtendedSineLimit, ExtendedSineLimit);
    int mismatches = 0;
    int asymmetries = 0;
    for (int i = 0; i < 100000; ++i) {
        const Extended x = phase(random);
        mismatches += !SameBits(ExtendedSineInRange(x), ExtendedSine(x));
        asymmetries += !SameBits(ExtendedSine(-x), -ExtendedSine(x));
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(asymmetries, 0);
}

// Beyond the table-driven range, and everywhere on a platform without the x87
// format, the result is the C library's, bit for bit.
TEST(ExtendedSineTest, HandsOverToTheLibrarySine)
{
    std::vector<Extended> arguments = {std::nextafter(ExtendedSineLimit, 1e6L), -3e5L, 1e7L, 1e4000L};
    if (!HasExtendedSine)
        arguments.insert(arguments.end(), {0.5L, -1.0L, 54.0L, 91234.5L});
    for (const Extended x : arguments)
        EXPECT_TRUE(SameBits(ExtendedSine(x), std::sin(x))) << static_cast<double>(x);
}

}  // namespace
}  // namespace beugung
