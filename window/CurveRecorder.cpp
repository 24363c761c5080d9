/*
 * Sorts single readings into series in which one setting varies and the rest stay fixed, and
 * writes the series out as legend text and CSV. Record works out from the previous reading which
 * setting is moving, then continues a matching series or begins a new one. The computed points
 * come separately through SetComputed, which finds their series by the same matching. The current
 * series is held as an index into series_, which has to follow when the oldest series is removed.
 */
#include "CurveRecorder.h"

#include "Intensity.h"
#include "MeanIntensity.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace beugung {

// The free value is overwritten with the one stored in `fixed`, so only the other settings decide.
// A voltage series begun at 54 V also holds a reading at 60 V, but not one taken at another
// incidence angle.
bool Series::Holds(SettingKind kind, const ApparatusSetting& setting) const
{
    if (kind != axis)
        return false;
    ApparatusSetting same = setting;
    SetValue(same, axis, ValueOf(fixed, axis));
    return same == fixed;
}

const Series* CurveRecorder::Current() const
{
    // The pointer leads into the vector and may dangle once Record or Clear has changed it.
    return current_ ? &series_[*current_] : nullptr;
}

Series* CurveRecorder::Find(SettingKind axis, const ApparatusSetting& setting)
{
    for (Series& series : series_)
        if (series.Holds(axis, setting))
            return &series;
    return nullptr;
}

int CurveRecorder::FreeColor() const
{
    // Takes the smallest number not in use: with 0, 1 and 3 taken it is 2. The loop ends because
    // the list of series is finite.
    for (int color = 0;; ++color)
        if (std::none_of(series_.begin(), series_.end(), [&](const Series& s) { return s.colorIndex == color; }))
            return color;
}

namespace {

void Insert(std::vector<MeasuredPoint>& points, int value, double intensity)
{
    // Keeps the points in ascending order with one point per value; measuring a value again
    // replaces its intensity.
    const auto at = std::lower_bound(points.begin(), points.end(), value,
                                     [](const MeasuredPoint& p, int v) { return p.value < v; });
    if (at != points.end() && at->value == value)
        at->intensity = intensity;
    else
        points.insert(at, MeasuredPoint{value, intensity});
}

}  // namespace

CurveRecorder::Change CurveRecorder::Record(const ApparatusSetting& setting, double intensity)
{
    // The free setting: the one that changed since the last reading. When
    // none did (a new sensitivity, a change of crystal mode alone) the
    // current axis stays; at the first reading it is the detector angle.
    const Series* current = Current();
    SettingKind axis = current ? current->axis : SettingKind::Detector;
    // The current axis has priority: if it changed as well, it stays, and the other change leads
    // to a different series of the same axis. Otherwise the first changed setting in the order of
    // AllSettings becomes the axis. In a detector series, a step from 54 V to 60 V alone switches
    // to the voltage.
    if (last_) {
        bool axisChanged = false;
        std::optional<SettingKind> changed;
        for (const SettingDescription* description : AllSettings) {
            if (ValueOf(*last_, description->kind) == ValueOf(setting, description->kind))
                continue;
            if (description->kind == axis)
                axisChanged = true;
            else if (!changed)
                changed = description->kind;
        }
        if (!axisChanged && changed)
            axis = *changed;
    }

    Change change = Change::Point;
    Series* series = Find(axis, setting);
    if (series == nullptr) {
        // The oldest series makes room. The others move down by one, and the current index with
        // them. `current` must not be used from here on, as the erase moves the elements it points
        // to.
        if (series_.size() == MaxSeries) {
            series_.erase(series_.begin());
            if (current_ && *current_ > 0)
                --*current_;
        }
        Series fresh;
        fresh.axis = axis;
        fresh.fixed = setting;
        // Chosen after the removal, so the colour of the dropped series is free again.
        fresh.colorIndex = FreeColor();
        // The reading before this one, if it lies on the new series.
        if (last_ && fresh.Holds(axis, *last_))
            Insert(fresh.measured, ValueOf(*last_, axis), lastIntensity_);
        series_.push_back(std::move(fresh));
        // Fetched only after push_back, which may move the whole vector.
        series = &series_.back();
    }
    const std::size_t index = static_cast<std::size_t>(series - series_.data());
    // Going back to an earlier series counts as a change of series too, not just the start of a
    // new one.
    if (!current_ || *current_ != index)
        change = Change::Series;
    current_ = index;
    Insert(series->measured, ValueOf(setting, axis), intensity);
    // Stored last, because the steps above still need the previous reading.
    last_ = setting;
    lastIntensity_ = intensity;
    return change;
}

