// The program as a user runs it: readouts, JSON, scans and the handling of
// mistakes.

#include "BeugungRun.h"
#include "OutputTargets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace beugung::cli::test {
namespace {

using beugung::test::FilesIn;

nlohmann::json JsonOf(const std::vector<std::string>& arguments)
{
    const RunResult run = RunBeugung(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return nlohmann::json::parse(run.out);
}

TEST(CommandLineTest, DefaultJsonIsTheWindowsStartState)
{
    const RunResult run = RunBeugung({"--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);

    std::set<std::string> keys;
    for (const auto& item : json.items())
        keys.insert(item.key());
    EXPECT_EQ(keys, (std::set<std::string>{"voltage", "wavelength", "incidence", "detector", "lattice", "intensity",
                                           "intensity_raw", "mean_intensity", "mean_intensity_raw", "total_sum",
                                           "meter_level", "first_order_voltage", "inner_potential",
                                           "grating_voltage"}));

    EXPECT_EQ(json["voltage"], "54");
    EXPECT_EQ(json["wavelength"], "166.90");
    EXPECT_EQ(json["incidence"], "0");
    EXPECT_EQ(json["detector"], "50.7");
    EXPECT_EQ(json["lattice"], "surface");
    EXPECT_EQ(json["intensity"], "9.392");
    EXPECT_EQ(json["meter_level"], (nlohmann::json{{"hoch", 188}, {"mittel", 9}, {"niedrig", 1}}));
    EXPECT_EQ(json["first_order_voltage"], 54);
    EXPECT_EQ(json["grating_voltage"], 54);
    EXPECT_EQ(json["inner_potential"], "0");

    // The raw numbers belong together: the intensity is the square of the
    // summed amplitude, and the readout shows it divided by 10^7.
    const double raw = json["intensity_raw"].get<double>();
    const double sum = json["total_sum"].get<double>();
    EXPECT_NEAR(raw, sum * sum, raw * 1e-12);
    EXPECT_NEAR(raw / 1e7, 9.392, 0.0005);
    // The time-averaged intensity: its readout in the intensity's format. The
    // twelve instants happen to catch the wave near its crest here, so the
    // readout lies above the mean, but never above twice the mean.
    const double mean = json["mean_intensity_raw"].get<double>();
    EXPECT_EQ(json["mean_intensity"], "5.843");
    EXPECT_NEAR(mean / 1e7, 5.843, 0.0005);
    EXPECT_LE(raw, 2 * mean);

    // The sum is printed with its full precision, not rounded for display.
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.out, match, std::regex(R"("total_sum": (-?)([0-9]+)\.([0-9]+))")));
    const std::string digits = match[2].str() + match[3].str();
    EXPECT_GE(digits.size() - digits.find_first_not_of('0'), 15u) << match[0];
}

TEST(CommandLineTest, ReadoutsOfOtherSettings)
{
    const struct {
        std::vector<std::string> arguments;
        const char* key;
        nlohmann::json expected;
    } cases[] = {
        // Detector and source both on the normal: no first-order voltage.
        {{"--detector", "0"}, "first_order_voltage", nullptr},
        {{"--detector", "0"}, "intensity", "9.442"},
        {{"--lattice", "space"}, "intensity", "2.401"},
        {{"--lattice", "space"}, "lattice", "space"},
        // Incidence 40 degrees is scroll position 50. By default the crystal
        // mode follows the incidence as in the window: the space lattice.
        {{"--incidence", "40", "--detector", "40", "--voltage", "62"}, "intensity", "1734.646"},
        {{"--incidence", "40", "--detector", "40", "--voltage", "62"}, "lattice", "space"},
        {{"--lattice", "space", "--incidence", "40", "--detector", "40", "--voltage", "62"}, "intensity", "1734.646"},
        {{"--lattice", "auto", "--incidence", "40", "--detector", "40", "--voltage", "62"}, "incidence", "40"},
        {{"--lattice", "surface", "--incidence", "40", "--detector", "40", "--voltage", "62"}, "lattice", "surface"},
        {{"--incidence", "0"}, "lattice", "surface"},
        {{"--voltage", "8"}, "intensity", "0.014"},
        {{"--voltage", "640"}, "wavelength", "48.48"},
        {{"--detector", "-3"}, "detector", "-3"},
        {{"--detector", "0.1"}, "detector", "0.1"},
        {{"--detector", "+45.30"}, "detector", "45.3"},
        {{"--detector", "45.3"}, "first_order_voltage", 64},
        // The grating voltage follows the incidence; first_order_voltage keeps
        // to normal incidence. In the mirror direction no order is fixed.
        {{"--incidence", "20", "--detector", "50.7"}, "grating_voltage", 173},
        {{"--incidence", "20", "--detector", "50.7"}, "first_order_voltage", 54},
        {{"--incidence", "40", "--detector", "40"}, "grating_voltage", nullptr},
        {{"--incidence", "40", "--detector", "40"}, "first_order_voltage", 78},
        {{"--incidence", "0", "--detector", "0"}, "grating_voltage", nullptr},
        {{"--incidence", "30", "--detector", "-30"}, "grating_voltage", 32},
        // The inner potential: the surface grating reads as without, the
        // space lattice not.
        {{"--inner-potential", "12.9"}, "inner_potential", "12.9"},
        {{"--inner-potential", "12.9"}, "intensity", "9.392"},
        {{"--inner-potential", "0.0"}, "inner_potential", "0"},
        {{"--lattice", "space", "--inner-potential", "0"}, "intensity", "2.401"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("--json");
        EXPECT_EQ(JsonOf(arguments)[c.key], c.expected);
    }
}

TEST(CommandLineTest, PlainOutputHasTheWindowsLabels)
{
    const RunResult run = RunBeugung({});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "Beschleunigungsspannung U: 54 V",
                                  "de-Broglie-Wellenl\u00E4nge \u03BB: 166.90 pm",
                                  "Einfallswinkel (zum Lot): 0\u00B0",
                                  "Winkel des Detektors (zum Lot): 50.7\u00B0",
                                  "Nickelkristall: als 2D-Reflexionsgitter",
                                  "Intensit\u00E4t: 9.392",
                              }));

