// The loop of ReducePhases for one vector width, included by one source file
// per instruction set (each compiled for its set); V is a GCC vector of
// doubles, L the vector of unsigned 64-bit integers of its size, Fma its fused
// multiply-add, which gives the exact error of a product.
//
// Reduce (ExtendedSine.h) computes, each result rounded to an extended real
// (64-bit mantissa, RN64 below):
//
//   q     = nearest integer, ties to even, to RN64(x S)       (S = 256 / pi as a double)
//   a     = x - q H1                                          (exact)
//   b     = q H2                                              (exact)
//   r     = RN64(a - b)
//   rTail = RN64(RN64(RN64(a - r) - b) - RN64(q H3))
//
// and splits r and rTail into their nearest doubles and the rests. Here, for
// 8 <= |x| <= 204800 (so 650 <= |q| < 2^24):
//
// - q. With x = xHi + xLo, x S = p + pe + xLo S exactly, p = RN53(xHi S) and
//   pe its error (from Fma); q0 = the integer nearest p; t = (p - q0) + (pe +
//   xLo S) is x S - q0 within 2^-53, and q = q0 + (t rounded to an integer):
//   q0 + 1 where t > 1/2, q0 - 1 where t < -1/2, else q0. Only where x S
//   lies within half a unit of RN64 (2^-41 at most below 2^24) of a
//   half-integer can RN64 land on the half-integer and the tie decide
//   otherwise; lanes with | |t| - 1/2 | < 2^-36 are handed back.
// - a. x is a multiple of 2^-50 (its last place, |x| >= 8 = 2^3), q H1 of
//   2^-46 (H1 has 40 bits), and |a| < 2^-7: a has at most 53 bits and is one
//   double. q H1 = c + cl exactly (Fma); xHi - c is exact (Sterbenz: they lie
//   within 0.007 of each other, far above 1), adding xLo and subtracting cl
//   are exact, as each exact result is a multiple of 2^-50 below 2^-6.
// - b = bh + bl exactly (Fma). Every number from here to r is a multiple of
//   2^-85, the last place of q H2.
// - a - b. u + eu = a - bh exactly (TwoSum); w = eu - bl is exact, a multiple
//   of 2^-85 below 2^-59. TwoSum(u, w) gives D = a - b as H + L, H its nearest
//   double.
// - r = RN64(D). H is a multiple of 2^11 units of the 64-bit last place ulp of
//   D (an even number of them), so RN64(D) = H + (L rounded to a multiple of
//   ulp, ties to even): RoundTail. ulp follows from H's exponent, except where
//   H is a power of two and D may lie in the binade below: those lanes (one
//   in 2^52) are handed back. rHi + rLo is r again split at its nearest
//   double (Fast2Sum): where L rounds to half a unit of H, r itself is a tie
//   between two doubles.
// - a - r is b + (D - r) and exact (Fast2Sum: |a| >= |b| wherever D needs
//   more than 64 bits; elsewhere r = D), so the first two roundings of rTail
//   leave err = D - r = L - RL, exact as a double.
// - RN64(q H3): H3 = H3Hi + H3Lo (53 and at most 11 bits), q H3 = p1 + e1 + q
//   H3Lo exactly, the last two summed exactly (both multiples of 2^-151 below
//   2^-116); Fast2Sum and RoundTail as for r.
// - rTail = RN64(err - c3): TwoSum(err, -c3Hi), the error minus c3's rounded
//   tail (exact: multiples of the last place of c3, 2^-141 or more, below
//   2^-115), then as for r. A zero sum (err = c3, which the bits of H2 and H3
//   rule out) counts as a power of two and is handed back too.
//
// Every double operation is rounded as written: no contraction into fused
// multiply-adds (-ffp-contract=off), round to nearest.
#pragma once

#include "PhaseReduction.h"

#include <cstdint>
#include <cstring>

#ifdef BEUGUNG_EXTENDED_SINE

namespace beugung::extended_sine::kernel {

inline constexpr double RoundingShift52 = 0x1.8p52;  // doubles near it are spaced 1 apart
inline constexpr double H3Hi = static_cast<double>(H3);
inline constexpr double H3Lo = static_cast<double>(H3 - H3Hi);
inline constexpr double HalfStepMargin = 0x1p-36;
inline constexpr std::uint64_t SignBit = 0x8000000000000000u;
inline constexpr std::uint64_t ExponentBits = 0x7ff0000000000000u;
inline constexpr std::uint64_t MantissaBits = 0x000fffffffffffffu;
// 1.5 * 2^52 of the last place of a 64-bit mantissa, relative to its leading bit.
inline constexpr double TailShift = 0x1.8p-11;

template <class V, class L, int Width, V (*Fma)(V, V, V)>
struct Reduction {
    // (An alias declaration would drop the attribute in a template.)
    typedef unsigned Index __attribute__((vector_size(Width * sizeof(unsigned))));

    [[gnu::always_inline]] static V Splat(double x)
    {
        V v;
        for (int i = 0; i < Width; ++i)
            v[i] = x;
        return v;
    }

    [[gnu::always_inline]] static L SplatBits(std::uint64_t x)
    {
        L v;
        for (int i = 0; i < Width; ++i)
            v[i] = x;
        return v;
    }

