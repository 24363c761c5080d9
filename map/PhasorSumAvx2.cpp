// SumPhasors with AVX2 and FMA: four atoms at once. Compiled with -mavx2 -mfma.
#include "PhasorKernel.h"
#include "VectorsAvx2.h"

namespace beugung::map::detail {

namespace {

vectors::V4 ProductError4(vectors::V4 a, vectors::V4 b, vectors::V4 p)
{
    return vectors::Fma4(a, b, -p);
}

}  // namespace

void SumPhasorsAvx2(const PhasorAtoms& atoms, const std::vector<Wave>& waves, std::vector<long double>& re,
                    std::vector<long double>& im)
{
    using namespace vectors;
    kernel::SumPhasorsWith<V4, L4, 4, ProductError4, Fma4>(atoms, waves, re, im);
}

}  // namespace beugung::map::detail
