/*
 * Turns command-line text into checked settings, and setting values back into text. A value is
 * kept as an int in its setting's own units, whole ones or tenths, and the setting's description
 * decides which of the two number parsers reads it and which limits apply. The plain parsers
 * answer unreadable text with an empty optional. The functions that know which option the text
 * came from turn that, or a value outside the limits, into a thrown ProblemError naming fault,
 * option, text and setting.
 */
#include "Arguments.h"

#include "Refraction.h"
#include "Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace beugung::cli {

namespace {

// False for empty text too, so a caller that got true may take front().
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

// The digit test comes first because from_chars would accept a minus of its own, and "--5" would
// pass once StripSign had taken the first sign. A number too large for long long comes back empty.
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

// Decides both how a value is read and written and whether a comma separates list items.
bool WholeUnits(SettingKind kind)
{
    return Describe(kind).unitsPerShown == 1;
}

std::optional<int> ParseInUnits(SettingKind kind, std::string_view text)
{
    return WholeUnits(kind) ? ParseWhole(text) : ParseTenths(text);
}

}  // namespace

std::optional<SettingKind> SettingNamed(std::string_view name)
{
    for (const SettingDescription* setting : AllSettings)
        if (name == setting->name)
            return setting->kind;
    return std::nullopt;
}

std::optional<int> ParseWhole(std::string_view text)
{
    bool negative = false;
    const std::optional<long long> magnitude = Digits(StripSign(text, negative));
    if (!magnitude)
        return std::nullopt;
    // The range is tested after the sign is applied, so -2147483648 is accepted although its
    // magnitude does not fit an int.
    return ToInt(negative ? -*magnitude : *magnitude);
}

// The sign is held apart until the end, because "-0.5" has the whole part 0, which could not carry
// it. "-12.5" gives 120 + 5 and then -125. Digits are required on both sides of a point, so ".5"
// and "5." are refused.
std::optional<int> ParseTenths(std::string_view text)
{
    bool negative = false;
    text = StripSign(text, negative);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::optional<long long> wholeValue = Digits(whole);
    // At most 214748364 passes, so the tenths stay within long long; ToInt makes the exact check
    // once digit and sign are in.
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

// Writes what ParseInUnits reads back to the same value: in tenths, 507 becomes "50.7" and 500
// becomes "50". The minus is written separately, since -5 / 10 is 0 and would lose it.
std::string DisplayValue(SettingKind kind, int value)
{
    if (WholeUnits(kind))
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

namespace {

// Being noreturn, it lets callers dereference their optional right after the check, and lets
// ParseLattice and ParseSize end without a return.
[[noreturn]] void Refuse(Fault fault, std::string_view option, std::string_view text, SettingKind kind)
{
    Problem problem;
    problem.fault = fault;
    problem.option = option;
    problem.text = text;
    problem.setting = kind;
    throw ProblemError(std::move(problem));
}

// A comma in a value of tenths can only be a German decimal comma.
void RefuseDecimalComma(SettingKind kind, std::string_view text, std::string_view option)
{
    if (!WholeUnits(kind) && text.find(',') != std::string_view::npos)
        Refuse(Fault::DecimalComma, option, text, kind);
}

// A slash separates items of every setting, a comma only those in whole units.
bool IsSeparator(SettingKind kind, char c)
{
    return c == '/' || (c == ',' && WholeUnits(kind));
}

}  // namespace

int ParseSettingValue(SettingKind kind, std::string_view text, std::string_view option)
{
    // Comes before parsing, so that "50,7" is reported as a decimal comma and not as a plain bad
    // value.
    RefuseDecimalComma(kind, text, option);
    const SettingDescription& limits = Describe(kind);
    const std::optional<int> value = ParseInUnits(kind, text);
    if (!value || *value < limits.min || *value > limits.max)
        Refuse(Fault::BadValue, option, text, kind);
    return *value;
}

bool IsList(SettingKind kind, std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [kind](char c) { return IsSeparator(kind, c); });
}

// Keeps the items in the order given. Empty items are refused, and so is empty text, which counts
// as one empty item.
std::vector<int> ParseSettingList(SettingKind kind, std::string_view text, std::string_view option)
{
    RefuseDecimalComma(kind, text, option);
    // Counted before anything is stored, so that a long list costs nothing.
    const auto separators = std::count_if(text.begin(), text.end(), [kind](char c) { return IsSeparator(kind, c); });
    if (separators + 1 > MaxListLength)
        Refuse(Fault::ListTooLong, option, std::to_string(separators + 1), kind);

    const SettingDescription& limits = Describe(kind);
    std::vector<int> values;
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        while (end < text.size() && !IsSeparator(kind, text[end]))
            ++end;
        const std::optional<int> value = ParseInUnits(kind, text.substr(start, end - start));
        if (!value || *value < limits.min || *value > limits.max)
            Refuse(Fault::BadListItem, option, text, kind);
        // Compares parsed values, not spellings: "50" and "50.0" in tenths are a repeat.
        if (std::find(values.begin(), values.end(), *value) != values.end())
            Refuse(Fault::ListRepeats, option, DisplayValue(kind, *value), kind);
        values.push_back(*value);
        // A separator at the very end leaves end short of the size, so one more round reads an
        // empty item and refuses it.
        if (end == text.size())
            break;
        start = end + 1;
    }
    return values;
}

