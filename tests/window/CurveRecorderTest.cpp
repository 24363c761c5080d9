// Sorting readings into series, without a window.
#include "CurveRecorder.h"

#include <gtest/gtest.h>

namespace beugung {
namespace {

// Detector angles are counted in tenths of a degree, so 507 is 50.7 degrees, while voltage and
// incidence are whole volts and degrees. The inner potential is not passed and keeps its default,
// which the CSV further down prints as 0.
ApparatusSetting At(int voltage, int incidence, int detector, bool surfaceOnly = true)
{
    return {voltage, incidence, detector, surfaceOnly};
}

TEST(CurveRecorderTest, TheSettingChangedLastIsTheFreeOne)
{
    // Every case starts from 54 V, incidence 0 and 50.7 degrees. A changed detector angle extends
    // the first series. A changed voltage or incidence opens a second series that takes the
    // earlier reading along, hence two points there as well. The mode cannot be an axis, so it
    // opens a series with one point, and a repeated setting adds none.
    const struct {
        const char* what;
        ApparatusSetting second;
        SettingKind axis;
        std::size_t series;
        std::size_t points;  // in the current series
    } cases[] = {
        {"detector", At(54, 0, 508), SettingKind::Detector, 1, 2},
        {"voltage", At(55, 0, 507), SettingKind::Voltage, 2, 2},
        {"incidence", At(54, 1, 507), SettingKind::Incidence, 2, 2},
        {"mode alone", At(54, 0, 507, false), SettingKind::Detector, 2, 1},
        {"nothing (a new sensitivity)", At(54, 0, 507), SettingKind::Detector, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CurveRecorder recorder;
        // Current() is null until something is recorded, so it may be dereferenced only after the
        // first Record.
        EXPECT_EQ(recorder.Current(), nullptr);
        recorder.Record(At(54, 0, 507), 1.0);
        // One reading cannot show which setting varies, so a series starts out along the detector.
        EXPECT_EQ(recorder.Current()->axis, SettingKind::Detector);
        recorder.Record(c.second, 2.0);
        EXPECT_EQ(recorder.Current()->axis, c.axis);
        EXPECT_EQ(recorder.AllSeries().size(), c.series);
        EXPECT_EQ(recorder.Current()->measured.size(), c.points);
    }
}

TEST(CurveRecorderTest, PointsStaySortedAndOnePerValue)
{
    CurveRecorder recorder;
    EXPECT_EQ(recorder.Record(At(54, 0, 507), 5.0), CurveRecorder::Change::Series);
    // 510 comes twice: the repeat still reports Change::Point but adds no point, so 507 and the
    // three new angles make four.
    for (const int detector : {500, 510, 505, 510})
        EXPECT_EQ(recorder.Record(At(54, 0, detector), detector), CurveRecorder::Change::Point);
    const auto& points = recorder.Current()->measured;
    ASSERT_EQ(points.size(), 4u);
    const int expected[] = {500, 505, 507, 510};
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i].value, expected[i]);
    // Each reading after the first has its own angle as intensity, so this shows that the
    // intensity moved along with its value when the point was sorted in.
    EXPECT_EQ(points[1].intensity, 505.0);
}

TEST(CurveRecorderTest, NoSeriesIsDroppedAndTheNewestEightKeepTheirColoursApart)
{
    CurveRecorder recorder;
    for (int voltage = 50; voltage < 60; ++voltage) {
        recorder.Record(At(voltage, 0, 507), 1.0);
        recorder.Record(At(voltage, 0, 508), 1.0);  // a polar series per voltage
    }
    const auto& all = recorder.AllSeries();
    // Both settings change between the voltages: the detector stays the free
    // one, and each voltage has its polar series of two points.
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all.front().fixed.voltage, 50);
    // Current() points into the list that AllSeries() returns, not at a copy.
    EXPECT_EQ(recorder.Current(), &all.back());
    EXPECT_EQ(all.back().fixed.voltage, 59);
    EXPECT_EQ(recorder.PointCount(), 20u);
    // Slides a window of ColorsApart neighbours over the series and compares each pair in it.
    // Adding to the start instead of subtracting from size() keeps the unsigned arithmetic from
    // wrapping if there are fewer series than that.
    for (std::size_t from = 0; from + CurveRecorder::ColorsApart <= all.size(); ++from)
        for (std::size_t i = from; i < from + CurveRecorder::ColorsApart; ++i)
            for (std::size_t j = i + 1; j < from + CurveRecorder::ColorsApart; ++j)
                EXPECT_NE(all[i].colorIndex, all[j].colorIndex) << i << " " << j;
}

