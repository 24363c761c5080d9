/*
 * Turns the recorded series into what the window shows, prints and speaks, and runs the computing
 * of curves. Chosen is the common starting point: the series the user picked, or else the current
 * one, decides the axis, the diagram, the table and the texts. A computed curve is requested by
 * StartComputing, comes back through Finish, either directly or by way of Step and Append, and is
 * stored in the recorder. Clear, Undo and Reset drop the choice, because it is a position in the
 * list of series and would then point elsewhere.
 */
#include "CurveSession.h"

#include "SpokenText.h"

#include "CurveAnalysis.h"
#include "Experiment1927.h"
#include "Intensity.h"
#include "Scale.h"

#include <algorithm>
#include <cmath>

namespace beugung {

namespace {

// The range an axis spans for `low` .. `high`, out to round ticks; a single
// value gets a few steps of the setting on either side.
std::pair<double, double> RoundRange(double low, double high, const SettingDescription& setting)
{
    const double whole = Shown(setting, setting.max) - Shown(setting, setting.min);
    if (high - low < 1e-9) {
        // Converts the step from held to shown units: a largeChange of 10 at 10 units per shown
        // one gives 5 on either side. Without this the range would have no width to divide into
        // ticks.
        const double reach = 5.0 * setting.largeChange / setting.unitsPerShown;
        low -= reach;
        high += reach;
    }
    const double step = plot::style::NiceStep(high - low, 10);
    // Rounds outwards, so 12 to 47 with a step of 5 becomes 10 to 50. The 1e-9 keeps a value that
    // floating point puts a hair beside its tick from moving a whole step further: 1.9999999999
    // steps still counts as 2.
    low = std::floor(low / step + 1e-9) * step;
    high = std::ceil(high / step - 1e-9) * step;
    // Rounding outwards or widening a single value can pass the limits of the setting, so the
    // range is cut back to them.
    low = std::max(low, Shown(setting, setting.min));
    high = std::min(high, Shown(setting, setting.max));
    if (high - low > whole)
        return {Shown(setting, setting.min), Shown(setting, setting.max)};
    return {low, high};
}

std::string Points(std::size_t count)
{
    return count == 1 ? std::string("1 Punkt") : std::to_string(count) + " Punkte";
}

}  // namespace

// The listener hears of a reading after it has been recorded. A further point in the current
// series leaves the user's choice alone.
CurveRecorder::Change CurveSession::Record(const ApparatusSetting& setting, double intensity)
{
    const CurveRecorder::Change change = recorder_.Record(setting, intensity);
    if (listener_)
        listener_->Recorded(setting, intensity);
    if (change == CurveRecorder::Change::Series)
        chosen_.reset();  // the new current series is the one to read off
    return change;
}

const Series* CurveSession::Chosen() const
{
    const auto& all = recorder_.AllSeries();
    // A choice past the end of the list falls back to the current series.
    if (chosen_ && *chosen_ < all.size())
        return &all[*chosen_];
    return recorder_.Current();
}

std::optional<std::size_t> CurveSession::ChosenIndex() const
{
    const Series* chosen = Chosen();
    if (chosen == nullptr)
        return std::nullopt;
    // Pointer subtraction is valid here because Chosen returns an element of this same vector.
    return static_cast<std::size_t>(chosen - recorder_.AllSeries().data());
}

void CurveSession::Choose(std::size_t index)
{
    if (index < recorder_.AllSeries().size())
        chosen_ = index;
}

// Lists the series that share the chosen one's axis, oldest first, and cuts the list to the newest
// ShownSeries. alongCount, if given, receives the number before the cut, which the texts about
// hidden series need.
std::vector<const Series*> CurveSession::ShownAlong(std::size_t* alongCount) const
{
    const Series* chosen = Chosen();
    const SettingKind axis = chosen ? chosen->axis : SettingKind::Detector;
    std::vector<const Series*> along;
    for (const Series& series : recorder_.AllSeries())
        if (series.axis == axis)
            along.push_back(&series);
    if (alongCount)
        *alongCount = along.size();
    if (along.size() > ShownSeries) {
        const bool chosenIncluded = std::find(along.end() - ShownSeries, along.end(), chosen) != along.end();
        along.erase(along.begin(), along.end() - static_cast<std::ptrdiff_t>(ShownSeries));
        // The chosen series takes the place of the oldest one kept. If three could be shown and
        // the first of five were chosen, 3, 4 and 5 would remain and 3 would give way, leaving 1,
        // 4 and 5.
        if (!chosenIncluded && chosen)
            along.front() = chosen;
    }
    return along;
}

// Builds the diagram in steps: choose the series, set titles and axes, span the range over their
// points, add the curves, and mark the last reading. With onlyChosen the range covers the chosen
// series alone, and the note on the number of series is left out.
plot::PlotContent CurveSession::Content(bool onlyChosen) const
{
    const Series* chosen = Chosen();
    const Series* current = recorder_.Current();
    const SettingKind axis = chosen ? chosen->axis : SettingKind::Detector;
    const SettingDescription& description = Describe(axis);

    // The newest series along this axis, the chosen one always among them.
    std::size_t alongCount = 0;
    std::vector<const Series*> along = ShownAlong(&alongCount);
    if (onlyChosen && chosen != nullptr) {
        along = {chosen};
        alongCount = 1;
    }

    plot::PlotContent content;
    content.kind = axis == SettingKind::Detector ? plot::PlotKind::Polar : plot::PlotKind::Cartesian;
    content.title = std::string(description.plotTitle);
    content.subtitle = std::string(SubtitleOnScreen);
    if (alongCount > ShownSeries)
        content.subtitle += " \u2013 " + std::to_string(alongCount) + " Reihen, die neuesten " +
                            std::to_string(ShownSeries) + " gezeigt";
    content.xLabel = std::string(description.label) + " in " + std::string(description.unitName);
    content.yLabel = "Intensit\u00E4t";
    content.logarithmic = Logarithmic;
    content.segmentStrokes = true;
    if (chosen && axis == SettingKind::Detector) {
        content.beamAngle = chosen->fixed.incidence;
        // A detector series where the beam of 1927 was measured: its direction.
        if (chosen->fixed.voltage == MeasuredBeamVoltage && chosen->fixed.incidence == MeasuredBeamIncidence) {
            // The detector angle is held in tenths of a degree but drawn in degrees: 500 would
            // stand at 50.
            content.referenceAngle = MeasuredBeamDetector / 10.0;
            content.referenceLabel = MeasuredBeamLabel;
        }
    }

    // The axes span what is shown.
    double low = INFINITY;
    double high = -INFINITY;
    const auto take = [&](int value) {
        low = std::min(low, Shown(description, value));
        high = std::max(high, Shown(description, value));
    };
    for (const Series* series : along) {
        for (const MeasuredPoint& p : series->measured)
            take(p.value);
        for (const ComputedPoint& p : series->computed)
            take(p.value);
    }
    if (low <= high) {
        auto [from, to] = RoundRange(low, high, description);
        content.xMin = from;
        content.xMax = to;
        // A range that reaches from -90 to 90 is drawn as the full half circle, without a sector.
        if (content.kind == plot::PlotKind::Polar && (from > -90 || to < 90)) {
            // A narrower sector than this would be all rim and no angle.
            constexpr double NarrowestSector = 30;
            if (to - from < NarrowestSector) {
                // Widens about the middle, which is held between -75 and 75 so that the sector
                // stays within -90 to 90. 40 to 50 becomes 30 to 60; 80 to 90 has its middle moved
                // from 85 to 75 and becomes 60 to 90.
                const double middle = std::clamp((from + to) / 2, -90 + NarrowestSector / 2, 90 - NarrowestSector / 2);
                from = std::floor((middle - NarrowestSector / 2) / 5) * 5;
                to = std::ceil((middle + NarrowestSector / 2) / 5) * 5;
            }
            content.sector = std::pair{from, to};
            // The x range is set again because the sector may just have been widened.
            content.xMin = from;
            content.xMax = to;
        }
    } else {
        content.xMin = Shown(description, description.min);
        content.xMax = Shown(description, description.max);
    }

    for (const Series* series : along) {
        const std::string settings = FixedSettingsText(*series);
        if (!series->computed.empty()) {
            // Gets no label of its own: the measured curve of the same series follows in the same
            // colour and carries the settings.
            plot::PlotCurve computed;
            computed.colorIndex = series->colorIndex;
            for (const ComputedPoint& p : series->computed)
                computed.points.push_back({Shown(description, p.value), ReadoutUnits(p.intensity)});
            content.curves.push_back(std::move(computed));
            if (ShowsMean) {
                plot::PlotCurve mean;
                mean.label = "zeitlich gemittelt, " + settings;
                mean.colorIndex = series->colorIndex;
                mean.dashed = true;
                mean.light = true;
                for (const ComputedPoint& p : series->computed)
                    mean.points.push_back({Shown(description, p.value), ReadoutUnits(p.meanIntensity)});
                if (const auto peak = MeanPeak(*series))
                    mean.peak = plot::Point{Shown(description, peak->value), ReadoutUnits(peak->intensity)};
                content.curves.push_back(std::move(mean));
            }
        }
        plot::PlotCurve measured;
        measured.label = settings;
        measured.colorIndex = series->colorIndex;
        measured.pointMarks = true;
        // Marks the series that readings currently go to, which need not be the chosen one.
        measured.live = series == current;
        measured.points.reserve(series->measured.size());
        for (const MeasuredPoint& p : series->measured)
            measured.points.push_back({Shown(description, p.value), ReadoutUnits(p.intensity)});
        if (const auto peak = MeasuredPeak(*series))
            measured.peak = plot::Point{Shown(description, peak->value), ReadoutUnits(peak->intensity)};
        // A voltage series where the beam of 1927 was measured: its voltage
        // as a reference line.
        if (series->axis == SettingKind::Voltage && series->fixed.detector == MeasuredBeamDetector &&
            series->fixed.incidence == MeasuredBeamIncidence) {
            measured.markX = MeasuredBeamVoltage;
            measured.markLabel = MeasuredBeamLabel;
        }
        content.curves.push_back(std::move(measured));
    }

    // Marks the last reading if the current series lies along the axis shown; its value would mean
    // nothing on another axis. The binary search relies on the points being sorted by value.
    if (current && current->axis == axis && recorder_.LastSetting()) {
        const ApparatusSetting last = *recorder_.LastSetting();
        const auto at = std::lower_bound(current->measured.begin(), current->measured.end(), ValueOf(last, axis),
                                         [](const MeasuredPoint& p, int v) { return p.value < v; });
        if (at != current->measured.end())
            content.current = plot::Point{Shown(description, at->value), ReadoutUnits(at->intensity)};
        content.currentColorIndex = current->colorIndex;
    }
    return content;
}

// Works on its own copy and takes out what belongs to the live window: the marks of the current
// reading and of the cursor.
plot::PlotContent CurveSession::PictureContent(plot::PlotContent content)
{
    content.current.reset();
    content.cursor.reset();
    if (content.subtitle.compare(0, SubtitleOnScreen.size(), SubtitleOnScreen) == 0)
        content.subtitle.replace(0, SubtitleOnScreen.size(), SubtitleInPictures);
    // Files are not redrawn while dragging: round joins.
    content.segmentStrokes = false;
    return content;
}

std::string CurveSession::MaximumText() const
{
    // Joins up to three parts with "; ": the peak, the peak of the time average, and the mirror
    // peak. Each part may be missing, so a later one checks whether text is still empty before
    // adding the separator.
    const Series* chosen = Chosen();
    if (chosen == nullptr)
        return {};
    // A computed curve knows the maximum better than the few points read by hand.
    const auto peak = chosen->computed.empty() ? MeasuredPeak(*chosen) : ComputedPeak(*chosen);
    const auto mirror = MirrorPeak(*chosen);
    std::string text;
    if (peak)
        text = PeakText(*chosen, *peak);
    if (ShowsMean)
        if (const auto mean = MeanPeak(*chosen))
            text += (text.empty() ? "" : "; ") + std::string("zeitlich gemittelt: ") + PeakText(*chosen, *mean);
    if (mirror)
        text += (text.empty() ? std::string("Maximum: ") : std::string("; ")) + MirrorText(*chosen, *mirror);
    return text;
}

// Takes the first peak found, in the order time average, computed or measured curve, mirror peak.
// Once a curve is computed, the measured peak is not consulted, even if the computed curve has
// none. The calls need the namespace in front, because this method's name hides the free function.
std::string CurveSession::EvaluationText() const
{
    const Series* chosen = Chosen();
    if (chosen == nullptr)
        return {};
    // The time average where it is shown: the instantaneous curve beats
    // with the crystal's oscillation about the grating's maximum.
    if (ShowsMean)
        if (const auto mean = MeanPeak(*chosen))
            return beugung::EvaluationText(*chosen, *mean, false);
    if (!chosen->computed.empty()) {
        if (const auto peak = ComputedPeak(*chosen))
            return beugung::EvaluationText(*chosen, *peak, false);
    } else if (const auto peak = MeasuredPeak(*chosen)) {
        return beugung::EvaluationText(*chosen, *peak, true);
    }
    if (const auto mirror = MirrorPeak(*chosen))
        return beugung::EvaluationText(*chosen, *mirror, true);
    return {};
}

std::vector<std::string> CurveSession::SeriesNames() const
{
    const auto& all = recorder_.AllSeries();
    std::vector<std::string> names;
    names.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        names.push_back(std::to_string(i + 1) + ": " + FixedSettingsText(all[i]) + " \u2013 " +
                        Points(all[i].measured.size()));
    return names;
}

std::string CurveSession::TableHead(int column) const
{
    if (column == 1)
        return "Intensit\u00E4t";
    if (column == 2)
        return "Quelle";
    // Column 0, like a number other than 1 and 2, gets the head of the chosen axis.
    const Series* chosen = Chosen();
    const SettingDescription& setting = Describe(chosen ? chosen->axis : SettingKind::Detector);
    return std::string(setting.noun) + " in " + std::string(setting.unitName);
}

std::vector<CurveTableRow> CurveSession::TableRows(bool withComputed) const
{
    std::vector<CurveTableRow> rows;
    const Series* chosen = Chosen();
    if (chosen == nullptr)
        return rows;
    rows.reserve(chosen->measured.size() + (withComputed ? chosen->computed.size() : 0));
    for (const MeasuredPoint& p : chosen->measured)
        rows.push_back(TableRow(chosen->axis, p));
    // Computed rows follow the measured ones and are marked as such, so the index of a measured
    // point is also its row.
    if (withComputed)
        for (const ComputedPoint& p : chosen->computed) {
            CurveTableRow row = TableRow(chosen->axis, {p.value, p.intensity});
            row.computed = true;
            rows.push_back(std::move(row));
        }
    return rows;
}

CurveTableRow CurveSession::TableRow(SettingKind axis, const MeasuredPoint& point)
{
    return {ValueText(Describe(axis), point.value, ","), IntensityReadout(point.intensity, ",")};
}

std::string CurveSession::CountText() const
{
    // Asks ShownAlong just for the count before the cut; the list itself is not used.
    std::size_t along = 0;
    ShownAlong(&along);
    const std::size_t series = recorder_.AllSeries().size();
    std::string text = Points(recorder_.PointCount()) +
                       (series == 1 ? std::string(" in 1 Reihe") : " in " + std::to_string(series) + " Reihen");
    if (along > ShownSeries)
        text += "; im Diagramm " + std::to_string(along) + " Reihen, die neuesten " + std::to_string(ShownSeries) +
                " gezeigt";
    return text;
}

std::string CurveSession::DiagramDescription(std::string_view title,
                                             std::optional<std::pair<double, double>> shown) const
{
    std::string spoken = std::string(title) + ". ";
    const Series* chosen = Chosen();
    if (chosen == nullptr)
        return spoken + "Noch keine Messpunkte.";
    const SettingDescription& description = Describe(chosen->axis);
    // ChosenIndex has a value whenever Chosen is not null, so it can be dereferenced here.
    // Counting starts at 1, as in SeriesNames.
    spoken += "Reihe " + std::to_string(*ChosenIndex() + 1) + ": " + FixedSettingsText(*chosen) + ", " +
              Points(chosen->measured.size()) + ". ";
    if (shown) {
        // Whole numbers are read without decimals, others with one: 30 has none, 12.5 keeps its
        // half.
        const auto number = [](double v) { return plot::style::FormatNumber(v, v == std::round(v) ? 0 : 1); };
        spoken += std::string(description.noun) + " von " + number(shown->first) + " bis " + number(shown->second) +
                  " " + std::string(description.unitName) + ". ";
    }
    // Heard, not seen: the formulas and units in words.
    return ForTheEar(spoken + MaximumText() + ". " + EvaluationText());
}

std::string CurveSession::ClearQuestion() const
{
    const std::size_t points = recorder_.PointCount();
    return points == 1 ? std::string("Den Messpunkt l\u00F6schen?")
                       : "Alle " + std::to_string(points) + " Messpunkte l\u00F6schen?";
}

std::size_t CurveSession::Clear()
{
    // Counted before the recorder is emptied, since the caller gets the number of points removed.
    // With none, a running computation goes on and the listener hears nothing.
    const std::size_t points = recorder_.PointCount();
    if (points == 0)
        return 0;
    // The run is stopped first; otherwise its curve could arrive later and attach itself to a
    // series started anew with the same settings.
    runner_->Cancel();
    recorder_.Clear();
    chosen_.reset();
    if (listener_)
        listener_->Cleared();
    return points;
}

std::string CurveSession::ClearedText(std::size_t points)
{
    return std::to_string(points) + " Messpunkte gel\u00F6scht \u2013 \u201ER\u00FCckg\u00E4ngig\u201C holt sie zur\u00FCck";
}

bool CurveSession::Undo()
{
    if (!recorder_.Undo())
        return false;
    // The restored series stand before the newer ones, so an index chosen since the Clear may now
    // name a different series.
    chosen_.reset();
    if (listener_)
        listener_->Undone();
    return true;
}

bool CurveSession::Unsaved() const
{
    // A single point does not count as unsaved. Beyond that, the generation shows whether
    // something changed since MarkSaved, computed curves included.
    return recorder_.PointCount() > 1 && recorder_.Generation() != savedGeneration_;
}

std::string CurveSession::SavedText(std::string_view where, bool picture)
{
    return "Gespeichert: " + std::string(where) + (picture ? " (die Messwerte selbst nur als CSV)" : "");
}

std::string CurveSession::ComputingText(const Series& series)
{
    return "Berechne die Kurve bei " + FixedSettingsText(series) + " \u2026";
}

// Hands the chosen series' axis and fixed settings to the runner and returns at once with true;
// that says a run was started, not that a curve is there.
bool CurveSession::StartComputing()
{
    const Series* series = Chosen();
    if (series == nullptr)
        return false;
    runner_->Start(series->axis, series->fixed);
    return true;
}

bool CurveSession::Step(int points)
{
    CurveStepper& stepper = stepped_.stepper;
    if (!stepper.Running())
        return false;
    stepper.Step(points);
    // With no points to add, Append merely checks whether the curve is complete and, if so,
    // finishes it. The result is true for the step that completes the curve.
    return Append({});
}

bool CurveSession::Append(const std::vector<ComputedPoint>& points)
{
    CurveStepper& stepper = stepped_.stepper;
    // Points that arrive when no run is going on are dropped, for instance after a cancel.
    if (!stepper.Running())
        return false;
    for (const ComputedPoint& point : points)
        stepper.Append(point);
    if (!stepper.Complete())
        return false;
    // Axis and settings are copied before TakePoints, so Finish does not depend on what the
    // stepper holds after giving up its points.
    const SettingKind axis = stepper.Axis();
    const ApparatusSetting fixed = stepper.Fixed();
    Finish(axis, fixed, stepper.TakePoints());
    return true;
}

CurveSession::Buttons CurveSession::Enabled(bool computing, bool mapComputing) const
{
    Buttons buttons;
    // A running map blocks cancelling no less than a curve does, but leaves the start of a curve
    // enabled.
    buttons.compute = !computing && Chosen() != nullptr;
    buttons.cancel = computing || mapComputing;
    buttons.undo = CanUndo();
    buttons.clear = recorder_.PointCount() > 0;
    return buttons;
}

plot::PlotContent CurveSession::PrintContent(const PrintRequest& request) const
{
    // The request asks for the series along the axis, Content for the chosen one alone, hence the
    // negation.
    return PictureContent(Content(!request.allAlongAxis));
}

std::string CurveSession::PrintHeading(const PrintRequest& request)
{
    std::string heading;
    // Leaves out empty entries together with their label. With no group given, name and date stand
    // side by side, separated by three spaces.
    const auto add = [&](std::string_view label, const std::string& value) {
        if (value.empty())
            return;
        if (!heading.empty())
            heading += "   ";
        heading += std::string(label) + ": " + value;
    };
    add("Name", request.name);
    add("Klasse", request.group);
    add("Datum", request.date);
    return heading;
}

std::vector<std::string> CurveSession::PrintLines() const
{
    const Series* chosen = Chosen();
    if (chosen == nullptr)
        return {};
    std::vector<std::string> lines{FixedSettingsText(*chosen) + " \u2013 " + MaximumText()};
    // The evaluation may be empty, and then gets no blank line in print.
    if (std::string evaluation = EvaluationText(); !evaluation.empty())
        lines.push_back(std::move(evaluation));
    return lines;
}

// Answers and remembers in one call: a caller that gets true has to compute the map, because
// asking again with the same settings gives false. Voltage and detector angle are not compared, so
// moving those alone needs no new map.
bool CurveSession::MapNeededFor(const ApparatusSetting& setting)
{
    const std::tuple wanted{setting.incidence, setting.surfaceOnly, setting.innerPotential};
    if (mapFor_ == wanted)
        return false;
    mapFor_ = wanted;
    return true;
}

std::string CurveSession::DiagramDescription(const plot::PlotContent& shown) const
{
    std::optional<std::pair<double, double>> range;
    // A full polar diagram passes no range, and the description then leaves out the sentence about
    // it.
    if (shown.kind == plot::PlotKind::Cartesian || shown.sector)
        range = std::pair{shown.xMin, shown.xMax};
    return DiagramDescription(shown.title, range);
}

void CurveSession::Finish(SettingKind axis, const ApparatusSetting& fixed, std::vector<ComputedPoint> points)
{
    // The listener has to come first, because the points are moved into the recorder afterwards.
    if (listener_)
        listener_->Computed(axis, fixed, points);
    recorder_.SetComputed(axis, fixed, std::move(points));
}

void CurveSession::MarkSaved()
{
    savedGeneration_ = recorder_.Generation();
    if (listener_)
        listener_->Saved();
}

// Starts over more thoroughly than Clear: the new recorder has nothing to undo, and the listener
// is not told. Its generation begins at 0, which savedGeneration_ has to match.
void CurveSession::Reset()
{
    runner_->Cancel();
    recorder_ = CurveRecorder();
    chosen_.reset();
    savedGeneration_ = 0;
}

}  // namespace beugung
