// The measured points of the window "Messkurve": every reading the simulation
// computes, sorted into series.
//
// A series has one free setting, the x-axis, and the others fixed together
// with the crystal mode. The free setting is the one the user changed last:
// moving the detector bar collects a polar curve at the voltage and incidence
// that stand; moving the voltage bar a curve against the voltage at that
// detector angle. A reading whose fixed settings differ from the current
// series' continues the series with those settings if there is one, or starts
// a new one. A new series takes over the reading before it when that fits,
// so the first step along a new axis already gives two points.
#pragma once

#include "Settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace beugung {

struct MeasuredPoint {
    int value = 0;           // the free setting, held units
    double intensity = 0;    // Intensity, as the model computed it
};

struct ComputedPoint {
    int value = 0;
    double intensity = 0;
    double meanIntensity = 0;  // MeanIntensity.h
};

struct Series {
    SettingKind axis = SettingKind::Detector;
    // The fixed settings; the free one holds its value of the first reading
    // and means nothing.
    ApparatusSetting fixed;
    int colorIndex = 0;                  // palette entry of the diagrams
    std::vector<MeasuredPoint> measured;  // sorted by value, one per value
    std::vector<ComputedPoint> computed;  // the whole range, once computed

    bool Holds(SettingKind kind, const ApparatusSetting& setting) const;
};

class CurveRecorder {
public:
    // Series are never dropped; a new one takes a colour that none of the
    // last ColorsApart - 1 series has, so that the newest ColorsApart series,
    // which the diagram shows, are told apart by colour.
    static constexpr std::size_t ColorsApart = 8;

    enum class Change {
        Point,   // a point of the current series added or renewed
        Series,  // a new current series, or another one made current
    };

    // Records the reading of `setting` with the intensity `intensity`.
    Change Record(const ApparatusSetting& setting, double intensity);

    // Forgets every series; the next reading starts afresh. Undo brings
    // them back.
    void Clear();
    // Whether there is a Clear to undo: one that removed points.
    bool CanUndo() const { return !undone_.empty(); }
    // The series every Clear since the last Undo removed, back in their
    // places before the series recorded since; a later series with the same
    // settings gives its points to the old one. Returns whether anything
    // came back.
    bool Undo();

    // The measured points of all series.
    std::size_t PointCount() const;
    // Grows with every change of what a file of the series would hold, so
    // that a window can tell whether it has been saved since.
    std::uint64_t Generation() const { return generation_; }

    const std::vector<Series>& AllSeries() const { return series_; }
    // The series the last reading went to; none before the first reading and
    // after Clear.
    const Series* Current() const;
    std::optional<ApparatusSetting> LastSetting() const { return last_; }

    // Stores a computed curve with the series of `axis` and `fixed`, if it
    // still exists. Returns whether it did.
    bool SetComputed(SettingKind axis, const ApparatusSetting& fixed, std::vector<ComputedPoint> points);

private:
    Series* Find(SettingKind axis, const ApparatusSetting& setting);
    int FreeColor() const;

    std::vector<Series> series_;
    std::optional<std::size_t> current_;
    std::optional<ApparatusSetting> last_;
    double lastIntensity_ = 0;
    std::vector<Series> undone_;
    std::uint64_t generation_ = 0;
};

// The fixed settings of a series in words, for legends and the CSV:
// "U = 54 V, Einfallswinkel 0°, 2D-Reflexionsgitter".
std::string FixedSettingsText(const Series& series, std::string_view decimalSeparator = ",");

// Every point of every series, measured and computed, one line each. With
// `german` the fields are separated by ';', numbers carry a decimal comma and
// heads and words are German, as German spreadsheet programs and pupils read
// them; otherwise ',', a point and the English column names scripts read.
std::string SeriesCsv(const std::vector<Series>& series, bool german);

}  // namespace beugung
