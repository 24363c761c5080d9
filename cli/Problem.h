// What can go wrong on the command line and while writing the results, as
// data: the engine reports a Problem, the front end (Messages.h) words it in
// German and picks the exit status.
#pragma once

#include "Settings.h"

#include <exception>
#include <string>
#include <utility>

namespace beugung::cli {

enum class Fault {
    // The shape of the command line.
    MissingValue,        // `option` was given without its value
    TakesNoValue,        // `option` is a switch, written as `text` with a value
    Repeated,            // `option` was given twice
    UnknownOption,       // `text`
    UnexpectedArgument,  // `text`
    Unparsable,          // `text`: the parser's own words, for anything else
    // Values.
    BadValue,         // `text` is no value of `setting` for `option`
    BadListItem,      // the list `text` of `option` holds no value of `setting`
    DecimalComma,     // `text` for `option` holds a decimal comma
    ListTooLong,      // the list of `option` has `text` values, more than MaxListLength
    ListRepeats,      // the list of `option` holds the value `text` twice
    ListWithoutScan,  // the list `text` of `option`, without --scan
    TwoLists,         // `other` and `option` both list several values
    ScannedAndGiven,  // `option` names the setting that --scan walks (`setting`)
    BadStep,          // `text` is no step of `setting`
    EmptyRange,       // --from `text` to --to `other` of `setting` holds no point
    OnlyWithScan,     // `option` needs --scan
    OnlyWithPlot,     // `option` needs --plot
    NotWithScan,      // `option` does not go with --scan
    NotWithPlot,      // `option` does not go with --plot
    BadScanName,      // `text`
    BadLattice,       // `text`
    BadInnerPotential,  // `text`
    BadSize,          // `text`
    BadPictureName,   // `text`: no .svg or .png ending
    // The map.
    NotWithMap,     // `option` does not go with --map
    OnlyWithMap,    // `option` needs --map
    BadRange,       // `text` is no range FROM:TO[:STEP] of `setting` for `option`
    TooManyPoints,  // the map's grid would have `text` points
    // Writing the results.
    CannotWrite,        // to `text` (empty: standard output); `error` is the errno
    NoDrawingPlatform,  // `text` is what the graphics library said
    EncodingFailed,     // the picture `text` could not be encoded
};

struct Problem {
    Fault fault = Fault::Unparsable;
    std::string option;
    std::string text;
    std::string other;
    SettingKind setting = SettingKind::Detector;
    int error = 0;
};

// A Problem on its way out of nested parsing code; CheckCommandLine and the
// job runner catch it and hand the Problem on.
class ProblemError : public std::exception {
public:
    explicit ProblemError(Problem problem) : problem_(std::move(problem)) {}
    const Problem& problem() const { return problem_; }
    const char* what() const noexcept override { return "beugung: problem"; }

private:
    Problem problem_;
};

// The most values one setting may list: one curve each.
constexpr int MaxListLength = 16;

}  // namespace beugung::cli
