// The values the command line accepts, read without regard to the C locale
// (Qt sets it from the environment once a QGuiApplication exists, and a
// German locale would turn "50.7" into 50).
//
// Every setting is held in the units of the window's controls, so that a value
// typed here reaches the model exactly as the same scroll position would: whole
// volts, whole degrees of incidence, tenths of a degree for the detector.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace beugung::cli {

// A mistake in the command line. The message is one line without the program
// name; main prints it as "beugung: <message>" and exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The three settings a scan can walk.
enum class Axis { Detector, Voltage, Incidence };

struct AxisLimits {
    const char* name;    // as --scan spells it: "detector"
    const char* option;  // "--detector"
    int min;             // in the axis's units
    int max;
    int unitsPerDisplayed;  // 10 for the detector (tenths per degree), else 1
};

const AxisLimits& LimitsOf(Axis axis);

// "detector", "voltage", "incidence"; nothing for anything else.
std::optional<Axis> AxisFromName(std::string_view name);

// A whole number such as "54", "-3" or "+7"; nothing unless the whole text is
// one.
std::optional<int> ParseWhole(std::string_view text);

// A decimal number of tenths: "50.7" -> 507, "-3" -> -30, "0.10" -> 1.
// Digits beyond the first decimal must be zeros; "50.75" gives nothing, and
// so do "50.", ".5", "5e1" and "50,7". Exact: no binary fraction on the way.
std::optional<int> ParseTenths(std::string_view text);

// The value of a setting in the axis's units, within its limits. Throws a
// UsageError naming `option` otherwise ("--from", say, for a scan's start).
int ParseAxisValue(Axis axis, std::string_view text, std::string_view option);

// A comma-separated list of values of one setting: "44,48,54". A value
// without a comma is a list of one. Throws a UsageError naming `option` if
// any item is not a value of the setting.
std::vector<int> ParseAxisList(Axis axis, std::string_view text, std::string_view option);

// A scan step: positive, on the axis's grid, at most its whole span.
int ParseAxisStep(Axis axis, std::string_view text);

// What an option of the axis accepts, for messages and --help: "ganze Volt von
// 8 bis 640".
std::string AcceptedValues(Axis axis);

// A value in the axis's units as the user writes it: 507 -> "50.7".
std::string DisplayValue(Axis axis, int value);

// Crystal mode: "surface" -> true (only the top layer scatters), "space" ->
// false. Throws a UsageError otherwise.
bool ParseLattice(std::string_view text);

// Picture size "1200x900": width and height in pixels, each 200 to 6000.
// Throws a UsageError otherwise.
struct PixelSize {
    int width;
    int height;
};
PixelSize ParseSize(std::string_view text);

// „text“ in German quotation marks, as the messages quote what the user typed.
std::string Quoted(std::string_view text);

}  // namespace beugung::cli
