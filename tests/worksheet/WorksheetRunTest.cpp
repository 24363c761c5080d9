/*
 * Plays a pupil working through the built-in worksheet with a WorksheetRun. A run holds the
 * current task and, for each task, the last answer, the verdict and the number of wrong tries;
 * Check judges a typed answer against a LabState and the model, Observe spots finished apparatus
 * work by itself, and Next moves on. One test solves the whole sheet, the others follow shorter
 * paths through feedback, Save and Restore, and the report built by ReportOf. The lab states are
 * made of series measured from the shared Model().
 */
#include "LabFixture.h"
#include "Report.h"
#include "WorksheetRun.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace beugung;
using namespace beugung::worksheet;
using beugung::worksheet::testing::At;
using beugung::worksheet::testing::Measured;

namespace {

LatticeProbe& Model()
{
    static LatticeProbe probe;
    return probe;
}

// The lab after the pupil did what each task of the built-in sheet asks,
// every series measured in steps of the finest unit.
LabState LabOfTheWholeLesson()
{
    LabState lab;
    // In a voltage series the 54 given to At is overwritten at each point but stays in
    // series.fixed, which is why RightAnswer evens out that coordinate before comparing. The first
    // and last series differ only in the crystal mode.
    lab.series = {
        Measured(Model(), SettingKind::Voltage, At(54, 0, 507), 30, 80),
        Measured(Model(), SettingKind::Detector, At(100, 0, 0), 100, 500),
        Measured(Model(), SettingKind::Detector, At(150, 0, 0), 100, 500),
        Measured(Model(), SettingKind::Detector, At(200, 0, 0), 100, 500),
        Measured(Model(), SettingKind::Voltage, At(54, 0, 507, false), 30, 80),
    };
    lab.setting = At(54, 0, 507);
    lab.mapShown = true;
    lab.mapSetting = At(54, 0, 507);
    return lab;
}

// What a pupil who got it right types: the highest point of the own series
// where the task asks for it, else the model's value; or the number of the
// right choice.
std::string RightAnswer(const Task& task, const LabState& lab)
{
    const Quantity& q = task.quantity;
    switch (task.kind) {
    case TaskKind::Value:
        if (q.kind == QuantityKind::MeasuredMaximum) {
            for (const LabSeries& series : lab.series) {
                if (series.axis != q.axis)
                    continue;
                ApparatusSetting fixed = series.fixed;
                // The swept coordinate says nothing about whether the series fits the task, so it
                // is set to the task's own value first; the comparison then rests on the remaining
                // ones, such as angle and crystal mode.
                SetValue(fixed, q.axis, ValueOf(q.at.Completed(), q.axis));
                if (fixed != q.at.Completed())
                    continue;
                const LabPoint* peak = nullptr;
                // Only points inside the task's range count, and the strict > keeps the first of
                // several equal maxima.
                for (const LabPoint& p : series.points)
                    if (p.value >= q.from && p.value <= q.to && (!peak || p.intensity > peak->intensity))
                        peak = &p;
                return ValueText(Shown(Describe(q.axis), peak->value), *task.unit, task.decimals);
            }
            return "(keine Reihe)";
        }
        return ValueText(*ModelValue(task, Model()), *task.unit, task.decimals);
    case TaskKind::Choice:
        // Pupils type the number of a choice counted from 1, while solution counts from 0.
        return std::to_string(task.solution + 1);
    case TaskKind::Action:
        break;
    }
    return {};
}

}  // namespace

