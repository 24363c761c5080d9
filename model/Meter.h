// The scale of the intensity meter: level = Intensity / 5e7 * Sensitivity, so
// that at the highest gain (100) one readout unit (Intensity / 1e7) is twenty
// levels. The meter shows levels 0 .. 440; a larger level fills it.
#pragma once

#include <cstdint>

namespace beugung {

inline constexpr double SensitivityHigh = 100.0;   // "hoch"
inline constexpr double SensitivityMedium = 5.0;   // "mittel"
inline constexpr double SensitivityLow = 0.5;      // "niedrig"
inline constexpr int MeterMaximum = 440;

// The level before the meter limits it: rounded to the nearest integer, halves
// to the even neighbour. The largest intensity the crystal can give stays far
// inside the 32-bit range.
std::int32_t MeterLevel(double intensity, double sensitivity);

// What the meter holds for a level: limited to 0 .. MeterMaximum.
std::int32_t LimitedMeterLevel(std::int32_t level);

}  // namespace beugung
