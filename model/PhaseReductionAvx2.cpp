// ReducePhases with AVX2 and FMA: four phases at once. Compiled with -mavx2 -mfma.
#include "PhaseReductionKernel.h"

#include <immintrin.h>

namespace beugung::extended_sine::detail {

namespace {

using V = double __attribute__((vector_size(32)));
using L = unsigned long long __attribute__((vector_size(32)));

V Fma(V a, V b, V c)
{
    return reinterpret_cast<V>(_mm256_fmadd_pd(reinterpret_cast<__m256d>(a), reinterpret_cast<__m256d>(b),
                                               reinterpret_cast<__m256d>(c)));
}

}  // namespace

bool ReducePhasesAvx2(const double* xHi, const double* xLo, int count, const ReducedBlock& out)
{
    return kernel::Reduction<V, L, 4, Fma>::Run(xHi, xLo, count, out);
}

}  // namespace beugung::extended_sine::detail
