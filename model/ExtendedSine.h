// A fast sine in x87 extended precision (64-bit mantissa) for the intensity sum.
//
// The sum needs twelve sines per scattering atom, and the C library's sinl
// spends most of its time on an argument reduction built for arguments up to
// 1e4932. The phases of the sum stay below about 1e5 rad, which allows a
// cheaper, table-driven scheme. With h = pi / 256:
//
//   1. q = nearest integer to x / h, found by adding and subtracting 1.5 * 2^63:
//      at that magnitude extended reals are spaced 1 apart, so the addition
//      rounds to an integer.
//   2. r = x - q h by Cody and Waite, h split into three parts. H1 and H2 carry
//      at most 40 significant bits, so for |q| < 2^24 the products q H1 and
//      q H2 are exact, and x - q H1 is exact too (both lie within a factor two
//      of each other). The rounding error of (x - q H1) - q H2 is recovered
//      exactly (Fast2Sum: x - q H1 is a multiple of the last place of q H2) and
//      kept, together with q H3, as a tail rTail. H1 + H2 + H3 matches h to
//      about 2^-150, so even an argument within 2^-66 of a multiple of pi (about
//      the closest an extended real below 2^18 comes) keeps its reduced value to
//      about 1e-19 relative.
//   3. sin x = sin(q h) cos r + cos(q h) sin r, |r| <= h/2 < 0.0062. The table
//      holds sin(j h) and cos(j h) for j = q mod 512 as sums of two doubles
//      (106 bits). Written out,
//
//        sin x = sinHi + cosHi r + [cosHi rTail + small],
//        small = sinLo + cosLo r + cosHi r (sin r / r - 1) + sinHi (cos r - 1),
//
//      only the first three terms need extended precision. The rest is below
//      2e-5 (cos r - 1 <= r^2 / 2) and is evaluated in double precision, from
//      r rounded to double, with Taylor series to r^7 and r^6 (first omitted
//      terms below 6e-24 and 5e-23): its error stays under 3e-21, a few
//      hundredths of a unit in the last place of the result. The double part
//      runs on the SSE unit beside the x87 unit, whose share (the reduction and
//      the final combination) is what limits the speed; PhaseReduction.h does
//      the reduction of a block of phases in vector registers instead, with
//      the same bits.
//
// Against a 113-bit sine the result stays within about one unit in the last
// place of the extended result (sinl: about 1.4). It is not bit-identical to the
// C library's sinl; what the intensity sum needs is that every evaluation of a
// term uses the same routine, which the model guarantees by calling this one
// everywhere. Being inline, the routine is compiled once per call site; the
// sites agree bit for bit because every operation is rounded as written: long
// double on the x87 unit, double on SSE (FLT_EVAL_METHOD 0), and no contraction
// into fused multiply-adds (-ffp-contract=off for the whole project).
//
// Outside |x| <= ExtendedSineLimit (and for infinities and NaN) the routine
// hands over to std::sin; below ExtendedSineTiny it returns x. Where long double is not the x87 format, doubles are
// not evaluated in plain double precision (32-bit x86), or the x87 unit may run
// at reduced precision (Windows), ExtendedSine is std::sin itself.
#pragma once

#include "ModelState.h"

#include <array>
#include <cfloat>
#include <cmath>

// BEUGUNG_NO_EXTENDED_SINE selects the fallback anywhere, e.g. to test it.
#if LDBL_MANT_DIG == 64 && defined(__x86_64__) && FLT_EVAL_METHOD == 0 && !defined(_WIN32) && \
    !defined(BEUGUNG_NO_EXTENDED_SINE)
#define BEUGUNG_EXTENDED_SINE 1
#endif