    [[gnu::always_inline]] static V Load(const double* p)
    {
        V v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    [[gnu::always_inline]] static void Store(double* p, V v) { std::memcpy(p, &v, sizeof v); }

    // s + e = a + b exactly, s the nearest double (Knuth).
    [[gnu::always_inline]] static void TwoSum(V a, V b, V& s, V& e)
    {
        s = a + b;
        const V bPart = s - a;
        e = (a - (s - bPart)) + (b - bPart);
    }

    // For H + L with H the double nearest: L rounded, ties to even, to a
    // multiple of the last place of H + L's 64-bit mantissa, by adding and
    // subtracting 1.5 * 2^52 of that place, 1.5 * 2^-11 times the power of two
    // in H. Where H is a power of two (or zero), H + L may lie in the binade
    // below with half that place: such lanes are marked in `handBack`.
    [[gnu::always_inline]] static V RoundTail(V h, V l, L& handBack)
    {
        const L hBits = reinterpret_cast<L>(h);
        handBack |= reinterpret_cast<L>((hBits & SplatBits(MantissaBits)) == SplatBits(0));
        const V shift = reinterpret_cast<V>(hBits & SplatBits(ExponentBits)) * Splat(TailShift);
        return (l + shift) - shift;
    }

    // One vector of phases; the lanes to be handed back are marked in the
    // result.
    [[gnu::always_inline]] static L One(const double* xHiIn, const double* xLoIn, const ReducedBlock& out, int at)
    {
        const V xHi = Load(xHiIn + at);
        const V xLo = Load(xLoIn + at);
        const V half = Splat(0.5);
        const V shift52 = Splat(RoundingShift52);
        const V h1 = Splat(H1);
        const V h2 = Splat(H2);
        const V h3Hi = Splat(H3Hi);
        const V h3Lo = Splat(H3Lo);

        // q
        const V p = xHi * StepsPerRadian;
        const V pe = Fma(xHi, Splat(StepsPerRadian), -p);
        const V q0 = (p + shift52) - shift52;
        const V t = (p - q0) + (pe + xLo * StepsPerRadian);
        // |t| < 1/2 + 2^-30: t rounds to -1, 0 or 1 (a tie is handed back below).
        const V q = q0 + ((t + shift52) - shift52);
        const V absT = reinterpret_cast<V>(reinterpret_cast<L>(t) & SplatBits(~SignBit));
        const V fromHalf = reinterpret_cast<V>(reinterpret_cast<L>(absT - half) & SplatBits(~SignBit));
        L handBack = reinterpret_cast<L>(fromHalf < Splat(HalfStepMargin));
        // q mod 512: the low bits of q + 1.5 * 2^52 are those of q in two's complement.
        const L index = reinterpret_cast<L>(q + shift52) & SplatBits(TableSize - 1);

        // a and b
        const V c = q * h1;
        const V cl = Fma(q, h1, -c);
        const V a = ((xHi - c) + xLo) - cl;
        const V bh = q * h2;
        const V bl = Fma(q, h2, -bh);

        // r
        V u, eu;
        TwoSum(a, -bh, u, eu);
        V dHi, dLo;
        TwoSum(u, eu - bl, dHi, dLo);
        const V dRounded = RoundTail(dHi, dLo, handBack);
        const V rHi = dHi + dRounded;
        const V rLo = (dHi - rHi) + dRounded;
        const V err = dLo - dRounded;

        // RN64(q H3)
        const V p1 = q * h3Hi;
        const V pRest = Fma(q, h3Hi, -p1) + q * h3Lo;
        const V cHi = p1 + pRest;
        const V cLo = (p1 - cHi) + pRest;
        const V cRounded = RoundTail(cHi, cLo, handBack);

        // rTail
        V u2, e2;
        TwoSum(err, -cHi, u2, e2);
        V tHi, tLo;
        TwoSum(u2, e2 - cRounded, tHi, tLo);
        const V tRounded = RoundTail(tHi, tLo, handBack);
        const V tailHi = tHi + tRounded;
        const V tailLo = (tHi - tailHi) + tRounded;

        const Index index32 = __builtin_convertvector(index, Index);
        std::memcpy(out.index + at, &index32, sizeof index32);
        Store(out.rHi + at, rHi);
        Store(out.rLo + at, rLo);
        Store(out.tailHi + at, tailHi);
        Store(out.tailLo + at, tailLo);
        return handBack;
    }

    // The lanes' marks joined once per block, not once per vector: taking
    // them out of the vector costs as much as a tenth of its reduction.
    [[gnu::always_inline]] static bool NoneMarked(L handBack)
    {
        std::uint64_t any = 0;
        for (int i = 0; i < Width; ++i)
            any |= handBack[i];
        return any == 0;
    }

    static bool Run(const double* xHi, const double* xLo, int count, const ReducedBlock& out)
    {
        L handBack = SplatBits(0);
        int at = 0;
        for (; at + Width <= count; at += Width)
            handBack |= One(xHi, xLo, out, at);
        if (at == count)
            return NoneMarked(handBack);
        // The last lanes: padded with the first phase, which the loop above
        // or this vector reduces anyway.
        double hi[Width];
        double lo[Width];
        unsigned index[Width];
        double rHi[Width];
        double rLo[Width];
        double tailHi[Width];
        double tailLo[Width];
        for (int i = 0; i < Width; ++i) {
            hi[i] = at + i < count ? xHi[at + i] : xHi[0];
            lo[i] = at + i < count ? xLo[at + i] : xLo[0];
        }
        handBack |= One(hi, lo, ReducedBlock{index, rHi, rLo, tailHi, tailLo}, 0);
        for (int i = 0; at + i < count; ++i) {
            out.index[at + i] = index[i];
            out.rHi[at + i] = rHi[i];
            out.rLo[at + i] = rLo[i];
            out.tailHi[at + i] = tailHi[i];
            out.tailLo[at + i] = tailLo[i];
        }
        return NoneMarked(handBack);
    }
};

}  // namespace beugung::extended_sine::kernel

#endif
