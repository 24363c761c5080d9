/*
 * Exercises how a pupil's typed text, chosen answer or lab work becomes a verdict with its exact
 * German wording. The check tests parse a task from a JSON fragment through TaskWith, so the
 * parser runs along with the checker, then hand it to CheckValue, CheckChoice or CheckAction, with
 * a LabState built by hand where one is needed. Expected values come from the lattice model behind
 * Model(), and the measured series are read from that same model. Series and settings hold whole
 * volts and tenths of a degree, whereas the JSON fragments give degrees.
 */
#include "Checker.h"
#include "Geometry.h"
#include "LabFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>

using namespace beugung;
using namespace beugung::worksheet;
using beugung::worksheet::testing::At;
using beugung::worksheet::testing::Measured;

namespace {

// One task read from the file format, as a teacher would write it.
Task TaskWith(const std::string& body)
{
    // The body lands behind a comma and before the closing brace, so it must be one or more JSON
    // members without braces of their own; an empty body would leave a comma before }, which the
    // format rejects.
    auto parsed = ParseWorksheet(R"({"titel": "Test", "aufgaben": [{"text": "Frage", )" + body + "}]}");
    if (auto* error = std::get_if<SheetError>(&parsed))
        ADD_FAILURE() << error->Text();
    // ADD_FAILURE does not leave the function, so after a parse error std::get throws here and
    // ends the test, with the parser's message already recorded.
    return std::get<Worksheet>(parsed).tasks.at(0);
}

// The one shared model: both lattices built once for the whole run.
LatticeProbe& Model()
{
    static LatticeProbe probe;
    return probe;
}

struct AnswerCase {
    const char* typed;
    Outcome outcome;
    const char* verdict;  // exact, or empty to check the outcome alone
};

}  // namespace

TEST(ReadAnswer, ReadsNumbersAsGermanAndEnglishPupilsTypeThem)
{
    const struct {
        const char* typed;
        double number;
        const char* unit;
    } cases[] = {
        {"166,9 pm", 166.9, "pm"},
        {"166.9pm", 166.9, "pm"},
        {"0,1669 nm", 0.1669, "nm"},
        {"1,669·10^-10 m", 1.669e-10, "m"},
        {"1.669 * 10^-10 m", 1.669e-10, "m"},
        {"1,669×10⁻¹⁰ m", 1.669e-10, "m"},
        {"1.669e-10 m", 1.669e-10, "m"},
        {"54V", 54, "V"},
        {"  50,7° ", 50.7, "°"},
        {"−3,5 Grad", -3.5, "Grad"},
        {"5,68 √V", 5.68, "√V"},
        {"12", 12, ""},
        {",5", 0.5, ""},
    };
    for (const auto& c : cases) {
        const auto answer = ReadAnswer(c.typed);
        ASSERT_TRUE(answer) << c.typed;
        // The margin scales with the number: for 1.669e-10 it is about 1.7e-22, where a fixed
        // 1e-12 would let a reading that is half a percent wrong pass.
        EXPECT_NEAR(answer->number, c.number, 1e-12 * std::abs(c.number)) << c.typed;
        EXPECT_EQ(answer->unit, c.unit) << c.typed;
    }
    for (const char* notNumbers : {"", "pm", "etwa 54", ",", "-"})
        EXPECT_FALSE(ReadAnswer(notNumbers)) << notNumbers;
}

TEST(ReadAnswer, ReadsTheSameUnderAGermanCLocale)
{
    // A German desktop's C locale must not stop the number at the point.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale";
    const auto answer = ReadAnswer("166.9 pm");
    // The locale belongs to the whole process, so it goes back to "C" before the assertions: a
    // failing ASSERT_TRUE returns at once and would leave later tests under the German one.
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_TRUE(answer);
    EXPECT_DOUBLE_EQ(answer->number, 166.9);
}

