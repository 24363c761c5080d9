// The window "Messkurve" without a toolkit: what both editions show, and the
// stepper behind "Kurve berechnen". Linked without Qt.
#include "CurveAnalysis.h"
#include "CurveSession.h"
#include "SpokenText.h"

#include "Geometry.h"
#include "Lattice.h"
#include "MeanIntensity.h"

#include <gtest/gtest.h>

#include <string>

namespace beugung {
namespace {

ApparatusSetting At(int voltage, int incidence, int detector, bool surfaceOnly = true)
{
    return {voltage, incidence, detector, surfaceOnly};
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CurveSessionTest, ChosenSeriesFollowsNewSeriesOnly)
{
    CurveSession session;
    EXPECT_EQ(session.Chosen(), nullptr);
    EXPECT_FALSE(session.ChosenIndex());
    session.Record(At(54, 0, 507), 1);
    session.Record(At(55, 0, 507), 2);  // along the voltage: series 2
    ASSERT_EQ(session.ChosenIndex(), 1u);
    session.Choose(0);
    session.Record(At(56, 0, 507), 3);  // a point of series 2: the choice stays
    EXPECT_EQ(session.ChosenIndex(), 0u);
    session.Choose(7);  // no such series: ignored
    EXPECT_EQ(session.ChosenIndex(), 0u);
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
    session.Record(At(51, 0, 507), 1.0e7);
    for (const auto& r : readings)
        session.Record(At(r.voltage, 0, 507), r.intensity);
    const Series* chosen = session.Chosen();
    ASSERT_NE(chosen, nullptr);
    ASSERT_EQ(chosen->axis, SettingKind::Voltage);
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
        EXPECT_EQ(rows[i].value, std::to_string(chosen->measured[i].value));
        EXPECT_EQ(rows[i].intensity, IntensityReadout(chosen->measured[i].intensity, ","));
        EXPECT_TRUE(Contains(rows[i].intensity, ",")) << rows[i].intensity;
    }

    // The mean joins the maximum line once shown and computed.
    session.ShowsMean = true;
    EXPECT_EQ(session.MaximumText(), PeakText(*chosen, peak));
    Series computed = *chosen;
    computed.computed = {{53, 1e7, 2e7}, {54, 3e7, 5e7}, {55, 2e7, 1e7}};
    CurveSession withMean;
    withMean.Record(At(51, 0, 507), 1.0e7);
    for (const auto& r : readings)
        withMean.Record(At(r.voltage, 0, 507), r.intensity);
    withMean.ShowsMean = true;
    withMean.Finish(SettingKind::Voltage, chosen->fixed, computed.computed);
    EXPECT_EQ(withMean.MaximumText(),
              PeakText(*chosen, peak) + "; zeitlich gemittelt: " + PeakText(computed, *MeanPeak(computed)));

    // A detector series: tenths of a degree with a comma.
    CurveSession polar;
    polar.Record(At(54, 0, 507), 9.392e7);
    EXPECT_EQ(polar.TableHead(0), "Detektorwinkel in Grad");
    EXPECT_EQ(polar.TableRows().at(0).value, "50,7");
    EXPECT_EQ(polar.TableRows().at(0).intensity, "9,392");

    // The diagram's description carries the maximum line and the Auswertung.
    const std::string spoken = session.DiagramDescription("Titel", std::pair{50.0, 60.0});
    EXPECT_TRUE(Contains(spoken, "Titel. Reihe 2: ")) << spoken;
    EXPECT_TRUE(Contains(spoken, "Spannung von 50 bis 60 Volt. ")) << spoken;
    EXPECT_TRUE(Contains(spoken, ForTheEar(session.MaximumText() + ". " + session.EvaluationText()))) << spoken;
    EXPECT_EQ(CurveSession().DiagramDescription("Titel", std::nullopt), "Titel. Noch keine Messpunkte.");
}

TEST(CurveSessionTest, CountsAndNames)
{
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
    EXPECT_EQ(start.CountText(), "1 Punkt in 1 Reihe");
    // The series box and the diagram's words say it alike.
    EXPECT_TRUE(start.SeriesNames().at(0).ends_with(" \u2013 1 Punkt")) << start.SeriesNames().at(0);
    EXPECT_NE(start.DiagramDescription("Diagramm", std::nullopt).find(", 1 Punkt. "), std::string::npos)
        << start.DiagramDescription("Diagramm", std::nullopt);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CurveSession session;
        session.Record(At(54, 0, 507), 1);
        for (int s = 0; s < c.voltageSeries; ++s) {
            session.Record(At(54, 0, 400 + s), 1);  // along the detector
            session.Record(At(55, 0, 400 + s), 1);  // a new series along the voltage
        }
        ASSERT_EQ(session.Recorder().AllSeries().size(), c.series);
        EXPECT_EQ(session.CountText(), std::to_string(session.Recorder().PointCount()) + " Punkte in " +
                                           std::to_string(c.series) + " Reihen" + c.leftOut);
        const auto names = session.SeriesNames();
        ASSERT_EQ(names.size(), c.series);
        const Series& last = session.Recorder().AllSeries().back();
        EXPECT_EQ(names.back(), std::to_string(names.size()) + ": " + FixedSettingsText(last) + " \u2013 " +
                                    std::to_string(last.measured.size()) + " Punkte");
        EXPECT_EQ(session.ShownAlong().size(), std::min<std::size_t>(c.voltageSeries, CurveSession::ShownSeries));
    }
}

