// SumPhasors with AVX2 and FMA: four atoms at once. Compiled with -mavx2 -mfma.
#include "PhasorKernel.h"

#include <immintrin.h>

namespace beugung::map::detail {

namespace {

using V = double __attribute__((vector_size(32)));
using L = unsigned long long __attribute__((vector_size(32)));

V Fma(V a, V b, V c)
{
    return reinterpret_cast<V>(_mm256_fmadd_pd(reinterpret_cast<__m256d>(a), reinterpret_cast<__m256d>(b),
                                               reinterpret_cast<__m256d>(c)));
}

}  // namespace

void SumPhasorsAvx2(const PhasorAtoms& atoms, const std::vector<Wave>& waves, std::vector<long double>& re,
                    std::vector<long double>& im)
{
    kernel::SumPhasorsWith<V, L, 4, Fma, Fma>(atoms, waves, re, im);
}

}  // namespace beugung::map::detail