TEST(CheckValue, WavelengthFromTheVoltageInEveryUnitAndItsSlips)
{
    const Task lambda = TaskWith(R"("bestaetigung": "λ = h/√(2·m·e·U) = {wert}.",
                                   "wert": {"groesse": "wellenlaenge", "spannung": 54, "toleranz": "1 %", "stellen": 1})");
    ASSERT_NEAR(*ModelValue(lambda, Model()), static_cast<double>(WavelengthForVoltage(54)), 1e-9);
    // The model gives about 166.9 pm, so 1 % allows roughly 1.7 pm either way: 167 pm passes, 169
    // pm is 1.3 % off and only Almost, 200 pm is 20 % too large. A factor of 1000 (0,167 without a
    // unit is read as pm) or the right number with a voltage unit counts as a unit slip and gives
    // Almost, while 54 V has both number and unit wrong and gives NotYet.
    const AnswerCase cases[] = {
        {"166,9 pm", Outcome::Right, "Richtig: λ = h/√(2·m·e·U) = 166,9 pm."},
        {"0,1669 nm", Outcome::Right, "Richtig: λ = h/√(2·m·e·U) = 166,9 pm."},
        {"1,669·10^-10 m", Outcome::Right, "Richtig: λ = h/√(2·m·e·U) = 166,9 pm."},
        {"1,669 Å", Outcome::Right, ""},
        {"167", Outcome::Right, "Richtig: λ = h/√(2·m·e·U) = 166,9 pm. Deine Angabe weicht um 0,1 % ab."},
        {"0,167", Outcome::Almost, "Fast: prüfe die Einheit – gefragt ist pm."},
        {"0,167 pm", Outcome::Almost, "Fast: prüfe die Einheit – gefragt ist pm."},
        {"166,9 V", Outcome::Almost, "Fast: prüfe die Einheit – gefragt ist pm."},
        {"169 pm", Outcome::Almost, "Fast: dein Wert weicht um 1,3 % ab, erlaubt sind 1,0 %."},
        {"200 pm", Outcome::NotYet, "Noch nicht: dein Wert ist um 20 % zu groß."},
        {"83 pm", Outcome::NotYet, "Noch nicht: dein Wert ist um 50 % zu klein."},
        {"54 V", Outcome::NotYet, "Noch nicht: „V“ misst nicht eine Länge – gefragt ist pm."},
        {"166,9 Meilen", Outcome::NotYet, "Noch nicht: die Einheit „Meilen“ kenne ich nicht – gefragt ist pm."},
        {"weiß nicht", Outcome::NotYet, "Noch nicht: schreibe eine Zahl mit pm in das Feld."},
    };
    const LabState lab;
    for (const auto& c : cases) {
        const Verdict verdict = CheckValue(lambda, c.typed, lab, Model());
        EXPECT_EQ(verdict.outcome, c.outcome) << c.typed << ": " << verdict.text;
        if (*c.verdict) {
            EXPECT_EQ(verdict.text, c.verdict) << c.typed;
        }
    }
}

TEST(CheckValue, AbsoluteToleranceInTheTasksUnit)
{
    const Task voltage = TaskWith(R"("wert": {"groesse": "gitterspannung", "detektor": 50.7, "toleranz": "0,5 V"})");
    const double expected = *ModelValue(voltage, Model());
    EXPECT_NEAR(expected, 53.9, 0.05);  // the grating's 53,9 V of "Messkurve"'s Auswertung
    const LabState lab;
    EXPECT_EQ(CheckValue(voltage, "54 V", lab, Model()).outcome, Outcome::Right);
    EXPECT_EQ(CheckValue(voltage, "0,054 kV", lab, Model()).outcome, Outcome::Right);
    // The model's 53.936 V minus 53 V gives the 0,936 V in the text. That exceeds 0.5 V yet is
    // still Almost, while 60 V, about 6 V off, is NotYet; 54 V is only 0.064 V off.
    EXPECT_EQ(CheckValue(voltage, "53 V", lab, Model()).text, "Fast: dein Wert liegt 0,936 V daneben, erlaubt sind 0,5 V.");
    EXPECT_EQ(CheckValue(voltage, "60 V", lab, Model()).outcome, Outcome::NotYet);
}

TEST(CheckValue, TheMirrorDirectionFixesNoVoltage)
{
    // With incidence and detector both at 30 degrees the path difference between neighbouring rows
    // is zero at any voltage, so ModelValue has no value to return and CheckValue must reach a
    // verdict without one.
    const Task mirror = TaskWith(R"("wert": {"groesse": "gitterspannung", "detektor": 30, "einfall": 30})");
    EXPECT_FALSE(ModelValue(mirror, Model()));
    EXPECT_EQ(CheckValue(mirror, "54 V", LabState{}, Model()).outcome, Outcome::NotYet);
}

