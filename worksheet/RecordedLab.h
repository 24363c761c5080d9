// The series "Messkurve" recorded, as the checker sees them: both editions'
// front ends hand them over the same way.
#pragma once

#include "CurveRecorder.h"
#include "Lab.h"

#include <vector>

namespace beugung::worksheet {

// Measured and computed points of each series together.
std::vector<LabSeries> LabSeriesOf(const std::vector<Series>& recorded);

}  // namespace beugung::worksheet