TEST(CurveRecorderTest, UndoBringsBackWhatClearRemoved)
{
    CurveRecorder recorder;
    EXPECT_FALSE(recorder.CanUndo());
    // 30 V alone is a detector series; 31 V opens the voltage series, which takes 30 V along and
    // grows to 51 points. The reading at 50.8 degrees then opens a polar series of two points at
    // 80 V, which makes three series and 1 + 51 + 2 = 54 points.
    for (int voltage = 30; voltage <= 80; ++voltage)
        recorder.Record(At(voltage, 0, 507), voltage * 1e5);
    recorder.Record(At(80, 0, 508), 7.0);
    // A copy, because Clear empties the recorder's own list.
    const std::vector<Series> before = recorder.AllSeries();
    const std::size_t points = recorder.PointCount();
    const auto generation = recorder.Generation();

    recorder.Clear();
    EXPECT_EQ(recorder.PointCount(), 0u);
    // The generation goes up on Clear too, although no reading comes in, so comparing two numbers
    // reveals the change.
    EXPECT_GT(recorder.Generation(), generation);
    ASSERT_TRUE(recorder.CanUndo());
    ASSERT_TRUE(recorder.Undo());
    // Undo uses up what was kept, so nothing is left for a second one.
    EXPECT_FALSE(recorder.CanUndo());
    EXPECT_EQ(recorder.PointCount(), points);
    ASSERT_EQ(recorder.AllSeries().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(recorder.AllSeries()[i].fixed, before[i].fixed);
        EXPECT_EQ(recorder.AllSeries()[i].measured.size(), before[i].measured.size());
    }

    // Readings between the two join the old series with the same settings:
    // the voltage series at 50.7 degrees goes on to 82 V; the polar series
    // at 81 V and the two at 20 V are new. A second Clear of nothing leaves
    // the first one's undo alone.
    ASSERT_EQ(before[1].axis, SettingKind::Voltage);
    recorder.Clear();
    recorder.Record(At(81, 0, 507), 1.0);
    recorder.Record(At(82, 0, 507), 2.0);
    recorder.Record(At(20, 0, 333), 3.0);
    recorder.Record(At(20, 0, 334), 4.0);
    ASSERT_TRUE(recorder.Undo());
    // The six: 81 V alone as a detector series, 81 and 82 V along the voltage, 20 V at 33.3
    // degrees (the voltage stays free when both settings change), and the two polar points at 20
    // V.
    EXPECT_EQ(recorder.PointCount(), points + 6);
    // Four series were recorded since Clear, but the voltage series merges into the old one, so
    // only three are added.
    EXPECT_EQ(recorder.AllSeries().size(), before.size() + 3);
    EXPECT_EQ(recorder.AllSeries()[1].measured.size(), before[1].measured.size() + 2);
    EXPECT_EQ(recorder.AllSeries()[1].measured.back().value, 82);
    EXPECT_EQ(recorder.Current(), &recorder.AllSeries().back());
    recorder.Clear();
    recorder.Clear();
    EXPECT_TRUE(recorder.Undo());
    EXPECT_EQ(recorder.PointCount(), points + 6);

    // Two Clears with readings between them: Undo brings back both.
    recorder.Clear();
    recorder.Record(At(90, 0, 507), 5.0);
    recorder.Record(At(91, 0, 507), 6.0);
    recorder.Clear();
    EXPECT_EQ(recorder.PointCount(), 0u);
    ASSERT_TRUE(recorder.Undo());
    EXPECT_EQ(recorder.PointCount(), points + 9);  // 90 V twice: the polar series and the voltage one
}

TEST(CurveRecorderTest, ComputedCurveGoesToItsSeriesIfStillThere)
{
    CurveRecorder recorder;
    recorder.Record(At(54, 0, 507), 1.0);
    // A copy, because the axis and the fixed settings identify the series and are still needed
    // after Clear.
    const Series series = *recorder.Current();
    EXPECT_TRUE(recorder.SetComputed(series.axis, series.fixed, {{-900, 1.0, 2.0}}));
    EXPECT_EQ(recorder.Current()->computed.size(), 1u);
    recorder.Clear();
    // With no matching series left the curve is turned down; it does not open a series of its own.
    EXPECT_FALSE(recorder.SetComputed(series.axis, series.fixed, {{-900, 1.0, 2.0}}));
}

