// Series measured as the window records them: every reading of the model
// along one setting, so that the checker sees what a pupil would have.
#pragma once

#include "Lab.h"

namespace beugung::worksheet::testing {

inline LabSeries Measured(ModelProbe& model, SettingKind axis, ApparatusSetting fixed, int from, int to, int step = 1)
{
    LabSeries series;
    series.axis = axis;
    series.fixed = fixed;
    for (int value = from; value <= to; value += step) {
        SetValue(fixed, axis, value);
        series.points.push_back({value, model.Intensity(fixed)});
    }
    return series;
}

inline ApparatusSetting At(int voltage, int incidence, int detector, bool surfaceOnly = true)
{
    return {voltage, incidence, detector, surfaceOnly};
}

}  // namespace beugung::worksheet::testing
