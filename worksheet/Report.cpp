/*
 * Builds the lab report from a worksheet run: title, author lines and progress first, then one
 * entry per task in the sheet's order. Answers are taken as the pupil gave them and verdicts as
 * the run stored them; nothing is checked again here.
 */
#include "Report.h"

#include "WorksheetTexts.h"

namespace beugung::worksheet {

Report ReportOf(const WorksheetRun& run, const ReportAuthor& author)
{
    Report report;
    report.title = texts::ReportTitle(run.Sheet().title);
    report.author = {texts::ReportName(author.name), texts::ReportGroup(author.group), texts::ReportDate(author.date)};
    report.progress = run.ProgressText();
    for (std::size_t i = 0; i < run.Sheet().tasks.size(); ++i) {
        const Task& task = run.Sheet().tasks[i];
        const TaskProgress& progress = run.Progress(i);
        ReportTask entry;
        entry.heading = texts::ReportHeading(i, task.title);
        entry.text = task.text;
        if (task.kind == TaskKind::Value && !progress.answer.empty()) {
            // The unit shown beside the field stands for a bare number.
            const auto typed = ReadAnswer(progress.answer);
            // A typed "54" becomes "54 V"; an answer with its own unit, or one that cannot be read
            // as a number, stays as typed.
            const bool bare = typed && typed->unit.empty() && !task.unit->symbol.empty();
            entry.answer = texts::ReportAnswer(progress.answer + (bare ? " " + std::string(task.unit->symbol) : ""));
        } else if (task.kind == TaskKind::Choice && !progress.answer.empty()) {
            // The stored choice counts from 1, so "2" gives index 1; anything outside the choices
            // leaves the answer empty.
            const int chosen = progress.answer[0] - '1';
            if (chosen >= 0 && chosen < static_cast<int>(task.choices.size()))
                entry.answer = texts::ReportAnswer("(" + progress.answer + ") " + task.choices[chosen]);
        }
        entry.verdict = progress.verdict ? progress.verdict->text : std::string(texts::NotWorkedOn);
        entry.solved = progress.solved;
        report.tasks.push_back(std::move(entry));
    }
    return report;
}

}  // namespace beugung::worksheet