    const RunResult space = RunBeugung({"--lattice", "space", "--voltage", "100", "--detector", "-12.5"});
    ASSERT_EQ(space.exitCode, 0) << space.err;
    const std::vector<std::string> lines = Lines(space.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Beschleunigungsspannung U: 100 V");
    EXPECT_EQ(lines[3], "Winkel des Detektors (zum Lot): -12.5\u00B0");
    EXPECT_EQ(lines[4], "Nickelkristall: als Raumgitter");
}

// Splits CSV rows into their fields.
std::vector<std::vector<std::string>> CsvRows(const std::string& text, char separator = ',')
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Lines(text)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t at; (at = line.find(separator, start)) != std::string::npos; start = at + 1)
            fields.push_back(line.substr(start, at - start));
        fields.push_back(line.substr(start));
        rows.push_back(fields);
    }
    return rows;
}

TEST(CommandLineTest, ScanRowsMatchSingleRuns)
{
    const struct {
        std::vector<std::string> arguments;
        const char* option;  // of the single run that must agree with a row
        std::vector<std::string> values;
    } cases[] = {
        {{"--scan", "detector", "--from", "50.5", "--to", "50.8", "--step", "0.1"},
         "--detector",
         {"50.5", "50.6", "50.7", "50.8"}},
        // 57 is off the grid 52, 54, ...: the scan ends at 56.
        {{"--scan", "voltage", "--from", "52", "--to", "57", "--step", "2", "--detector", "40"},
         "--voltage",
         {"52", "54", "56"}},
        {{"--scan", "incidence", "--from", "0", "--to", "20", "--step", "10", "--lattice", "space"},
         "--incidence",
         {"0", "10", "20"}},
        // The window's rule at every point: the surface at 0, the space
        // lattice at 10 and 20, each lattice built once for the scan.
        {{"--scan", "incidence", "--from", "0", "--to", "20", "--step", "10", "--detector", "20"},
         "--incidence",
         {"0", "10", "20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const RunResult run = RunBeugung(c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const auto rows = CsvRows(run.out);
        ASSERT_EQ(rows.size(), c.values.size() + 1);
        const std::string axis = c.arguments[1];
        EXPECT_EQ(rows[0], (std::vector<std::string>{axis, "intensity", "intensity_raw"}));

        for (std::size_t i = 0; i < c.values.size(); ++i) {
            const std::vector<std::string>& row = rows[i + 1];
            ASSERT_EQ(row.size(), 3u);
            EXPECT_EQ(row[0], c.values[i]);
            // The same setting run on its own gives the same readout and the
            // same bits of the intensity.
            std::vector<std::string> single(c.arguments.begin() + 2, c.arguments.end());
            for (const char* rangeOption : {"--from", "--to", "--step"}) {
                const auto at = std::find(single.begin(), single.end(), rangeOption);
                if (at != single.end())
                    single.erase(at, at + 2);
            }
            single.insert(single.end(), {c.option, c.values[i], "--json"});
            const nlohmann::json json = JsonOf(single);
            EXPECT_EQ(row[1], json["intensity"].get<std::string>()) << c.values[i];
            EXPECT_EQ(std::stod(row[2]), json["intensity_raw"].get<double>()) << c.values[i];
        }
    }
}

TEST(CommandLineTest, AverageAddsTheMeanIntensityColumn)
{
    const RunResult run = RunBeugung({"--scan", "voltage", "--from", "51", "--to", "54", "--average"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto rows = CsvRows(run.out);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"voltage", "intensity", "intensity_raw", "mean_intensity"}));
    // The readout jumps between neighbouring voltages (51 V: 0.011, 52 V:
    // 2.338); the mean rises steadily towards the maximum at 54 V, and each
    // row agrees with a single run.
    double previous = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 4u);
        const nlohmann::json json = JsonOf({"--voltage", rows[i][0], "--json"});
        EXPECT_EQ(rows[i][3], json["mean_intensity"].get<std::string>()) << rows[i][0];
        const double mean = std::stod(rows[i][3]);
        EXPECT_GT(mean, previous) << rows[i][0];
        previous = mean;
    }
    EXPECT_EQ(rows[1][1], "0.011");
    EXPECT_EQ(rows[2][1], "2.338");
}

