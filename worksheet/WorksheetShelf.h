// The worksheets a pupil has had open in this run, each with its progress,
// so that going back to an earlier sheet finds the answers again.
#pragma once

#include "WorksheetRun.h"

#include <map>
#include <memory>
#include <string>

namespace beugung::worksheet {

class WorksheetShelf {
public:
    // The run of `sheet`, with the progress it had when last put away.
    std::unique_ptr<WorksheetRun> Take(Worksheet sheet);
    void Keep(const WorksheetRun& run) { saved_[run.Sheet().Key()] = run.Save(); }
    // The saved progress of each sheet by its key (for a browser's storage).
    const std::map<std::string, std::string>& Saved() const { return saved_; }
    void Restore(const std::string& key, std::string saved) { saved_[key] = std::move(saved); }

private:
    std::map<std::string, std::string> saved_;
};

}  // namespace beugung::worksheet
