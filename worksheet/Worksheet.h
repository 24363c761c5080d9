// A worksheet: tasks a pupil works through at the apparatus, each with what
// the program checks it against. Read from the plain-text format of
// docs/worksheet-format.md (JSON with comments) or built in.
//
// A task asks a value (checked against a quantity of the model or of the
// pupil's own measurements, within a tolerance), a choice among answers, or
// an action the program sees itself: a series recorded over a range, a
// setting reached, the map shown.
#pragma once

#include "Settings.h"
#include "Units.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace beugung::worksheet {

// Settings a task names; those left out are free.
struct SettingWish {
    std::optional<int> voltage;    // V
    std::optional<int> incidence;  // degrees
    std::optional<int> detector;   // tenths of a degree
    std::optional<bool> surfaceOnly;

    bool Matches(const ApparatusSetting& setting) const;
    // The wish with the window's start values where it is silent.
    ApparatusSetting Completed() const;
};

enum class QuantityKind {
    Wavelength,         // λ = h/√(2·m·e·U) at `at.voltage`, pm
    GratingWavelength,  // d·|sin β − sin α| / n, pm
    GratingVoltage,     // the voltage at which order n of the grating reaches the detector, V
    Intensity,          // the model's reading at `at`
    Maximum,            // where the model's curve along `axis` over from..to is highest
    MeasuredMaximum,    // where the pupil's series along `axis` is highest, checked against Maximum
    SinRootU,           // sin β·√U of the grating's maxima, the same at every voltage, √V
};

struct Quantity {
    QuantityKind kind = QuantityKind::Intensity;
    SettingWish at;  // the fixed settings; for the maxima the free one is `axis`
    int order = 1;
    SettingKind axis = SettingKind::Voltage;
    int from = 0;  // held units of `axis`
    int to = 0;
};

struct Tolerance {
    bool relative = true;
    double amount = 2;  // per cent, or in the task's unit
};

enum class ActionKind { Series, Setting, Map };

struct Action {
    ActionKind kind = ActionKind::Setting;
    SettingWish at;
    SettingKind axis = SettingKind::Voltage;  // a series' free setting
    int from = 0;                             // held units
    int to = 0;
    int points = 5;  // at least, measured or computed
};

enum class TaskKind { Value, Choice, Action };

struct Task {
    std::string id;
    TaskKind kind = TaskKind::Value;
    std::string title;  // short, for lists and the report
    std::string text;   // what the pupil reads
    std::string hint;   // shown after a wrong try
    // After "Richtig: ", with {wert} standing for the expected value.
    std::string confirmation;
    int line = 1;  // where the task begins in its file

    // Value
    Quantity quantity;
    const Unit* unit = nullptr;
    Tolerance tolerance;
    int decimals = -1;  // of the expected value in verdicts; < 0: three significant digits

    // Choice
    std::vector<std::string> choices;
    int solution = 0;  // index into choices

    // Action
    Action action;
};

struct Worksheet {
    std::string title;
    std::string introduction;
    std::vector<Task> tasks;

    // Tells worksheets apart for the progress a pupil keeps: the title and
    // the tasks' ids and texts.
    std::string Key() const;
};

struct SheetError {
    int line = 1;
    std::string message;  // German, without the line

    // "Zeile 12: …", the one line a teacher is shown.
    std::string Text() const;
};

std::variant<Worksheet, SheetError> ParseWorksheet(std::string_view text);

// The worksheet of the classic lesson, in German (BuiltInWorksheet.cpp).
std::string_view BuiltInWorksheetText();
const Worksheet& BuiltInWorksheet();

}  // namespace beugung::worksheet
