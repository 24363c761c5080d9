// The map of the time-averaged intensity on the command line: computed with
// a progress bar and stopped by the stop signals as scans are (map/MapCsv.h
// writes it as CSV).
#pragma once

#include "MeanIntensityMap.h"

#include <optional>
#include <string>
#include <vector>

namespace beugung::cli {

// Every point of the grid, column by column (MapComputation::values); nothing
// when a stop signal ended it early.
std::optional<std::vector<double>> ComputeMap(const map::MapGrid& grid);

}  // namespace beugung::cli
