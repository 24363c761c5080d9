/*
 * Makes a run for a sheet and refills it from the text saved under the same key.
 */
#include "WorksheetShelf.h"

namespace beugung::worksheet {

std::unique_ptr<WorksheetRun> WorksheetShelf::Take(Worksheet sheet)
{
    auto run = std::make_unique<WorksheetRun>(std::move(sheet));
    if (const auto it = saved_.find(run->Sheet().Key()); it != saved_.end())
        run->Restore(it->second);
    return run;
}

}  // namespace beugung::worksheet
