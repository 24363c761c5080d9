/*
 * Translates between link entries and the window's settings in both directions. Read picks a
 * branch by key: numbers go through HeldValue, which parses decimal text into whole held units and
 * checks the range, while words are compared with fixed names. A refused entry turns into a German
 * note and reading goes on with the next. Fragment builds the text from held units with the same
 * key and word constants. Nothing is kept between calls.
 */
#include "SettingLink.h"

#include "NumberFormat.h"
#include "Refraction.h"
#include "Settings.h"

#include <cstdlib>

namespace beugung::link {

namespace {

// Read and Fragment share these keys; changing one makes links already passed on lose that
// setting.
constexpr std::string_view VoltageKey = "spannung";
constexpr std::string_view IncidenceKey = "einfall";
constexpr std::string_view DetectorKey = "detektor";
constexpr std::string_view CrystalKey = "kristall";
constexpr std::string_view SensitivityKey = "empfindlichkeit";
constexpr std::string_view InnerPotentialKey = "potential";

constexpr std::string_view Surface = "oberflaeche";
constexpr std::string_view Space = "raum";

struct SensitivityName {
    Sensitivity sensitivity;
    std::string_view name;
};
// Searched by name in Read and by value in Fragment, so a new Sensitivity needs a row here, or
// Fragment writes an empty name that Read refuses.
constexpr SensitivityName SensitivityNames[] = {
    {Sensitivity::High, "hoch"}, {Sensitivity::Medium, "mittel"}, {Sensitivity::Low, "niedrig"}};

// The value in the setting's held units: an optional sign, digits and at most
// as many decimals (after a point or a comma) as the setting's step has;
// nothing for any other text or a value outside the range.
std::optional<int> HeldValue(std::string_view text, int min, int max, int unitsPerShown)
{
    // Counts the powers of ten in the unit: 10 gives one decimal, 1 gives none.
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
        // A separator needs a digit before it and may occur once; ".5" and "1.2.3" fall through to
        // the digit test and are refused.
        if ((c == '.' || c == ',') && !inDecimals && digits > 0) {
            inDecimals = true;
            continue;
        }
        // Nine digits at most, leading zeros and decimals included, so that value cannot overflow.
        if (c < '0' || c > '9' || digits >= 9)
            return std::nullopt;
        value = value * 10 + (c - '0');
        ++digits;
        if (inDecimals)
            ++decimals;
    }
    // Refuses empty text, a lone sign and a trailing separator as in "54.".
    if (digits == 0 || (inDecimals && decimals == 0))
        return std::nullopt;
    // Zeros beyond the step's decimals say nothing more: "54.0" is 54 volts.
    for (; decimals > allowedDecimals; --decimals) {
        // In tenths "12.95" arrives as 1295 with two decimals; its last digit is not 0, so it is
        // refused rather than rounded.
        if (value % 10 != 0)
            return std::nullopt;
        value /= 10;
    }
    // Fills up missing decimals: in tenths "54" becomes 540, while "50.7" is already 507.
    for (; decimals < allowedDecimals; ++decimals)
        value *= 10;
    if (negative)
        value = -value;
    // The bounds are in held units, so the test has to follow the scaling and the sign.
    if (value < min || value > max)
        return std::nullopt;
    return int(value);
}

std::optional<int> HeldValue(std::string_view text, const SettingDescription& setting)
{
    return HeldValue(text, setting.min, setting.max, setting.unitsPerShown);
}

std::string Shown(int held, const SettingDescription& setting)
{
    // The cast keeps the fraction, 507 / 10 giving 50.7; integer division would drop it.
    return FormatGeneral((long double)held / setting.unitsPerShown, ".");
}

// What the link may say for a setting, in the words of the note.
std::string Allowed(const SettingDescription& setting)
{
    const std::string range = Shown(setting.min, setting) + " bis " + Shown(setting.max, setting);
    if (setting.unitsPerShown == 1)
        return "ganze " + std::string(setting.spokenUnit) + " von " + range;
    return std::string(setting.spokenUnit) + " von " + range + " in Schritten von " +
           FormatGeneral(1.0L / setting.unitsPerShown, ",");
}

std::string Refused(const std::string& key, const std::string& value, const std::string& allowed)
{
    return "\u201E" + key + "=" + value + "\u201C ignoriert (" + allowed + ")";
}

}  // namespace

ReadLink Read(const std::vector<std::pair<std::string, std::string>>& entries)
{
    ReadLink read;
    for (const auto& entry : entries) {
        const std::string& key = entry.first;
        const std::string& value = entry.second;
        // Writes only on success, so a refused repeat of a key leaves the earlier accepted value
        // standing.
        const auto number = [&](const SettingDescription& setting, std::optional<int>& into) {
            if (const std::optional<int> held = HeldValue(value, setting))
                into = held;
            else
                read.notes.push_back(Refused(key, value, "erlaubt: " + Allowed(setting)));
        };
        if (key == VoltageKey) {
            number(VoltageSetting, read.setting.voltage);
        } else if (key == IncidenceKey) {
            number(IncidenceSetting, read.setting.incidence);
        } else if (key == DetectorKey) {
            number(DetectorSetting, read.setting.detector);
        } else if (key == CrystalKey) {
            if (value == Surface || value == Space)
                read.setting.surfaceOnly = value == Surface;
            else
                read.notes.push_back(Refused(key, value, "erlaubt: oberflaeche oder raum"));
        } else if (key == InnerPotentialKey) {
            // The bounds are in tenths of a volt, "12.9" being held as 129. The range in the note
            // is fixed text and does not follow InnerPotentialMax.
            if (const std::optional<int> tenths = HeldValue(value, 0, InnerPotentialMax, 10))
                read.setting.innerPotential = tenths;
            else
                read.notes.push_back(Refused(key, value, "erlaubt: Volt von 0 bis 30 in Schritten von 0,1"));
        } else if (key == SensitivityKey) {
            // A separate flag, because the setting may already hold a value from an earlier entry.
            bool known = false;
            for (const SensitivityName& s : SensitivityNames)
                if (value == s.name) {
                    read.setting.sensitivity = s.sensitivity;
                    known = true;
                }
            if (!known)
                read.notes.push_back(Refused(key, value, "erlaubt: hoch, mittel oder niedrig"));
        } else {
            read.notes.push_back(Refused(key, value, "unbekannte Angabe"));
        }
    }
    return read;
}

// Expects held units and checks no range. A potential of 0 is left out, so Read then leaves
// innerPotential empty instead of setting it to 0.
std::string Fragment(int voltage, int incidence, int detector, bool surfaceOnly, Sensitivity sensitivity,
                     int innerPotential)
{
    std::string_view sensitivityName;
    for (const SensitivityName& s : SensitivityNames)
        if (s.sensitivity == sensitivity)
            sensitivityName = s.name;
    return std::string(VoltageKey) + "=" + Shown(voltage, VoltageSetting) + "&" + std::string(IncidenceKey) + "=" +
           Shown(incidence, IncidenceSetting) + "&" + std::string(DetectorKey) + "=" +
           Shown(detector, DetectorSetting) + "&" + std::string(CrystalKey) + "=" +
           std::string(surfaceOnly ? Surface : Space) + "&" + std::string(SensitivityKey) + "=" +
           std::string(sensitivityName) +
           (innerPotential != 0 ? "&" + std::string(InnerPotentialKey) + "=" + InnerPotentialText(innerPotential)
                                : std::string());
}

}  // namespace beugung::link
