// The command line in three steps: ParseCommandLine reads the arguments into
// their texts, CheckCommandLine turns the texts into a Job or the first
// Problem, and the program runs the Job. Neither step prints anything, so
// both can be tested in the same process.
#pragma once

#include "Arguments.h"
#include "MapGrid.h"
#include "Problem.h"
#include "Scan.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace beugung::cli {

// Each option's text as given; nothing for an option not given.
struct CommandLine {
    std::optional<std::string> voltage;
    std::optional<std::string> incidence;
    std::optional<std::string> detector;
    std::optional<std::string> lattice;
    std::optional<std::string> innerPotential;
    std::optional<std::string> scan;
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::optional<std::string> step;
    std::optional<std::string> plot;
    std::optional<std::string> size;
    std::optional<std::string> output;
    std::optional<std::string> voltageRange;
    std::optional<std::string> detectorRange;
    bool json = false;
    bool decimalComma = false;
    bool average = false;
    bool map = false;
    bool help = false;
};

// `arguments` without the program's name. A Problem for an unknown option,
// an unexpected argument, a switch with a value ("--json=0"), an option
// given twice or without its value (an empty value is none).
std::variant<CommandLine, Problem> ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string HelpText();

struct ScanJob {
    SettingKind axis = SettingKind::Detector;
    SettingKind curveAxis = SettingKind::Voltage;
    std::vector<ApparatusSetting> curves;
    Range range{};
    bool latticeFollowsIncidence = false;
    bool average = false;  // also the time-averaged intensity
};

// The map of the time-averaged intensity over voltage and detector angle.
struct MapJob {
    map::MapGrid grid;
    // The setting marked in the picture: --voltage and --detector.
    int voltage = VoltageSetting.initial;
    int detector = DetectorSetting.initial;
};

struct Job {
    bool help = false;
    ApparatusSetting single;      // without --scan: the one setting to read
    std::optional<ScanJob> scan;  // with --scan
    std::optional<MapJob> map;    // with --map
    bool json = false;
    bool decimalComma = false;
    std::optional<std::string> plot;
    PixelSize size{1200, 900};
    std::optional<std::string> output;
};

// The values checked and combined: every setting within its limits, the
// options that need --scan or --plot only with them, at most one list.
std::variant<Job, Problem> CheckCommandLine(const CommandLine& line);

}  // namespace beugung::cli