TEST(CurveRecorderTest, CsvInBothForms)
{
    CurveRecorder recorder;
    recorder.Record(At(54, 0, 507), 93920713.3);
    Series series = *recorder.Current();
    recorder.SetComputed(series.axis, series.fixed, {{-5, 1.5e7, 2.25e7}});
    // The readout is the raw intensity divided by 1e7 with three decimals: 93920713.3 becomes
    // 9.392. A measured row leaves both mean columns empty, and the detector value -5 is written
    // as -0.5 degrees.
    EXPECT_EQ(SeriesCsv(recorder.AllSeries(), false),
              "series,axis,source,voltage,incidence,detector,lattice,intensity,intensity_raw,mean_intensity,"
              "mean_intensity_raw\n"
              "1,detector,gemessen,54,0,50.7,surface,9.392,93920713.3,,\n"
              "1,detector,berechnet,54,0,-0.5,surface,1.500,1.5e+07,2.250,22500000\n");
    // The German form starts with the UTF-8 byte order mark. Its numbers use a decimal comma, so
    // the fields are separated by semicolons.
    EXPECT_EQ(SeriesCsv(recorder.AllSeries(), true),
              "\xEF\xBB\xBFReihe;Achse;Quelle;Spannung in V;Einfallswinkel in Grad;Detektorwinkel in Grad;Kristall;"
              "Intensit\u00E4t;Intensit\u00E4t ungerundet;zeitlich gemittelt;zeitlich gemittelt ungerundet\n"
              "1;Detektorwinkel;gemessen;54;0;50,7;Oberfl\u00E4che;9,392;93920713,3;;\n"
              "1;Detektorwinkel;berechnet;54;0;-0,5;Oberfl\u00E4che;1,500;1,5e+07;2,250;22500000\n");
    // The detector angle is the free setting here and is therefore not named among the fixed ones.
    EXPECT_EQ(FixedSettingsText(series), "U = 54 V, Einfallswinkel 0\u00B0, 2D-Reflexionsgitter");
}

TEST(CurveRecorderTest, TheInnerPotentialIsAFixedSettingNamedInLegendAndCsv)
{
    CurveRecorder recorder;
    ApparatusSetting space = At(53, 0, 507, false);
    recorder.Record(space, 1.0);
    space.voltage = 54;
    EXPECT_EQ(recorder.Record(space, 2.0), CurveRecorder::Change::Series);  // the voltage is the free one
    space.voltage = 55;
    EXPECT_EQ(recorder.Record(space, 3.0), CurveRecorder::Change::Point);
    // Another V0 at the same voltage: a series of its own, the one before kept.
    space.innerPotential = 129;
    // The inner potential is in tenths of a volt, so 129 is 12.9 V. It cannot be the axis: the
    // voltage stays free, and the new series starts with this reading alone, without the one taken
    // before at 55 V.
    EXPECT_EQ(recorder.Record(space, 4.0), CurveRecorder::Change::Series);
    space.voltage = 56;
    EXPECT_EQ(recorder.Record(space, 5.0), CurveRecorder::Change::Point);
    ASSERT_EQ(recorder.AllSeries().size(), 3u);
    const Series& refracted = recorder.AllSeries()[2];
    EXPECT_EQ(refracted.fixed.innerPotential, 129);
    EXPECT_EQ(refracted.axis, SettingKind::Voltage);
    EXPECT_EQ(refracted.measured.size(), 2u);
    EXPECT_EQ(FixedSettingsText(refracted),
              "Einfallswinkel 0\u00B0, Detektor bei 50,7\u00B0, Raumgitter, V\u2080 = 12,9 V");
    // An inner potential of 0 is left out of the text.
    EXPECT_EQ(FixedSettingsText(recorder.AllSeries()[1]), "Einfallswinkel 0\u00B0, Detektor bei 50,7\u00B0, Raumgitter");
    // These space lattice series bring in the inner_potential column, which the surface series
    // above do without. The reading at 53 V appears twice, once in the detector series it opened
    // and once in the voltage series that took it over.
    EXPECT_EQ(SeriesCsv(recorder.AllSeries(), false),
              "series,axis,source,voltage,incidence,detector,lattice,inner_potential,intensity,intensity_raw,"
              "mean_intensity,mean_intensity_raw\n"
              "1,detector,gemessen,53,0,50.7,space,0,0.000,1,,\n"
              "2,voltage,gemessen,53,0,50.7,space,0,0.000,1,,\n"
              "2,voltage,gemessen,54,0,50.7,space,0,0.000,2,,\n"
              "2,voltage,gemessen,55,0,50.7,space,0,0.000,3,,\n"
              "3,voltage,gemessen,55,0,50.7,space,12.9,0.000,4,,\n"
              "3,voltage,gemessen,56,0,50.7,space,12.9,0.000,5,,\n");
    const std::string german = SeriesCsv(recorder.AllSeries(), true);
    EXPECT_NE(german.find(";Kristall;Inneres Potential in V;"), std::string::npos) << german;
    EXPECT_NE(german.find("3;Spannung;gemessen;56;0;50,7;Raumgitter;12,9;0,000;5;;\n"), std::string::npos) << german;
}

}  // namespace
}  // namespace beugung
