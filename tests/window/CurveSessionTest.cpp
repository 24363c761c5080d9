// The window "Messkurve" without a toolkit: what both editions show, and the
// stepper behind "Kurve berechnen". Linked without Qt.
#include "CurveAnalysis.h"
#include "CurveCursor.h"
#include "CurveZoom.h"
#include "CurveSession.h"

#include "Geometry.h"
#include "Lattice.h"
#include "MeanIntensity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace beugung {
namespace {

// The detector angle is in tenths of a degree and the incidence in whole degrees, as the recorder
// keeps them.
ApparatusSetting At(int voltage, int incidence, int detector, bool surfaceOnly = true)
{
    return {voltage, incidence, detector, surfaceOnly};
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CurveSessionTest, ChosenSeriesFollowsNewSeriesOnly)
{
    CurveSession session;
    EXPECT_EQ(session.Chosen(), nullptr);
    // Without series there is no index either; the optional is empty rather than 0, which would
    // mean the first series.
    EXPECT_FALSE(session.ChosenIndex());
    session.Record(At(54, 0, 507), 1);
    session.Record(At(55, 0, 507), 2);  // along the voltage: series 2
    ASSERT_EQ(session.ChosenIndex(), 1u);
    session.Choose(0);
    session.Record(At(56, 0, 507), 3);  // a point of series 2: the choice stays
    EXPECT_EQ(session.ChosenIndex(), 0u);
    session.Choose(7);  // no such series: ignored
    EXPECT_EQ(session.ChosenIndex(), 0u);
    // Only the detector differs from the reading before, so the detector becomes free and the 56 V
    // reading is taken along. A new series moves the choice, even after one made by hand.
    session.Record(At(56, 0, 508), 4);  // along the detector at 56 V: a new series
    EXPECT_EQ(session.ChosenIndex(), 2u);
    EXPECT_EQ(session.Chosen(), session.Recorder().Current());
}

TEST(CurveSessionTest, TextsSpeakOfTheChosenSeries)
{
    CurveSession session;
    // A voltage series with its highest point at 54 V.
    const struct {
        int voltage;
        double intensity;
    } readings[] = {{52, 4.0e7}, {53, 8.5e7}, {54, 9.392e7}, {55, 7.0e7}};
    // This reading opens a detector series. The next one, at 52 V, opens the voltage series and
    // takes 51 V along, so the chosen series has five points and is the second.
    session.Record(At(51, 0, 507), 1.0e7);
    for (const auto& r : readings)
        session.Record(At(r.voltage, 0, 507), r.intensity);
    const Series* chosen = session.Chosen();
    ASSERT_NE(chosen, nullptr);
    ASSERT_EQ(chosen->axis, SettingKind::Voltage);
    // The peak is optional, and dereferencing it is only allowed because the series has points.
    const PeakPoint peak = *MeasuredPeak(*chosen);
    EXPECT_EQ(peak.value, 54);
    EXPECT_EQ(session.MaximumText(), PeakText(*chosen, peak));
    EXPECT_TRUE(Contains(session.MaximumText(), "54 V")) << session.MaximumText();
    EXPECT_EQ(session.EvaluationText(), EvaluationText(*chosen, peak));

    // The table: one row per point in the order of the values, the readout's
    // decimal comma, heads naming the free setting.
    EXPECT_EQ(session.TableHead(0), "Spannung in V");
    EXPECT_EQ(session.TableHead(1), "Intensit\u00E4t");
    const auto rows = session.TableRows();
    ASSERT_EQ(rows.size(), chosen->measured.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Voltages are shown as the whole numbers they are stored as; only detector values are
        // divided by ten, as the polar series below shows.
        EXPECT_EQ(rows[i].value, std::to_string(chosen->measured[i].value));
        EXPECT_EQ(rows[i].intensity, IntensityReadout(chosen->measured[i].intensity, ","));
        EXPECT_TRUE(Contains(rows[i].intensity, ",")) << rows[i].intensity;
    }

    // The mean joins the maximum line once shown and computed.
    session.ShowsMean = true;
    // Switching the mean on changes nothing as long as the series has no computed curve.
    EXPECT_EQ(session.MaximumText(), PeakText(*chosen, peak));
    // A copy of the series with a curve added by hand serves as the expected state; the session's
    // own series stays without one.
    Series computed = *chosen;
    computed.computed = {{53, 1e7, 2e7}, {54, 3e7, 5e7}, {55, 2e7, 1e7}};
    CurveSession withMean;
    withMean.Record(At(51, 0, 507), 1.0e7);
    for (const auto& r : readings)
        withMean.Record(At(r.voltage, 0, 507), r.intensity);
    withMean.ShowsMean = true;
    // Finish hands over a ready curve without a stepper run. Axis and fixed settings must match a
    // recorded series for the curve to reach it. Both the highest intensity, 3e7, and the highest
    // mean, 5e7, lie at 54 V.
    withMean.Finish(SettingKind::Voltage, chosen->fixed, computed.computed);
    // A computed curve knows the maximum better than the points read by hand.
    EXPECT_EQ(withMean.MaximumText(), PeakText(computed, *ComputedPeak(computed)) + "; zeitlich gemittelt: " +
                                          PeakText(computed, *MeanPeak(computed)));
    // With the mean shown, the evaluation rests on the peak of the mean and not on that of the
    // computed intensity.
    EXPECT_EQ(withMean.EvaluationText(), EvaluationText(computed, *MeanPeak(computed), false));

    // A detector series: tenths of a degree with a comma.
    CurveSession polar;
    // A single reading forms a detector series, which is enough to check the angle format: 507 is
    // shown as 50,7.
    polar.Record(At(54, 0, 507), 9.392e7);
    EXPECT_EQ(polar.TableHead(0), "Detektorwinkel in Grad");
    EXPECT_EQ(polar.TableRows().at(0).value, "50,7");
    EXPECT_EQ(polar.TableRows().at(0).intensity, "9,392");

    // The diagram's description carries the maximum line and the Auswertung.
    const std::string spoken = session.DiagramDescription("Titel", std::pair{50.0, 60.0});
    // Series are numbered from 1 in the texts, so index 1 is spoken of as "Reihe 2".
    EXPECT_TRUE(Contains(spoken, "Titel. Reihe 2: ")) << spoken;
    EXPECT_TRUE(Contains(spoken, "Spannung von 50 bis 60 V. ")) << spoken;
    EXPECT_TRUE(Contains(spoken, session.MaximumText() + ". " + session.EvaluationText())) << spoken;
    // Without points there is no range to name, so the caller passes nullopt and gets the title
    // with a fixed sentence.
    EXPECT_EQ(CurveSession().DiagramDescription("Titel", std::nullopt), "Titel. Noch keine Messpunkte.");
}

TEST(CurveSessionTest, CountsAndNames)
{
    // The detector series of the first reading counts as a series but is not drawn beside the
    // voltage series. In the last case there are therefore 10 series in all, but the note speaks
    // of 9 in the diagram, 8 of them shown.
    const struct {
        const char* what;
        int voltageSeries;  // series along the voltage, each at its own detector angle
        std::size_t series;
        std::string leftOut;  // the note on series the diagram leaves out
    } cases[] = {
        {"one along the voltage", 1, 2, ""},
        {"as many as the diagram shows", 8, 9, ""},
        {"one more than it shows", 9, 10, "; im Diagramm 9 Reihen, die neuesten 8 gezeigt"},
    };
    CurveSession start;
    start.Record(At(54, 0, 507), 1);
    // Point and series each have a singular form, checked here because the cases below have at
    // least two of both.
    EXPECT_EQ(start.CountText(), "1 Punkt in 1 Reihe");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CurveSession session;
        session.Record(At(54, 0, 507), 1);
        for (int s = 0; s < c.voltageSeries; ++s) {
            // In the first pass only the detector changes here, so the reading joins the detector
            // series. In later passes voltage and detector both change, the voltage stays free,
            // and this reading already opens the new voltage series, which the next one extends.
            // Either way a pass adds exactly one series.
            session.Record(At(54, 0, 400 + s), 1);  // along the detector
            session.Record(At(55, 0, 400 + s), 1);  // a new series along the voltage
        }
        ASSERT_EQ(session.Recorder().AllSeries().size(), c.series);
        EXPECT_EQ(session.CountText(), std::to_string(session.Recorder().PointCount()) + " Punkte in " +
                                           std::to_string(c.series) + " Reihen" + c.leftOut);
        const auto names = session.SeriesNames();
        ASSERT_EQ(names.size(), c.series);
        const Series& last = session.Recorder().AllSeries().back();
        // The name counts from 1 and ends with the number of measured points, which is two for the
        // last series in each case.
        EXPECT_EQ(names.back(), std::to_string(names.size()) + ": " + FixedSettingsText(last) + " \u2013 " +
                                    std::to_string(last.measured.size()) + " Punkte");
        // Only series along the chosen axis are listed, capped at ShownSeries: 1, 8 and 8 for the
        // three cases. The template argument is needed because the two values differ in type.
        EXPECT_EQ(session.ShownAlong().size(), std::min<std::size_t>(c.voltageSeries, CurveSession::ShownSeries));
    }
}

