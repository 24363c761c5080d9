// The reduction in vectors against Reduce, field by field and bit for bit,
// in every vector set this processor has.
#include "Geometry.h"
#include "PhaseReduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace beugung::extended_sine {
namespace {

#ifdef BEUGUNG_EXTENDED_SINE

using Extended = long double;

constexpr Extended Step = Pi / 256;

struct Phases {
    std::vector<double> hi;
    std::vector<double> lo;

    void Add(Extended x)
    {
        hi.push_back(static_cast<double>(x));
        lo.push_back(static_cast<double>(x - static_cast<Extended>(hi.back())));
    }
    Extended operator[](std::size_t i) const { return static_cast<Extended>(hi[i]) + lo[i]; }
    int size() const { return static_cast<int>(hi.size()); }
};

struct Outcome {
    int handedBack = 0;
    int mismatches = 0;
    Extended firstMismatch = 0;
};

bool Same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Reduces phases [first, first + count) as one call; where the call hands the
// block back, every phase of it once more on its own, as far as it goes.
void Compare(VectorSet set, const Phases& phases, int first, int count, Outcome& outcome)
{
    std::vector<unsigned> index(count);
    std::vector<double> rHi(count), rLo(count), tailHi(count), tailLo(count);
    const ReducedBlock out{index.data(), rHi.data(), rLo.data(), tailHi.data(), tailLo.data()};
    if (!ReducePhasesWith(set, &phases.hi[first], &phases.lo[first], count, out)) {
        if (count == 1) {
            ++outcome.handedBack;
            return;
        }
        for (int i = 0; i < count; ++i)
            Compare(set, phases, first + i, 1, outcome);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const Reduced expected = Reduce(phases[first + i]);
        const bool same = expected.index == index[i] && Same(expected.rHi, rHi[i]) && Same(expected.rLo, rLo[i]) &&
                          Same(expected.tailHi, tailHi[i]) && Same(expected.tailLo, tailLo[i]);
        if (!same && outcome.mismatches++ == 0)
            outcome.firstMismatch = phases[first + i];
    }
}

std::vector<VectorSet> SetsHere()
{
    std::vector<VectorSet> sets;
    for (const VectorSet set : {VectorSet::Avx2, VectorSet::Avx512})
        if (HasVectorSet(set))
            sets.push_back(set);
    return sets;
}

const char* Name(VectorSet set)
{
    return set == VectorSet::Avx512 ? "AVX-512" : "AVX2";
}

TEST(PhaseReductionTest, RandomPhasesInBlocksOfEveryLength)
{
    if (SetsHere().empty())
        GTEST_SKIP() << "the processor has neither AVX2 with FMA nor AVX-512";
    std::mt19937_64 random(20270103);
    std::uniform_real_distribution<Extended> uniform(VectorReductionTiny, ExtendedSineLimit);
    std::uniform_real_distribution<Extended> exponent(3.0L, 17.64L);  // 8 .. 2^17.64 ~ 204800
    Phases phases;
    for (int i = 0; i < 150000; ++i) {
        const Extended magnitude = i % 2 ? uniform(random) : std::exp2(exponent(random));
        if (magnitude <= ExtendedSineLimit)
            phases.Add(random() % 2 ? magnitude : -magnitude);
    }
    for (const VectorSet set : SetsHere()) {
        SCOPED_TRACE(Name(set));
        Outcome outcome;
        // Blocks of 256, as the sum takes them, and short ones of every
        // length up to twice the widest vector.
        int first = 0;
        for (int length = 1; first < phases.size(); length = length == 256 ? 1 : length == 17 ? 256 : length + 1) {
            const int count = std::min(length, phases.size() - first);
            Compare(set, phases, first, count, outcome);
            first += count;
        }
        EXPECT_EQ(outcome.mismatches, 0) << "first at x = " << std::hexfloat << outcome.firstMismatch;
        // One phase in some 10^10 lies next to a half step.
        EXPECT_EQ(outcome.handedBack, 0);
    }
}

// Phases at and next to multiples of the step, where r cancels to its last
// bits and its rounding lands on powers of two; next to half steps, where q
// changes; and the ends of the range. Each is reduced on its own.
TEST(PhaseReductionTest, HardPhasesOneByOne)
{
    if (SetsHere().empty())
        GTEST_SKIP() << "the processor has neither AVX2 with FMA nor AVX-512";
    Phases phases;
    Phases halfSteps;
    const auto around = [](Phases& into, Extended x, int neighbours) {
        for (int i = 0; i < neighbours; ++i)
            x = std::nextafter(x, -std::numeric_limits<Extended>::infinity());
        for (int i = 0; i <= 2 * neighbours; ++i) {
            into.Add(x);
            into.Add(-x);
            x = std::nextafter(x, std::numeric_limits<Extended>::infinity());
        }
    };
    for (const long q : {700L, 1000L, 4096L, 65535L, 65536L, 524288L, 1234567L, 8388608L, 16000000L, 16689000L}) {
        const Extended multiple = static_cast<Extended>(q) * Step;
        around(phases, multiple, 3);
        for (int k = 8; k <= 72; k += 2) {
            around(phases, multiple + std::ldexp(1.0L, -k), 1);
            around(phases, multiple - std::ldexp(1.0L, -k), 1);
        }
        around(halfSteps, (static_cast<Extended>(q) + 0.5L) * Step, 2);
    }
    around(phases, VectorReductionTiny, 0);
    around(phases, std::nextafter(VectorReductionTiny, ExtendedSineLimit), 0);
    around(phases, ExtendedSineLimit, 0);
    around(phases, std::nextafter(ExtendedSineLimit, VectorReductionTiny), 0);

    for (const VectorSet set : SetsHere()) {
        SCOPED_TRACE(Name(set));
        Outcome outcome;
        for (int i = 0; i < phases.size(); ++i)
            Compare(set, phases, i, 1, outcome);
        EXPECT_EQ(outcome.mismatches, 0) << "first at x = " << std::hexfloat << outcome.firstMismatch;
        // Where r or its tail is a power of two (x = q h + 2^-k) the lane is
        // handed back; elsewhere not.
        EXPECT_LT(outcome.handedBack, phases.size() / 50);

        Outcome atHalfSteps;
        for (int i = 0; i < halfSteps.size(); ++i)
            Compare(set, halfSteps, i, 1, atHalfSteps);
        EXPECT_EQ(atHalfSteps.mismatches, 0) << "first at x = " << std::hexfloat << atHalfSteps.firstMismatch;
        // The phases nearest a half step lie within 2^-36 of it.
        EXPECT_GT(atHalfSteps.handedBack, 0);
    }
}

#endif

}  // namespace
}  // namespace beugung::extended_sine
