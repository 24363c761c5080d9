// From a scan to the content of its diagram: titles, labels, the settings
// held fixed, one curve per value of the listed setting.
#pragma once

#include "IntensityPlot.h"
#include "Scan.h"

#include <vector>

namespace beugung::cli {

// `curveAxis`: the setting whose values tell the curves apart (the listed
// one, or with a single curve the one its legend names).
plot::PlotContent PlotOfScan(SettingKind axis, SettingKind curveAxis,
                             const std::vector<std::vector<Reading>>& curves);

}  // namespace beugung::cli