TEST(CurveSessionTest, ContentShowsTheChosenAxis)
{
    const struct {
        const char* what;
        ApparatusSetting second;
        plot::PlotKind kind;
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
        ASSERT_EQ(content.curves.size(), 1u);
        const plot::PlotCurve& curve = content.curves[0];
        EXPECT_EQ(curve.label, FixedSettingsText(*session.Chosen()));
        EXPECT_TRUE(curve.live && curve.pointMarks);
        ASSERT_EQ(curve.points.size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(curve.points[i].x, c.points[i].x, 1e-12);
            EXPECT_NEAR(curve.points[i].y, c.points[i].y, 1e-12);
        }
        ASSERT_TRUE(curve.peak);
        EXPECT_NEAR(curve.peak->y, 9.0, 1e-12);
        ASSERT_TRUE(content.current);  // the last reading, ringed
        EXPECT_NEAR(content.current->x, c.points.back().x, 1e-12);
        EXPECT_LE(content.xMin, c.points.front().x);
        EXPECT_GE(content.xMax, c.points.back().x);

        const plot::PlotContent picture = CurveSession::PictureContent(content);
        EXPECT_FALSE(picture.current);
        EXPECT_FALSE(picture.segmentStrokes);
        EXPECT_EQ(picture.subtitle, CurveSession::SubtitleInPictures);
    }
}

TEST(CurveSessionTest, ClearAsksCountsAndUndoes)
{
    CurveSession session;
    EXPECT_EQ(session.Clear(), 0u);
    session.Record(At(54, 0, 507), 1);
    EXPECT_EQ(session.ClearQuestion(), "Den Messpunkt l\u00F6schen?");
    EXPECT_FALSE(session.Unsaved());  // the start's one reading alone
    session.Record(At(54, 0, 508), 2);
    session.Record(At(54, 0, 509), 3);
    EXPECT_TRUE(session.Unsaved());
    session.MarkSaved();
    EXPECT_FALSE(session.Unsaved());
    EXPECT_EQ(session.ClearQuestion(), "Alle 3 Messpunkte l\u00F6schen?");
    const std::string csv = session.Csv(true);
    EXPECT_EQ(session.Clear(), 3u);
    EXPECT_EQ(CurveSession::ClearedText(3), "3 Messpunkte gel\u00F6scht \u2013 \u201ER\u00FCckg\u00E4ngig\u201C holt sie zur\u00FCck");
    EXPECT_EQ(session.Chosen(), nullptr);
    EXPECT_TRUE(session.CanUndo());
    EXPECT_TRUE(session.Undo());
    EXPECT_EQ(session.Csv(true), csv);
    EXPECT_EQ(session.Csv(false), SeriesCsv(session.Recorder().AllSeries(), false));
    EXPECT_FALSE(session.Undo());
}

// The incidence over its 91 values on the surface lattice: quick enough to
// run whole here.
TEST(CurveSessionTest, StepperCutsTheSameCurveIntoAnyPieces)
{
    const ApparatusSetting fixed = At(54, 0, 507);
    CurveStepper whole;
    whole.Start(SettingKind::Incidence, fixed);
    EXPECT_EQ(whole.Total(), IncidenceSetting.max - IncidenceSetting.min + 1);
    EXPECT_EQ(whole.Step(1000), whole.Total());
    ASSERT_TRUE(whole.Complete());
    const std::vector<ComputedPoint> reference = whole.TakePoints();
    EXPECT_FALSE(whole.Running());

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
        EXPECT_EQ(calls, (stepper.Total() + piece - 1) / piece);
        const std::vector<ComputedPoint> points = stepper.TakePoints();
        ASSERT_EQ(points.size(), reference.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].value, reference[i].value);
            EXPECT_EQ(points[i].intensity, reference[i].intensity);
            EXPECT_EQ(points[i].meanIntensity, reference[i].meanIntensity);
        }
    }

    // A few points against the model computed on its own.
    ModelState model;
    BuildLattice(model, fixed.surfaceOnly);
    for (const int incidence : {0, 30, 90}) {
        SCOPED_TRACE(incidence);
        SetIncidenceAngle(model, ScrollPosition(IncidenceSetting, incidence));
        SetDetectorAngle(model, fixed.detector);
        ComputeIntensity(model, fixed.voltage);
        const ComputedPoint& p = reference.at(static_cast<std::size_t>(incidence));
        EXPECT_EQ(p.value, incidence);
        EXPECT_EQ(p.intensity, model.Intensity);
        EXPECT_EQ(p.meanIntensity, MeanIntensity(model, fixed.voltage));
    }
}

TEST(CurveSessionTest, ComputingFillsTheChosenSeriesUnlessCleared)
{
    CurveSession session;
    EXPECT_FALSE(session.StartComputing());
    session.Record(At(54, 0, 507), 1);
    session.Record(At(54, 1, 507), 2);  // along the incidence
    ASSERT_TRUE(session.StartComputing());
    EXPECT_EQ(CurveSession::ComputingText(*session.Chosen()),
              "Berechne die Kurve bei " + FixedSettingsText(*session.Chosen()) + " \u2026");
    int calls = 0;
    while (!session.Step(10))
        ASSERT_LT(++calls, 100);
    EXPECT_FALSE(session.Computing());
    EXPECT_EQ(session.Chosen()->computed.size(), 91u);
    EXPECT_TRUE(Contains(session.Csv(false), ",berechnet,"));

    // "Löschen" while computing stops it; nothing arrives afterwards.
    ASSERT_TRUE(session.StartComputing());
    session.Step(5);
    EXPECT_EQ(session.Stepper().Done(), 5);
    session.Clear();
    EXPECT_FALSE(session.Computing());
    EXPECT_FALSE(session.Step(1000));
    EXPECT_EQ(session.Recorder().PointCount(), 0u);
}

}  // namespace
}  // namespace beugung
