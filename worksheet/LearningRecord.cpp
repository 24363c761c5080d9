/*
 * Sums up a worksheet run as score, status and saved state for a learning platform.
 */
#include "LearningRecord.h"

#include <cmath>

namespace beugung::worksheet {

LearningRecord LearningRecordOf(const WorksheetRun& run)
{
    LearningRecord record;
    const int total = run.Total();
    const int solved = run.Solved();
    // With 3 of 14 tasks solved, 21.43 becomes 21; a half rounds up, so 5 of 8 gives 63. No tasks
    // means no division.
    record.score = total == 0 ? ScoreMin
                              : static_cast<int>(std::lround(static_cast<double>(ScoreMax) * solved / total));
    bool allWorkedOn = true;
    for (int i = 0; i < total; ++i) {
        const TaskProgress& progress = run.Progress(static_cast<std::size_t>(i));
        if (!progress.solved && progress.tries == 0)
            allWorkedOn = false;
    }
    record.status = solved == total ? "passed" : allWorkedOn ? "completed" : "incomplete";
    record.suspendData = run.Save();
    return record;
}

}  // namespace beugung::worksheet
