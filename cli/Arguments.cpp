#include "Arguments.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace beugung::cli {

namespace {

// The ranges of the window's scroll bars. The incidence is kept in degrees
// from the normal (the scroll position is 90 minus that).
constexpr AxisLimits DetectorLimits{"detector", "--detector", -900, 900, 10};
constexpr AxisLimits VoltageLimits{"voltage", "--voltage", 8, 640, 1};
constexpr AxisLimits IncidenceLimits{"incidence", "--incidence", 0, 90, 1};

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An optional sign in front of the digits; from_chars alone takes no '+'.
std::string_view StripSign(std::string_view text, bool& negative)
{
    negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    return text;
}

std::optional<long long> Digits(std::string_view digits)
{
    if (!AllDigits(digits))
        return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::optional<int> ToInt(long long value)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<int> ParseInUnits(Axis axis, std::string_view text)
{
    return LimitsOf(axis).unitsPerDisplayed == 10 ? ParseTenths(text) : ParseWhole(text);
}

}  // namespace

const AxisLimits& LimitsOf(Axis axis)
{
    switch (axis) {
    case Axis::Detector:
        return DetectorLimits;
    case Axis::Voltage:
        return VoltageLimits;
    case Axis::Incidence:
        break;
    }
    return IncidenceLimits;
}

std::optional<Axis> AxisFromName(std::string_view name)
{
    for (Axis axis : {Axis::Detector, Axis::Voltage, Axis::Incidence})
        if (name == LimitsOf(axis).name)
            return axis;
    return std::nullopt;
}

std::optional<int> ParseWhole(std::string_view text)
{
    bool negative = false;
    const std::optional<long long> magnitude = Digits(StripSign(text, negative));
    if (!magnitude)
        return std::nullopt;
    return ToInt(negative ? -*magnitude : *magnitude);
}

std::optional<int> ParseTenths(std::string_view text)
{
    bool negative = false;
    text = StripSign(text, negative);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::optional<long long> wholeValue = Digits(whole);
    if (!wholeValue || *wholeValue > std::numeric_limits<int>::max() / 10)
        return std::nullopt;
    long long tenths = *wholeValue * 10;
    if (point != std::string_view::npos) {
        const std::string_view fraction = text.substr(point + 1);
        if (!AllDigits(fraction))
            return std::nullopt;
        tenths += fraction.front() - '0';
        // "50.70" is still 50.7; "50.75" lies between two tenths.
        if (fraction.find_first_not_of('0', 1) != std::string_view::npos)
            return std::nullopt;
    }
    return ToInt(negative ? -tenths : tenths);
}

std::string AcceptedValues(Axis axis)
{
    switch (axis) {
    case Axis::Detector:
        return "Grad von -90 bis 90 in Schritten von 0.1";
    case Axis::Voltage:
        return "ganze Volt von 8 bis 640";
    case Axis::Incidence:
        break;
    }
    return "ganze Grad von 0 bis 90";
}

std::string DisplayValue(Axis axis, int value)
{
    if (LimitsOf(axis).unitsPerDisplayed == 1)
        return std::to_string(value);
    const int magnitude = std::abs(value);
    std::string text;
    if (value < 0)
        text.push_back('-');
    text.append(std::to_string(magnitude / 10));
    if (magnitude % 10 != 0) {
        text.push_back('.');
        text.push_back(static_cast<char>('0' + magnitude % 10));
    }
    return text;
}

int ParseAxisValue(Axis axis, std::string_view text, std::string_view option)
{
    const AxisLimits& limits = LimitsOf(axis);
    const std::optional<int> value = ParseInUnits(axis, text);
    if (!value || *value < limits.min || *value > limits.max)
        throw UsageError(std::string(option) + " erwartet " + AcceptedValues(axis) + ", nicht " + Quoted(text));
    return *value;
}

std::vector<int> ParseAxisList(Axis axis, std::string_view text, std::string_view option)
{
    std::vector<int> values;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        const AxisLimits& limits = LimitsOf(axis);
        const std::optional<int> value = ParseInUnits(axis, item);
        if (!value || *value < limits.min || *value > limits.max)
            throw UsageError(std::string(option) + " erwartet " + AcceptedValues(axis) +
                             " (mehrere durch Kommas getrennt), nicht " + Quoted(text));
        values.push_back(*value);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return values;
}

int ParseAxisStep(Axis axis, std::string_view text)
{
    const AxisLimits& limits = LimitsOf(axis);
    const std::optional<int> step = ParseInUnits(axis, text);
    if (!step || *step <= 0 || *step > limits.max - limits.min) {
        const std::string span = DisplayValue(axis, limits.max - limits.min);
        const std::string accepted = limits.unitsPerDisplayed == 10
                                         ? "Grad von 0.1 bis " + span + " in Schritten von 0.1"
                                     : axis == Axis::Voltage ? "ganze Volt von 1 bis " + span
                                                             : "ganze Grad von 1 bis " + span;
        throw UsageError("--step erwartet bei --scan " + std::string(limits.name) + " " + accepted + ", nicht " +
                         Quoted(text));
    }
    return *step;
}

bool ParseLattice(std::string_view text)
{
    if (text == "surface")
        return true;
    if (text == "space")
        return false;
    throw UsageError("--lattice erwartet surface (2D-Reflexionsgitter) oder space (Raumgitter), nicht " +
                     Quoted(text));
}

PixelSize ParseSize(std::string_view text)
{
    // Large enough for a printed page, small enough that the picture's
    // memory (4 bytes a pixel) stays below 150 MB.
    constexpr int Smallest = 200;
    constexpr int Largest = 6000;
    const std::size_t x = text.find('x');
    if (x != std::string_view::npos) {
        const std::optional<int> width = ParseWhole(text.substr(0, x));
        const std::optional<int> height = ParseWhole(text.substr(x + 1));
        if (width && height && *width >= Smallest && *width <= Largest && *height >= Smallest &&
            *height <= Largest)
            return {*width, *height};
    }
    throw UsageError("--size erwartet Breite x H\u00F6he in Pixeln, je 200 bis 6000, etwa 1200x900, nicht " +
                     Quoted(text));
}

std::string Quoted(std::string_view text)
{
    return "\u201E" + std::string(text) + "\u201C";
}

}  // namespace beugung::cli
