/*
 * Keeps one progress entry for each task of a sheet, at the same index, and moves a current index
 * over them. Check passes an answer to the checker and records the tries, the answer and the
 * verdict; Observe lets an action task become solved without an explicit check. Save and Restore
 * turn this state into JSON and back, tied to the sheet by its key and to each task by its id.
 */
#include "WorksheetRun.h"

#include "WorksheetTexts.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace beugung::worksheet {

namespace {

// These names are part of the saved text, so changing one makes older verdicts unreadable to
// OutcomeNamed.
const char* OutcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Right: return "richtig";
    case Outcome::Almost: return "fast";
    case Outcome::NotYet: break;
    }
    return "nochnicht";
}

// Goes backwards through OutcomeName, so the names stand in one place only. An unknown name gives
// nothing, and Restore then leaves the task without a verdict.
std::optional<Outcome> OutcomeNamed(const std::string& name)
{
    for (Outcome o : {Outcome::Right, Outcome::Almost, Outcome::NotYet})
        if (name == OutcomeName(o))
            return o;
    return std::nullopt;
}

}  // namespace

// progress_ is sized from sheet_, not from the parameter, which has been moved from by then; this
// relies on sheet_ being declared first.
WorksheetRun::WorksheetRun(Worksheet sheet) : sheet_(std::move(sheet)), progress_(sheet_.tasks.size()) {}

void WorksheetRun::Show(std::size_t task)
{
    current_ = std::min(task, sheet_.tasks.size() - 1);
}

bool WorksheetRun::Next()
{
    if (current_ + 1 >= sheet_.tasks.size())
        return false;
    ++current_;
    return true;
}

bool WorksheetRun::Previous()
{
    // current_ is unsigned, so stepping back from 0 would wrap to a huge index.
    if (current_ == 0)
        return false;
    --current_;
    return true;
}

Verdict WorksheetRun::Check(std::string_view answer, const LabState& lab, ModelProbe& model)
{
    const Task& task = CurrentTask();
    TaskProgress& progress = progress_[current_];
    Verdict verdict;
    switch (task.kind) {
    case TaskKind::Value:
        verdict = CheckValue(task, answer, lab, model);
        progress.answer = std::string(answer);
        break;
    case TaskKind::Choice: {
        int chosen = -1;
        // Only a single digit counts: "2" gives index 1, while "12" or an empty answer leaves -1,
        // which stands for no choice.
        if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '9')
            chosen = answer[0] - '1';
        verdict = CheckChoice(task, chosen);
        progress.answer = std::string(answer);
        break;
    }
    case TaskKind::Action:
        verdict = CheckAction(task, lab);
        break;
    }
    // Once solved, a task stays solved and its tries no longer grow, but the newest verdict is
    // still stored below.
    if (verdict.outcome == Outcome::Right)
        progress.solved = true;
    else if (!progress.solved)
        ++progress.tries;
    progress.verdict = verdict;
    return verdict;
}

bool WorksheetRun::Observe(const LabState& lab)
{
    const Task& task = CurrentTask();
    TaskProgress& progress = progress_[current_];
    if (task.kind != TaskKind::Action || progress.solved)
        return false;
    Verdict verdict = CheckAction(task, lab);
    // Nothing is recorded until the task is right, so this can be called again and again while the
    // pupil works.
    if (verdict.outcome != Outcome::Right)
        return false;
    progress.solved = true;
    progress.verdict = std::move(verdict);
    return true;
}

std::string WorksheetRun::HintShown() const
{
    const TaskProgress& progress = progress_[current_];
    if (progress.solved || progress.tries == 0)
        return {};
    return CurrentTask().hint;
}

int WorksheetRun::Solved() const
{
    return static_cast<int>(std::count_if(progress_.begin(), progress_.end(), [](const TaskProgress& p) { return p.solved; }));
}

std::string WorksheetRun::ProgressText() const { return texts::SolvedOf(Solved(), Total()); }

bool WorksheetRun::Started() const
{
    // Only work on tasks counts; having paged to another task does not.
    return std::any_of(progress_.begin(), progress_.end(),
                       [](const TaskProgress& p) { return p.solved || p.tries > 0 || !p.answer.empty(); });
}

void WorksheetRun::Restart()
{
    progress_.assign(sheet_.tasks.size(), TaskProgress{});
    current_ = 0;
}

std::string WorksheetRun::Save() const
{
    nlohmann::ordered_json tasks = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < progress_.size(); ++i) {
        const TaskProgress& p = progress_[i];
        nlohmann::ordered_json entry;
        entry["versuche"] = p.tries;
        entry["geloest"] = p.solved;
        if (!p.answer.empty())
            entry["antwort"] = p.answer;
        if (p.verdict) {
            entry["ergebnis"] = OutcomeName(p.verdict->outcome);
            entry["urteil"] = p.verdict->text;
        }
        // Filed under the id rather than the position, because Restore looks tasks up by id.
        tasks[sheet_.tasks[i].id] = std::move(entry);
    }
    nlohmann::ordered_json saved;
    saved["blatt"] = sheet_.Key();
    saved["aktuell"] = current_;
    saved["aufgaben"] = std::move(tasks);
    return saved.dump();
}

bool WorksheetRun::Restore(std::string_view saved)
{
    // With exceptions switched off, damaged text comes back as a discarded value instead of
    // throwing.
    const auto json = nlohmann::json::parse(saved, nullptr, false);
    if (json.is_discarded() || !json.is_object() || json.value("blatt", std::string()) != sheet_.Key())
        return false;
    const auto tasks = json.find("aufgaben");
    if (tasks == json.end() || !tasks->is_object())
        return false;
    // Filled apart from progress_, so that an exception halfway leaves the run untouched.
    std::vector<TaskProgress> progress(sheet_.tasks.size());
    try {
        for (std::size_t i = 0; i < sheet_.tasks.size(); ++i) {
            const auto entry = tasks->find(sheet_.tasks[i].id);
            // A task without an entry starts afresh.
            if (entry == tasks->end())
                continue;
            TaskProgress& p = progress[i];
            p.tries = std::max(0, entry->value("versuche", 0));
            p.solved = entry->value("geloest", false);
            p.answer = entry->value("antwort", std::string());
            if (const auto outcome = OutcomeNamed(entry->value("ergebnis", std::string())))
                p.verdict = Verdict{*outcome, entry->value("urteil", std::string())};
        }
    } catch (const nlohmann::json::exception&) {
        // A value of the wrong type: not this program's text.
        return false;
    }
    progress_ = std::move(progress);
    const auto current = json.value("aktuell", 0);
    // A negative number is raised to 0 before the cast, which would otherwise make it huge; Show
    // limits it at the upper end.
    Show(static_cast<std::size_t>(std::max(0, current)));
    return true;
}

}  // namespace beugung::worksheet