TEST(CurveSessionTest, ContentShowsTheChosenAxis)
{
    const struct {
        const char* what;
        ApparatusSetting second;
        plot::PlotKind kind;
        // The content is scaled for display: 507 becomes 50.7 degrees, 54 V stays 54, and 9.0e7
        // becomes 9.0.
        std::vector<plot::Point> points;  // shown units, readout units
    } cases[] = {
        {"detector", At(54, 0, 512), plot::PlotKind::Polar, {{50.7, 9.0}, {51.2, 4.5}}},
        {"voltage", At(56, 0, 507), plot::PlotKind::Cartesian, {{54, 9.0}, {56, 4.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CurveSession session;
        session.Record(At(54, 0, 507), 9.0e7);
        session.Record(c.second, 4.5e7);
        const plot::PlotContent content = session.Content();
        EXPECT_EQ(content.kind, c.kind);
        EXPECT_EQ(content.subtitle, CurveSession::SubtitleOnScreen);
        // The voltage and detector cases both give one curve. In the voltage case a detector
        // series exists as well, but it has another axis and is left out.
        ASSERT_EQ(content.curves.size(), 1u);
        const plot::PlotCurve& curve = content.curves[0];
        EXPECT_EQ(curve.label, FixedSettingsText(*session.Chosen()));
        EXPECT_TRUE(curve.live && curve.pointMarks);
        ASSERT_EQ(curve.points.size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(curve.points[i].x, c.points[i].x, 1e-12);
            EXPECT_NEAR(curve.points[i].y, c.points[i].y, 1e-12);
        }
        // The higher reading is the first one, so the peak and the current point are two different
        // points here.
        ASSERT_TRUE(curve.peak);
        EXPECT_NEAR(curve.peak->y, 9.0, 1e-12);
        ASSERT_TRUE(content.current);  // the last reading, ringed
        EXPECT_NEAR(content.current->x, c.points.back().x, 1e-12);
        // The axis range has to enclose the points but may be wider, so only the bounds are
        // checked.
        EXPECT_LE(content.xMin, c.points.front().x);
        EXPECT_GE(content.xMax, c.points.back().x);

        // PictureContent returns a changed version for export: the ring around the last reading
        // and the segment strokes go, and the subtitle is replaced.
        const plot::PlotContent picture = CurveSession::PictureContent(content);
        EXPECT_FALSE(picture.current);
        EXPECT_FALSE(picture.segmentStrokes);
        EXPECT_EQ(picture.subtitle, CurveSession::SubtitleInPictures);
    }
}

TEST(CurveSessionTest, AVoltageSeriesAt50DegreesShowsTheBeamOf1927)
{
    // Normal incidence, the detector at 50 degrees: the measured beam's
    // voltage as a reference line; anywhere else none.
    const struct {
        // In whole degrees, unlike the detector in tenths: 10 is 10 degrees, while 500 is 50.0
        // degrees.
        int incidence;
        int detector;
        bool marked;
    } cases[] = {{0, 500, true}, {0, 507, false}, {10, 500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.incidence << " " << c.detector);
        CurveSession session;
        // Two readings that differ only in voltage are needed, since the first alone would be a
        // detector series and the content would be polar.
        session.Record(At(53, c.incidence, c.detector, false), 1.0e7);
        session.Record(At(54, c.incidence, c.detector, false), 2.0e7);
        const plot::PlotContent content = session.Content();
        ASSERT_EQ(content.curves.size(), 1u);
        const plot::PlotCurve& curve = content.curves[0];
        EXPECT_EQ(curve.markX.has_value(), c.marked);
        if (c.marked) {
            // The mark is a position on the voltage axis, so it is in volts and not in the
            // detector's tenths.
            EXPECT_EQ(*curve.markX, 54.0);
            EXPECT_EQ(curve.markLabel, "Messung 1927: 54 V, 50\u00B0");
        }
    }
}

TEST(CurveSessionTest, ADetectorSeriesAt54VoltsShowsTheDirectionOf1927)
{
    // The detector angle is free in these series, so the mark depends on the voltage and the
    // incidence alone: 54 V at normal incidence has it, a change to either does not.
    for (const auto& [voltage, incidence, marked] :
         {std::tuple{54, 0, true}, std::tuple{55, 0, false}, std::tuple{54, 10, false}}) {
        SCOPED_TRACE(::testing::Message() << voltage << " V, incidence " << incidence);
        CurveSession session;
        session.Record(At(voltage, incidence, 507), 1.0e7);
        session.Record(At(voltage, incidence, 508), 2.0e7);
        const plot::PlotContent content = session.Content();
        EXPECT_EQ(content.kind, plot::PlotKind::Polar);
        EXPECT_EQ(content.referenceAngle.has_value(), marked);
        if (marked) {
            // The reference angle is in degrees, as shown, and not in the tenths used for the
            // settings.
            EXPECT_EQ(*content.referenceAngle, 50.0);
            EXPECT_EQ(content.referenceLabel, "Messung 1927: 54 V, 50\u00B0");
        }
    }
}

TEST(CurveSessionTest, ClearAsksCountsAndUndoes)
{
    CurveSession session;
    // Clear returns how many points it removed, which is 0 for an empty session; ClearedText turns
    // that number into the message.
    EXPECT_EQ(session.Clear(), 0u);
    session.Record(At(54, 0, 507), 1);
    EXPECT_EQ(session.ClearQuestion(), "Den Messpunkt l\u00F6schen?");
    EXPECT_FALSE(session.Unsaved());  // the start's one reading alone
    session.Record(At(54, 0, 508), 2);
    session.Record(At(54, 0, 509), 3);
    EXPECT_TRUE(session.Unsaved());
    // MarkSaved settles the readings taken so far, so Unsaved turns false without anything being
    // removed.
    session.MarkSaved();
    EXPECT_FALSE(session.Unsaved());
    EXPECT_EQ(session.ClearQuestion(), "Alle 3 Messpunkte l\u00F6schen?");
    // The text is kept from before Clear. Comparing it after Undo covers the order of the series
    // and the values of their points in one step.
    const std::string csv = session.Csv(true);
    EXPECT_EQ(session.Clear(), 3u);
    EXPECT_EQ(CurveSession::ClearedText(3), "3 Messpunkte gel\u00F6scht \u2013 \u201ER\u00FCckg\u00E4ngig\u201C holt sie zur\u00FCck");
    EXPECT_EQ(session.Chosen(), nullptr);
    EXPECT_TRUE(session.CanUndo());
    EXPECT_TRUE(session.Undo());
    EXPECT_EQ(session.Csv(true), csv);
    EXPECT_EQ(session.Csv(false), SeriesCsv(session.Recorder().AllSeries(), false));
    // The first Undo used up what Clear had kept.
    EXPECT_FALSE(session.Undo());
}

// The incidence over its 91 values on the surface lattice: quick enough to
// run whole here.
TEST(CurveSessionTest, StepperCutsTheSameCurveIntoAnyPieces)
{
    // The incidence given here is only a placeholder, because the stepper runs that setting
    // through its whole range; voltage, detector and mode stay as set.
    const ApparatusSetting fixed = At(54, 0, 507);
    CurveStepper whole;
    whole.Start(SettingKind::Incidence, fixed);
    // Both ends of the range are computed, hence the + 1: from 0 to 90 there are 91 values.
    EXPECT_EQ(whole.Total(), IncidenceSetting.max - IncidenceSetting.min + 1);
    // Step returns the number of values it really computed, so asking for 1000 gives 91.
    EXPECT_EQ(whole.Step(1000), whole.Total());
    ASSERT_TRUE(whole.Complete());
    // Taking the points also ends the run, so Running is false afterwards. Complete has to be
    // checked before that.
    const std::vector<ComputedPoint> reference = whole.TakePoints();
    EXPECT_FALSE(whole.Running());

    // 91 values in pieces of 1, 7 and 90 take 91, 13 and 2 calls. 7 divides the total evenly, and
    // 90 leaves a last piece of one value.
    for (const int piece : {1, 7, 90}) {
        SCOPED_TRACE(piece);
        CurveStepper stepper;
        stepper.Start(SettingKind::Incidence, fixed);
        int calls = 0;
        while (!stepper.Complete()) {
            const int before = stepper.Done();
            const int did = stepper.Step(piece);
            EXPECT_EQ(did, std::min(piece, stepper.Total() - before));
            EXPECT_EQ(stepper.Done(), before + did);
            ++calls;
        }
        // Division rounded up: for 90 this is (91 + 89) / 90 = 2.
        EXPECT_EQ(calls, (stepper.Total() + piece - 1) / piece);
        const std::vector<ComputedPoint> points = stepper.TakePoints();
        ASSERT_EQ(points.size(), reference.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].value, reference[i].value);
            // Compared exactly and not within a tolerance, because the size of the pieces must not
            // influence the result at all.
            EXPECT_EQ(points[i].intensity, reference[i].intensity);
            EXPECT_EQ(points[i].meanIntensity, reference[i].meanIntensity);
        }
    }

    // A few points against the model computed on its own.
    ModelState model;
    // The lattice has to be built before any intensity is computed, and it depends only on the
    // mode, so once is enough for all three angles.
    BuildLattice(model, fixed.surfaceOnly);
    for (const int incidence : {0, 30, 90}) {
        SCOPED_TRACE(incidence);
        // The incidence goes through ScrollPosition before it is set, while the detector value is
        // passed as it is.
        SetIncidenceAngle(model, ScrollPosition(IncidenceSetting, incidence));
        SetDetectorAngle(model, fixed.detector);
        // ComputeIntensity leaves its result in model.Intensity, so both angles have to be set
        // before it is called.
        ComputeIntensity(model, fixed.voltage);
        // The range starts at 0 in steps of one degree, so the angle is also the index. at()
        // throws instead of reading past the end if the curve is too short.
        const ComputedPoint& p = reference.at(static_cast<std::size_t>(incidence));
        EXPECT_EQ(p.value, incidence);
        EXPECT_EQ(p.intensity, model.Intensity);
        EXPECT_EQ(p.meanIntensity, MeanIntensity(model, fixed.voltage));
    }
}

TEST(CurveSessionTest, ComputingFillsTheChosenSeriesUnlessCleared)
{
    CurveSession session;
    // There is no chosen series to compute for yet, so nothing starts.
    EXPECT_FALSE(session.StartComputing());
    session.Record(At(54, 0, 507), 1);
    session.Record(At(54, 1, 507), 2);  // along the incidence
    ASSERT_TRUE(session.StartComputing());
    EXPECT_EQ(CurveSession::ComputingText(*session.Chosen()),
              "Berechne die Kurve bei " + FixedSettingsText(*session.Chosen()) + " \u2026");
    int calls = 0;
    // Step returns true once the curve is finished and stored. With 91 values in tens the tenth
    // call does that; the limit of 100 calls ends the test if completion is never reported.
    while (!session.Step(10))
        ASSERT_LT(++calls, 100);
    EXPECT_FALSE(session.Computing());
    // The curve covers the whole incidence range, regardless of the two values that were measured.
    EXPECT_EQ(session.Chosen()->computed.size(), 91u);
    EXPECT_TRUE(Contains(session.Csv(false), ",berechnet,"));

    // "Löschen" while computing stops it; nothing arrives afterwards.
    ASSERT_TRUE(session.StartComputing());
    // Five of 91 values leave the run unfinished, which is the state Clear has to cope with here.
    // The series already has a curve from the first run, and that did not prevent a new start.
    session.Step(5);
    EXPECT_EQ(session.Stepper().Done(), 5);
    session.Clear();
    EXPECT_FALSE(session.Computing());
    // Step without a run reports false, the same as for an unfinished curve, so a caller has to
    // look at Computing to tell the two apart.
    EXPECT_FALSE(session.Step(1000));
    EXPECT_EQ(session.Recorder().PointCount(), 0u);
}

// A detector series at 44 V read by hand at the mirror direction and far
// out, then computed: the Auswertung speaks of the first-order maximum near
// 59 degrees, not of the mirror direction nor of the points read by hand.
TEST(CurveSessionTest, TheAuswertungOfAComputedDetectorSeriesNamesTheFirstOrder)
{
    CurveSession session;
    // At incidence 0 the mirror direction is detector angle 0, so this reading is the reflected
    // beam, by far the brighter of the two.
    session.Record(At(44, 0, 0), 9.442e7);
    session.Record(At(44, 0, 880), 0.013e7);
    ASSERT_EQ(session.Chosen()->axis, SettingKind::Detector);
    // By hand: the mirror direction named as such, the other point the maximum.
    EXPECT_EQ(session.MaximumText(), "Maximum: 88\u00B0 \u2013 Intensit\u00E4t 0,013; Spiegelrichtung 0\u00B0 \u2013 "
                                     "Intensit\u00E4t 9,442");
    ASSERT_TRUE(session.StartComputing());
    // Runs until Step reports the finished curve; the computed points are needed for everything
    // that follows.
    while (!session.Step(100)) {
    }
    session.ShowsMean = true;
    const std::string maximum = session.MaximumText();
    const std::string evaluation = session.EvaluationText();
    const Series& series = *session.Chosen();
    const PeakPoint mean = *MeanPeak(series);
    // Peak values of a detector series are in tenths, so they are divided by ten before being
    // compared with degrees. The mean has to lie within 1 degree of 59, the computed intensity
    // within 3.
    EXPECT_NEAR(mean.value / 10.0, 59, 1) << maximum;
    EXPECT_NEAR(ComputedPeak(series)->value / 10.0, 59, 3) << maximum;
    EXPECT_TRUE(Contains(maximum, "zeitlich gemittelt: " + PeakText(series, mean))) << maximum;
    EXPECT_TRUE(Contains(maximum, "Spiegelrichtung 0\u00B0")) << maximum;
    // The wavelength from the voltage is about 1226.4 pm divided by the square root of 44, which
    // is 184.9 pm.
    EXPECT_TRUE(Contains(evaluation, "aus U = 44 V folgt \u03BB = h/\u221A(2\u00B7m\u00B7e\u00B7U) = 184,9 pm"))
        << evaluation;
    // Only the whole picometres are fixed, because the rest depends on the exact peak angle: 215.8
    // pm times sin 58.9 degrees is about 184.8 pm.
    EXPECT_TRUE(Contains(evaluation, "das Gitter gibt \u03BB = d\u00B7sin \u03B2 = 184,")) << evaluation;
    EXPECT_TRUE(Contains(evaluation, "(1. Ordnung, d = 215,8 pm), Abweichung ")) << evaluation;
    // The deviation may have either sign, so its absolute value is checked.
    EXPECT_LT(std::abs(Evaluate(series, mean)->deviation), 0.01) << evaluation;
}

// The decisions both front ends follow, as a table: the buttons enabled,
// what "Abbrechen" and Esc do, when the map is computed afresh, and what
// "Speichern …" writes and counts as the series saved.
TEST(CurveSessionTest, TheInstrumentsDecisions)
{
    CurveSession empty;
    CurveSession recorded;
    recorded.Record(At(54, 0, 507), 1);
    recorded.Record(At(55, 0, 507), 2);
    CurveSession cleared;
    cleared.Record(At(54, 0, 507), 1);
    cleared.Clear();
    const struct {
        const char* state;
        const CurveSession* session;
        // These flags are passed to the session and not read from it, so a row can describe a
        // running computation without starting one.
        bool computing, mapComputing;
        CurveSession::Buttons enabled;
        CurveSession::Cancelled cancels;
        CurveSession::Escape escape;
    } cases[] = {
        {"nothing recorded", &empty, false, false, {false, false, false, false}, CurveSession::Cancelled::Curve,
         CurveSession::Escape::Close},
        {"points", &recorded, false, false, {true, false, false, true}, CurveSession::Cancelled::Curve,
         CurveSession::Escape::Close},
        {"a curve computing", &recorded, true, false, {false, true, false, true}, CurveSession::Cancelled::Curve,
         CurveSession::Escape::Cancel},
        {"the map computing", &recorded, false, true, {true, true, false, true}, CurveSession::Cancelled::Map,
         CurveSession::Escape::Cancel},
        {"both computing", &recorded, true, true, {false, true, false, true}, CurveSession::Cancelled::Map,
         CurveSession::Escape::Cancel},
        {"cleared", &cleared, false, false, {false, false, true, false}, CurveSession::Cancelled::Curve,
         CurveSession::Escape::Close},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // Computing needs points and no curve already under way; a running map does not block it.
        // Cancel follows either computation, undo needs something cleared, and clear needs points
        // but works during a computation too.
        const CurveSession::Buttons enabled = c.session->Enabled(c.computing, c.mapComputing);
        EXPECT_EQ(enabled.compute, c.enabled.compute);
        EXPECT_EQ(enabled.cancel, c.enabled.cancel);
        EXPECT_EQ(enabled.undo, c.enabled.undo);
        EXPECT_EQ(enabled.clear, c.enabled.clear);
        // The map takes precedence when both are computing. With neither running the answer is
        // still Curve, so Enabled has to decide whether cancelling is offered.
        EXPECT_EQ(CurveSession::WhatCancels(c.mapComputing), c.cancels);
        EXPECT_EQ(CurveSession::OnEscape(c.computing, c.mapComputing), c.escape);
    }

    // The map follows the incidence and the mode, not the voltage or the
    // detector; once forgotten (hidden, cancelled) the next reading starts it.
    CurveSession session;
    // MapNeededFor does more than answer: it remembers the incidence and mode it was asked about.
    // The order of these calls therefore matters, and the same question asked twice gives true and
    // then false.
    EXPECT_FALSE(session.MapWanted());
    EXPECT_TRUE(session.MapNeededFor(At(54, 0, 507)));
    EXPECT_TRUE(session.MapWanted());
    EXPECT_FALSE(session.MapNeededFor(At(60, 0, 300)));
    EXPECT_TRUE(session.MapNeededFor(At(60, 10, 300)));
    EXPECT_TRUE(session.MapNeededFor(At(60, 10, 300, false)));
    session.ForgetMap();
    EXPECT_FALSE(session.MapWanted());
    // These settings are the same as in the last question before ForgetMap, and only the
    // forgetting makes the answer true again.
    EXPECT_TRUE(session.MapNeededFor(At(60, 10, 300, false)));

    // What "Speichern …" writes, and what counts as the series saved.
    using Subject = CurveSession::SaveSubject;
    // Quitting takes precedence over the view: even with the map shown it is the series that is
    // offered for saving.
    const struct {
        bool mapShown, quitting;
        Subject subject;
        const char* title;
        const char* name;
    } saves[] = {
        {false, false, Subject::Series, "Messkurve speichern", "messkurve"},
        {true, false, Subject::Map, "Karte speichern", "karte"},
        {true, true, Subject::Series, "Messkurve speichern", "messkurve"},
        {false, true, Subject::Series, "Messkurve speichern", "messkurve"},
    };
    for (const auto& c : saves) {
        // The explicit std::string is needed because two character pointers cannot be joined with
        // +.
        SCOPED_TRACE(std::string(c.mapShown ? "map shown" : "diagram shown") + (c.quitting ? ", quitting" : ""));
        const Subject subject = CurveSession::SubjectOf(c.mapShown, c.quitting);
        EXPECT_EQ(subject, c.subject);
        EXPECT_EQ(CurveSession::SaveTitle(subject), c.title);
        EXPECT_EQ(CurveSession::SaveName(subject), c.name);
        // The series counts as saved only if it is the subject and is written as data. A saved map
        // or picture leaves the readings unsaved.
        EXPECT_EQ(CurveSession::SavesSeries(subject, true), subject == Subject::Series);
        EXPECT_FALSE(CurveSession::SavesSeries(subject, false)) << "a picture";
    }
}

// The cursor's rules, the same for the desktop's keys and the browser's.
TEST(CurveSessionTest, TheCursorByKeysAndByPointing)
{
    using M = CursorMove;
    const std::optional<std::size_t> none;
    // Without a cursor, Next starts at the first point and Previous at the last. At either end the
    // cursor stops and does not wrap around. An index that has become too large, such as 7 of 5,
    // lands on the last point, and with no points there is no cursor.
    const struct {
        std::optional<std::size_t> at;
        std::size_t count;
        CursorMove move;
        std::optional<std::size_t> to;
    } moves[] = {
        {none, 0, M::Next, none}, {none, 0, M::First, none},
        {none, 5, M::Next, 0},    {none, 5, M::Previous, 4}, {2, 5, M::Next, 3},  {4, 5, M::Next, 4},
        {0, 5, M::Previous, 0},   {3, 5, M::First, 0},       {1, 5, M::Last, 4},  {7, 5, M::Previous, 4},
    };
    for (const auto& m : moves)
        EXPECT_EQ(MovedCursor(m.at, m.count, m.move), m.to)
            << (m.at ? std::to_string(*m.at) : "none") << " of " << m.count << ", move " << static_cast<int>(m.move);

    // Pointing: the nearest point within reach, in pixels of the placement.
    plot::Placement placement;
    // 100 pixels for x from 0 to 10 make 10 pixels per unit, so the three points lie at 10, 20 and
    // 50 pixels.
    placement.plot = plot::Rect(0, 0, 100, 100);
    placement.xMin = 0;
    placement.xMax = 10;
    const std::vector<plot::Point> values{{1, 0.5}, {2, 0.5}, {5, 0.9}};
    const plot::Point second = placement.ToPixel(values[1]);
    EXPECT_EQ(PointedAt(placement, values, second + plot::Point{3, 0}, 14), 1u);
    // Six pixels left of the second point is pixel 14: 4 from the first and 6 from the second.
    // Both are within the reach of 14, and the nearer one wins.
    EXPECT_EQ(PointedAt(placement, values, second + plot::Point{-6, 0}, 14), 0u) << "nearer the first";
    // The distance counts in both directions: 20 pixels up or down is out of reach although x
    // matches exactly.
    EXPECT_FALSE(PointedAt(placement, values, second + plot::Point{0, 20}, 14));

    // The cursor stays on its value as the points change.
    EXPECT_EQ(KeptCursor(2.0, {{0, 1}, {1, 1}, {2, 1}}), 2u);
    // 2.5 lies between two points, and the cursor is dropped rather than moved to a neighbour.
    EXPECT_FALSE(KeptCursor(2.5, values));
    EXPECT_FALSE(KeptCursor(std::nullopt, values));

    CurveSession session;
    session.Record(At(54, 0, 507), 9.392e7);
    session.Record(At(55, 0, 507), 8e7);
    ASSERT_EQ(CursorPoints(session).size(), 2u);
    // Cursor points are in shown units, so 9.392e7 is 9.392. The extra parentheses keep the macro
    // from splitting the braces at the comma.
    EXPECT_EQ(CursorPoints(session)[0], (plot::Point{54, 9.392}));
    EXPECT_EQ(CursorLine(CursorPointText(session, 0)), "Cursor: 54 V \u2013 Intensit\u00E4t 9,392");
    // Index 2 is one past the last point; the text is empty then, and no "Cursor:" is left
    // standing alone.
    EXPECT_EQ(CursorLine(CursorPointText(session, 2)), "");
}

// A printed diagram shows the chosen series unless all along its axis are asked for.
TEST(CurveSessionTest, ThePrintedDiagramShowsTheSeriesAskedFor)
{
    CurveSession session;
    session.Record(At(54, 0, 507), 1e7);
    session.Record(At(55, 0, 507), 2e7);  // along the voltage at 50.7 degrees
    // Only the detector changes here, so this opens a detector series at 55 V. The next reading
    // opens the second voltage series, which ends up as the chosen one.
    session.Record(At(55, 0, 400), 3e7);
    session.Record(At(56, 0, 400), 4e7);  // along the voltage at 40 degrees
    CurveSession::PrintRequest request;
    const auto measured = [](const plot::PlotContent& content) {
        return std::count_if(content.curves.begin(), content.curves.end(), [](auto& c) { return c.pointMarks; });
    };
    EXPECT_EQ(measured(session.Content()), 2);
    // A default request prints the chosen series alone, whereas the content on screen has both
    // voltage series.
    EXPECT_EQ(measured(session.PrintContent(request)), 1);
    EXPECT_FALSE(session.PrintContent(request).current) << "a picture has no live ring";
    request.allAlongAxis = true;
    EXPECT_EQ(measured(session.PrintContent(request)), 2);
    EXPECT_EQ(CurveSession::PrintHeading({}), "");
    EXPECT_EQ(CurveSession::PrintHeading({"", "10b", "4.1.2027", false}), "Klasse: 10b   Datum: 4.1.2027");
    const std::vector<std::string> lines = session.PrintLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], FixedSettingsText(*session.Chosen()) + " \u2013 " + session.MaximumText());
    EXPECT_EQ(lines[1], session.EvaluationText());
}

