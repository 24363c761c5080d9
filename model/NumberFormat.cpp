#include "NumberFormat.h"

#include <array>
#include <charconv>
#include <cmath>

namespace beugung {

namespace {

std::string WithSeparator(std::string text, std::string_view decimalSeparator)
{
    const auto point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
    return text;
}

}  // namespace

std::string FormatGeneral(long double value, std::string_view decimalSeparator,
                          int significantDigits)
{
    if (value == 0)
        return "0";  // also for -0
    std::array<char, 128> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, significantDigits);
    return WithSeparator(std::string(buffer.data(), result.ptr), decimalSeparator);
}

std::string FormatFixed(long double value, int decimals, int precision,
                        std::string_view decimalSeparator)
{
    if (!std::isfinite(value))
        return FormatGeneral(value, decimalSeparator, precision);
    const long double magnitude = std::fabs(value);
    if (magnitude >= std::pow(10.0L, precision))
        return FormatGeneral(value, decimalSeparator, precision);

    // Thirty digits beyond the last shown decimal decide the half-up rounding
    // exactly: an 80-bit value below 10^precision cannot come that close to a
    // rounding tie without being the tie itself.
    constexpr int guardDigits = 30;
    std::array<char, 160> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, decimals + guardDigits);
    std::string digits(buffer.data(), result.ptr);
    const auto point = digits.find('.');
    std::string integerPart = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1, decimals);
    const bool roundUp = digits[point + 1 + decimals] >= '5';

    std::string all = integerPart + fraction;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[i] == '9')
            all[i--] = '0';
        if (i >= 0)
            ++all[i];
        else
            all.insert(all.begin(), '1');
    }
    integerPart = all.substr(0, all.size() - decimals);
    fraction = all.substr(all.size() - decimals);
    if (static_cast<int>(integerPart.size()) > precision)
        return FormatGeneral(value, decimalSeparator, precision);

    const bool isZero = all.find_first_not_of('0') == std::string::npos;
    std::string text = (value < 0 && !isZero) ? "-" : "";
    text += integerPart;
    if (decimals > 0) {
        text += decimalSeparator;
        text += fraction;
    }
    return text;
}

}  // namespace beugung
