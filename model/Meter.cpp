/*
 * Scales an intensity to a whole meter level and, separately, clamps such a level.
 */
#include "Meter.h"

#include <algorithm>
#include <cmath>

namespace beugung {

std::int32_t MeterLevel(double intensity, double sensitivity)
{
    // Intensity 2.5e7 at sensitivity 5 gives 2.5, hence level 2.
    const long double x = static_cast<long double>(intensity) / 50000000.0L * sensitivity;
    return static_cast<std::int32_t>(std::nearbyint(x));  // default rounding: halves to even
}

std::int32_t LimitedMeterLevel(std::int32_t level)
{
    return std::clamp(level, std::int32_t{0}, std::int32_t{MeterMaximum});
}

}  // namespace beugung
