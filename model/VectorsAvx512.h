// The vectors of eight doubles and of eight 64-bit integers, and the fused
// multiply-add of AVX-512, for the source files compiled with -mavx512f
// alone (and only those: a file built without it cannot run this code).
// Everything here is internal to each file that includes it.
#pragma once

#include <immintrin.h>

namespace beugung::vectors {
namespace {

using V8 = double __attribute__((vector_size(64)));
using L8 = unsigned long long __attribute__((vector_size(64)));

V8 Fma8(V8 a, V8 b, V8 c)
{
    return reinterpret_cast<V8>(_mm512_fmadd_pd(reinterpret_cast<__m512d>(a), reinterpret_cast<__m512d>(b),
                                                reinterpret_cast<__m512d>(c)));
}

}  // namespace
}  // namespace beugung::vectors
