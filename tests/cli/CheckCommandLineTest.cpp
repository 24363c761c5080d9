// The command line read and checked in-process: which Problem each mistake
// gives, how the German line reads, and what job an accepted line makes.

#include "CommandLine.h"
#include "Messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <random>

namespace beugung::cli {
namespace {

// The job, or the problem of parsing and checking.
std::variant<Job, Problem> Checked(const std::vector<std::string>& arguments)
{
    // A parse problem ends the matter here, so a line with both a parse mistake and a range or
    // combination mistake reports only the first kind. The result is a named object because get_if
    // hands back a pointer into it.
    const auto parsed = ParseCommandLine(arguments);
    if (const Problem* problem = std::get_if<Problem>(&parsed))
        return *problem;
    return CheckCommandLine(std::get<CommandLine>(parsed));
}

// Runs a table of refused lines through parsing and checking. Each row fixes the kind of fault and
// the option it is blamed on, so where a line could be faulted in two ways the row also fixes
// which one wins: with "--detector --voltage 54" the fault is the missing value, and --voltage is
// not read as an angle.
TEST(CheckCommandLineTest, EachMistakeIsNamedForWhatItIs)
{
    const struct {
        std::vector<std::string> arguments;
        Fault fault;
        const char* option;  // the option the problem names; "" for none
    } cases[] = {
        // A value missing: named as that, whatever follows.
        {{"--detector", "--voltage", "54"}, Fault::MissingValue, "--detector"},
        {{"--plot", "--scan", "voltage"}, Fault::MissingValue, "--plot"},
        {{"--from", "--to", "50"}, Fault::MissingValue, "--from"},
        {{"--scan", "voltage", "--step"}, Fault::MissingValue, "--step"},
        {{"--voltage", "-h"}, Fault::MissingValue, "--voltage"},
        // Switches take no value, not even one that reads as "off".
        {{"--json=abc"}, Fault::TakesNoValue, "--json"},
        {{"--json=0"}, Fault::TakesNoValue, "--json"},
        {{"--json="}, Fault::TakesNoValue, "--json"},
        {{"--help=x"}, Fault::TakesNoValue, "--help"},
        {{"-h=x"}, Fault::TakesNoValue, "--help"},
        {{"-hx"}, Fault::TakesNoValue, "--help"},
        {{"--scan", "voltage", "--decimal-comma=yes"}, Fault::TakesNoValue, "--decimal-comma"},
        {{"--voltage", "54", "--voltage=60"}, Fault::Repeated, "--voltage"},
        {{"--json", "--json"}, Fault::Repeated, "--json"},
        {{"--frobnicate"}, Fault::UnknownOption, ""},
        {{"extra"}, Fault::UnexpectedArgument, ""},
        {{"--", "--json"}, Fault::UnexpectedArgument, ""},
        // A decimal comma is refused, not read as two angles.
        {{"--detector", "50,7"}, Fault::DecimalComma, "--detector"},
        {{"--scan", "voltage", "--detector", "50,7"}, Fault::DecimalComma, "--detector"},
        {{"--scan", "detector", "--from", "10,5"}, Fault::DecimalComma, "--from"},
        {{"--scan", "detector", "--step", "0,5"}, Fault::DecimalComma, "--step"},
        {{"--detector", "40/50"}, Fault::ListWithoutScan, "--detector"},
        {{"--voltage", "44,54"}, Fault::ListWithoutScan, "--voltage"},
        {{"--scan", "detector", "--voltage", "44,54", "--incidence", "0/10"}, Fault::TwoLists, "--incidence"},
        {{"--scan", "detector", "--voltage", "54,54"}, Fault::ListRepeats, "--voltage"},
        {{"--scan", "detector", "--voltage", "8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24"},
         Fault::ListTooLong,
         "--voltage"},
        {{"--scan", "voltage", "--voltage", "54"}, Fault::ScannedAndGiven, "--voltage"},
        {{"--voltage", "7"}, Fault::BadValue, "--voltage"},
        {{"--lattice", "cubic"}, Fault::BadLattice, "--lattice"},
        {{"--inner-potential", "30.1"}, Fault::BadInnerPotential, "--inner-potential"},
        {{"--inner-potential", "-0.1"}, Fault::BadInnerPotential, "--inner-potential"},
        {{"--inner-potential", "12.95"}, Fault::BadInnerPotential, "--inner-potential"},
        {{"--inner-potential", "12,9"}, Fault::BadInnerPotential, "--inner-potential"},
        {{"--map", "--inner-potential", "nickel"}, Fault::BadInnerPotential, "--inner-potential"},
        {{"--scan", "angle"}, Fault::BadScanName, "--scan"},
        {{"--scan", "voltage", "--from", "60", "--to", "60"}, Fault::EmptyRange, "--from"},
        {{"--scan", "voltage", "--step", "0"}, Fault::BadStep, "--step"},
        {{"--decimal-comma"}, Fault::OnlyWithScan, "--decimal-comma"},
        {{"--size", "800x600"}, Fault::OnlyWithScan, "--size"},
        {{"--scan", "voltage", "--size", "800x600"}, Fault::OnlyWithPlot, "--size"},
        {{"--scan", "voltage", "--json"}, Fault::NotWithScan, "--json"},
        {{"--scan", "voltage", "--plot", "a.svg", "--decimal-comma"}, Fault::NotWithPlot, "--decimal-comma"},
        {{"--scan", "voltage", "--plot", "a.svg", "--output", "a.csv"}, Fault::NotWithPlot, "--output"},
        {{"--scan", "voltage", "--plot", "a.pdf"}, Fault::BadPictureName, "--plot"},
        {{"--scan", "voltage", "--plot", "a.png", "--size", "1200*900"}, Fault::BadSize, "--size"},
    };
    for (const auto& c : cases) {
        // The rows have no names, so the trace prints the arguments with a failure to tell which
        // row it was.
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const auto result = Checked(c.arguments);
        const Problem* problem = std::get_if<Problem>(&result);
        // A row that is accepted ends the whole test here, since the checks below read through the
        // pointer. The softer EXPECT checks let the remaining rows run.
        ASSERT_NE(problem, nullptr);
        EXPECT_EQ(problem->fault, c.fault);
        // The short spelling is reported under the long name: "-hx" and "-h=x" both expect --help.
        EXPECT_EQ(problem->option, c.option);
        EXPECT_EQ(ExitStatusOf(*problem), ExitUsage);
        // One line, naming the option.
        const std::string line = Phrase(*problem);
        // The phrase carries no newline at all, not even a final one. The line the program prints
        // does end in one, which ExpectOneGermanLine checks on a real run.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_NE(line.find(c.option), std::string::npos) << line;
    }
}

// Pins the exact wording, byte for byte, so a change to a German message must be made here too.
// The comma rows show why the hints differ: --voltage reads "54,60,54" as a list of three, while
// --detector refuses "50,7" and separates its values with a slash.
TEST(CheckCommandLineTest, MessagesSayWhatWentWrong)
{
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--detector", "--voltage", "54"}, "--detector braucht einen Wert: Grad von -90 bis 90 in Schritten von 0.1"},
        {{"--json=0"}, "--json ist ein Schalter und nimmt keinen Wert, nicht \u201E--json=0\u201C"},
        {{"--detector", "50,7"},
         "--detector erwartet Zahlen mit Dezimalpunkt, nicht \u201E50,7\u201C (50.7 f\u00FCr einen Wert; mehrere "
         "Werte durch / getrennt, etwa 40/50.7)"},
        {{"--scan", "detector", "--voltage", "54,60,54"}, "--voltage nennt den Wert 54 mehrmals"},
    };
    for (const auto& c : cases) {
        const auto result = Checked(c.arguments);
        // Must stop the test on failure, because std::get below throws when the variant holds a
        // job.
        ASSERT_TRUE(std::holds_alternative<Problem>(result));
        EXPECT_EQ(Phrase(std::get<Problem>(result)), c.message);
    }
}

// Covers how the lattice choice and the value lists turn into a job. Without --lattice, incidence
// 0 gives the surface and 40 does not; an explicit choice overrides that in both directions.
TEST(CheckCommandLineTest, AcceptedLinesMakeTheirJob)
{
    const struct {
        std::vector<std::string> arguments;
        bool surfaceOnly;             // of the single reading or of the first curve
        // Compared only for scans; in rows with 0 curves the value is not looked at.
        bool followsIncidence;        // a scan's lattice follows each point's incidence
        std::size_t curves;           // 0 without --scan
    } cases[] = {
        {{}, true, false, 0},
        // The window's rule by default: the surface only at normal incidence.
        {{"--incidence", "40"}, false, false, 0},
        {{"--incidence", "40", "--lattice", "surface"}, true, false, 0},
        {{"--lattice", "space"}, false, false, 0},
        {{"--lattice", "auto", "--incidence", "0"}, true, false, 0},
        {{"--scan", "incidence"}, true, true, 1},
        {{"--scan", "detector", "--incidence", "0,10,20"}, true, true, 3},
        {{"--scan", "detector", "--lattice", "space", "--voltage=54"}, false, false, 1},
        {{"--scan", "voltage", "--detector", "40/50.7", "--lattice", "surface"}, true, false, 2},
        {{"--scan", "voltage", "--detector=-3", "--decimal-comma", "--output", "a.csv"}, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const auto result = Checked(c.arguments);
        // The streamed text is evaluated only when the assertion fails. That matters, since
        // std::get<Problem> would throw on every accepted line.
        ASSERT_TRUE(std::holds_alternative<Job>(result)) << Phrase(std::get<Problem>(result));
        const Job& job = std::get<Job>(result);
        // Single readings finish inside this branch, so the scan is not dereferenced where there
        // is none.
        if (c.curves == 0) {
            EXPECT_FALSE(job.scan);
            EXPECT_EQ(job.single.surfaceOnly, c.surfaceOnly);
            continue;
        }
        ASSERT_TRUE(job.scan);
        EXPECT_EQ(job.scan->curves.size(), c.curves);
        // Only the first curve is compared. For "--incidence 0,10,20" that is the curve at 0
        // degrees, hence the surface, although the later incidences are not normal.
        EXPECT_EQ(job.scan->curves.front().surfaceOnly, c.surfaceOnly);
        // True whenever no fixed lattice was asked for, even in a voltage scan where the incidence
        // stays put; "--lattice space" or "--lattice surface" makes it false.
        EXPECT_EQ(job.scan->latticeFollowsIncidence, c.followsIncidence);
    }
    // Kept as a value, not a reference, because the variant it comes from is a temporary. A
    // refused line makes std::get throw, which also fails the test.
    const auto comma = std::get<Job>(Checked({"--scan", "voltage", "--decimal-comma", "--output", "a.csv"}));
    EXPECT_TRUE(comma.decimalComma);
    EXPECT_EQ(comma.output, "a.csv");
    const auto listed = std::get<Job>(Checked({"--scan", "voltage", "--detector", "40/50.7/-3"}));
    // Stops the test on a wrong count, as the elements 1 and 2 are indexed below.
    ASSERT_EQ(listed.scan->curves.size(), 3u);
    EXPECT_EQ(listed.scan->curveAxis, SettingKind::Detector);
    // Angles are held as whole tenths of a degree, in the order given: 50.7 becomes 507 and -3
    // becomes -30.
    EXPECT_EQ(listed.scan->curves[1].detector, 507);
    EXPECT_EQ(listed.scan->curves[2].detector, -30);
    // The inner potential in tenths of a volt, for one reading, every curve
    // of a scan and the map.
    EXPECT_EQ(std::get<Job>(Checked({"--inner-potential", "30"})).single.innerPotential, 300);
    const auto refracted = std::get<Job>(Checked({"--scan", "voltage", "--detector", "40/50.7", "--inner-potential", "12.9"}));
    for (const ApparatusSetting& curve : refracted.scan->curves)
        EXPECT_EQ(curve.innerPotential, 129);
    // The smallest step above zero, 0.1, becomes 1; without the option the value is 0.
    EXPECT_EQ(std::get<Job>(Checked({"--map", "--inner-potential", "0.1"})).map->grid.innerPotential, 1);
    EXPECT_EQ(std::get<Job>(Checked({"--map"})).map->grid.innerPotential, 0);
    EXPECT_TRUE(std::get<Job>(Checked({"--help"})).help);
    EXPECT_TRUE(std::get<Job>(Checked({"-h"})).help);
}

// Fills in a Problem by hand, so the wording can be checked without a disk that is really full.
TEST(CheckCommandLineTest, WriteErrorsEndWithTheSystemsText)
{
    Problem problem;
    problem.fault = Fault::CannotWrite;
    problem.option = "--plot";
    problem.text = "bild.svg";
    problem.error = ENOSPC;
    // A failed write has its own exit status, apart from the usage status of the refused lines
    // above.
    EXPECT_EQ(ExitStatusOf(problem), ExitWriteFailed);
    const std::string line = Phrase(problem);
    // Taken from the same function that supplies the reason, so the comparisons up to the locale
    // part test how the line is put together, not how the system words the error.
    const std::string reason = SystemErrorText(ENOSPC);
    ASSERT_GE(line.size(), reason.size());
    EXPECT_EQ(line, "--plot: kann bild.svg nicht schreiben: " + reason);

    // With no file name the line speaks of standard output and drops the option, although --plot
    // is still set.
    problem.text.clear();
    EXPECT_EQ(Phrase(problem), "kann nicht in die Standardausgabe schreiben: " + reason);

    // German where the system has the German locale, in its own codeset
    // whatever the program's locale is.
    const locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    if (german == nullptr) {
        EXPECT_EQ(reason, std::strerror(ENOSPC));
        return;
    }
    freelocale(german);
    // glibc's message lookup puts LANGUAGE ahead of the locale's language, so the German texts
    // below cannot be counted on when it is set.
    if (const char* language = std::getenv("LANGUAGE"); language != nullptr && *language != '\0')
        return;  // the user's choice of message language wins
    EXPECT_EQ(reason, "Auf dem Ger\u00E4t ist kein Speicherplatz mehr verf\u00FCgbar");
    EXPECT_EQ(SystemErrorText(ENOENT), "Datei oder Verzeichnis nicht gefunden");
}

TEST(CheckCommandLineTest, RandomLinesGetOneOfOurOwnLines)
{
    // Seeded random command lines from the options in every spelling, good
    // and bad values, empty ones, dashes, control characters and stray
    // bytes: each is a job or a problem of its own kind, never the parser's
    // catch-all, and its line is one line without control characters.
    const std::vector<std::string> pieces = {
        "--voltage", "--incidence", "--detector", "--lattice", "--scan", "--from", "--to", "--step", "--plot",
        "--size", "--output", "--json", "--decimal-comma", "--average", "--help", "-h", "--", "-", "---", "--=",
        "-x", "--Voltage", "54", "-3", "50.7", "40/50.7", "44,54", "50,7", "", " ", "space", "surface", "auto",
        "voltage", "detector", "incidence", "k.csv", "b.svg", "b.png", "800x600", "a\nb", "\x1b[1m", "\t", "\xff\xfe",
        "\xc2\x85", "=", "==", "-1e3", "0x10", "1e999", "--json=", "--json=1", "--voltage=", "--voltage=54",
        "--output=", "--plot=", "--scan=voltage", "-hx", "-h=", "\u00E4"};
    // The fixed seed makes a failure repeatable. The generator's sequence is laid down by the C++
    // standard, and plain remainders keep it the same across libraries, which the standard
    // distributions do not promise.
    std::mt19937 random(20261215);
    std::size_t problems = 0;
    for (int line = 0; line < 20000; ++line) {
        // Zero to six arguments; the empty line is a valid one.
        std::vector<std::string> arguments(random() % 7);
        for (std::string& argument : arguments) {
            argument = pieces[random() % pieces.size()];
            // About one argument in five gets a second piece glued on, which makes forms the list
            // lacks, such as "--scan=" from "--scan" and "=".
            if (random() % 5 == 0)
                argument += pieces[random() % pieces.size()];
        }
        const auto checked = Checked(arguments);
        const Problem* problem = std::get_if<Problem>(&checked);
        if (problem == nullptr)
            continue;
        ++problems;
        SCOPED_TRACE(::testing::PrintToString(arguments));
        EXPECT_NE(problem->fault, Fault::Unparsable);
        const std::string text = Phrase(*problem);
        // The bytes must be unsigned: where char is signed, the first byte of a German quotation
        // mark, 0xE2, would be -30 and count as a control character.
        for (unsigned char c : text)
            ASSERT_FALSE(c < 0x20 || c == 0x7F) << text;
        // U+0085 is a control character too, but both of its UTF-8 bytes lie above 0x7F, so the
        // loop above cannot see it.
        EXPECT_EQ(text.find("\xc2\x85"), std::string::npos) << text;
    }
    // Keeps the test from passing on nothing: accepted lines skip the checks, so more than half of
    // the 20000 must have been refused.
    EXPECT_GT(problems, 10000u);
}

}  // namespace
}  // namespace beugung::cli
