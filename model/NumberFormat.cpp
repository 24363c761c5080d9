#include "NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Where the C++ library has no floating-point std::to_chars (that of the
// browser build), the C library's printf stands in: it too writes the exact
// decimal value, correctly rounded (and strtod reads it back). Defining
// BEUGUNG_NUMBERS_BY_PRINTF selects it anywhere, to test it.
#if __cpp_lib_to_chars >= 201611L && !defined(BEUGUNG_NUMBERS_BY_PRINTF)
#define BEUGUNG_NUMBERS_BY_TO_CHARS 1
#endif

namespace beugung {

namespace {

#ifndef BEUGUNG_NUMBERS_BY_TO_CHARS
// printf's text of one conversion ("%.*Lf", say), with a point for the decimal
// separator whatever the C locale says.
template <typename Real>
std::string Printed(const char* format, int precision, Real value)
{
    std::array<char, 160> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), format, precision, value);
    std::string text(buffer.data(), static_cast<std::size_t>(std::clamp<int>(length, 0, buffer.size() - 1)));
    const std::string_view point = std::localeconv()->decimal_point;
    const auto at = text.find(point);
    if (point.empty() || point == "." || at == std::string::npos)
        return text;
    return text.substr(0, at) + '.' + text.substr(at + point.size());
}

long double ReadBack(const std::string& text, long double)
{
    return std::strtold(text.c_str(), nullptr);
}

double ReadBack(const std::string& text, double)
{
    return std::strtod(text.c_str(), nullptr);
}

// The shortest text that reads back as `value`, in the form std::to_chars
// chooses: the fewest significant digits, then plain or exponent notation,
// whichever is shorter (plain on a tie), the exponent with a sign and at
// least two digits. A plain text that ends in zeros before the point is the
// value's exact integer digits, of the same length: to_chars takes the
// nearest of the texts of the shortest length.
template <typename Real>
std::string ShortestPrinted(Real value, const char* exponentFormat, const char* fixedFormat)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    std::string scientific;
    for (int precision = 0; precision < 40; ++precision) {
        scientific = Printed(exponentFormat, precision, value);
        if (ReadBack(scientific, value) == value)
            break;
    }
    // scientific: [-]d[.ddd]e(+|-)xx
    const bool negative = scientific.front() == '-';
    const std::size_t e = scientific.find('e');
    std::string digits = scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());

    if (exponent >= count - 1)
        return exponent + 1 + (negative ? 1 : 0) <= static_cast<int>(scientific.size())
                   ? Printed(fixedFormat, 0, value)
                   : scientific;
    std::string plain;
    if (exponent >= 0)
        plain = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." + digits.substr(exponent + 1);
    else
        plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    if (negative)
        plain.insert(plain.begin(), '-');
    return plain.size() <= scientific.size() ? plain : scientific;
}
#endif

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
#ifdef BEUGUNG_NUMBERS_BY_TO_CHARS
    std::array<char, 128> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, significantDigits);
    return WithSeparator(std::string(buffer.data(), result.ptr), decimalSeparator);
#else
    return WithSeparator(Printed("%.*Lg", significantDigits, value), decimalSeparator);
#endif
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
#ifdef BEUGUNG_NUMBERS_BY_TO_CHARS
    std::array<char, 160> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, decimals + guardDigits);
    std::string digits(buffer.data(), result.ptr);
#else
    std::string digits = Printed("%.*Lf", decimals + guardDigits, magnitude);
#endif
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

std::string ShortestText(double value)
{
#ifdef BEUGUNG_NUMBERS_BY_TO_CHARS
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
#else
    return ShortestPrinted(value, "%.*e", "%.*f");
#endif
}

std::string ShortestText(long double value)
{
#ifdef BEUGUNG_NUMBERS_BY_TO_CHARS
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
#else
    return ShortestPrinted(value, "%.*Le", "%.*Lf");
#endif
}

}  // namespace beugung
