// The three settings of the apparatus, described once: what they are called,
// in which units they are held and shown, their range and steps, and how a
// value maps to the position of the window's scroll bar. The window's layout,
// the command line and the diagrams read this instead of repeating it.
//
// A value is held in whole units of the setting's finest step, exactly as the
// window's scroll bar holds it, so that no binary fraction enters on the way
// to the model: the detector angle in tenths of a degree, the voltage in
// volts, the incidence in degrees from the surface normal.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace beugung {

enum class SettingKind { Detector, Voltage, Incidence };

struct SettingDescription {
    SettingKind kind;
    std::string_view name;          // ASCII, as the command line spells it: "detector"
    std::string_view option;        // the command line's option for a value: "--detector"
    std::string_view label;         // the window's caption: "Winkel des Detektors (zum Lot)"
    std::string_view legendPrefix;  // before a value in a legend: "Detektor bei "
    std::string_view plotTitle;     // a diagram against this setting
    std::string_view unitSymbol;    // after a shown value: "°", " V"
    std::string_view unitName;      // in an axis title: "Grad", "V"
    int min;                        // held units
    int max;
    int initial;                    // the window's start value
    int smallChange;                // arrow keys and buttons, held units
    int largeChange;                // Page Up / Page Down and the trough
    int unitsPerShown;              // held units per shown unit: 10 for tenths of a degree
    // The scroll position is positionOffset + positionSign * value: the
    // incidence bar runs the other way, position 90 being normal incidence.
    int positionOffset;
    int positionSign;
    std::string_view spokenUnit;  // what a screen reader says after a value: "Grad", "Volt"
    std::string_view noun;        // short, for table heads: "Detektorwinkel", "Spannung"
};

inline constexpr SettingDescription DetectorSetting{
    SettingKind::Detector, "detector", "--detector", "Winkel des Detektors (zum Lot)", "Detektor bei ",
    "Intensit\u00E4t in Abh\u00E4ngigkeit vom Winkel des Detektors", "\u00B0", "Grad",
    -900, 900, 507, 1, 10, 10, 0, 1, "Grad", "Detektorwinkel"};
inline constexpr SettingDescription VoltageSetting{
    SettingKind::Voltage, "voltage", "--voltage", "Beschleunigungsspannung U", "U = ",
    "Intensit\u00E4t in Abh\u00E4ngigkeit von der Beschleunigungsspannung", " V", "V", 8, 640, 54, 1, 1, 1, 0, 1, "Volt", "Spannung"};
inline constexpr SettingDescription IncidenceSetting{
    SettingKind::Incidence, "incidence", "--incidence", "Einfallswinkel (zum Lot)", "Einfallswinkel ",
    "Intensit\u00E4t in Abh\u00E4ngigkeit vom Einfallswinkel", "\u00B0", "Grad",
    0, 90, 0, 1, 1, 1, 90, -1, "Grad", "Einfallswinkel"};

// A setting of the whole apparatus in held units, with the crystal mode.
struct ApparatusSetting {
    int voltage = VoltageSetting.initial;      // volts
    int incidence = IncidenceSetting.initial;  // degrees from the normal
    int detector = DetectorSetting.initial;    // tenths of a degree from the normal
    bool surfaceOnly = true;                   // only the top layer scatters: the 2D reflection grating
    int innerPotential = 0;                    // tenths of a volt, 0 .. 300 (Refraction.h)

    bool operator==(const ApparatusSetting&) const = default;
};

constexpr int ValueOf(const ApparatusSetting& setting, SettingKind kind)
{
    switch (kind) {
    case SettingKind::Detector:
        return setting.detector;
    case SettingKind::Voltage:
        return setting.voltage;
    case SettingKind::Incidence:
        break;
    }
    return setting.incidence;
}

constexpr void SetValue(ApparatusSetting& setting, SettingKind kind, int value)
{
    switch (kind) {
    case SettingKind::Detector:
        setting.detector = value;
        return;
    case SettingKind::Voltage:
        setting.voltage = value;
        return;
    case SettingKind::Incidence:
        setting.incidence = value;
        return;
    }
}

// In the order of the window's controls, left to right and top to bottom.
inline constexpr std::array<const SettingDescription*, 3> AllSettings = {&IncidenceSetting, &DetectorSetting,
                                                                         &VoltageSetting};

constexpr const SettingDescription& Describe(SettingKind kind)
{
    switch (kind) {
    case SettingKind::Detector:
        return DetectorSetting;
    case SettingKind::Voltage:
        return VoltageSetting;
    case SettingKind::Incidence:
        break;
    }
    return IncidenceSetting;
}

// The scroll position of a value and back; the mapping is its own inverse up
// to the sign.
constexpr int ScrollPosition(const SettingDescription& setting, int value)
{
    return setting.positionOffset + setting.positionSign * value;
}
constexpr int ValueAtPosition(const SettingDescription& setting, int position)
{
    return (position - setting.positionOffset) * setting.positionSign;
}
constexpr int PositionMin(const SettingDescription& setting)
{
    return setting.positionSign > 0 ? ScrollPosition(setting, setting.min) : ScrollPosition(setting, setting.max);
}
constexpr int PositionMax(const SettingDescription& setting)
{
    return setting.positionSign > 0 ? ScrollPosition(setting, setting.max) : ScrollPosition(setting, setting.min);
}

// The value in shown units: 507 -> 50.7 degrees.
constexpr double Shown(const SettingDescription& setting, int value)
{
    return static_cast<double>(value) / setting.unitsPerShown;
}

// The value as the readouts show it, without unit, in the general format:
// "50.7", "-0.1", "54", "0".
std::string ValueText(const SettingDescription& setting, int value, std::string_view decimalSeparator = ".");

// With its unit: "50,7°", "54 V".
std::string ValueWithUnit(const SettingDescription& setting, int value, std::string_view decimalSeparator = ".");

// The inner potential of ApparatusSetting::innerPotential (tenths of a volt)
// in volts, without unit: 129 -> "12.9", 0 -> "0".
std::string InnerPotentialText(int tenths, std::string_view decimalSeparator = ".");

}  // namespace beugung
