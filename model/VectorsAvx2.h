// The vectors of four doubles and of four 64-bit integers, and the fused
// multiply-add of FMA, for the source files compiled with -mavx2 -mfma alone
// (and only those: a file built without them cannot run this code).
// Everything here is internal to each file that includes it.
#pragma once

#include <immintrin.h>

namespace beugung::vectors {
namespace {

using V4 = double __attribute__((vector_size(32)));
using L4 = unsigned long long __attribute__((vector_size(32)));

V4 Fma4(V4 a, V4 b, V4 c)
{
    return reinterpret_cast<V4>(_mm256_fmadd_pd(reinterpret_cast<__m256d>(a), reinterpret_cast<__m256d>(b),
                                                reinterpret_cast<__m256d>(c)));
}

}  // namespace
}  // namespace beugung::vectors
