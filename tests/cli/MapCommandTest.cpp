// beugung --map as a user runs it, and its command line checked in-process:
// the CSV against single readings, the German CSV, the limits, the stop
// signals.

#include "BeugungRun.h"
#include "CommandLine.h"
#include "Messages.h"
#include "OutputTargets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <random>

namespace beugung::cli::test {
namespace {

using beugung::test::FilesIn;

// Checks the map command along two paths. Some tests start the program through RunBeugung and turn
// its CSV into a table of text fields, with the header at index 0 and the data from index 1.
// Others hand the arguments to Checked, which yields a Job or a Problem without starting the
// program. Values stay text throughout, so comparisons cover the formatting as well as the
// numbers.
std::vector<std::vector<std::string>> Rows(const std::string& text, char separator = ',')
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Lines(text)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // The loop takes the fields that end in a separator and the push after it takes the rest,
        // so n separators give n + 1 fields and empty ones are kept. "8,-90," splits at 1 and 5
        // into "8", "-90" and "". Quotes get no special treatment.
        for (std::size_t at; (at = line.find(separator, start)) != std::string::npos; start = at + 1)
            fields.push_back(line.substr(start, at - start));
        fields.push_back(line.substr(start));
        rows.push_back(fields);
    }
    return rows;
}

// Chains parsing and checking as one step. A Problem from either stage comes back in the same
// form, so callers can't tell which stage refused.
std::variant<Job, Problem> Checked(const std::vector<std::string>& arguments)
{
    const auto parsed = ParseCommandLine(arguments);
    if (const Problem* problem = std::get_if<Problem>(&parsed))
        return *problem;
    return CheckCommandLine(std::get<CommandLine>(parsed));
}

// Rows of the map against `beugung --json` at the same setting: the same
// mean_intensity readout.
void ExpectRowsMatchReadings(const std::vector<std::vector<std::string>>& rows, const std::string& incidence,
                             const std::string& lattice, int samples, unsigned seed)
{
    // The fixed seed makes a failing sample come up again on the next run.
    std::mt19937 random(seed);
    // Starts at 1 to skip the header, so the table must hold at least one data row; callers assert
    // the row count first.
    std::uniform_int_distribution<std::size_t> pick(1, rows.size() - 1);
    for (int i = 0; i < samples; ++i) {
        // The first and last data rows are checked whenever samples is at least 2; the others are
        // drawn at random and may repeat.
        const std::size_t r = i == 0 ? 1 : i == 1 ? rows.size() - 1 : pick(random);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(rows[r].size(), 3u);
        const RunResult reading = RunBeugung({"--voltage", rows[r][0], "--detector", rows[r][1], "--incidence",
                                              incidence, "--lattice", lattice, "--json"});
        ASSERT_EQ(reading.exitCode, 0) << reading.err;
        const nlohmann::json json = nlohmann::json::parse(reading.out);
        EXPECT_EQ(rows[r][2], json["mean_intensity"].get<std::string>())
            << rows[r][0] << " V, " << rows[r][1] << " degrees, " << lattice;
    }
}

TEST(MapCommandTest, DefaultGridEqualsTheReadingsAtSampledPoints)
{
    const RunResult run = RunBeugung({"--map", "--lattice", "surface", "--incidence", "0"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto rows = Rows(run.out);
    // (640 - 8) / 2 + 1 = 317 voltages times 181 whole degrees from -90 to 90, plus the header.
    ASSERT_EQ(rows.size(), 317u * 181u + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"voltage", "detector", "mean_intensity"}));
    // Voltage by voltage, the detector angles upwards within each.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"8", "-90", rows[1][2]}));
    EXPECT_EQ(rows[2][1], "-89");
    // The 181 angles at 8 V fill rows 1 to 181, so row 182 is the first at 10 V.
    EXPECT_EQ(rows[182][0], "10");
    EXPECT_EQ(rows.back()[0], "640");
    EXPECT_EQ(rows.back()[1], "90");
    ExpectRowsMatchReadings(rows, "0", "surface", 12, 1);
}

