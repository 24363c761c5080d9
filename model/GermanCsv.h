// What makes a CSV file German for a spreadsheet program: ';' between the
// fields, decimal commas, German heads with units, and a UTF-8 byte-order
// mark at its start, without which Excel reads the file as Windows-1252 and
// shows "IntensitÃ¤t" (LibreOffice reads it either way). The international
// CSV for scripts has none of these.
#pragma once

#include "Settings.h"

#include <string>
#include <string_view>

namespace beugung {

inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// A setting's column head with its unit: "Spannung in V", "Detektorwinkel in Grad".
inline std::string GermanCsvHead(const SettingDescription& setting)
{
    return std::string(setting.noun) + " in " + std::string(setting.unitName);
}

}  // namespace beugung
