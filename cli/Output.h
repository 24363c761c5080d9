// What beugung prints: the readouts as text lines, as JSON, and scans as CSV.
// Numbers carry a decimal point whatever the locale.
#pragma once

#include "Scan.h"

#include <string>
#include <vector>

namespace beugung::cli {

// The window's readouts with their German labels, one per line.
std::string PlainText(const Reading& reading);

// One JSON object: the readout texts, the raw intensity, the time-averaged
// intensity if measured, the summed amplitude, the meter levels at the three
// gains and the first-order voltage.
std::string Json(const Reading& reading);

// A header naming the columns, then one row per point: the scanned value, the
// intensity readout and the raw intensity. With more than one curve a first
// column gives the setting that differs between them (`curveAxis`). Readings
// with the time-averaged intensity add its readout as a last column.
// `decimalComma`: the form German spreadsheet programs read, as the window's
// German CSV: ';' between the fields, a decimal comma in the numbers, German
// heads with units ("Spannung in V;Intensität;Intensität ungerundet") and a
// byte-order mark at the start (GermanCsv.h).
std::string Csv(SettingKind axis, SettingKind curveAxis, const std::vector<std::vector<Reading>>& curves,
                bool decimalComma = false);

// The shortest text that reads back as the same double: "93920713.29999999".
std::string RoundTrip(double value);
// The same for an extended real: 18 to 21 significant digits.
std::string RoundTrip(long double value);

}  // namespace beugung::cli
