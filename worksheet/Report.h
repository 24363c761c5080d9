// The lab report "Protokoll" a pupil hands in: who wrote it and when, and
// the worksheet with each task, the pupil's answer and the check's verdict.
// The front ends lay it out on A4 pages with the measured series' diagram.
#pragma once

#include "WorksheetRun.h"

#include <string>
#include <vector>

namespace beugung::worksheet {

struct ReportAuthor {
    std::string name;
    std::string group;  // the class: "Q1 Physik"
    std::string date;   // as shown: "4. Januar 2027" or "04.01.2027"
};

struct ReportTask {
    std::string heading;  // "Aufgabe 2: Maximum der Spannungsreihe"
    std::string text;
    std::string answer;   // "Antwort: 54 V", "Antwort: (2) …", empty for actions
    std::string verdict;  // the last verdict, or "nicht bearbeitet"
    bool solved = false;
};

struct Report {
    std::string title;               // "Protokoll: <worksheet title>"
    std::vector<std::string> author;  // "Name: …", "Klasse: …", "Datum: …"
    std::string progress;            // "12 von 14 Aufgaben gelöst"
    std::vector<ReportTask> tasks;
};

Report ReportOf(const WorksheetRun& run, const ReportAuthor& author);

}  // namespace beugung::worksheet