TEST(CheckValue, MeasuredMaximumNeedsTheSeriesAndChecksItAgainstTheModel)
{
    const Task maximum = TaskWith(R"("bestaetigung": "das Maximum liegt bei {wert}.",
        "wert": {"groesse": "messmaximum", "achse": "spannung", "von": 30, "bis": 80,
                 "detektor": 50.7, "einfall": 0, "kristall": "oberflaeche", "toleranz": "1 V"})");
    const ApparatusSetting fixed = At(54, 0, 507);
    LabState lab;
    EXPECT_EQ(CheckValue(maximum, "54 V", lab, Model()).text,
              "Noch nicht: nimm zuerst eine Messreihe über die Spannung von 30 V bis 80 V auf (Detektorwinkel 50,7°, "
              "Einfallswinkel 0°, 2D-Reflexionsgitter).");
    // A series at another angle, or in the other crystal mode, is not this one.
    lab.series = {Measured(Model(), SettingKind::Voltage, At(54, 0, 500), 30, 80),
                  Measured(Model(), SettingKind::Voltage, At(54, 0, 507, false), 30, 80)};
    EXPECT_EQ(CheckValue(maximum, "54 V", lab, Model()).outcome, Outcome::NotYet);

    // The matching series comes last; the lines below replace just this entry through back(),
    // leaving the two unsuitable ones in the list for the checker to pass over.
    lab.series.push_back(Measured(Model(), SettingKind::Voltage, fixed, 30, 60));
    EXPECT_EQ(CheckValue(maximum, "54 V", lab, Model()).text, "Noch nicht: deine Messreihe reicht nur bis 60 V.");
    lab.series.back() = Measured(Model(), SettingKind::Voltage, fixed, 40, 80);
    EXPECT_EQ(CheckValue(maximum, "54 V", lab, Model()).text, "Noch nicht: deine Messreihe beginnt erst bei 40 V.");

    lab.series.back() = Measured(Model(), SettingKind::Voltage, fixed, 30, 80);
    EXPECT_EQ(CheckValue(maximum, "54 V", lab, Model()).text, "Richtig: das Maximum liegt bei 54 V.");
    EXPECT_EQ(CheckValue(maximum, "54", lab, Model()).outcome, Outcome::Right);
    EXPECT_EQ(CheckValue(maximum, "53 V", lab, Model()).outcome, Outcome::Right);
    EXPECT_EQ(CheckValue(maximum, "60 V", lab, Model()).outcome, Outcome::NotYet);

    // Steps of 10 V miss the peak: the pupil's own maximum is read right,
    // but the series is too coarse to find it.
    lab.series.back() = Measured(Model(), SettingKind::Voltage, fixed, 30, 80, 10);
    // In steps of 10 V from 30 V the points are 30, 40, 50 and so on, so the highest reading falls
    // on 50 V. The answer agrees with the series, but the model's peak near 54 V is further away
    // than the 1 V tolerance, hence Almost and not Right.
    const Verdict coarse = CheckValue(maximum, "50 V", lab, Model());
    EXPECT_EQ(coarse.outcome, Outcome::Almost) << coarse.text;
    EXPECT_EQ(coarse.text, "Fast: in deiner Messreihe liegt das Maximum bei 50 V, aber deine Messpunkte liegen dort "
                           "zu weit auseinander. Miss um 50 V in kleineren Schritten.");
    // Steps of 2 V find it.
    lab.series.back() = Measured(Model(), SettingKind::Voltage, fixed, 30, 80, 2);
    EXPECT_EQ(CheckValue(maximum, "54 V", lab, Model()).outcome, Outcome::Right);
}

TEST(CheckValue, TheReadoutsFlickerIsThePupilsAndTheModelsMaximumIsTheAveragedOne)
{
    // At 200 V the readout catches the turning wave badly at the true peak:
    // a series in 1-degree steps peaks at 22.7 degrees, the time-averaged
    // intensity at the grating's 23.7 degrees.
    const Task maximum = TaskWith(R"("wert": {"groesse": "messmaximum", "achse": "detektor", "von": 10, "bis": 50,
                                             "spannung": 200, "toleranz": "1 °"})");
    EXPECT_EQ(ValueText(*ModelValue(maximum, Model()), *maximum.unit, 1), "23,7°");
    LabState lab;
    // The points run 9.7, 10.7 and so on to 50.7 degrees: the grid contains both 22.7 and 23.7,
    // and its ends lie just outside the task's 10 to 50.
    lab.series = {Measured(Model(), SettingKind::Detector, At(200, 0, 0), 97, 507, 10)};
    EXPECT_EQ(CheckValue(maximum, "22,7", lab, Model()).text, "Richtig: erwartet war 22,7°.");
    // The answer is judged by the pupil's own series: 24.7 is within 1 degree of the model's 23.7
    // but 2 degrees from the measured 22.7. The 22.7 above passes because it is the series'
    // maximum and lies just 1 degree, the tolerance, from the model's.
    EXPECT_EQ(CheckValue(maximum, "24,7°", lab, Model()).outcome, Outcome::Almost);
    // Steps of 2 degrees are too wide for a peak about two degrees wide.
    lab.series = {Measured(Model(), SettingKind::Detector, At(200, 0, 0), 97, 517, 20)};
    const auto& points = lab.series[0].points;
    // The second order, at 53.5 degrees, lies beyond the range.
    const auto peak = std::max_element(points.begin(), points.end(), [](const LabPoint& a, const LabPoint& b) {
        // Values are tenths of a degree, so 500 is the task's upper limit; counting later points
        // as 0 keeps max_element from choosing them.
        return (a.value <= 500 ? a.intensity : 0) < (b.value <= 500 ? b.intensity : 0);
    });
    const Verdict coarse = CheckValue(maximum, ValueText(Shown(DetectorSetting, peak->value), *maximum.unit, 1), lab, Model());
    EXPECT_EQ(coarse.outcome, Outcome::Almost) << coarse.text;
    EXPECT_TRUE(coarse.text.ends_with("zu weit auseinander. Miss um " +
                                      ValueText(Shown(DetectorSetting, peak->value), *maximum.unit, 1) +
                                      " in kleineren Schritten."))
        << coarse.text;
}

