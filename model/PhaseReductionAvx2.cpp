// ReducePhases with AVX2 and FMA: four phases at once. Compiled with -mavx2 -mfma.
#include "PhaseReductionKernel.h"
#include "VectorsAvx2.h"

namespace beugung::extended_sine::detail {

bool ReducePhasesAvx2(const double* xHi, const double* xLo, int count, const ReducedBlock& out)
{
    using namespace vectors;
    return kernel::Reduction<V4, L4, 4, Fma4>::Run(xHi, xLo, count, out);
}

}  // namespace beugung::extended_sine::detail