TEST(WorksheetRun, TheBuiltInSheetWorkedThroughWithAHintAfterEachWrongTry)
{
    WorksheetRun run(BuiltInWorksheet());
    const LabState empty;
    const LabState lab = LabOfTheWholeLesson();
    std::size_t tasks = 0;
    do {
        const Task& task = run.CurrentTask();
        ++tasks;
        // Before the work at the apparatus, or with a wrong answer: not yet,
        // and the hint shows.
        const std::string wrong = task.kind == TaskKind::Choice ? std::to_string((task.solution + 1) % 3 + 1) : "1";
        // A choice gets the next answer in a cycle of three: solutions 0, 1 and 2 are typed as 1,
        // 2 and 3 when right, and here as 2, 3 and 1. A value task gets 1 along with the full lab,
        // so only the answer is wrong; an action task gets the empty lab.
        const Verdict first = run.Check(wrong, task.kind == TaskKind::Action ? empty : lab, Model());
        EXPECT_NE(first.outcome, Outcome::Right) << task.id << ": " << first.text;
        EXPECT_EQ(run.HintShown(), task.hint) << task.id;
        EXPECT_FALSE(task.hint.empty()) << task.id;
        EXPECT_FALSE(run.Progress(run.Current()).solved);

        const Verdict right = run.Check(RightAnswer(task, lab), lab, Model());
        EXPECT_EQ(right.outcome, Outcome::Right) << task.id << ": " << right.text;
        EXPECT_TRUE(right.text.starts_with("Richtig: ")) << right.text;
        EXPECT_EQ(run.HintShown(), "") << task.id;
        // Only the wrong attempt is counted; the right one leaves tries at 1.
        EXPECT_EQ(run.Progress(run.Current()).tries, 1) << task.id;
    } while (run.Next());
    EXPECT_EQ(tasks, run.Total());
    EXPECT_EQ(run.Solved(), run.Total());
    EXPECT_EQ(run.ProgressText(), "14 von 14 Aufgaben gelöst");
}

TEST(WorksheetRun, TheVerdictsOfTheLessonsFirstTasks)
{
    WorksheetRun run(BuiltInWorksheet());
    LabState lab;
    lab.series = {Measured(Model(), SettingKind::Voltage, At(54, 0, 507), 30, 60)};
    EXPECT_EQ(run.Check("", lab, Model()).text, "Noch nicht: deine Messreihe reicht nur bis 60 V.");
    EXPECT_FALSE(run.Observe(lab));
    lab.series = {Measured(Model(), SettingKind::Voltage, At(54, 0, 507), 30, 80, 2)};
    // Done at the apparatus: the program sees it without "Prüfen".
    EXPECT_TRUE(run.Observe(lab));
    // Observe stores a verdict just as Check does: 30 V to 80 V in steps of 2 V makes 26 points.
    EXPECT_EQ(run.Progress(0).verdict->text, "Richtig: deine Messreihe reicht von 30 V bis 80 V (26 Punkte).");
    ASSERT_TRUE(run.Next());
    EXPECT_FALSE(run.Observe(lab));  // a value task waits for the pupil's answer
    EXPECT_EQ(run.Check("54 V", lab, Model()).text, "Richtig: das Maximum liegt bei 54 V.");
    ASSERT_TRUE(run.Next());
    EXPECT_EQ(run.Check("0,167 pm", lab, Model()).text, "Fast: prüfe die Einheit – gefragt ist pm.");
    EXPECT_EQ(run.HintShown(), run.CurrentTask().hint);
    EXPECT_EQ(run.Check("166,9 pm", lab, Model()).text, "Richtig: λ = h/√(2·m·e·U) = 166,9 pm.");
    EXPECT_EQ(run.Solved(), 3);
}

