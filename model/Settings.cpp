#include "Settings.h"

#include "NumberFormat.h"

namespace beugung {

std::string ValueText(const SettingDescription& setting, int value, std::string_view decimalSeparator)
{
    // Divided in extended precision, as the readouts do: 507 / 10 -> "50.7".
    return FormatGeneral(static_cast<long double>(value) / setting.unitsPerShown, decimalSeparator);
}

std::string ValueWithUnit(const SettingDescription& setting, int value, std::string_view decimalSeparator)
{
    return ValueText(setting, value, decimalSeparator) + std::string(setting.unitSymbol);
}

std::string InnerPotentialText(int tenths, std::string_view decimalSeparator)
{
    return FormatGeneral(static_cast<long double>(tenths) / 10, decimalSeparator);
}

ReadValue ReadHeldValue(std::string_view text, const SettingDescription& setting)
{
    return ReadHeldValue(text, setting.min, setting.max, setting.unitsPerShown);
}

ReadValue ReadHeldValue(std::string_view text, int min, int max, int unitsPerShown)
{
    int allowedDecimals = 0;
    for (int units = unitsPerShown; units > 1; units /= 10)
        ++allowedDecimals;
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    long long value = 0;
    int digits = 0, decimals = 0;
    bool inDecimals = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if ((c == '.' || c == ',') && !inDecimals && digits > 0) {
            inDecimals = true;
            continue;
        }
        if (c < '0' || c > '9' || digits >= 9)
            return {};
        value = value * 10 + (c - '0');
        ++digits;
        if (inDecimals)
            ++decimals;
    }
    if (digits == 0 || (inDecimals && decimals == 0))
        return {};
    for (; decimals > allowedDecimals; --decimals) {
        if (value % 10 != 0)
            return {0, ValueProblem::TooFine};
        value /= 10;
    }
    for (; decimals < allowedDecimals; ++decimals)
        value *= 10;
    if (negative)
        value = -value;
    if (value < min || value > max)
        return {0, ValueProblem::OutOfRange};
    return {int(value), ValueProblem::None};
}

namespace {

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

TypedValue ReadTypedValue(std::string_view text, const SettingDescription& setting,
                          std::string_view decimalSeparator)
{
    std::string_view number = Trimmed(text);
    const std::string_view symbol = Trimmed(setting.unitSymbol);
    if (number.size() > symbol.size() && number.substr(number.size() - symbol.size()) == symbol)
        number = Trimmed(number.substr(0, number.size() - symbol.size()));
    constexpr std::string_view Minus = "\u2212";
    std::string minus;
    if (number.substr(0, Minus.size()) == Minus) {
        minus.push_back('-');
        minus.append(number.substr(Minus.size()));
        number = minus;
    }

    const ReadValue read = ReadHeldValue(number, setting);
    if (read.problem == ValueProblem::None)
        return {read.value, {}, {}};
    const std::string low = ValueText(setting, setting.min, decimalSeparator);
    const std::string high = ValueText(setting, setting.max, decimalSeparator);
    const std::string step = ValueText(setting, setting.smallChange, decimalSeparator);
    const std::string unit(setting.unitSymbol);
    std::string spokenUnit(1, ' ');
    spokenUnit.append(setting.spokenUnit);
    switch (read.problem) {
    case ValueProblem::TooFine:
        return {std::nullopt, "Erlaubt: Schritte von " + step + unit,
                "Erlaubt: Schritte von " + step + spokenUnit};
    case ValueProblem::OutOfRange:
        return {std::nullopt, "Erlaubt: " + low + " bis " + high + unit,
                "Erlaubt: " + low + " bis " + high + spokenUnit};
    default:
        return {std::nullopt, "Keine Zahl. Erlaubt: " + low + " bis " + high + unit,
                "Keine Zahl. Erlaubt: " + low + " bis " + high + spokenUnit};
    }
}

}  // namespace beugung
