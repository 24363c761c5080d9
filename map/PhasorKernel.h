// The loop of SumPhasors for one vector width, included by one source file
// per instruction set (each compiled for its set); V is a GCC vector of
// doubles, L the vector of unsigned 64-bit integers of its size,
// ProductError(a, b, p) the exact a b - p for p = a b rounded (a fused
// multiply-add where the processor has one, else DekkerProductError), MulAdd
// a * b + c fused where the processor does it in one step, else rounded twice
// (either is accurate enough for the rest), Sum the extended sums'
// arithmetic.
//
// Per atom and wave, with p + t = theta delta:
//   p = thetaHi deltaHi, t = (thetaHi deltaHi - p + thetaHi deltaLo) + thetaLo deltaHi
//   k = nearest integer to p / (pi / 2), found by adding and subtracting 1.5 * 2^52
//   r = ((p - k C1) - k C2) + (t - k C3), C1 + C2 + C3 = pi / 2 in 33, 33 and 53 bits,
//       so that k C1 and k C2 are exact for |k| < 2^20 and p - k C1 is exact
//       (|p| stays below 3000 rad, |k| below 2000)
//   sin and cos of r in [-pi/4, pi/4] by the minimax polynomials of the
//   freely distributable fdlibm (errors below one unit in the last place), and
//   the quadrant k mod 4 from the low bits of the rounded sum.
#pragma once

#include "PairedSine.h"
#include "PhasorSum.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace beugung::map::kernel {

using namespace paired_sine;  // the reduction's constants and the polynomials

// The exact a b - p for p = a b rounded to nearest, without a fused
// multiply-add: a and b split into halves of 26 and 27 bits (Veltkamp's
// split by 2^27 + 1), whose four products are exact, added from the largest
// on, each sum exact as well (Dekker). Bit for bit std::fma(a, b, -p), the
// sign of a zero included, as long as nothing overflows (|a|, |b| below
// 2^995) and a b - p is not subnormal (|a b| above 2^-969, or 0); the
// kernel's products lie below 3000. T is double or a GCC vector of doubles.
template <class T>
inline T DekkerProductError(T a, T b, T p)
{
    constexpr double Splitter = 0x1p27 + 1;
    const T ca = a * Splitter;
    const T aHi = ca - (ca - a);
    const T aLo = a - aHi;
    const T cb = b * Splitter;
    const T bHi = cb - (cb - b);
    const T bLo = b - bHi;
    return ((aHi * bHi - p) + aHi * bLo + aLo * bHi) + aLo * bLo;
}

// A sum of many doubles in two doubles: hi, and in lo the exact rounding
// errors of hi's additions (Knuth's two-sum), some 100 bits in all.
struct DoubleDoubleSum {
    double hi = 0;
    double lo = 0;
    void Add(double x)
    {
        const double s = hi + x;
        const double back = s - hi;
        lo += (hi - (s - back)) + (x - back);
        hi = s;
    }
    void Add(const DoubleDoubleSum& other)
    {
        Add(other.hi);
        lo += other.lo;
    }
    long double Value() const { return static_cast<long double>(hi) + lo; }
};

struct LongDoubleSum {
    long double value = 0;
    void Add(double x) { value += x; }
    void Add(const LongDoubleSum& other) { value += other.value; }
    long double Value() const { return value; }
};

// The x87 format where it is the processor's own; else two doubles, since a
// long double of 113 bits is a software type there (WebAssembly, AArch64),
// many times slower than the few additions of the two-sum.
#if LDBL_MANT_DIG == 64
using ExtendedSum = LongDoubleSum;
#else
using ExtendedSum = DoubleDoubleSum;
#endif

// Atoms per run summed in doubles before the lanes join the extended sums:
// each lane adds Run / width terms of size <= 1.
inline constexpr std::size_t Run = 64;