TEST(MapCommandTest, RangesOfTheSpaceLatticeEqualTheReadings)
{
    const RunResult run = RunBeugung({"--map", "--incidence", "35", "--voltage-range", "50:90:7",
                                      "--detector-range", "20.5:60:3.5"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto rows = Rows(run.out);
    // 50, 57, ..., 85 and 20.5, 24, ..., 59: 6 x 12 points.
    ASSERT_EQ(rows.size(), 6u * 12u + 1);
    EXPECT_EQ(rows[1][0], "50");
    EXPECT_EQ(rows[1][1], "20.5");
    // Neither step divides its range evenly. The next points would be 92 V and 62.5 degrees, past
    // the limits, and the upper limit itself is not added as an extra point.
    EXPECT_EQ(rows.back()[0], "85");
    EXPECT_EQ(rows.back()[1], "59");
    // incidence 35 with --lattice auto: the space lattice.
    ExpectRowsMatchReadings(rows, "35", "space", 8, 2);
}

TEST(MapCommandTest, DecimalCommaAsForScans)
{
    // The half-degree step gives the detector column fractions, so the decimal comma shows there
    // too. The voltages take the default step of 2: 52, 54, 56.
    const std::vector<std::string> map = {"--map", "--voltage-range", "52:56", "--detector-range", "-1:1:0.5"};
    const RunResult plain = RunBeugung(map);
    std::vector<std::string> withComma = map;
    withComma.push_back("--decimal-comma");
    const RunResult german = RunBeugung(withComma);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(german.exitCode, 0) << german.err;
    const auto rows = Rows(plain.out);
    const auto germanRows = Rows(german.out, ';');
    ASSERT_EQ(rows.size(), 3u * 5u + 1);
    ASSERT_EQ(germanRows.size(), rows.size());
    // The first header field carries the UTF-8 byte order mark, as Rows does not strip it.
    EXPECT_EQ(germanRows[0], (std::vector<std::string>{"\xEF\xBB\xBFSpannung in V", "Detektorwinkel in Grad",
                                                       "zeitlich gemittelt"}));
    EXPECT_EQ(germanRows[2][1], "-0,5");
    for (std::size_t r = 1; r < rows.size(); ++r)
        for (std::size_t f = 0; f < 3; ++f) {
            std::string text = germanRows[r][f];
            // Must come before the replacement: a point left in the German text would otherwise
            // match the plain CSV unnoticed.
            EXPECT_EQ(text.find('.'), std::string::npos) << text;
            std::replace(text.begin(), text.end(), ',', '.');
            EXPECT_EQ(text, rows[r][f]);
        }
}

// Each case names the fault and the option blamed for it. Ranges that are fine alone can fail
// together: 8:640:1 has 633 voltages and -90:90:0.4 has 451 angles, 285483 points in all, so --map
// is blamed rather than either range.
TEST(MapCommandTest, MistakesAreRefusedBeforeAnythingIsComputed)
{
    const struct {
        std::vector<std::string> arguments;
        Fault fault;
        const char* option;
    } cases[] = {
        {{"--map", "--scan", "voltage"}, Fault::NotWithMap, "--scan"},
        {{"--map", "--json"}, Fault::NotWithMap, "--json"},
        {{"--map", "--average"}, Fault::NotWithMap, "--average"},
        {{"--map", "--from", "10"}, Fault::NotWithMap, "--from"},
        {{"--voltage-range", "8:640"}, Fault::OnlyWithMap, "--voltage-range"},
        {{"--scan", "detector", "--detector-range", "0:90"}, Fault::OnlyWithMap, "--detector-range"},
        {{"--map", "--voltage-range", "640:8"}, Fault::BadRange, "--voltage-range"},
        {{"--map", "--voltage-range", "60:60"}, Fault::BadRange, "--voltage-range"},
        {{"--map", "--voltage-range", "8"}, Fault::BadRange, "--voltage-range"},
        {{"--map", "--voltage-range", "8:640:2:1"}, Fault::BadRange, "--voltage-range"},
        {{"--map", "--voltage-range", "8:640:0"}, Fault::BadRange, "--voltage-range"},
        {{"--map", "--voltage-range", "8:640:0.5"}, Fault::BadRange, "--voltage-range"},
        {{"--map", "--voltage-range", "8:20:13"}, Fault::BadRange, "--voltage-range"},
        {{"--map", "--detector-range", "-90:90:0.05"}, Fault::BadRange, "--detector-range"},
        {{"--map", "--voltage-range", "7:100"}, Fault::BadValue, "--voltage-range"},
        {{"--map", "--detector-range", "0:90.5"}, Fault::BadValue, "--detector-range"},
        {{"--map", "--detector-range", "50,7:60"}, Fault::DecimalComma, "--detector-range"},
        {{"--map", "--voltage-range", "8:640:1", "--detector-range", "-90:90:0.4"}, Fault::TooManyPoints, "--map"},
        {{"--map", "--incidence", "0,10"}, Fault::ListWithoutScan, "--incidence"},
        {{"--map", "--plot", "karte.pdf"}, Fault::BadPictureName, "--plot"},
        {{"--map", "--plot", "karte.png", "--output", "k.csv"}, Fault::NotWithPlot, "--output"},
        {{"--map", "--plot", "karte.png", "--decimal-comma"}, Fault::NotWithPlot, "--decimal-comma"},
        {{"--map", "--size", "800x600"}, Fault::OnlyWithPlot, "--size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const auto result = Checked(c.arguments);
        const Problem* problem = std::get_if<Problem>(&result);
        ASSERT_NE(problem, nullptr);
        EXPECT_EQ(problem->fault, c.fault);
        EXPECT_EQ(problem->option, c.option);
        EXPECT_EQ(ExitStatusOf(*problem), ExitUsage);
        const std::string line = Phrase(*problem);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_NE(line.find(c.option), std::string::npos) << line;
    }
    // As the program says it.
    ExpectRefused(RunBeugung({"--map", "--voltage-range", "8:640:1", "--detector-range", "-90:90:0.4"}), "250000");
    ExpectRefused(RunBeugung({"--map", "--voltage-range", "20:10"}), "--voltage-range");
    // Pins the full wording once. The largest step it names, 632, is the whole span from 8 to 640.
    const auto range = Checked({"--map", "--voltage-range", "20:10"});
    EXPECT_EQ(Phrase(std::get<Problem>(range)),
              "--voltage-range erwartet VON:BIS oder VON:BIS:SCHRITT mit VON kleiner als BIS, ganze Volt von 8 bis "
              "640, der Schritt ganze Volt von 1 bis 632, nicht \u201E20:10\u201C");
}

TEST(MapCommandTest, AcceptedLinesMakeTheirGrid)
{
    const struct {
        std::vector<std::string> arguments;
        // Detector angles are held in tenths of a degree: -90:90:1 becomes {-900, 900, 10}, and a
        // step of 0.1 becomes 1. The last member is true for the surface lattice, which is also
        // what incidence 0 gets when no lattice is named.
        map::MapGrid grid;
        int voltage;
        // Also in tenths: 507 is 50.7 degrees, the value when --detector is not given.
        int detector;
    } cases[] = {
        {{"--map"}, {{8, 640, 2}, {-900, 900, 10}, 0, true}, 54, 507},
        {{"--map", "--incidence", "40"}, {{8, 640, 2}, {-900, 900, 10}, 40, false}, 54, 507},
        {{"--map", "--incidence", "40", "--lattice", "surface", "--voltage", "62", "--detector", "40"},
         {{8, 640, 2}, {-900, 900, 10}, 40, true},
         62,
         400},
        {{"--map", "--lattice", "space", "--voltage-range", "20:200:1", "--detector-range=-10:89.9:0.1"},
         {{20, 200, 1}, {-100, 899, 1}, 0, false},
         54,
         507},
        {{"--map", "--voltage-range", "100:110"}, {{100, 110, 2}, {-900, 900, 10}, 0, true}, 54, 507},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const auto result = Checked(c.arguments);
        // The streamed text is evaluated only on failure, so std::get<Problem> does not throw when
        // a Job is held.
        ASSERT_TRUE(std::holds_alternative<Job>(result)) << Phrase(std::get<Problem>(result));
        const Job& job = std::get<Job>(result);
        ASSERT_TRUE(job.map);
        EXPECT_EQ(job.map->grid, c.grid);
        EXPECT_EQ(job.map->voltage, c.voltage);
        EXPECT_EQ(job.map->detector, c.detector);
        EXPECT_FALSE(job.scan);
    }
    // 317 x 181, the number of data rows the default CSV has.
    EXPECT_EQ(std::get<Job>(Checked({"--map"})).map->grid.points(), 57377u);
}

TEST(MapCommandTest, HelpNamesTheMap)
{
    const RunResult run = RunBeugung({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // The last two texts are the default ranges, so the help has to change along with them.
    for (const char* text : {"--map", "--voltage-range", "--detector-range", "8:640:2", "-90:90:1"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

TEST(MapCommandTest, StopSignalsEndAMapWithoutOutput)
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/beugung-map-stop-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string output = std::string(folder) + "/karte.csv";
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        RunOptions options;
        options.stopSignal = signal;
        const RunResult run = RunBeugung({"--map", "--lattice", "space", "--output", output}, options);
        EXPECT_EQ(run.signal, 0);
        // The program ends by itself with the shell's convention for signals: 130 for SIGINT, 143
        // for SIGTERM.
        EXPECT_EQ(run.exitCode, 128 + signal);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.find("beugung:"), std::string::npos) << run.err;
        // Lists the whole folder, so a partial file under another name would fail as well.
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{});
    }
    // rmdir removes only an empty folder, so leftover files stay behind to be looked at.
    rmdir(folder);
}

}  // namespace
}  // namespace beugung::cli::test
