// The sine of two doubles at once, in a GCC vector of two (one WebAssembly
// SIMD register): for the browser's readout, where the C library's sine is
// called once per term; and the constants of the map's kernel (the
// reduction by pi/2 and the polynomials), which evaluates the same steps
// for sine and cosine together.
//
// x = k pi/2 + r with k the integer nearest to x 2/pi (found by adding and
// subtracting 1.5 * 2^52, whose low mantissa bits then hold k), r = ((x - k
// C1) - k C2) - k C3, where C1 + C2 + C3 = pi/2 in 33, 33 and 53 bits: k C1
// and k C2 are exact for |k| < 2^20 and x - k C1 is exact, so that r is good
// to about a unit in its last place for |x| <= PairedSineLimit. sin r and
// cos r on [-pi/4, pi/4] by the minimax polynomials of the freely
// distributable fdlibm (errors below one unit in the last place); k mod 4
// chooses between them and the sign.
#pragma once

namespace beugung::paired_sine {

inline constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
inline constexpr double C1 = 0x1.921fb544p+0;        // pi / 2 to 33 bits
inline constexpr double C2 = 0x1.0b4611a6p-34;       // the next 33 bits
inline constexpr double C3 = 0x1.3198a2e037073p-69;  // the rest
inline constexpr double RoundingShift = 0x1.8p52;

inline constexpr double S1 = -1.66666666666666324348e-01;
inline constexpr double S2 = 8.33333333332248946124e-03;
inline constexpr double S3 = -1.98412698298579493134e-04;
inline constexpr double S4 = 2.75573137070700676789e-06;
inline constexpr double S5 = -2.50507602534068634195e-08;
inline constexpr double S6 = 1.58969099521155010221e-10;
inline constexpr double K1 = 4.16666666666666019037e-02;
inline constexpr double K2 = -1.38888888888741095749e-03;
inline constexpr double K3 = 2.48015872894767294178e-05;
inline constexpr double K4 = -2.75573143513906633035e-07;
inline constexpr double K5 = 2.08757232129817482790e-09;
inline constexpr double K6 = -1.13596475577881948265e-11;

// |k| < 2^20 with a margin: the readout's phases stay below 1e5 rad.
inline constexpr double PairedSineLimit = 1.6e6;

using V2 = double __attribute__((vector_size(16)));
using L2 = unsigned long long __attribute__((vector_size(16)));

// sin of both lanes, |x| <= PairedSineLimit (not checked); each operation
// rounded on its own.
inline V2 PairedSine(V2 x)
{
    const V2 shifted = x * TwoOverPi + RoundingShift;
    const V2 k = shifted - RoundingShift;
    const V2 r = ((x - k * C1) - k * C2) - k * C3;
    const V2 z = r * r;
    const V2 sinR = r + (r * z) * (S1 + z * (S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)))));
    const V2 hz = 0.5 * z;
    const V2 w = 1.0 - hz;
    const V2 cosR = w + ((z * z) * (K1 + z * (K2 + z * (K3 + z * (K4 + z * (K5 + z * K6))))) + ((1.0 - w) - hz));
    const L2 q = (L2)shifted;
    const L2 odd = -(q & 1);
    const L2 sign = (q & 2) << 62;
    return (V2)((((L2)sinR & ~odd) | ((L2)cosR & odd)) ^ sign);
}

}  // namespace beugung::paired_sine