TEST(CheckValue, TheReadingAtASettingIsTheReadout)
{
    const Task reading = TaskWith(R"("wert": {"groesse": "intensitaet", "spannung": 54, "detektor": 50.7, "stellen": 3})");
    EXPECT_EQ(CheckValue(reading, "9,392", LabState{}, Model()).text, "Richtig: erwartet war 9,392.");
    EXPECT_EQ(CheckValue(reading, "9,392 V", LabState{}, Model()).text, "Fast: prüfe die Einheit – gefragt ist eine reine Zahl.");
}

TEST(CheckChoice, TheNumberedAnswer)
{
    // "richtig" counts from 1 in the file while CheckChoice takes an index from 0, so index 0 is
    // the right answer here. The indices -1 and 2 lie outside the two answers and must give
    // NotYet.
    const Task choice = TaskWith(R"("auswahl": {"antworten": ["Welle", "Teilchen"], "richtig": 1})");
    EXPECT_EQ(CheckChoice(choice, 0).text, "Richtig: diese Antwort trifft zu.");
    EXPECT_EQ(CheckChoice(choice, 1).text, "Noch nicht: diese Antwort trifft nicht zu.");
    EXPECT_EQ(CheckChoice(choice, -1).outcome, Outcome::NotYet);
    EXPECT_EQ(CheckChoice(choice, 2).outcome, Outcome::NotYet);
}

TEST(CheckAction, SeriesSettingAndMapAsTheLabShowsThem)
{
    const Task series = TaskWith(R"("handlung": {"art": "messreihe", "achse": "detektor", "von": 10, "bis": 50,
                                                 "punkte": 30, "spannung": 100})");
    LabState lab;
    // 100 to 500 in steps of 20 tenths of a degree makes 21 points, below the required 30; the
    // step of 10 further down makes 41.
    lab.series = {Measured(Model(), SettingKind::Detector, At(100, 0, 0), 100, 500, 20)};
    EXPECT_EQ(CheckAction(series, lab).text, "Noch nicht: deine Messreihe hat im Bereich erst 21 Punkte, nötig sind 30.");
    EXPECT_EQ(WorkDone(series, lab), "Deine Messreihe: 10° bis 50°, 21 Punkte.");
    lab.series = {Measured(Model(), SettingKind::Detector, At(100, 0, 0), 100, 500, 10)};
    EXPECT_EQ(CheckAction(series, lab).text, "Richtig: deine Messreihe reicht von 10° bis 50° (41 Punkte).");

    const Task setting = TaskWith(R"("handlung": {"art": "einstellung", "spannung": 100, "detektor": 33.6})");
    lab.setting = At(54, 0, 336);
    EXPECT_EQ(CheckAction(setting, lab).text, "Noch nicht: die Spannung steht auf 54 V, gefragt sind 100 V.");
    lab.setting = At(100, 0, 336);
    EXPECT_EQ(CheckAction(setting, lab).text, "Richtig: die Einstellung stimmt.");
    EXPECT_EQ(WorkDone(setting, lab), "Eingestellt: U = 100 V, Einfallswinkel 0°, Detektorwinkel 33,6°, 2D-Reflexionsgitter.");

    const Task map = TaskWith(R"("handlung": {"art": "karte", "kristall": "raumgitter"})");
    EXPECT_EQ(CheckAction(map, lab).text, "Noch nicht: öffne die Karte (F2, dann „Karte“).");
    lab.mapShown = true;
    // The map has its own setting: lab.setting stays in surface mode to the end, and only
    // mapSetting.surfaceOnly turning false satisfies "raumgitter".
    lab.mapSetting = At(54, 0, 507, true);
    EXPECT_EQ(CheckAction(map, lab).outcome, Outcome::NotYet);
    lab.mapSetting.surfaceOnly = false;
    EXPECT_EQ(CheckAction(map, lab).text, "Richtig: die Karte ist zu sehen.");
}
