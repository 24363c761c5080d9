/*
 * Copies recorded series into the checker's plain form, in the same order. Measured points come
 * first, then computed ones, neither sorted nor merged, so a value may occur twice in a series.
 */
#include "RecordedLab.h"

namespace beugung::worksheet {

std::vector<LabSeries> LabSeriesOf(const std::vector<Series>& recorded)
{
    std::vector<LabSeries> all;
    all.reserve(recorded.size());
    for (const Series& series : recorded) {
        LabSeries s{series.axis, series.fixed, {}};
        s.points.reserve(series.measured.size() + series.computed.size());
        for (const MeasuredPoint& p : series.measured)
            s.points.push_back({p.value, p.intensity});
        for (const ComputedPoint& p : series.computed)
            s.points.push_back({p.value, p.intensity});
        all.push_back(std::move(s));
    }
    return all;
}

}  // namespace beugung::worksheet
