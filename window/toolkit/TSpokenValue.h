// What a screen reader is told of a scroll bar's or the meter's position:
// the value in the units the user reads, and that value as text with its
// unit. A bar holds positions (the incidence bar runs backwards, the detector
// bar counts tenths of a degree); a listener wants degrees and volts.
#pragma once

#include <algorithm>
#include <functional>
#include <string>

namespace toolkit {

struct TSpokenValue {
    // value = (position − offset) · sign / divisor: the position's offset,
    // direction and units per spoken unit (10 for tenths of a degree).
    int offset = 0;
    int sign = 1;
    int divisor = 1;
    // The value with its unit, in the user's number format: "50,7 Grad".
    // Empty: the number alone is told.
    std::function<std::string(int position)> text;

    // Divided last, so that 507 tenths is the double nearest to 50.7.
    double ValueAt(int position) const { return double((position - offset) * sign) / divisor; }
    double LowestValue(int min, int max) const { return std::min(ValueAt(min), ValueAt(max)); }
    double HighestValue(int min, int max) const { return std::max(ValueAt(min), ValueAt(max)); }
    double Step(int smallChange) const { return double(smallChange) / divisor; }
    // The nearest position to a value a screen reader sets.
    int PositionOf(double value) const
    {
        const double held = value * divisor;
        return offset + sign * int(held < 0 ? held - 0.5 : held + 0.5);
    }
};

}  // namespace toolkit
