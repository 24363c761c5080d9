// SumPhasors with AVX-512: eight atoms at once. Compiled with -mavx512f.
#include "PhasorKernel.h"
#include "VectorsAvx512.h"

namespace beugung::map::detail {

namespace {

vectors::V8 ProductError8(vectors::V8 a, vectors::V8 b, vectors::V8 p)
{
    return vectors::Fma8(a, b, -p);
}

}  // namespace

void SumPhasorsAvx512(const PhasorAtoms& atoms, const std::vector<Wave>& waves, std::vector<long double>& re,
                      std::vector<long double>& im)
{
    using namespace vectors;
    kernel::SumPhasorsWith<V8, L8, 8, ProductError8, Fma8>(atoms, waves, re, im);
}

}  // namespace beugung::map::detail
