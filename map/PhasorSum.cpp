#include "PhasorSum.h"

#include "PhasorKernel.h"

namespace beugung::map {

namespace detail {
#ifdef BEUGUNG_MAP_X86
void SumPhasorsAvx512(const PhasorAtoms&, const std::vector<Wave>&, std::vector<long double>&,
                      std::vector<long double>&);
void SumPhasorsAvx2(const PhasorAtoms&, const std::vector<Wave>&, std::vector<long double>&,
                    std::vector<long double>&);
#endif
}  // namespace detail

namespace {

// Two lanes, as every x86-64 processor has them and WebAssembly's SIMD
// (-msimd128); the exact product by Dekker's split, since neither has a fused
// multiply-add (std::fma would be the C library's emulation, several times
// slower), with the same bits.
using V2 = double __attribute__((vector_size(16)));
using L2 = unsigned long long __attribute__((vector_size(16)));

V2 ProductError2(V2 a, V2 b, V2 p)
{
    return kernel::DekkerProductError(a, b, p);
}

V2 MulAdd2(V2 a, V2 b, V2 c)
{
    return a * b + c;
}

enum class InstructionSet { Sse2, Avx2, Avx512 };

InstructionSet Chosen()
{
#ifdef BEUGUNG_MAP_X86
    // A local static is initialised once even if several threads arrive together.
    static const InstructionSet chosen = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f"))
            return InstructionSet::Avx512;
        // Both are tested because the AVX2 kernel's source is compiled with -mavx2 and -mfma.
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
            return InstructionSet::Avx2;
        return InstructionSet::Sse2;
    }();
    return chosen;
#else
    return InstructionSet::Sse2;
#endif
}

}  // namespace

void SumPhasors(const PhasorAtoms& atoms, const std::vector<Wave>& waves, std::vector<long double>& re,
                std::vector<long double>& im)
{
    re.assign(waves.size(), 0.0L);
    im.assign(waves.size(), 0.0L);
    switch (Chosen()) {
#ifdef BEUGUNG_MAP_X86
    case InstructionSet::Avx512:
        detail::SumPhasorsAvx512(atoms, waves, re, im);
        return;
    case InstructionSet::Avx2:
        detail::SumPhasorsAvx2(atoms, waves, re, im);
        return;
#endif
    default:
        kernel::SumPhasorsWith<V2, L2, 2, ProductError2, MulAdd2>(atoms, waves, re, im);
        return;
    }
}

const char* PhasorInstructionSet()
{
    switch (Chosen()) {
    case InstructionSet::Avx512:
        return "AVX-512";
    case InstructionSet::Avx2:
        return "AVX2";
    case InstructionSet::Sse2:
        break;
    }
    return "SSE2";
}

}  // namespace beugung::map
