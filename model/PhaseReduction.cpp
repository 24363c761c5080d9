/*
 * Picks at run time between the AVX-512 and AVX2 loops and passes each block of phases to the one
 * picked. The widest set the processor supports is looked up once and kept, while calls that name
 * a set look it up each time. Without the two build macros every function answers false, so a
 * caller needs its own scalar path.
 */
#include "PhaseReduction.h"

namespace beugung::extended_sine {

#if defined(BEUGUNG_EXTENDED_SINE) && defined(BEUGUNG_PHASE_VECTORS)

namespace detail {
bool ReducePhasesAvx512(const double* xHi, const double* xLo, int count, const ReducedBlock& out);
bool ReducePhasesAvx2(const double* xHi, const double* xLo, int count, const ReducedBlock& out);
}  // namespace detail

namespace {

using Reducer = bool (*)(const double*, const double*, int, const ReducedBlock&);

// Null means the set must not be run here. AVX2 alone is not enough: the kernel takes exact
// product errors from fused multiply-adds.
Reducer ReducerOf(VectorSet set)
{
    __builtin_cpu_init();
    switch (set) {
    case VectorSet::Avx512:
        return __builtin_cpu_supports("avx512f") ? detail::ReducePhasesAvx512 : nullptr;
    case VectorSet::Avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? detail::ReducePhasesAvx2
                                                                                : nullptr;
    }
    return nullptr;
}

Reducer Chosen()
{
    // Initialised once even when several threads arrive together; later calls only read it.
    static const Reducer chosen = [] {
        const Reducer widest = ReducerOf(VectorSet::Avx512);
        return widest != nullptr ? widest : ReducerOf(VectorSet::Avx2);
    }();
    return chosen;
}

}  // namespace

bool HasVectorReduction()
{
    return Chosen() != nullptr;
}

bool HasVectorSet(VectorSet set)
{
    return ReducerOf(set) != nullptr;
}

bool ReducePhasesWith(VectorSet set, const double* xHi, const double* xLo, int count, const ReducedBlock& out)
{
    const Reducer reducer = ReducerOf(set);
    // False means either no loop or a lane handed back; `out` may then be partly written.
    return reducer != nullptr && reducer(xHi, xLo, count, out);
}

bool ReducePhases(const double* xHi, const double* xLo, int count, const ReducedBlock& out)
{
    const Reducer reducer = Chosen();
    return reducer != nullptr && reducer(xHi, xLo, count, out);
}

#else

bool HasVectorReduction()
{
    return false;
}

bool HasVectorSet(VectorSet)
{
    return false;
}

bool ReducePhasesWith(VectorSet, const double*, const double*, int, const ReducedBlock&)
{
    return false;
}

bool ReducePhases(const double*, const double*, int, const ReducedBlock&)
{
    return false;
}

#endif

}  // namespace beugung::extended_sine
