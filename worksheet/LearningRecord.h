// What a learning platform is told of a pupil's way through a worksheet
// (SCORM 1.2's score and lesson status), decided here for every front end.
#pragma once

#include "WorksheetRun.h"

#include <string>

namespace beugung::worksheet {

struct LearningRecord {
    // Tasks right of tasks asked, in per cent rounded to whole ones; the
    // platform's scale runs from ScoreMin to ScoreMax.
    int score = 0;
    // "incomplete" while a task has not been worked on, "completed" once
    // every task has been (some not right), "passed" once all are right.
    std::string status;
    std::string suspendData;  // WorksheetRun::Save
};

inline constexpr int ScoreMin = 0;
inline constexpr int ScoreMax = 100;

LearningRecord LearningRecordOf(const WorksheetRun& run);

}  // namespace beugung::worksheet
