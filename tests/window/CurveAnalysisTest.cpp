// The maximum of a series and its check against the grating, without a window.
#include "CurveAnalysis.h"

#include "Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace beugung {
namespace {

// Checks how the highest point of a series is found, put into words and compared with the grating.
// Each test fills a Series by hand: the axis names the free setting, and the fixed settings carry
// the rest, with the detector in tenths of a degree and the incidence in whole degrees. A peak
// found this way, or one made up on the spot, goes with its series to Evaluate or to the text
// functions, so no recorder is involved.
Series VoltageSeries(int detector, int incidence = 0)
{
    Series series;
    series.axis = SettingKind::Voltage;
    series.fixed = {54, incidence, detector, true};
    return series;
}

TEST(CurveAnalysisTest, ThePeakIsTheFirstHighestPoint)
{
    Series series = VoltageSeries(507);
    EXPECT_FALSE(MeasuredPeak(series));
    EXPECT_FALSE(MeanPeak(series));
    // 54 V and 55 V are equally high, so this pins the tie: the lower voltage, which comes first,
    // wins.
    series.measured = {{30, 1e7}, {54, 93920713.3}, {55, 93920713.3}, {80, 2e7}};
    // Each computed point holds value, intensity and mean intensity. MeanPeak must compare the
    // third number, so the result is 4e7 and not the 9 beside it.
    series.computed = {{8, 5, 2e7}, {52, 9, 4e7}, {60, 3, 1e7}};
    ASSERT_TRUE(MeasuredPeak(series));
    EXPECT_EQ(MeasuredPeak(series)->value, 54);
    EXPECT_EQ(PeakText(series, *MeasuredPeak(series)), "Maximum: 54 V \u2013 Intensit\u00E4t 9,392");
    ASSERT_TRUE(MeanPeak(series));
    EXPECT_EQ(MeanPeak(series)->value, 52);
    EXPECT_EQ(MeanPeak(series)->intensity, 4e7);

    Series polar = VoltageSeries(507);
    polar.axis = SettingKind::Detector;
    EXPECT_EQ(PeakText(polar, {507, 93920713.3}), "Maximum: 50,7\u00B0 \u2013 Intensit\u00E4t 9,392");
}

TEST(CurveAnalysisTest, TheFirstOrderAt54VoltsAnd50Point7Degrees)
{
    const Series series = VoltageSeries(507);
    const auto evaluation = Evaluate(series, {54, 9e7});
    ASSERT_TRUE(evaluation);
    EXPECT_NEAR(evaluation->voltageWavelength, 166.90, 0.005);
    EXPECT_EQ(evaluation->order, 1);
    // 215.8 pm * sin(50.7 degrees) is about 167.0 pm. Divided by the 166.9 pm of 54 V this gives
    // 1.0006, hence order 1.
    EXPECT_NEAR(evaluation->gratingWavelength, 215.8 * std::sin(50.7 * std::acos(-1.0) / 180), 1e-9);
    ASSERT_TRUE(evaluation->predictedVoltage);
    EXPECT_NEAR(*evaluation->predictedVoltage, 53.9, 0.05);
    // The model's own first-order voltage agrees.
    ModelState model;
    SetDetectorAngle(model, 507);
    EXPECT_EQ(std::lround(*evaluation->predictedVoltage), FirstOrderVoltage(model).value());

    const std::string text = EvaluationText(series, {54, 9e7});
    EXPECT_NE(text.find("166,9 pm"), std::string::npos) << text;
    EXPECT_NE(text.find("167,0 pm (1. Ordnung, d = 215,8 pm)"), std::string::npos) << text;
    EXPECT_NE(text.find("bei 53,9 V"), std::string::npos) << text;
}

TEST(CurveAnalysisTest, WithTheInnerPotentialTheWavelengthInsideTheCrystal)
{
    Series series = VoltageSeries(507);
    series.fixed.surfaceOnly = false;
    EXPECT_EQ(EvaluationText(series, {54, 9e7}).find("\u03BB\u2032"), std::string::npos);
    series.fixed.innerPotential = 129;
    // lambda' = h / sqrt(2 m e (54 + 12.9) V) = 149.9 pm, beside lambda.
    const std::string text = EvaluationText(series, {54, 9e7});
    EXPECT_NE(text.find("\u03BB = h/\u221A(2\u00B7m\u00B7e\u00B7U) = 166,9 pm, im Kristall \u03BB\u2032 = "
                        "h/\u221A(2\u00B7m\u00B7e\u00B7(U + V\u2080)) = 149,9 pm (V\u2080 = 12,9 V)"),
              std::string::npos)
        << text;
    EXPECT_NEAR(static_cast<double>(WavelengthForVoltage(66.9L)), 149.95, 0.05);
    // The grating's part is the same: the ridge does not move.
    EXPECT_NE(text.find("167,0 pm (1. Ordnung, d = 215,8 pm)"), std::string::npos) << text;
}

TEST(CurveAnalysisTest, OrderIncidenceAndMirror)
{
    const struct {
        const char* what;
        SettingKind axis;
        ApparatusSetting at;
        std::optional<int> order;
        bool predicts;
    } cases[] = {
        // At 200 V, lambda = 86.7 pm: 2 lambda = 215.8 pm * sin(53.5 degrees).
        {"second order", SettingKind::Voltage, {200, 0, 535, true}, 2, true},
        // At 10 degrees incidence the first order moves: d (sin b - sin a).
        {"oblique", SettingKind::Detector, {54, 10, 700, true}, 1, false},
        {"on the other side", SettingKind::Detector, {54, 40, -110, true}, 1, false},
        {"mirror", SettingKind::Detector, {54, 30, 300, true}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Series series;
        series.axis = c.axis;
        series.fixed = c.at;
        // The peak must lie on the series' own axis, so its value is read from the same setting:
        // 200 for the voltage case, 700 for the oblique one.
        const auto evaluation = Evaluate(series, {ValueOf(c.at, c.axis), 1});
        // Stops here on a mismatch, because both optionals are dereferenced below.
        ASSERT_EQ(evaluation.has_value(), c.order.has_value());
        if (!evaluation) {
            EXPECT_NE(EvaluationText(series, {ValueOf(c.at, c.axis), 1}).find("Spiegelrichtung"), std::string::npos);
            continue;
        }
        EXPECT_EQ(evaluation->order, *c.order);
        EXPECT_EQ(evaluation->predictedVoltage.has_value(), c.predicts);
        const double beta = c.at.detector / 10.0 * std::acos(-1.0) / 180;
        const double alpha = c.at.incidence * std::acos(-1.0) / 180;
        // gratingWavelength is already divided by the order. Multiplying it back gives the path
        // difference: 2 * 86.7 pm is about 173.5 pm in the second-order case.
        EXPECT_NEAR(evaluation->gratingWavelength * evaluation->order,
                    215.8 * std::abs(std::sin(beta) - std::sin(alpha)), 1e-9);
        if (evaluation->order > 1) {
            EXPECT_NE(EvaluationText(series, {ValueOf(c.at, c.axis), 1}).find("/2 = "), std::string::npos);
        }
    }
}

// Along an angle the maximum meant is the grating's, away from the mirror
// direction, which is named as such.
TEST(CurveAnalysisTest, AlongAnAngleTheMirrorDirectionIsNotTheMaximum)
{
    Series series;
    series.axis = SettingKind::Detector;
    series.fixed = {54, 0, 0, true};
    series.measured = {{-300, 2e7}, {0, 9.442e7}, {100, 6e7}, {507, 9.392e7}, {700, 1e7}};
    ASSERT_TRUE(MeasuredPeak(series));
    EXPECT_EQ(MeasuredPeak(series)->value, 507);
    ASSERT_TRUE(MirrorPeak(series));
    EXPECT_EQ(MirrorPeak(series)->value, 0);
    EXPECT_EQ(MirrorText(series, *MirrorPeak(series)), "Spiegelrichtung 0\u00B0 \u2013 Intensit\u00E4t 9,442");
    // Only mirror points: no maximum of the grating.
    series.measured = {{-50, 9e7}, {0, 9.442e7}, {50, 9e7}};
    EXPECT_FALSE(MeasuredPeak(series));
    // The mirror direction moves with the incidence: beta = alpha.
    series.fixed.incidence = 30;
    series.measured = {{0, 5e7}, {300, 9e7}};
    EXPECT_EQ(MirrorPeak(series)->value, 300);
    EXPECT_EQ(MeasuredPeak(series)->value, 0);
    // Along the voltage every point counts.
    series.axis = SettingKind::Voltage;
    series.fixed = {54, 0, 0, true};
    series.measured = {{30, 1e7}, {54, 9e7}};
    EXPECT_EQ(MeasuredPeak(series)->value, 54);
    EXPECT_FALSE(MirrorPeak(series));
}

// The deviation where the two wavelengths agree; where they differ by more
// than a few per cent, the likely reason in place of a bare number.
TEST(CurveAnalysisTest, TheDeviationOrWhyTheWavelengthsDiffer)
{
    const struct {
        const char* what;
        SettingKind axis;
        ApparatusSetting fixed;
        std::vector<int> values;  // measured, the peak the highest
        int peak;
        const char* says;
    } cases[] = {
        {"the first order", SettingKind::Voltage, {54, 0, 507, true}, {53, 54, 55}, 54, ", Abweichung 0,06 %;"},
        {"points far apart", SettingKind::Voltage, {54, 0, 507, true}, {40, 70}, 70,
         "14 % mehr als aus der Spannung: das Maximum liegt zwischen den Messpunkten"},
        {"between two orders", SettingKind::Voltage, {54, 0, 507, true}, {120, 121, 122}, 121,
         "das Maximum passt zu keiner Ordnung des Gitters"},
        {"near the mirror direction", SettingKind::Detector, {54, 0, 300, true}, {299, 300, 301}, 300,
         "das Maximum liegt nahe der Spiegelrichtung"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Series series;
        series.axis = c.axis;
        series.fixed = c.fixed;
        for (const int value : c.values)
            series.measured.push_back({value, value == c.peak ? 9e7 : 5e7});
        const auto peak = MeasuredPeak(series);
        ASSERT_TRUE(peak);
        ASSERT_EQ(peak->value, c.peak);
        const std::string text = EvaluationText(series, *peak);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        const bool fits = std::abs(Evaluate(series, *peak)->deviation) <= LargestFittingDeviation;
        EXPECT_EQ(text.find("Abweichung") != std::string::npos, fits) << text;
        // A computed curve's peak has no neighbours too far apart.
        if (std::string(c.what) == "points far apart") {
            EXPECT_EQ(EvaluationText(series, *peak, false).find("zwischen den Messpunkten"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace beugung
