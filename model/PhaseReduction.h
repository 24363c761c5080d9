// The first stage of ExtendedSine (the reduction of the phase by steps of
// pi / 256) for a block of phases at once, in the vector registers of
// AVX-512 or of AVX2 with fused multiply-add, chosen at run time.
//
// On the x87 unit the reduction costs some thirty operations a phase, one
// after the other, and limits the intensity sum. Every one of its results is
// an extended real rounded to nearest, which a pair of doubles holds exactly;
// PhaseReductionKernel.h forms the same roundings from such pairs with exact
// products and sums in doubles, so that the results are Reduce's, bit for bit.
#pragma once

#include "ExtendedSine.h"

namespace beugung::extended_sine {

// The smallest |x| the vectors take: below it the argument x - q H1 may need
// more than the 53 bits of a double (see PhaseReductionKernel.h). The phases
// of the intensity sum lie above 1e4 rad.
inline constexpr long double VectorReductionTiny = 8.0L;

// Where Reduce writes its results, one array per field, `count` entries each.
struct ReducedBlock {
    unsigned* index;
    double* rHi;
    double* rLo;
    double* tailHi;
    double* tailLo;
};

// True where the processor has the vectors.
bool HasVectorReduction();

// The vector sets, widest last.
enum class VectorSet { Avx2, Avx512 };
// True where the processor has `set` and this build its loop.
bool HasVectorSet(VectorSet set);

// Reduces the phases x_i = xHi[i] + xLo[i] for i < count, each an extended
// real split exactly (xHi its nearest double, xLo the rest), all with
// VectorReductionTiny <= |x_i| <= ExtendedSineLimit: writes into `out` what
// Reduce(x_i) gives, bit for bit, and returns true. Returns false, with `out`
// undefined, where the processor lacks the vectors, where x_i / h lies within
// 2^-36 of a half step (about one phase in 10^10: there the rounding of x / h
// to an extended real decides q, which only Reduce itself repeats), or where
// one of its roundings lands next to a power of two (about one in 2^52).
bool ReducePhases(const double* xHi, const double* xLo, int count, const ReducedBlock& out);

// The same in the given set rather than the widest, so that each can be
// checked on a processor that has both; false where HasVectorSet(set) is false.
bool ReducePhasesWith(VectorSet set, const double* xHi, const double* xLo, int count, const ReducedBlock& out);

}  // namespace beugung::extended_sine
