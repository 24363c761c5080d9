// ReducePhases with AVX-512: eight phases at once. Compiled with -mavx512f.
#include "PhaseReductionKernel.h"
#include "VectorsAvx512.h"

namespace beugung::extended_sine::detail {

bool ReducePhasesAvx512(const double* xHi, const double* xLo, int count, const ReducedBlock& out)
{
    using namespace vectors;
    return kernel::Reduction<V8, L8, 8, Fma8>::Run(xHi, xLo, count, out);
}

}  // namespace beugung::extended_sine::detail
