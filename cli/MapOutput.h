// The map of the time-averaged intensity on the command line: computed with
// a progress bar and stopped by the stop signals as scans are, and written
// as CSV.
#pragma once

#include "MeanIntensityMap.h"

#include <optional>
#include <string>
#include <vector>

namespace beugung::cli {

// Every point of the grid, column by column (MapComputation::values); nothing
// when a stop signal ended it early.
std::optional<std::vector<double>> ComputeMap(const map::MapGrid& grid);

// A header, then one row per point, voltage by voltage and within each the
// detector angles upwards: voltage, detector angle (as the options write
// them) and the time-averaged intensity in the readout's format.
// `decimalComma` as for scans: ';' between the fields, decimal commas.
std::string MapCsv(const map::MapGrid& grid, const std::vector<double>& values, bool decimalComma = false);

}  // namespace beugung::cli
