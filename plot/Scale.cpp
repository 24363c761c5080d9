/*
 * Turns the curves and an optional zoom range into a linear or logarithmic axis, and axis values
 * into label text. IntensityScale fixes the range first; on a linear axis NiceStep then supplies
 * the step, and DecimalsFor derives the decimals from it. Positions, ticks and labels are
 * afterwards computed from the finished Scale, branching on its logarithmic flag.
 */
#include "Scale.h"

#include "NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace beugung::plot::style {

std::string FormatNumber(double value, int decimals)
{
    // Far more integer digits than any scale shows: always the fixed form.
    constexpr int precision = 40;
    std::string text = FormatFixed(std::abs(value), decimals, precision, ",");
    // -0.04 at one decimal becomes "0,0"; with no other digit found, the minus sign is left out.
    const bool zero = text.find_first_not_of("0,") == std::string::npos;
    if (value < 0 && !zero)
        text.insert(0, "\u2212");  // minus sign
    return text;
}

double NiceStep(double span, double count)
{
    if (!(span > 0) || !(count >= 1))
        return 1;
    const double raw = span / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // A span of 0.9 in 5 parts gives raw 0.18 and magnitude 0.1; factor 2 is the first to reach
    // it, so the step is 0.2.
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * magnitude >= raw * (1 - 1e-9))
            return factor * magnitude;
    return 10 * magnitude;
}

int DecimalsFor(double step)
{
    for (int decimals = 0; decimals < 6; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * scaled)
            return decimals;
    }
    return 6;
}

double Scale::Fraction(double value) const
{
    if (!logarithmic)
        return (value - bottom) / (top - bottom);
    // Zero, negative values and NaN have no usable logarithm; a finite fraction is returned
    // instead.
    if (!(value > 0))
        return -1e3;
    return std::log10(value / bottom) / std::log10(top / bottom);
}

double Scale::ValueAt(double fraction) const
{
    if (!logarithmic)
        return bottom + fraction * (top - bottom);
    return bottom * std::pow(top / bottom, fraction);
}

std::vector<double> Scale::Ticks() const
{
    std::vector<double> ticks;
    if (logarithmic) {
        for (double decade = std::ceil(std::log10(bottom) - 1e-9); decade <= std::log10(top) + 1e-9; decade += 1)
            ticks.push_back(std::pow(10.0, decade));
        return ticks;
    }
    // Starts at the first multiple of the step, not at the bottom: 0.3 with step 0.2 starts at
    // 0.4. The tolerances keep end ticks that rounding would push outside.
    for (double y = std::ceil(bottom / step - 1e-9) * step; y <= top + 1e-9 * step; y += step)
        ticks.push_back(std::abs(y) < 1e-9 * step ? 0.0 : y);
    return ticks;
}

std::string Scale::Label(double tick) const
{
    if (!logarithmic)
        return FormatNumber(tick, decimals);
    return FormatNumber(tick, std::max(0, -static_cast<int>(std::lround(std::log10(tick)))));
}

Scale IntensityScale(const PlotContent& content, double ticks)
{
    double maximum = 0;
    double smallest = 0;
    for (const PlotCurve& curve : content.curves)
        for (const Point& p : curve.points)
            if (std::isfinite(p.y) && p.y > 0) {
                maximum = std::max(maximum, p.y);
                smallest = smallest > 0 ? std::min(smallest, p.y) : p.y;
            }
    Scale scale;
    if (content.logarithmic) {
        scale.logarithmic = true;
        if (content.yMin && content.yMax && *content.yMin > 0 && *content.yMax > *content.yMin) {
            scale.bottom = *content.yMin;
            scale.top = *content.yMax;
            return scale;
        }
        if (!(maximum > 0)) {
            scale.bottom = 0.01;
            scale.top = 1;
            return scale;
        }
        // A decade below the smallest value, but no more than six decades
        // in all: the side maxima lie four below the main one, the zeros
        // between them are of no interest.
        scale.top = std::pow(10.0, std::ceil(std::log10(maximum) - 1e-12));
        scale.bottom = std::max(std::pow(10.0, std::floor(std::log10(smallest)) - 1), scale.top * 1e-6);
        // Leaves at least one decade, so Fraction never divides by log10(1) = 0.
        scale.bottom = std::min(scale.bottom, scale.top / 10);
        return scale;
    }
    if (content.yMax && *content.yMax > content.yMin.value_or(0)) {
        scale.bottom = content.yMin.value_or(0);
        scale.top = *content.yMax;
        scale.step = NiceStep(scale.top - scale.bottom, ticks);
        scale.decimals = DecimalsFor(scale.step);
        return scale;
    }
    if (!(maximum > 0))
        return scale;
    scale.step = NiceStep(maximum, ticks);
    // A maximum of 0.93 with step 0.2 gives 4.65 steps, rounded up to 5, so the top is 1.
    scale.top = std::ceil(maximum / scale.step * (1 - 1e-12)) * scale.step;
    scale.decimals = DecimalsFor(scale.step);
    return scale;
}

}  // namespace beugung::plot::style
