/*
 * Sorts readings into series, keeps the points of a series in order of value, and writes the
 * series as legend text and CSV. Record works out which setting was varied, looks up or creates
 * the series, and inserts the point. Clear sets the series aside and Undo merges them with what
 * was recorded in between. The current series is kept as an index, because pointers into series_
 * do not survive its growth.
 */
#include "CurveRecorder.h"

#include "GermanCsv.h"
#include "Intensity.h"
#include "MeanIntensity.h"
#include "NumberFormat.h"
#include "Refraction.h"

#include <algorithm>

namespace beugung {

bool Series::Holds(SettingKind kind, const ApparatusSetting& setting) const
{
    if (kind != axis)
        return false;
    // Overwrites the free setting in a copy with the value stored in fixed, so the comparison
    // ignores it. If fixed has detector 500, a reading with detector 300 and otherwise equal
    // settings becomes 500 and matches.
    ApparatusSetting same = setting;
    SetValue(same, axis, ValueOf(fixed, axis));
    return same == fixed;
}

// The pointer holds until series_ next grows or is replaced, so callers should not keep it across
// Record, Clear or Undo.
const Series* CurveRecorder::Current() const
{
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
    // Looks at no more than the newest seven series, which can occupy at most seven colours, so
    // the loop ends at 7 at the latest. With colours 0 to 7 given to eight series, the last seven
    // hold 1 to 7 and the ninth gets 0 again.
    const std::size_t recent = std::min(series_.size(), ColorsApart - 1);
    const auto from = series_.end() - static_cast<std::ptrdiff_t>(recent);
    for (int color = 0;; ++color)
        if (std::none_of(from, series_.end(), [&](const Series& s) { return s.colorIndex == color; }))
            return color;
}

std::size_t CurveRecorder::PointCount() const
{
    std::size_t points = 0;
    for (const Series& series : series_)
        points += series.measured.size();
    return points;
}

namespace {

void Insert(std::vector<MeasuredPoint>& points, int value, double intensity)
{
    // Finds the first point whose value is not smaller, which keeps the order and one point per
    // value. With points at 10, 20 and 30, a reading at 20 replaces the intensity there, and one
    // at 25 goes in before 30.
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
    if (last_) {
        bool axisChanged = false;
        std::optional<SettingKind> changed;
        // Compares with the last reading setting by setting. If several changed at once, the
        // current axis wins when it is among them; otherwise the first changed one in the order of
        // AllSettings becomes the axis.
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
        Series fresh;
        fresh.axis = axis;
        fresh.fixed = setting;
        // Asked before the new series is in series_, so its own default colour 0 does not count as
        // taken.
        fresh.colorIndex = FreeColor();
        // The reading before this one, if it lies on the new series.
        if (last_ && fresh.Holds(axis, *last_))
            Insert(fresh.measured, ValueOf(*last_, axis), lastIntensity_);
        // Growth can move the elements, so `current` must not be used from here on; the comparison
        // below goes by index instead.
        series_.push_back(std::move(fresh));
        series = &series_.back();
    }
    const std::size_t index = static_cast<std::size_t>(series - series_.data());
    if (!current_ || *current_ != index)
        change = Change::Series;
    current_ = index;
    Insert(series->measured, ValueOf(setting, axis), intensity);
    // Updated after the takeover above, which still needs the previous reading and its intensity.
    last_ = setting;
    lastIntensity_ = intensity;
    ++generation_;
    return change;
}

void CurveRecorder::Clear()
{
    // What an earlier Clear removed stays undoable with what this one
    // removes: a second "Löschen" must not drop the first one's points
    // without a word.
    if (PointCount() > 0) {
        // Merges the series set aside earlier with the present ones before both are set aside
        // together. After clearing 3 points, recording 2 at other settings and clearing again, one
        // Undo brings back 5. With no points to remove, undone_ is left as it is.
        Undo();
        undone_ = std::move(series_);
    }
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    series_.clear();
    current_.reset();
    // Without a last reading, the next one starts on the detector axis and takes over no earlier
    // point.
    last_.reset();
    ++generation_;
}

bool CurveRecorder::Undo()
{
    if (undone_.empty())
        return false;
    // The series recorded since the Clear are set aside so that the old ones regain their former
    // positions; the newer ones are then merged in or appended.
    std::vector<Series> since = std::move(series_);
    const std::optional<std::size_t> currentSince = current_;
    series_ = std::move(undone_);
    undone_.clear();
    current_.reset();
    for (std::size_t i = 0; i < since.size(); ++i) {
        Series& later = since[i];
        Series* old = Find(later.axis, later.fixed);
        if (old == nullptr) {
            // The colour was picked while the old series were absent, so it is picked again among
            // the restored ones.
            later.colorIndex = FreeColor();
            series_.push_back(std::move(later));
            old = &series_.back();
        } else {
            // Where both have a point at the same value, the later intensity replaces the old one.
            for (const MeasuredPoint& p : later.measured)
                Insert(old->measured, p.value, p.intensity);
            if (!later.computed.empty())
                old->computed = std::move(later.computed);
        }
        // The current series may have moved to another position; the index is taken after
        // push_back, when `old` points into the vector as it now stands.
        if (currentSince && *currentSince == i)
            current_ = static_cast<std::size_t>(old - series_.data());
    }
    // If nothing was recorded since the Clear, the last restored series becomes the current one.
    if (!current_ && !series_.empty())
        current_ = series_.size() - 1;
    ++generation_;
    return true;
}

bool CurveRecorder::SetComputed(SettingKind axis, const ApparatusSetting& fixed, std::vector<ComputedPoint> points)
{
    // The series may have been cleared while its curve was being computed; the points are then
    // dropped and the generation stays.
    Series* series = Find(axis, fixed);
    if (series == nullptr)
        return false;
    series->computed = std::move(points);
    ++generation_;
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
    text += series.fixed.surfaceOnly ? "2D-Reflexionsgitter" : "Raumgitter";
    if (series.fixed.innerPotential != 0)
        text += ", V\u2080 = " + InnerPotentialText(series.fixed.innerPotential, decimalSeparator) + " V";
    return text;
}

namespace {

std::string Number(double value, bool german)
{
    std::string text = ShortestText(value);
    if (german)
        std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

}  // namespace

std::string SeriesCsv(const std::vector<Series>& series, bool german)
{
    const char separator = german ? ';' : ',';
    const std::string decimal = german ? "," : ".";
    // The separator goes in once text is no longer empty, so the first field must have content, as
    // the heads and the row number do. Later fields may be empty and still keep their column.
    const auto line = [&](std::initializer_list<std::string> fields) {
        std::string text;
        for (const std::string& field : fields) {
            if (!text.empty())
                text += separator;
            text += field;
        }
        return text + "\n";
    };
    const auto head = [](const SettingDescription& setting) {
        return std::string(setting.noun) + " in " + std::string(setting.unitName);
    };
    // The inner potential's column only where a series has one, so that the
    // files of series without it stay as they were.
    const bool refracted = std::any_of(series.begin(), series.end(),
                                       [](const Series& s) { return s.fixed.innerPotential != 0; });
    // Adds the optional column inside the crystal field, separator included, since the list of
    // fields is fixed. Head and rows both go through here, so their column counts agree.
    const auto potential = [&](const std::string& field) {
        return refracted ? std::string(1, separator) + field : std::string();
    };
    std::string text =
        german ? std::string(Utf8ByteOrderMark) + line({"Reihe", "Achse", "Quelle", head(VoltageSetting), head(IncidenceSetting), head(DetectorSetting),
                       "Kristall" + potential("Inneres Potential in V"), "Intensit\u00E4t",
                       "Intensit\u00E4t ungerundet", "zeitlich gemittelt", "zeitlich gemittelt ungerundet"})
               : line({"series", "axis", "source", "voltage", "incidence", "detector",
                       "lattice" + potential("inner_potential"), "intensity", "intensity_raw", "mean_intensity",
                       "mean_intensity_raw"});
    for (std::size_t i = 0; i < series.size(); ++i) {
        const Series& s = series[i];
        const auto row = [&](int value, const char* source, double intensity, const double* mean) {
            // Puts the point's value in place of the free setting, so that a row states all three
            // settings by itself. Measured points pass no mean, which leaves their last two
            // columns empty but present.
            ApparatusSetting setting = s.fixed;
            SetValue(setting, s.axis, value);
            const SettingDescription& axis = Describe(s.axis);
            return line({std::to_string(i + 1), std::string(german ? axis.noun : axis.name), source,
                         ValueText(VoltageSetting, setting.voltage, decimal),
                         ValueText(IncidenceSetting, setting.incidence, decimal),
                         ValueText(DetectorSetting, setting.detector, decimal),
                         (german ? (setting.surfaceOnly ? "Oberfl\u00E4che" : "Raumgitter")
                                 : (setting.surfaceOnly ? "surface" : "space")) +
                             potential(InnerPotentialText(setting.innerPotential, decimal)),
                         IntensityReadout(intensity, decimal),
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
