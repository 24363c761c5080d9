// The two-lane sine of the browser's readout against the x87 sine, over the
// readout's phases: both signs, near every kind of multiple of pi/2, tiny
// and at the limit.
#include "PairedSine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace beugung::paired_sine {
namespace {

TEST(PairedSineTest, AgreesWithTheExtendedSineToTheLastBits)
{
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> phase(-2.048e5, 2.048e5);
    std::uniform_real_distribution<double> near(-1e-6, 1e-6);
    std::uniform_int_distribution<int> multiple(-130000, 130000);
    std::vector<double> xs = {0.0, 0x1p-40, -0x1p-40, 1e-300, 0.5, -0.5, 1.0, 3.0, 204800.0, -204800.0,
                              0x1.921fb54442d18p0, 0x1.921fb54442d18p1, 0x1.921fb54442d18p2};
    for (int i = 0; i < 200000; ++i) {
        xs.push_back(phase(random));
        // Next to a multiple of pi/4: where the quadrant changes and where
        // the reduced argument is near 0.
        const long double quarter = 0.785398163397448309615660845819875721L;
        xs.push_back(static_cast<double>(multiple(random) * quarter) + near(random));
        xs.push_back(static_cast<double>(2 * multiple(random) * quarter));
    }
    if (xs.size() % 2)
        xs.push_back(1.0);
    int worse = 0;
    double largest = 0;
    for (std::size_t i = 0; i < xs.size(); i += 2) {
        const V2 sines = PairedSine(V2{xs[i], xs[i + 1]});
        for (int lane = 0; lane < 2; ++lane) {
            const double x = xs[i + lane];
            const long double expected = std::sin(static_cast<long double>(x));
            // Two units in the last place of the sine, or 2^-100 where the
            // sine is nearly 0 (an absolute error far below any readout).
            const long double error = std::fabs(sines[lane] - expected);
            const long double allowed = 2 * 0x1p-52L * std::fabs(expected) + 0x1p-100L;
            largest = std::max(largest, static_cast<double>(error / (0x1p-52L * std::fabs(expected) + 0x1p-100L)));
            if (error > allowed && worse++ < 5)
                ADD_FAILURE() << std::hexfloat << "sin " << x << ": " << sines[lane] << ", the x87 sine "
                              << static_cast<double>(expected);
        }
    }
    EXPECT_EQ(worse, 0) << "of " << xs.size() << " phases; the largest error " << largest << " units";
}

}  // namespace
}  // namespace beugung::paired_sine
