// A pupil's way through a worksheet: the task shown, each task's tries,
// answer and last verdict. Kept while the program runs and written as a
// short JSON text for the browser's local storage and a learning platform's
// suspend data, which a later run reads back.
#pragma once

#include "Checker.h"
#include "Worksheet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace beugung::worksheet {

struct TaskProgress {
    int tries = 0;         // checks that were not right
    bool solved = false;
    std::string answer;    // the last answer checked; a choice's number from 1
    std::optional<Verdict> verdict;
};

class WorksheetRun {
public:
    explicit WorksheetRun(Worksheet sheet);

    const Worksheet& Sheet() const { return sheet_; }
    std::size_t Current() const { return current_; }
    const Task& CurrentTask() const { return sheet_.tasks[current_]; }
    const TaskProgress& Progress(std::size_t task) const { return progress_[task]; }
    void Show(std::size_t task);  // limited to the tasks there are
    bool Next();                  // whether there was one
    bool Previous();

    // Checks the current task: a value task's typed answer, a choice task's
    // number from 1 ("2"), an action task ignoring `answer`. A right task
    // stays right; a later wrong answer to it is still said.
    Verdict Check(std::string_view answer, const LabState& lab, ModelProbe& model);
    // Marks the current action task done as soon as the lab shows it, with
    // no try counted. Returns whether it became solved.
    bool Observe(const LabState& lab);
    // The hint, after a wrong try of a task not yet solved; else empty.
    std::string HintShown() const;

    int Solved() const;
    int Total() const { return static_cast<int>(sheet_.tasks.size()); }
    std::string ProgressText() const;  // "3 von 9 Aufgaben gelöst"
    // Whether anything has been done that "Neu beginnen" would lose.
    bool Started() const;
    void Restart();

    // {"blatt": key, "aktuell": n, "aufgaben": {id: {...}}}
    std::string Save() const;
    // Takes over saved progress of this same worksheet; anything else
    // (another sheet's, a damaged text) leaves the run as it is. Returns
    // whether it took it.
    bool Restore(std::string_view saved);

private:
    Worksheet sheet_;
    std::vector<TaskProgress> progress_;
    std::size_t current_ = 0;
};

}  // namespace beugung::worksheet
