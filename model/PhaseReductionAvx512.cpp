// ReducePhases with AVX-512: eight phases at once. Compiled with -mavx512f.
#include "PhaseReductionKernel.h"

#include <immintrin.h>

namespace beugung::extended_sine::detail {

namespace {

using V = double __attribute__((vector_size(64)));
using L = unsigned long long __attribute__((vector_size(64)));

V Fma(V a, V b, V c)
{
    return reinterpret_cast<V>(_mm512_fmadd_pd(reinterpret_cast<__m512d>(a), reinterpret_cast<__m512d>(b),
                                               reinterpret_cast<__m512d>(c)));
}

}  // namespace

bool ReducePhasesAvx512(const double* xHi, const double* xLo, int count, const ReducedBlock& out)
{
    return kernel::Reduction<V, L, 8, Fma>::Run(xHi, xLo, count, out);
}

}  // namespace beugung::extended_sine::detail
