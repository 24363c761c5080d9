// The beam the original publication of 1927 reports for normal incidence on
// the (111) face of nickel: in the {111} azimuth at 54 V and a colatitude of
// 50 degrees (Bragg angle 65 degrees). Marked where the program's settings
// meet it: in the map of normal incidence, and as a reference line in a
// voltage series at 50 degrees or a detector series at 54 V.
#pragma once

namespace beugung {

inline constexpr int MeasuredBeamVoltage = 54;    // V
inline constexpr int MeasuredBeamDetector = 500;  // tenths of a degree beyond the normal
inline constexpr int MeasuredBeamIncidence = 0;   // degrees from the normal

// The mark's text, as the map and the curves write it.
inline constexpr const char* MeasuredBeamLabel = "Messung 1927: 54 V, 50\u00B0";

}  // namespace beugung
