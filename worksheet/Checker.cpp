/*
 * Judges what a pupil typed, chose or did at the apparatus and gives a verdict with its reason.
 * For a value, the answer is parsed and its unit looked up, then the expected number comes from
 * ModelValue or, for a measured maximum, from the peak of the pupil's own series. FindSeries picks
 * that series, Shortfall says what it lacks and SpanOf sums it up, in this order, as SpanOf needs
 * a series with points. CheckAction and WorkDone use the same search, so progress line and verdict
 * speak of the same series.
 */
#include "Checker.h"

#include "Geometry.h"
#include "Grating.h"
#include "Intensity.h"
#include "WorksheetTexts.h"

#include <algorithm>
#include <cmath>

namespace beugung::worksheet {

namespace {

constexpr Extended Radians(Extended degrees) { return degrees * Pi / 180; }

Extended IncidenceRadians(const ApparatusSetting& s) { return Radians(Shown(IncidenceSetting, s.incidence)); }
Extended DetectorRadians(const ApparatusSetting& s) { return Radians(Shown(DetectorSetting, s.detector)); }

// A series of the lab along `axis` whose fixed settings the wish allows:
// the one with the most points in from..to.
const LabSeries* FindSeries(const LabState& lab, SettingKind axis, const SettingWish& wish, int from, int to)
{
    const LabSeries* best = nullptr;
    std::size_t bestCount = 0;
    for (const LabSeries& series : lab.series) {
        if (series.axis != axis || series.points.empty())
            continue;
        ApparatusSetting fixed = series.fixed;
        // The wish says nothing about the free setting.
        SettingWish others = wish;
        switch (axis) {
        case SettingKind::Voltage: others.voltage.reset(); break;
        case SettingKind::Detector: others.detector.reset(); break;
        case SettingKind::Incidence: others.incidence.reset(); break;
        }
        if (!others.Matches(fixed))
            continue;
        const std::size_t inRange = static_cast<std::size_t>(std::count_if(
            series.points.begin(), series.points.end(), [&](const LabPoint& p) { return p.value >= from && p.value <= to; }));
        // The first match is taken even with no point in range: Shortfall can then say where the
        // series starts or ends instead of claiming there is none. Later ones must have more
        // points, so a tie keeps the earlier series.
        if (!best || inRange > bestCount) {
            best = &series;
            bestCount = inRange;
        }
    }
    return best;
}

// low and high cover the whole series, also points outside the asked range, while inRange and peak
// look at the range alone.
struct Span {
    int low = 0;
    int high = 0;
    int inRange = 0;
    std::optional<int> peak;  // the highest point in range
    int gap = 0;              // the wider step from the peak to its neighbours
};

// Needs at least one point, which FindSeries sees to. Points may come in any order, hence the
// searches instead of a look at the neighbouring index.
Span SpanOf(const LabSeries& series, int from, int to)
{
    Span span{series.points.front().value, series.points.front().value, 0, std::nullopt, 0};
    double highest = -1;
    for (const LabPoint& p : series.points) {
        span.low = std::min(span.low, p.value);
        span.high = std::max(span.high, p.value);
        if (p.value < from || p.value > to)
            continue;
        ++span.inRange;
        // Of equally high points the lowest value wins, whatever the order of recording. With
        // highest at -1, a reading of 0 can still be the peak.
        if (p.intensity > highest || (p.intensity == highest && p.value < *span.peak)) {
            highest = p.intensity;
            span.peak = p.value;
        }
    }
    if (span.peak) {
        std::optional<int> below;
        std::optional<int> above;
        for (const LabPoint& p : series.points) {
            // Neighbours may lie outside from..to, and a second point at the peak's own value is
            // passed over. Points at 50, 54 and 60 with the peak at 54 give steps of 4 and 6, so
            // gap is 6; a missing neighbour adds nothing.
            if (p.value < *span.peak && (!below || p.value > *below))
                below = p.value;
            if (p.value > *span.peak && (!above || p.value < *above))
                above = p.value;
        }
        if (below)
            span.gap = std::max(span.gap, *span.peak - *below);
        if (above)
            span.gap = std::max(span.gap, *above - *span.peak);
    }
    return span;
}

// The widest step about a maximum that still finds it: the peaks of the
// surface grating are some volts and about two degrees wide.
int FinestNeeded(SettingKind axis)
{
    switch (axis) {
    case SettingKind::Voltage: return 2;    // V
    case SettingKind::Detector: return 10;  // tenths of a degree
    case SettingKind::Incidence: break;
    }
    return 2;  // degrees
}

// Why the series does not yet cover from..to; none when it does.
std::optional<std::string> Shortfall(const LabSeries* series, SettingKind axis, const SettingWish& wish, int from,
                                     int to, int points)
{
    const SettingDescription& setting = Describe(axis);
    if (!series)
        return texts::NoSeriesYet(setting, wish, from, to);
    const Span span = SpanOf(*series, from, to);
    // The ends are tested before the number of points, and a point beyond an end covers it as well
    // as one on it. For 30..60, a series from 20 to 58 passes here and fails below with 58.
    if (span.low > from)
        return texts::SeriesStartsLate(ValueWithUnit(setting, span.low, ","));
    if (span.high < to)
        return texts::SeriesEndsEarly(ValueWithUnit(setting, span.high, ","));
    if (span.inRange < points)
        return texts::TooFewPoints(span.inRange, points);
    return std::nullopt;
}

double DeviationPercent(double value, double expected)
{
    // A relative deviation from 0 is undefined, so 0 counts as exact and any other value as 100 %
    // off.
    return expected == 0 ? (value == 0 ? 0 : 100) : 100 * std::abs(value - expected) / std::abs(expected);
}

// `times` widens the tolerance: with 5 % of 200, up to 210 is within it, and up to 220 at times 2.
// The 1e-9 keeps a value on the very edge from failing by floating-point rounding.
bool Within(double value, double expected, const Tolerance& tolerance, double times = 1)
{
    if (tolerance.relative)
        return DeviationPercent(value, expected) <= tolerance.amount * times + 1e-9;
    return std::abs(value - expected) <= tolerance.amount * times + 1e-9 * std::max(1.0, std::abs(expected));
}

std::string Confirmation(const Task& task, const std::string& value)
{
    std::string text = task.confirmation.empty() ? std::string(texts::DefaultConfirmation) : task.confirmation;
    if (const auto at = text.find("{wert}"); at != std::string::npos)
        text.replace(at, 6, value);
    return text;
}

// The answer in the task's unit against the expected value, with the unit
// the pupil wrote.
Verdict Compare(const Task& task, const TypedAnswer& typed, const Unit& typedUnit, double expected)
{
    const Unit& unit = *task.unit;
    const std::string expectedText = ValueText(expected, unit, task.decimals);
    // Both factors lead to the held unit, so their quotient turns the typed unit into the task's.
    // With 1000 for nm and 1 for pm, 0.167 nm becomes 167 pm.
    const double value = typed.number * typedUnit.factor / unit.factor;
    if (Within(value, expected, task.tolerance)) {
        std::string text = texts::Right(Confirmation(task, expectedText));
        if (const double off = DeviationPercent(value, expected); off >= 0.05)
            text += texts::DeviationNote(off);
        return {Outcome::Right, text};
    }
    // The right number with the wrong power of ten: 0,167 where pm is asked.
    for (const Unit* other : UnitsOf(unit.dimension))
        if (other != &typedUnit && Within(typed.number * other->factor / unit.factor, expected, task.tolerance))
            return {Outcome::Almost, texts::CheckUnit(unit)};
    // Comes after the units, so a slip in the power of ten is named as such. Up to twice the
    // tolerance counts as almost: at 2 % and 150 expected, 155 is 3.3 % off and lands here.
    if (Within(value, expected, task.tolerance, 2)) {
        if (task.tolerance.relative)
            return {Outcome::Almost, texts::AlmostPercent(DeviationPercent(value, expected), task.tolerance.amount)};
        return {Outcome::Almost, texts::AlmostAbsolute(ValueText(std::abs(value - expected), unit, -1),
                                                       ValueText(task.tolerance.amount, unit, -1))};
    }
    return {Outcome::NotYet, texts::WrongValue(value > expected, DeviationPercent(value, expected))};
}

}  // namespace

std::optional<double> ModelValue(const Task& task, ModelProbe& model)
{
    const Quantity& q = task.quantity;
    const ApparatusSetting at = q.at.Completed();
    double held = 0;  // in the quantity's own held unit (pm, V, degrees, √V)
    switch (q.kind) {
    case QuantityKind::Wavelength:
        held = static_cast<double>(WavelengthForVoltage(at.voltage));
        break;
    case QuantityKind::GratingWavelength:
        // The path difference is the order times the wavelength, so 340 pm in second order means
        // 170 pm.
        held = static_cast<double>(GratingPathDifference(IncidenceRadians(at), DetectorRadians(at)) / q.order);
        break;
    case QuantityKind::GratingVoltage: {
        const auto voltage = GratingVoltage(IncidenceRadians(at), DetectorRadians(at), q.order);
        if (!voltage)
            return std::nullopt;
        held = static_cast<double>(*voltage);
        break;
    }
    case QuantityKind::Intensity:
        held = model.Intensity(at) / static_cast<double>(ReadoutDivisor);
        break;
    case QuantityKind::Maximum:
    case QuantityKind::MeasuredMaximum:
        held = Shown(Describe(q.axis), model.Maximum(q.axis, at, q.from, q.to));
        break;
    case QuantityKind::SinRootU: {
        // sin β = λ/d at normal incidence, and λ·√U the same at every U.
        const Extended voltage = 100;
        // Dividing by MetresPerPicometre puts the row spacing in pm, so it cancels against the
        // wavelength and √V remains. Any voltage would do; 100 gives a root of 10.
        held = static_cast<double>(WavelengthForVoltage(voltage) * std::sqrt(voltage) /
                                   (SurfaceRowSpacing / MetresPerPicometre));
        break;
    }
    }
    return held / task.unit->factor;
}

Verdict CheckValue(const Task& task, std::string_view answer, const LabState& lab, ModelProbe& model)
{
    const Unit& unit = *task.unit;
    const auto typed = ReadAnswer(answer);
    if (!typed)
        return {Outcome::NotYet, texts::NotANumber(unit)};
    const Unit* typedUnit = typed->unit.empty() ? &unit : FindUnit(typed->unit);
    if (!typedUnit)
        return {Outcome::NotYet, texts::UnknownAnswerUnit(typed->unit, unit)};

    std::optional<double> expected;
    bool coarse = false;
    const Quantity& q = task.quantity;
    if (q.kind == QuantityKind::MeasuredMaximum) {
        // The pupil's own maximum: the readout flickers from point to point
        // (see MeanIntensity.h), so a series in fine steps may peak a step
        // or two beside the time-averaged maximum, and that is the pupil's
        // measurement. Only steps too wide to find the peak are criticised.
        const LabSeries* series = FindSeries(lab, q.axis, q.at, q.from, q.to);
        if (auto why = Shortfall(series, q.axis, q.at, q.from, q.to, 2))
            return {Outcome::NotYet, texts::NotYet(*why)};
        // Shortfall has seen at least two points in range, so with readings of 0 or more the peak
        // is set and can be dereferenced.
        const Span span = SpanOf(*series, q.from, q.to);
        expected = Shown(Describe(q.axis), *span.peak) / unit.factor;
        coarse = span.gap > FinestNeeded(q.axis);
    } else {
        expected = ModelValue(task, model);
        if (!expected)
            return {Outcome::NotYet, std::string(texts::MirrorDirection)};
    }

    // Tested once the expected value is known, as the right number in a wrong kind of unit is
    // still almost right: where 54 V is expected, 54 pm is told to check the unit, 70 pm is not
    // yet right.
    if (typedUnit->dimension != unit.dimension) {
        if (Within(typed->number, *expected, task.tolerance))
            return {Outcome::Almost, texts::CheckUnit(unit)};
        return {Outcome::NotYet, texts::WrongDimension(typed->unit, unit)};
    }
    Verdict verdict = Compare(task, *typed, *typedUnit, *expected);
    // An answer that reads the series correctly drops to almost if the steps were too wide: with a
    // voltage peak at 55 and neighbours at 50 and 60 the gap is 5, above the 2 allowed. Other
    // verdicts stand.
    if (verdict.outcome == Outcome::Right && coarse)
        return {Outcome::Almost, texts::SeriesTooCoarse(ValueText(*expected, unit, task.decimals))};
    return verdict;
}

Verdict CheckChoice(const Task& task, int chosen)
{
    // Counted from 0 like task.solution; -1 or an index past the end asks for a choice instead of
    // calling it wrong.
    if (chosen < 0 || chosen >= static_cast<int>(task.choices.size()))
        return {Outcome::NotYet, std::string(texts::ChooseOne)};
    if (chosen == task.solution)
        return {Outcome::Right, texts::Right(task.confirmation.empty() ? std::string(texts::ChoiceRight)
                                                                       : Confirmation(task, task.choices[chosen]))};
    return {Outcome::NotYet, std::string(texts::ChoiceWrong)};
}

Verdict CheckAction(const Task& task, const LabState& lab)
{
    const Action& a = task.action;
    switch (a.kind) {
    case ActionKind::Series: {
        const LabSeries* series = FindSeries(lab, a.axis, a.at, a.from, a.to);
        if (auto why = Shortfall(series, a.axis, a.at, a.from, a.to, a.points))
            return {Outcome::NotYet, texts::NotYet(*why)};
        const Span span = SpanOf(*series, a.from, a.to);
        const SettingDescription& setting = Describe(a.axis);
        return {Outcome::Right, texts::Right(texts::SeriesDone(ValueWithUnit(setting, span.low, ","),
                                                               ValueWithUnit(setting, span.high, ","),
                                                               static_cast<int>(series->points.size())))};
    }
    case ActionKind::Setting:
        if (a.at.Matches(lab.setting))
            return {Outcome::Right, texts::Right(std::string(texts::SettingReached))};
        return {Outcome::NotYet, texts::NotYet(texts::SettingDiffers(a.at, lab.setting))};
    case ActionKind::Map:
        break;
    }
    // A map has an incidence and a mode but no voltage or detector position of its own, so wishes
    // for those are left out; otherwise fields of mapSetting that mean nothing would be compared.
    SettingWish mapWish;
    mapWish.incidence = a.at.incidence;
    mapWish.surfaceOnly = a.at.surfaceOnly;
    if (lab.mapShown && mapWish.Matches(lab.mapSetting))
        return {Outcome::Right, texts::Right(std::string(texts::MapShown))};
    if (lab.mapShown)
        return {Outcome::NotYet, texts::NotYet(texts::MapForOther(a.at))};
    return {Outcome::NotYet, texts::NotYet(std::string(texts::OpenTheMap))};
}

std::string WorkDone(const Task& task, const LabState& lab)
{
    auto seriesLine = [&](SettingKind axis, const SettingWish& wish, int from, int to) {
        const LabSeries* series = FindSeries(lab, axis, wish, from, to);
        if (!series)
            return std::string(texts::NoMatchingSeries);
        // No Shortfall here: the line tells what is there, also while the series still falls
        // short.
        const Span span = SpanOf(*series, from, to);
        const SettingDescription& setting = Describe(axis);
        return texts::YourSeries(ValueWithUnit(setting, span.low, ","), ValueWithUnit(setting, span.high, ","),
                                 static_cast<int>(series->points.size()));
    };
    if (task.kind == TaskKind::Value && task.quantity.kind == QuantityKind::MeasuredMaximum)
        return seriesLine(task.quantity.axis, task.quantity.at, task.quantity.from, task.quantity.to);
    if (task.kind != TaskKind::Action)
        return {};
    switch (task.action.kind) {
    case ActionKind::Series:
        return seriesLine(task.action.axis, task.action.at, task.action.from, task.action.to);
    case ActionKind::Setting:
        return texts::SettingNow(lab.setting);
    case ActionKind::Map:
        break;
    }
    return std::string(lab.mapShown ? texts::MapIsShown : texts::MapNotShown);
}

}  // namespace beugung::worksheet