// WithLo false: every deltaLo and thetaLo is +0, as where the paths are formed
// in doubles (the browser), and the two products with them are left out. They
// would add +0 to the product's error, which is never -0 (a rounded product's
// exact error is +0 when it is zero), so the bits are the same.
template <class V, class L, int Width, V (*ProductError)(V, V, V), V (*MulAdd)(V, V, V), class Sum, bool WithLo>
void SumPhasorsFor(const PhasorAtoms& atoms, const std::vector<Wave>& waves, std::vector<long double>& re,
                   std::vector<long double>& im)
{
    static_assert(Run % Width == 0 && PhasorPadding % Run == 0);
    const std::size_t count = atoms.amplitude.size();
    std::vector<Sum> sumsRe(waves.size());
    std::vector<Sum> sumsIm(waves.size());
    const auto load = [](const double* p) {
        V v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    const auto splat = [](double x) {
        V v;
        for (int i = 0; i < Width; ++i)
            v[i] = x;
        return v;
    };
    const V twoOverPi = splat(TwoOverPi), c1 = splat(C1), c2 = splat(C2), c3 = splat(C3);
    const V shift = splat(RoundingShift);
    const V s1 = splat(S1), s2 = splat(S2), s3 = splat(S3), s4 = splat(S4), s5 = splat(S5), s6 = splat(S6);
    const V k1 = splat(K1), k2 = splat(K2), k3 = splat(K3), k4 = splat(K4), k5 = splat(K5), k6 = splat(K6);
    const V one = splat(1.0), half = splat(0.5);

    // Runs of atoms outside, waves inside: a run's atoms stay in the first
    // level cache for all waves.
    constexpr std::size_t Block = 1024;
    for (std::size_t blockStart = 0; blockStart < count; blockStart += Block) {
        const std::size_t blockEnd = blockStart + Block < count ? blockStart + Block : count;
        for (std::size_t w = 0; w < waves.size(); ++w) {
            const V thetaHi = splat(waves[w].thetaHi);
            [[maybe_unused]] const V thetaLo = splat(waves[w].thetaLo);
            Sum sumRe;
            Sum sumIm;
            for (std::size_t runStart = blockStart; runStart < blockEnd; runStart += Run) {
                V accRe = splat(0.0);
                V accIm = splat(0.0);
                for (std::size_t n = runStart; n < runStart + Run; n += Width) {
                    const V dHi = load(&atoms.deltaHi[n]);
                    [[maybe_unused]] const V dLo = load(&atoms.deltaLo[n]);
                    const V a = load(&atoms.amplitude[n]);
                    const V p = thetaHi * dHi;
                    V t = ProductError(thetaHi, dHi, p);
                    if constexpr (WithLo)
                        t = MulAdd(thetaLo, dHi, MulAdd(thetaHi, dLo, t));
                    const V shifted = MulAdd(p, twoOverPi, shift);
                    const V k = shifted - shift;
                    const V r = MulAdd(-k, c2, MulAdd(-k, c1, p)) + MulAdd(-k, c3, t);
                    const V z = r * r;
                    const V sinPoly = MulAdd(z, MulAdd(z, MulAdd(z, MulAdd(z, MulAdd(z, s6, s5), s4), s3), s2), s1);
                    const V sinR = MulAdd(r * z, sinPoly, r);
                    const V hz = half * z;
                    const V w1 = one - hz;
                    const V cosPoly = MulAdd(z, MulAdd(z, MulAdd(z, MulAdd(z, MulAdd(z, k6, k5), k4), k3), k2), k1);
                    const V cosR = w1 + MulAdd(z * z, cosPoly, (one - w1) - hz);
                    // The quadrant: the low bits of the rounded sum hold k.
                    const L q = (L)shifted;
                    const L odd = -(q & 1);
                    const L sinSign = (q & 2) << 62;
                    const L cosSign = ((q + 1) & 2) << 62;
                    const L sinBits = (L)sinR;
                    const L cosBits = (L)cosR;
                    const L sinPhi = ((sinBits & ~odd) | (cosBits & odd)) ^ sinSign;
                    const L cosPhi = ((cosBits & ~odd) | (sinBits & odd)) ^ cosSign;
                    accRe = MulAdd(a, (V)cosPhi, accRe);
                    accIm = MulAdd(a, (V)sinPhi, accIm);
                }
                for (int i = 0; i < Width; ++i) {
                    sumRe.Add(accRe[i]);
                    sumIm.Add(accIm[i]);
                }
            }
            sumsRe[w].Add(sumRe);
            sumsIm[w].Add(sumIm);
        }
    }
    for (std::size_t w = 0; w < waves.size(); ++w) {
        re[w] = sumsRe[w].Value();
        im[w] = sumsIm[w].Value();
    }
}

template <class V, class L, int Width, V (*ProductError)(V, V, V), V (*MulAdd)(V, V, V), class Sum = ExtendedSum>
void SumPhasorsWith(const PhasorAtoms& atoms, const std::vector<Wave>& waves, std::vector<long double>& re,
                    std::vector<long double>& im)
{
    const auto positiveZero = [](double x) { return x == 0 && !std::signbit(x); };
    const bool withLo = !std::all_of(atoms.deltaLo.begin(), atoms.deltaLo.end(), positiveZero) ||
                        !std::all_of(waves.begin(), waves.end(), [&](const Wave& w) { return positiveZero(w.thetaLo); });
    if (withLo)
        SumPhasorsFor<V, L, Width, ProductError, MulAdd, Sum, true>(atoms, waves, re, im);
    else
        SumPhasorsFor<V, L, Width, ProductError, MulAdd, Sum, false>(atoms, waves, re, im);
}

}  // namespace beugung::map::kernel
