// Readout texts. Both formats are independent of the C locale: the caller
// passes the decimal separator (the window the user's, the command line ".").
#pragma once

#include <string>
#include <string_view>

namespace beugung {

// At most `significantDigits` significant digits, rounded at the last one,
// without trailing zeros and without a separator when whole: "54", "50.7",
// "-0.1", "0".
std::string FormatGeneral(long double value, std::string_view decimalSeparator = ".",
                          int significantDigits = 15);

// Exactly `decimals` decimals, rounded half away from zero at the last shown
// one ("166.90", "9.392", 9.9996 -> "10.000"); no thousands separator. If the
// integer part would need more than `precision` digits, the general format
// with `precision` significant digits stands in its place.
std::string FormatFixed(long double value, int decimals, int precision,
                        std::string_view decimalSeparator = ".");

// The shortest text that reads back as the same value, with a point: plain or
// exponent notation, whichever is shorter ("93920713.29999999", "1e-07").
// For an extended real that is 18 to 21 significant digits.
std::string ShortestText(double value);
std::string ShortestText(long double value);

}  // namespace beugung
