// The map's points as CSV, for the command line's --map and the window's
// "Karte" alike.
#pragma once

#include "MapGrid.h"

#include <string>
#include <vector>

namespace beugung::map {

enum class CsvHeads {
    English,  // voltage,detector,mean_intensity: what scripts read
    German,   // Spannung in V;Detektorwinkel in Grad;zeitlich gemittelt
};

// A header, then one row per point, voltage by voltage and within each the
// detector angles upwards: voltage, detector angle (as the readouts write
// them) and the time-averaged intensity in the readout's format. `values`
// column by column, as MapComputation::values gives them. `decimalComma`:
// ';' between the fields and decimal commas, as German spreadsheets read.
std::string MapCsv(const MapGrid& grid, const std::vector<double>& values, bool decimalComma,
                   CsvHeads heads = CsvHeads::English);

}  // namespace beugung::map
