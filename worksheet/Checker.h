// The check of a pupil's answer against the model and the pupil's own
// measurements, and its verdict in German with the reason: "Richtig: das
// Maximum liegt bei 54 V.", "Fast: prüfe die Einheit – gefragt ist pm.",
// "Noch nicht: deine Messreihe reicht nur bis 60 V."
#pragma once

#include "Lab.h"
#include "Worksheet.h"

#include <optional>
#include <string>
#include <string_view>

namespace beugung::worksheet {

enum class Outcome { Right, Almost, NotYet };

struct Verdict {
    Outcome outcome = Outcome::NotYet;
    std::string text;
};

// A value task: `answer` as typed, a number with or without a unit.
Verdict CheckValue(const Task& task, std::string_view answer, const LabState& lab, ModelProbe& model);
// A choice task: `chosen` indexes task.choices.
Verdict CheckChoice(const Task& task, int chosen);
// An action task: whether the lab shows it done.
Verdict CheckAction(const Task& task, const LabState& lab);

// What the pupil has done towards the task, for the line under its text:
// "Deine Messreihe: 30 V bis 60 V, 31 Punkte." Empty where nothing is to be
// done at the apparatus.
std::string WorkDone(const Task& task, const LabState& lab);

// The value a value task expects, in its unit, where the model alone
// decides it (for a measured maximum: the model's); none in the mirror
// direction, where the grating fixes no voltage.
std::optional<double> ModelValue(const Task& task, ModelProbe& model);

}  // namespace beugung::worksheet