TEST(CommandLineTest, MistakesGiveOneLineAndStatusTwo)
{
    const struct {
        std::vector<std::string> arguments;
        const char* named;  // the option the message must name
    } cases[] = {
        {{"--voltage", "7"}, "--voltage"},
        {{"--voltage", "641"}, "--voltage"},
        {{"--voltage", "54.5"}, "--voltage"},
        {{"--voltage", "abc"}, "--voltage"},
        {{"--voltage"}, "--voltage"},
        {{"--voltage", "54", "--voltage", "60"}, "--voltage"},
        {{"--incidence", "91"}, "--incidence"},
        {{"--incidence", "-1"}, "--incidence"},
        {{"--detector", "50.75"}, "--detector"},
        {{"--detector", "90.1"}, "--detector"},
        {{"--detector", "50,7"}, "--detector"},
        {{"--detector", ""}, "--detector"},
        {{"--lattice", "cubic"}, "--lattice"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"extra"}, "extra"},
        {{"--json=maybe"}, "--json"},
        {{"--scan", "angle"}, "--scan"},
        {{"--scan", "voltage", "--json"}, "--json"},
        {{"--scan", "voltage", "--voltage", "54"}, "--voltage"},
        {{"--from", "10"}, "--from"},
        {{"--step", "1"}, "--step"},
        {{"--scan", "voltage", "--from", "60", "--to", "50"}, "--from"},
        {{"--scan", "voltage", "--from", "60", "--to", "60"}, "--from"},
        {{"--scan", "voltage", "--from", "7"}, "--from"},
        {{"--scan", "detector", "--to", "50.75"}, "--to"},
        {{"--scan", "detector", "--step", "0"}, "--step"},
        {{"--scan", "detector", "--step", "-0.1"}, "--step"},
        {{"--scan", "detector", "--step", "0.05"}, "--step"},
        {{"--scan", "voltage", "--step", "0.5"}, "--step"},
        {{"--scan", "incidence", "--step", "91"}, "--step"},
        {{"--detector", "40,50"}, "--detector"},
        {{"--detector", "--voltage", "54"}, "--detector braucht einen Wert"},
        {{"--plot", "--scan", "voltage"}, "--plot braucht einen Wert"},
        {{"--from", "--to", "50"}, "--from braucht einen Wert"},
        {{"--json=abc"}, "--json ist ein Schalter"},
        {{"--json=0"}, "--json ist ein Schalter"},
        {{"--help=x"}, "--help ist ein Schalter"},
        {{"--scan", "voltage", "--detector", "50,7"}, "50.7"},
        {{"--scan", "detector", "--voltage", "44,54,44"}, "--voltage"},
        {{"--scan", "detector", "--voltage", "8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24"}, "--voltage"},
        {{"--lattice", "automatic"}, "--lattice"},
        {{"--decimal-comma"}, "--decimal-comma"},
        {{"--average"}, "--average"},
        {{"--average", "--json"}, "--average"},
        // An empty value is none, also after "=", and never the next option.
        {{"--plot="}, "--plot braucht einen Wert"},
        {{"--output="}, "--output braucht einen Wert"},
        {{"--output=", "--json"}, "--output braucht einen Wert"},
        {{"--output", "", "--json"}, "--output braucht einen Wert"},
        {{"--scan", "voltage", "--plot", ""}, "--plot braucht einen Wert"},
        {{"--voltage=", "54"}, "--voltage braucht einen Wert"},
        {{"--scan="}, "--scan braucht einen Wert"},
        // What the user typed is echoed on the one line, its control
        // characters escaped.
        {{"bad\narg"}, "bad\\narg"},
        {{"--lattice", "\x1b[2Jrot"}, "\\x1b[2Jrot"},
        {{"--voltage", "5\r4"}, "5\\r4"},
        {{"--output", "a\nb", "--scan", "voltage", "--plot", "p.png"}, "--output"},
        {{"--detector", "50\xff"}, "50\\xff"},
        {{"--", "--json"}, "--json"},
        {{"-"}, "\u201E-\u201C"},
        {{"---json"}, "---json"},
        {{"--=x"}, "--=x"},
        // Commas in a detector list name the list with slashes.
        {{"--scan", "voltage", "--detector", "40,50,60"}, "40/50/60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        ExpectRefused(RunBeugung(c.arguments), c.named);
    }
}