namespace beugung {

// Largest |x| for which |q| < 2^24 (q H1 and q H2 exact): 204800 * 256 / pi is
// about 1.669e7 < 2^24 = 1.678e7.
inline constexpr long double ExtendedSineLimit = 204800.0L;
// Below this |x|, sin x rounds to x itself (x^3 / 6 < 2^-80 x is far below half
// a unit in the last place). The staged evaluation below needs the bound: it
// passes r through doubles, which cannot hold values below 1e-308.
inline constexpr long double ExtendedSineTiny = 0x1p-40L;

#ifdef BEUGUNG_EXTENDED_SINE

inline constexpr bool HasExtendedSine = true;

namespace extended_sine {

inline constexpr int TableSize = 512;  // one period, 2 pi = 512 h

// sin(j h) = sinHi + sinLo and cos(j h) = cosHi + cosLo, each pair the double
// nearest the value and the double nearest the remainder.
struct TableEntry {
    double sinHi;
    double sinLo;
    double cosHi;
    double cosLo;
};
extern const std::array<TableEntry, TableSize> Table;

// 256 / pi, rounded to double. The rounding may move q by one where x / h lies
// within 2e-9 of a half-integer; |r| then exceeds h/2 by as little, which the
// series still cover.
inline constexpr double StepsPerRadian = 0x1.45f306dc9c883p+6;
inline constexpr double H1 = 0x1.921fb54442p-7;        // 40 significant bits
inline constexpr double H2 = 0x1.a308d31318p-48;       // 38 significant bits
inline constexpr long double H3 = 0x1.8a2e03707344a40ap-88L;
inline constexpr long double RoundingShift = 0x1.8p63L;

inline constexpr double S3 = -1.0 / 6;
inline constexpr double S5 = 1.0 / 120;
inline constexpr double S7 = -1.0 / 5040;
inline constexpr double C2 = -0.5;
inline constexpr double C4 = 1.0 / 24;
inline constexpr double C6 = -1.0 / 720;

// The evaluation comes in three stages, so that a loop over many arguments can
// run each stage over a block of them: one sine is a chain of dependent
// operations some 120 cycles long, of which the processor can overlap only two
// or three at a time; separate short loops over independent arguments keep
// its units busy instead. ExtendedSineInRange chains the same stages for one
// argument, so both ways give the same bits.
//
// Between the stages, the extended values r and rTail travel as exact sums of
// two doubles: storing an 80-bit value costs several arithmetic operations,
// storing a double one.
struct Reduced {
    unsigned index;  // q mod 512
    double rHi;      // r = rHi + rLo
    double rLo;
    double tailHi;   // rTail = tailHi + tailLo
    double tailLo;
};

// Stage 1, x87: q, r and rTail. Needs ExtendedSineTiny <= |x| <= ExtendedSineLimit.
inline Reduced Reduce(long double x)
{
    const long double q = (x * StepsPerRadian + RoundingShift) - RoundingShift;
    const long double a = x - q * H1;  // exact
    const long double b = q * H2;      // exact
    const long double r = a - b;
    const long double rTail = ((a - r) - b) - q * H3;
    Reduced out;
    // q is a whole number below 2^24, exact as a double; two's complement makes
    // the mask a modulus for negative q as well.
    out.index = static_cast<unsigned>(static_cast<int>(static_cast<double>(q))) & (TableSize - 1);
    out.rHi = static_cast<double>(r);
    out.rLo = static_cast<double>(r - out.rHi);  // exact
    out.tailHi = static_cast<double>(rTail);
    out.tailLo = static_cast<double>(rTail - out.tailHi);  // exact
    return out;
}

// Stage 2, double precision: small = sinLo + cosLo r + cosHi r (sin r / r - 1)
// + sinHi (cos r - 1), from r rounded to double.
inline double SmallTerms(unsigned index, double rHi)
{
    const TableEntry& t = Table[index];
    const double z = rHi * rHi;
    const double sinRatioMinus1 = z * (S3 + z * (S5 + z * S7));
    const double cosMinus1 = z * (C2 + z * (C4 + z * C6));
    return t.sinLo + (rHi * t.cosLo + ((t.cosHi * rHi) * sinRatioMinus1 + t.sinHi * cosMinus1));
}

// Stage 3, x87: sinHi + (cosHi r + (cosHi rTail + small)). rTail stays
// extended: near a multiple of pi (sinHi = 0, cosHi = +-1) it is as large as r
// and nearly cancels it. Joined with small first, it leaves two roundings at
// the scale of the result, which is what counts where sinHi and cosHi r cancel
// in part (q = +-1 and the like).
inline long double Combine(const Reduced& a, double small)
{
    const TableEntry& t = Table[a.index];
    const long double r = static_cast<long double>(a.rHi) + a.rLo;               // exact
    const long double rTail = static_cast<long double>(a.tailHi) + a.tailLo;     // exact
    return t.sinHi + (t.cosHi * r + (t.cosHi * rTail + small));
}

}  // namespace extended_sine

// sin x for ExtendedSineTiny <= |x| <= ExtendedSineLimit (not checked).
// Identical, bit for bit, to ExtendedSine there; for loops that have checked
// the range of all their arguments once.
inline long double ExtendedSineInRange(long double x)
{
    using namespace extended_sine;
    const Reduced a = Reduce(x);
    return Combine(a, SmallTerms(a.index, a.rHi));
}

inline long double ExtendedSine(long double x)
{
    const long double magnitude = std::fabs(x);
    if (!(magnitude <= ExtendedSineLimit))
        return std::sin(x);
    if (magnitude < ExtendedSineTiny)
        return x;
    return ExtendedSineInRange(x);
}

#else

inline constexpr bool HasExtendedSine = false;

// In the type of the model's reals: where those are doubles, a long double
// argument would send every term through a software sine.
inline Extended ExtendedSineInRange(Extended x)
{
    return std::sin(x);
}

inline Extended ExtendedSine(Extended x)
{
    return std::sin(x);
}

#endif

}  // namespace beugung
