/*
 * Chooses at compile time, from the mantissa width, how many leading bytes of two long doubles
 * memcmp compares.
 */
#include "SameBits.h"

#include <cfloat>
#include <cstring>

namespace beugung::testsupport {

bool SameBits(long double a, long double b)
{
#if LDBL_MANT_DIG == 64
    constexpr std::size_t valueBytes = 10;
#else
    constexpr std::size_t valueBytes = sizeof(long double);
#endif
    return std::memcmp(&a, &b, valueBytes) == 0;
}

}  // namespace beugung::testsupport
