// SumPhasors with AVX-512: eight atoms at once. Compiled with -mavx512f.
#include "PhasorKernel.h"

#include <immintrin.h>

namespace beugung::map::detail {

namespace {

using V = double __attribute__((vector_size(64)));
using L = unsigned long long __attribute__((vector_size(64)));

V Fma(V a, V b, V c)
{
    return reinterpret_cast<V>(_mm512_fmadd_pd(reinterpret_cast<__m512d>(a), reinterpret_cast<__m512d>(b),
                                               reinterpret_cast<__m512d>(c)));
}

}  // namespace

// Call only where avx512f is present. Adds to re and im, which must already hold one entry per
// wave. Whole runs of 64 atoms are read, so 100 atoms need arrays padded to 128.
void SumPhasorsAvx512(const PhasorAtoms& atoms, const std::vector<Wave>& waves, std::vector<long double>& re,
                      std::vector<long double>& im)
{
    kernel::SumPhasorsWith<V, L, 8, Fma, Fma>(atoms, waves, re, im);
}

}  // namespace beugung::map::detail