// Zooming: about a point and back to the whole, a box, the polar rim.
TEST(CurveSessionTest, ZoomRangesStayInsideTheWholeDiagram)
{
    plot::PlotContent whole;
    whole.kind = plot::PlotKind::Cartesian;
    whole.xMin = 30;
    whole.xMax = 80;
    plot::Placement placed;
    placed.kind = plot::PlotKind::Cartesian;
    placed.plot = plot::Rect(0, 0, 500, 400);
    placed.xMin = 30;
    placed.xMax = 80;
    placed.scale.top = 10;
    placed.scale.step = 2;
    // Copied now, because the placement describes the current view and is changed below, while
    // this scale stands for the whole diagram.
    const plot::style::Scale wholeScale = placed.scale;

    // Factor 2 halves both ranges. In x, 54 V is 24 V from the left edge before and 12 V after,
    // which gives 42 to 67 V.
    const ZoomRanges in = ZoomedBy(whole, placed, wholeScale, {}, 2, plot::Point{54, 5});
    ASSERT_TRUE(in.x && in.y);
    EXPECT_DOUBLE_EQ(in.x->second - in.x->first, 25);
    EXPECT_DOUBLE_EQ(in.x->first, 54 - 24.0 / 2) << "the point stays where it was";
    EXPECT_DOUBLE_EQ(in.y->second - in.y->first, 5);
    // Near the edge the range stays inside the whole.
    const ZoomRanges edge = ZoomedBy(whole, placed, wholeScale, {}, 2, plot::Point{79, 9.9});
    // Around 79 V the range becomes 54.5 to 79.5 V, and around 9.9 it becomes 4.95 to 9.95, so
    // both upper ends stay below those of the whole diagram.
    EXPECT_LE(edge.x->second, 80);
    EXPECT_LE(edge.y->second, 10);
    // Out again past the whole: no range left.
    placed.xMin = in.x->first;
    // The placement now shows the zoomed range, since the next call works from what is currently
    // placed.
    placed.xMax = in.x->second;
    // A factor below 1 zooms out: 25 V times 4 is 100 V, more than the whole 50 V, so the range is
    // dropped and not stored at full width.
    EXPECT_FALSE(ZoomedBy(whole, placed, wholeScale, in, 1 / 4.0, std::nullopt).Zoomed());

    const auto box = ZoomedTo(whole, {60, 2}, {40, 8});
    ASSERT_TRUE(box);
    // The two corners may come in any order; each range is returned with its smaller end first.
    EXPECT_EQ(box->x, (std::pair{40.0, 60.0}));
    EXPECT_EQ(box->y, (std::pair{2.0, 8.0}));
    EXPECT_FALSE(ZoomedTo(whole, {40, 2}, {40, 8})) << "an empty box";
    plot::PlotContent shown = whole;
    // Applied to a copy, so that the whole diagram stays available for the polar check below.
    ApplyZoom(shown, *box);
    EXPECT_EQ(shown.xMin, 40);
    EXPECT_EQ(shown.yMax, 8.0);

    // Polar: the angles stay, the rim comes in.
    plot::PlotContent polar = whole;
    polar.kind = plot::PlotKind::Polar;
    // A box cannot be zoomed to in a polar diagram, so the result is empty even for proper
    // corners.
    EXPECT_FALSE(ZoomedTo(polar, {20, 2}, {40, 8}));
    placed.kind = plot::PlotKind::Polar;
    // The placement still carries the narrowed x range from above, which has no effect here: only
    // the radius is zoomed, from 10 to 5.
    const ZoomRanges rim = ZoomedBy(polar, placed, wholeScale, {}, 2, std::nullopt);
    EXPECT_FALSE(rim.x);
    ASSERT_TRUE(rim.y);
    EXPECT_DOUBLE_EQ(rim.y->second, 5);
    plot::PlotContent rimmed = polar;
    ApplyZoom(rimmed, rim);
    // With no x range in the zoom, ApplyZoom leaves the angles as they were.
    EXPECT_EQ(rimmed.xMin, polar.xMin);
}

}  // namespace
}  // namespace beugung