void CurveRecorder::Clear()
{
    // The last intensity may stay, as it is read only while last_ is set.
    series_.clear();
    current_.reset();
    last_.reset();
}

bool CurveRecorder::SetComputed(SettingKind axis, const ApparatusSetting& fixed, std::vector<ComputedPoint> points)
{
    // The series may have been dropped or cleared by the time its points arrive; they are then
    // discarded and the caller is told.
    Series* series = Find(axis, fixed);
    if (series == nullptr)
        return false;
    series->computed = std::move(points);
    return true;
}

std::string FixedSettingsText(const Series& series, std::string_view decimalSeparator)
{
    std::string text;
    for (const SettingDescription* description : {&VoltageSetting, &IncidenceSetting, &DetectorSetting}) {
        if (description->kind == series.axis)
            continue;
        text += std::string(description->legendPrefix) +
                ValueWithUnit(*description, ValueOf(series.fixed, description->kind), decimalSeparator) + ", ";
    }
    // The lattice always closes the text, so the comma after the last setting is never left
    // hanging.
    text += series.fixed.surfaceOnly ? "2D-Reflexionsgitter" : "Raumgitter";
    return text;
}

namespace {

std::string Number(double value, bool german)
{
    // to_chars writes the shortest digits that read back as the same double, independent of the
    // locale; 32 characters are enough for that.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), result.ptr);
    if (german)
        std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

}  // namespace

std::string SeriesCsv(const std::vector<Series>& series, bool german)
{
    // The German form uses the comma in its numbers, so the fields have to be separated by
    // semicolons.
    const char separator = german ? ';' : ',';
    const std::string decimal = german ? "," : ".";
    const auto line = [&](std::initializer_list<std::string> fields) {
        std::string text;
        for (const std::string& field : fields) {
            // The separator depends on text already being there, so the first field must not be
            // empty. Empty fields later in the row still get theirs, which keeps the columns
            // aligned.
            if (!text.empty())
                text += separator;
            text += field;
        }
        return text + "\n";
    };
    std::string text = line({"series", "axis", "source", "voltage", "incidence", "detector", "lattice", "intensity",
                             "intensity_raw", "mean_intensity", "mean_intensity_raw"});
    for (std::size_t i = 0; i < series.size(); ++i) {
        const Series& s = series[i];
        // Each row repeats the complete setting, with the free value put in for the point. `mean`
        // is null for measured points, which leaves the last two columns empty.
        const auto row = [&](int value, const char* source, double intensity, const double* mean) {
            ApparatusSetting setting = s.fixed;
            SetValue(setting, s.axis, value);
            return line({std::to_string(i + 1), std::string(Describe(s.axis).name), source,
                         ValueText(VoltageSetting, setting.voltage, decimal),
                         ValueText(IncidenceSetting, setting.incidence, decimal),
                         ValueText(DetectorSetting, setting.detector, decimal),
                         setting.surfaceOnly ? "surface" : "space", IntensityReadout(intensity, decimal),
                         Number(intensity, german), mean ? MeanIntensityReadout(*mean, decimal) : std::string(),
                         mean ? Number(*mean, german) : std::string()});
        };
        for (const MeasuredPoint& p : s.measured)
            text += row(p.value, "gemessen", p.intensity, nullptr);
        for (const ComputedPoint& p : s.computed)
            text += row(p.value, "berechnet", p.intensity, &p.meanIntensity);
    }
    return text;
}

}  // namespace beugung