TEST(CommandLineTest, HelpDescribesEveryOption)
{
    const RunResult run = RunBeugung({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    for (const char* option :
         {"--voltage", "--incidence", "--detector", "--lattice", "--json", "--scan", "--from", "--to", "--step",
          "--plot", "--size", "--output", "--decimal-comma", "--lattice auto", "--average", "128"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST(CommandLineTest, StopSignalsEndAScanWithoutOutput)
{
    // A full detector scan in the space lattice runs for minutes; once its
    // progress bar shows, each of these signals ends it promptly: the
    // program exits by itself with 128 + the signal (not killed by it) and
    // prints no partial table, also not into the file of --output.
    char folder[] = "/tmp/beugung-stop-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string output = std::string(folder) + "/kurve.csv";
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        RunOptions options;
        options.stopSignal = signal;
        const RunResult run =
            RunBeugung({"--scan", "detector", "--lattice", "space", "--output", output}, options);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, 128 + signal);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.find("beugung:"), std::string::npos) << run.err;
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{});
    }
    rmdir(folder);
}

TEST(CommandLineTest, DecimalCommaCsvReadsBackAsTheSameNumbers)
{
    const std::vector<std::string> scan = {"--scan", "detector", "--from", "-1", "--to", "1", "--step", "0.5",
                                           "--voltage", "44,54"};
    const RunResult plain = RunBeugung(scan);
    std::vector<std::string> withComma = scan;
    withComma.push_back("--decimal-comma");
    const RunResult german = RunBeugung(withComma);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(german.exitCode, 0) << german.err;
    EXPECT_EQ(german.err, "");

    const auto rows = CsvRows(plain.out);
    const auto germanRows = CsvRows(german.out, ';');
    ASSERT_EQ(germanRows.size(), 11u);
    ASSERT_EQ(germanRows.size(), rows.size());
    // The window's German heads with units, after the byte-order mark.
    EXPECT_EQ(german.out.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(plain.out.substr(0, 7), "voltage");
    EXPECT_EQ(germanRows[0], (std::vector<std::string>{"\xEF\xBB\xBFSpannung in V", "Detektorwinkel in Grad",
                                                       "Intensit\u00E4t", "Intensit\u00E4t ungerundet"}));
    EXPECT_EQ(germanRows[2][1], "-0,5");
    for (std::size_t r = 1; r < rows.size(); ++r) {
        ASSERT_EQ(germanRows[r].size(), 4u);
        for (std::size_t f = 0; f < 4; ++f) {
            // As a German spreadsheet reads it: the comma is the decimal
            // separator, and no point is left to be taken for a thousands
            // separator.
            std::string text = germanRows[r][f];
            EXPECT_EQ(text.find('.'), std::string::npos) << text;
            std::replace(text.begin(), text.end(), ',', '.');
            EXPECT_EQ(std::stod(text), std::stod(rows[r][f])) << germanRows[r][f];
        }
    }
}

TEST(CommandLineTest, FailedWritesAreReportedAndKeepTheOldFile)
{
    char folder[] = "/tmp/beugung-write-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string target = std::string(folder) + "/ergebnis.txt";
    const std::string before = "das alte Ergebnis\n";
    const struct {
        std::vector<std::string> arguments;
        std::string standardOutput;
        long long fileSizeLimit;
        const char* named;  // in the one line on stderr
    } cases[] = {
        {{"--json"}, "/dev/full", -1, "Standardausgabe"},
        {{}, "/dev/full", -1, "Standardausgabe"},
        {{"--help"}, "/dev/full", -1, "Standardausgabe"},
        {{"--scan", "incidence", "--step", "10"}, "/dev/full", -1, "Standardausgabe"},
        // A CSV of 1801 rows is far larger than the file-size limit.
        {{"--scan", "detector", "--output", target}, "", 4096, "--output"},
        {{"--json", "--output", target}, "", 100, "--output"},
        {{"--json", "--output", std::string(folder) + "/fehlt/ergebnis.txt"}, "", -1, "--output"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        {
            std::ofstream file(target, std::ios::binary | std::ios::trunc);
            file << before;
        }
        RunOptions options;
        options.standardOutput = c.standardOutput;
        options.fileSizeLimit = c.fileSizeLimit;
        const RunResult run = RunBeugung(c.arguments, options);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, 1);
        ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_EQ(run.err.rfind("beugung: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        // The reason stands last, after a colon.
        EXPECT_NE(run.err.find("schreiben: "), std::string::npos) << run.err;
        std::ifstream file(target, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), before);
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"ergebnis.txt"});
    }

    // The same run without the limit replaces the file with the whole result.
    const RunResult run = RunBeugung({"--json", "--output", target});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    std::ifstream file(target, std::ios::binary);
    EXPECT_EQ(nlohmann::json::parse(file)["intensity"], "9.392");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"ergebnis.txt"});
    std::remove(target.c_str());
    rmdir(folder);
}

}  // namespace
}  // namespace beugung::cli::test
