// The arithmetic of the map's kernel as the browser runs it: the exact
// product without a fused multiply-add, the sums in two doubles, and the
// two-lane loop built from them against the processor's own.
#include "PhasorKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace beugung::map {
namespace {

std::uint64_t Bits(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The products the kernel forms (2 pi / lambda at 8 to 640 V times paths up
// to 2e4 pm) and every exponent where Dekker's products are exact, with the
// mantissas that stress the split: full ones, single bits, the halves'
// boundary.
TEST(PhasorKernelTest, DekkerProductErrorIsTheFusedMultiplyAddsBitForBit)
{
    std::mt19937_64 random(20270104);
    std::uniform_real_distribution<double> unit(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-480, 480);
    std::uniform_real_distribution<double> theta(0.0145, 0.1296);
    std::uniform_real_distribution<double> delta(-2e4, 2e4);
    const double special[] = {
        0.0, -0.0, 1.0, -1.0, 0x1.fffffffffffffp0, 0x1.0000000000001p0, 0x1.0000004p0, 0x1.7ffffffp0,
        0x1.8000001p0, 0x1.ffffffcp0, 0x1.ffffffep-1, 3.0, 0.1, 1e300, 1e-280, 0x1.fffffffffffffp994, 0x1p-480,
    };
    std::vector<std::pair<double, double>> cases;
    for (const double a : special)
        for (const double b : special) {
            const double size = std::abs(a * b);
            if (a == 0 || b == 0 || (size >= 0x1p-969 && size <= 0x1p1000))
                cases.emplace_back(a, -b);
        }
    for (int i = 0; i < 400000; ++i) {
        const double sign = (random() & 1) ? -1.0 : 1.0;
        cases.emplace_back(sign * std::ldexp(unit(random), exponent(random)),
                           std::ldexp(unit(random), exponent(random)));
        cases.emplace_back(theta(random), delta(random));
        // Mantissas with long runs of ones and zeros.
        const std::uint64_t pattern = (random() | random()) & 0x000fffffffffffffULL;
        double a;
        const std::uint64_t bits = 0x3ff0000000000000ULL | pattern;
        std::memcpy(&a, &bits, sizeof a);
        cases.emplace_back(a, sign * std::ldexp(unit(random), exponent(random) / 2));
    }
    int mismatches = 0;
    for (const auto& [a, b] : cases) {
        const double p = a * b;
        const double expected = std::fma(a, b, -p);
        const double got = kernel::DekkerProductError(a, b, p);
        if (Bits(got) != Bits(expected) && mismatches++ < 5)
            ADD_FAILURE() << std::hexfloat << a << " * " << b << ": " << got << " instead of " << expected;
    }
    EXPECT_EQ(mismatches, 0) << "of " << cases.size() << " products";
}

// Integers times powers of two up to 2^90: their exact sum fits in 128-bit
// integers, and two doubles hold it exactly where one double or the x87
// format would lose its last bits.
TEST(PhasorKernelTest, DoubleDoubleSumKeepsEveryBitOfItsTerms)
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int64_t> mantissa(-(std::int64_t{1} << 52), std::int64_t{1} << 52);
    std::uniform_int_distribution<int> shift(0, 38);
    for (int run = 0; run < 200; ++run) {
        kernel::DoubleDoubleSum sum;
        kernel::DoubleDoubleSum half;  // every other term, joined at the end
        __int128 exact = 0;
        const int terms = 1 + run * 10;
        for (int i = 0; i < terms; ++i) {
            const std::int64_t m = mantissa(random);
            const int s = run % 2 ? shift(random) : (i == 0 ? 38 : 0);
            const double term = std::ldexp(static_cast<double>(m), s);
            exact += static_cast<__int128>(m) << s;
            (i % 2 ? half : sum).Add(term);
        }
        sum.Add(half);
        ASSERT_EQ(std::trunc(sum.hi), sum.hi);
        ASSERT_EQ(std::trunc(sum.lo), sum.lo);
        EXPECT_TRUE(static_cast<__int128>(sum.hi) + static_cast<__int128>(sum.lo) == exact)
            << "run " << run << ": " << std::hexfloat << sum.hi << " + " << sum.lo;
    }
    // A sum of 2^80 and a hundred ones.
    kernel::DoubleDoubleSum sum;
    sum.Add(0x1p80);
    for (int i = 0; i < 100; ++i)
        sum.Add(1.0);
    EXPECT_EQ(sum.hi, 0x1p80);
    EXPECT_EQ(sum.lo, 100.0);
}

using V2 = double __attribute__((vector_size(16)));
using L2 = unsigned long long __attribute__((vector_size(16)));

V2 Dekker2(V2 a, V2 b, V2 p)
{
    return kernel::DekkerProductError(a, b, p);
}

V2 Fma2(V2 a, V2 b, V2 p)
{
    return V2{std::fma(a[0], b[0], -p[0]), std::fma(a[1], b[1], -p[1])};
}

V2 MulAdd2(V2 a, V2 b, V2 c)
{
    return a * b + c;
}

// Paths of a lattice's size (64000 atoms, some padding) and the waves of a
// column of the map.
struct Column {
    PhasorAtoms atoms;
    std::vector<Wave> waves;
};

Column MakeColumn(unsigned seed, std::size_t atomCount)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<long double> delta(-2e4L, 2e4L);
    std::uniform_real_distribution<double> amplitude(0.2, 1.0);
    Column column;
    const std::size_t padded = (atomCount + PhasorPadding - 1) / PhasorPadding * PhasorPadding;
    column.atoms.deltaHi.assign(padded, 0.0);
    column.atoms.deltaLo.assign(padded, 0.0);
    column.atoms.amplitude.assign(padded, 0.0);
    for (std::size_t n = 0; n < atomCount; ++n) {
        const long double d = delta(random);
        column.atoms.deltaHi[n] = static_cast<double>(d);
        column.atoms.deltaLo[n] = static_cast<double>(d - column.atoms.deltaHi[n]);
        column.atoms.amplitude[n] = amplitude(random);
    }
    for (int voltage = 8; voltage <= 640; voltage += 79) {
        // 2 pi / lambda with lambda = 1226.4 pm / sqrt(U) (nonrelativistic).
        const long double theta = 2 * 3.14159265358979323846L * std::sqrt(static_cast<long double>(voltage)) / 1226.4L;
        Wave wave;
        wave.thetaHi = static_cast<double>(theta);
        wave.thetaLo = static_cast<double>(theta - wave.thetaHi);
        column.waves.push_back(wave);
    }
    return column;
}

bool SameBits(long double a, long double b)
{
    return std::memcmp(&a, &b, std::numeric_limits<long double>::digits == 64 ? 10 : sizeof a) == 0;
}

// The two-lane loop the browser runs, on this processor: with Dekker's
// product it is bit for bit the loop with the fused multiply-add; with the
// sums in two doubles it agrees with the x87 sums and with the processor's
// widest kernel to the last digits of |S|.
TEST(PhasorKernelTest, TwoLaneLoopOfTheBrowserAgreesWithTheProcessorsKernel)
{
    for (const std::size_t atomCount : {std::size_t{1}, std::size_t{1000}, std::size_t{64003}}) {
        SCOPED_TRACE(atomCount);
        const Column column = MakeColumn(static_cast<unsigned>(atomCount), atomCount);
        const std::size_t n = column.waves.size();
        std::vector<long double> fmaRe(n), fmaIm(n), dekkerRe(n), dekkerIm(n), ddRe(n), ddIm(n), re, im;
        kernel::SumPhasorsWith<V2, L2, 2, Fma2, MulAdd2, kernel::LongDoubleSum>(column.atoms, column.waves, fmaRe,
                                                                                fmaIm);
        kernel::SumPhasorsWith<V2, L2, 2, Dekker2, MulAdd2, kernel::LongDoubleSum>(column.atoms, column.waves,
                                                                                   dekkerRe, dekkerIm);
        kernel::SumPhasorsWith<V2, L2, 2, Dekker2, MulAdd2, kernel::DoubleDoubleSum>(column.atoms, column.waves,
                                                                                     ddRe, ddIm);
        SumPhasors(column.atoms, column.waves, re, im);
        SCOPED_TRACE(PhasorInstructionSet());
        for (std::size_t w = 0; w < n; ++w) {
            EXPECT_TRUE(SameBits(dekkerRe[w], fmaRe[w]) && SameBits(dekkerIm[w], fmaIm[w])) << "wave " << w;
            const long double norm = std::sqrt(fmaRe[w] * fmaRe[w] + fmaIm[w] * fmaIm[w]);
            // The x87 sums round each run's addition at 2^-64 of the sum.
            const long double sumTolerance = 1e-17L * std::sqrt(static_cast<long double>(atomCount));
            EXPECT_NEAR(static_cast<double>(ddRe[w] - dekkerRe[w]), 0.0, static_cast<double>(sumTolerance));
            EXPECT_NEAR(static_cast<double>(ddIm[w] - dekkerIm[w]), 0.0, static_cast<double>(sumTolerance));
            // The processor's kernel fuses the polynomials' steps: each term
            // differs in its last bits.
            const long double tolerance = 1e-15L * static_cast<long double>(atomCount);
            EXPECT_NEAR(static_cast<double>(re[w] - ddRe[w]), 0.0, static_cast<double>(tolerance));
            EXPECT_NEAR(static_cast<double>(im[w] - ddIm[w]), 0.0, static_cast<double>(tolerance));
            EXPECT_GT(norm, 0);
        }
    }
}

// Paths and wavelengths in doubles, as the browser forms them: every lo part
// +0, the two products with them left out, the same bits; an atom at the
// middle path (delta 0) and a negative zero among them included.
TEST(PhasorKernelTest, LeavingOutZeroLowPartsKeepsEveryBit)
{
    Column column = MakeColumn(11, 5000);
    std::fill(column.atoms.deltaLo.begin(), column.atoms.deltaLo.end(), 0.0);
    for (Wave& wave : column.waves)
        wave.thetaLo = 0;
    column.atoms.deltaHi[17] = 0;
    column.atoms.deltaHi[18] = -0.0;
    const std::size_t n = column.waves.size();
    std::vector<long double> withRe(n), withIm(n), re(n), im(n);
    kernel::SumPhasorsFor<V2, L2, 2, Dekker2, MulAdd2, kernel::ExtendedSum, true>(column.atoms, column.waves, withRe,
                                                                                 withIm);
    kernel::SumPhasorsWith<V2, L2, 2, Dekker2, MulAdd2>(column.atoms, column.waves, re, im);
    for (std::size_t w = 0; w < n; ++w)
        EXPECT_TRUE(SameBits(re[w], withRe[w]) && SameBits(im[w], withIm[w])) << "wave " << w;
    // A single -0 low part takes the products along.
    column.atoms.deltaLo[3] = -0.0;
    kernel::SumPhasorsWith<V2, L2, 2, Dekker2, MulAdd2>(column.atoms, column.waves, re, im);
    for (std::size_t w = 0; w < n; ++w)
        EXPECT_TRUE(SameBits(re[w], withRe[w]) && SameBits(im[w], withIm[w])) << "wave " << w;
}

}  // namespace
}  // namespace beugung::map