TEST(WorksheetRun, ProgressSurvivesASaveAndOnlyForTheSameSheet)
{
    WorksheetRun run(BuiltInWorksheet());
    EXPECT_FALSE(run.Started());
    LabState lab;
    lab.series = {Measured(Model(), SettingKind::Voltage, At(54, 0, 507), 30, 80)};
    run.Check("", lab, Model());
    run.Next();
    // One wrong and one right answer leave tries at 1 and "54 V" as the stored answer; the 200
    // typed in the next task leaves that one unsolved. The saved state thus holds task index 2 and
    // two solved tasks.
    run.Check("60 V", lab, Model());
    run.Check("54 V", lab, Model());
    run.Next();
    run.Check("200", lab, Model());
    EXPECT_TRUE(run.Started());
    const std::string saved = run.Save();

    WorksheetRun again(BuiltInWorksheet());
    ASSERT_TRUE(again.Restore(saved));
    EXPECT_EQ(again.Current(), 2u);
    EXPECT_EQ(again.Solved(), 2);
    EXPECT_EQ(again.Progress(1).tries, 1);
    EXPECT_EQ(again.Progress(1).answer, "54 V");
    EXPECT_EQ(again.Progress(1).verdict->text, "Richtig: das Maximum liegt bei 54 V.");
    EXPECT_EQ(again.Progress(2).verdict->outcome, Outcome::NotYet);
    EXPECT_EQ(again.HintShown(), again.CurrentTask().hint);
    // Saving the restored run must give the same text again, so nothing that Save writes is lost
    // or altered by Restore.
    EXPECT_EQ(again.Save(), saved);

    // Another sheet's progress, or a damaged text, changes nothing.
    auto other = ParseWorksheet(R"({"titel": "Anders", "aufgaben": [{"id": "spannungsreihe", "text": "t",
                                    "handlung": {"art": "karte"}}]})");
    WorksheetRun otherRun(std::get<Worksheet>(other));
    EXPECT_FALSE(otherRun.Restore(saved));
    EXPECT_FALSE(otherRun.Started());
    WorksheetRun damaged(BuiltInWorksheet());
    auto json = nlohmann::json::parse(saved);
    // Still valid JSON, but with a text where the number of tries belongs; the halved text below
    // is not even valid JSON. After both, the run must be as fresh as before, so Restore may not
    // apply a part of the data and then fail.
    json["aufgaben"]["maximum"]["versuche"] = "viele";
    EXPECT_FALSE(damaged.Restore(json.dump()));
    EXPECT_FALSE(damaged.Restore(saved.substr(0, saved.size() / 2)));
    EXPECT_FALSE(damaged.Started());
    EXPECT_EQ(damaged.Current(), 0u);

    again.Restart();
    EXPECT_FALSE(again.Started());
    EXPECT_EQ(again.Current(), 0u);
    EXPECT_EQ(again.Solved(), 0);
}

TEST(WorksheetRun, TheReportNamesThePupilAndEachTasksAnswerAndVerdict)
{
    WorksheetRun run(BuiltInWorksheet());
    LabState lab;
    lab.series = {Measured(Model(), SettingKind::Voltage, At(54, 0, 507), 30, 80)};
    run.Check("", lab, Model());
    run.Next();
    run.Check("54", lab, Model());  // a bare number: the unit beside the field
    run.Next();
    run.Check("0,1669 nm", lab, Model());
    run.Next();
    // A second Next in a row skips the fourth task, which the report then lists as "nicht
    // bearbeitet"; the 2 typed afterwards goes to the fifth.
    run.Next();
    run.Check("2", lab, Model());
    const Report report = ReportOf(run, {"Erika Mustermann", "Q1", "04.01.2027"});
    EXPECT_EQ(report.title, "Protokoll: Elektronenbeugung am Nickel-Kristall");
    EXPECT_EQ(report.author, (std::vector<std::string>{"Name: Erika Mustermann", "Klasse: Q1", "Datum: 04.01.2027"}));
    EXPECT_EQ(report.progress, "3 von 14 Aufgaben gelöst");
    ASSERT_EQ(report.tasks.size(), 14u);
    EXPECT_EQ(report.tasks[0].heading, "Aufgabe 1: Messreihe über der Spannung");
    EXPECT_EQ(report.tasks[0].answer, "");
    EXPECT_EQ(report.tasks[0].verdict, "Richtig: deine Messreihe reicht von 30 V bis 80 V (51 Punkte).");
    EXPECT_EQ(report.tasks[1].answer, "Antwort: 54 V");
    EXPECT_EQ(report.tasks[2].answer, "Antwort: 0,1669 nm");
    EXPECT_TRUE(report.tasks[2].solved);
    EXPECT_EQ(report.tasks[3].verdict, "nicht bearbeitet");
    EXPECT_EQ(report.tasks[4].answer, "Antwort: (2) " + BuiltInWorksheet().tasks[4].choices[1]);
    EXPECT_EQ(report.tasks[4].verdict, "Noch nicht: diese Antwort trifft nicht zu.");
    EXPECT_FALSE(report.tasks[4].solved);
}