int ParseSettingStep(SettingKind kind, std::string_view text)
{
    RefuseDecimalComma(kind, text, "--step");
    const SettingDescription& limits = Describe(kind);
    const std::optional<int> step = ParseInUnits(kind, text);
    // A step as wide as the whole range is still accepted.
    if (!step || *step <= 0 || *step > limits.max - limits.min)
        Refuse(Fault::BadStep, "--step", text, kind);
    return *step;
}

// The result is in tenths of the number written: "12.9" gives 129. Zero is allowed.
int ParseInnerPotential(std::string_view text)
{
    if (text.find(',') != std::string_view::npos)
        Refuse(Fault::BadInnerPotential, "--inner-potential", text, SettingKind::Voltage);
    const std::optional<int> tenths = ParseTenths(text);
    if (!tenths || *tenths < 0 || *tenths > InnerPotentialMax)
        Refuse(Fault::BadInnerPotential, "--inner-potential", text, SettingKind::Voltage);
    return *tenths;
}

LatticeMode ParseLattice(std::string_view text)
{
    if (text == "auto")
        return LatticeMode::Auto;
    if (text == "surface")
        return LatticeMode::Surface;
    if (text == "space")
        return LatticeMode::Space;
    Refuse(Fault::BadLattice, "--lattice", text, SettingKind::Incidence);
}

bool SurfaceOnlyAt(LatticeMode mode, int incidence)
{
    switch (mode) {
    case LatticeMode::Surface:
        return true;
    case LatticeMode::Space:
        return false;
    case LatticeMode::Auto:
        break;
    }
    // At normal incidence the slow electrons hardly enter the crystal.
    return incidence == 0;
}

PixelSize ParseSize(std::string_view text)
{
    // Large enough for a printed page, small enough that the picture's
    // memory (4 bytes a pixel) stays below 150 MB.
    constexpr int Smallest = 200;
    // 6000 x 6000 pixels at 4 bytes make 144 million bytes.
    constexpr int Largest = 6000;
    const std::size_t x = text.find('x');
    if (x != std::string_view::npos) {
        const std::optional<int> width = ParseWhole(text.substr(0, x));
        // A second 'x' ends up in this half and makes it unreadable.
        const std::optional<int> height = ParseWhole(text.substr(x + 1));
        if (width && height && *width >= Smallest && *width <= Largest && *height >= Smallest &&
            *height <= Largest)
            return {*width, *height};
    }
    Refuse(Fault::BadSize, "--size", text, SettingKind::Detector);
}

std::optional<PictureFormat> PictureFormatOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory name, as in "a.b/plot", which has no
    // ending.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string ending(path.substr(dot));
    // Lower case makes "plot.PNG" count as well; the unsigned char keeps negative chars away from
    // tolower, which is undefined for them.
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ending == ".svg")
        return PictureFormat::Svg;
    if (ending == ".png")
        return PictureFormat::Png;
    return std::nullopt;
}

}  // namespace beugung::cli
