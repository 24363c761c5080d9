// The intensity scale and the numbers on every scale: tick steps, decimals
// and German number texts, free of any toolkit.
#pragma once

#include "PlotContent.h"

#include <string>
#include <vector>

namespace beugung::plot::style {

// "1,5", "−20", "0": a comma and a true minus sign (UTF-8), `decimals`
// places, rounded half away from zero at the last one.
std::string FormatNumber(double value, int decimals);

// A step of 1, 2, 2.5 or 5 times a power of ten that splits `span` into at
// most `count` parts.
double NiceStep(double span, double count);

// The decimals a multiple of `step` needs: 0.25 -> 2, 2.5 -> 1, 20 -> 0.
int DecimalsFor(double step);

// The intensity scale. Linear: from `bottom` (0 unless zoomed) to `top` in
// `step`s. Logarithmic: from `bottom` to `top`, both powers of ten unless
// zoomed, a tick at each decade.
struct Scale {
    double top = 1;
    double step = 0.2;
    int decimals = 1;
    double bottom = 0;
    bool logarithmic = false;

    friend bool operator==(const Scale&, const Scale&) = default;

    // Where `value` lies between bottom (0) and top (1); values at or below
    // 0 on a logarithmic scale lie far below it.
    double Fraction(double value) const;
    // The inverse of Fraction.
    double ValueAt(double fraction) const;
    // The values that carry a tick, from the bottom up.
    std::vector<double> Ticks() const;
    // Its number: "0,5"; on a logarithmic scale "0,001", "10".
    std::string Label(double tick) const;
};

// The scale of the content's curves with about `ticks` steps, following its
// logarithmic flag and zoomed range.
Scale IntensityScale(const PlotContent& content, double ticks);

}  // namespace beugung::plot::style
