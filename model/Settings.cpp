/*
 * Turns settings held in whole units into readout text, dividing down to the shown unit only at
 * the moment of formatting.
 */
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
    // The inner potential has no SettingDescription, so its ten held units per volt are written
    // out here.
    return FormatGeneral(static_cast<long double>(tenths) / 10, decimalSeparator);
}

}  // namespace beugung
