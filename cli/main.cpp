// beugung: the diffraction experiment on the command line.
//
// One run computes the detector intensity for one setting and prints the
// window's readouts; --scan walks one setting over a range and prints CSV.
// Mistakes in the command line give one line on stderr and exit status 2,
// before anything is computed or printed.

#include "Arguments.h"
#include "Output.h"
#include "Progress.h"
#include "Scan.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

namespace beugung::cli {

namespace {

constexpr int ExitUsage = 2;
constexpr int ExitInterrupted = 130;  // 128 + SIGINT, as shells report it

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler may only touch lock-free atomics");

extern "C" void OnInterrupt(int)
{
    interrupted = true;
}

// While a scan runs, Ctrl+C asks it to stop instead of killing the process,
// so that nothing half-finished is left behind.
class InterruptGuard {
public:
    InterruptGuard()
    {
        struct sigaction action{};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previous_);
    }
    ~InterruptGuard() { sigaction(SIGINT, &previous_, nullptr); }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction previous_{};
};

struct CommandLine {
    std::string voltage;
    std::string incidence;
    std::string detector;
    std::string lattice = "surface";
    bool json = false;
    std::string scan;
    std::string from;
    std::string to;
    std::string step;
};

// What each option takes, for the message when its value is missing.
std::string AcceptedBy(const std::string& option)
{
    if (option == "--voltage")
        return AcceptedValues(Axis::Voltage);
    if (option == "--incidence")
        return AcceptedValues(Axis::Incidence);
    if (option == "--detector")
        return AcceptedValues(Axis::Detector);
    if (option == "--lattice")
        return "surface oder space";
    if (option == "--scan")
        return "detector, voltage oder incidence";
    return "einen Wert der Einstellung, die --scan durchl\u00E4uft";
}

// CLI11 words its complaints in English and for its own purposes; this
// rewords the ones a user can cause, naming the option.
[[noreturn]] void ThrowParseError(const CLI::ParseError& error, const CLI::App& app)
{
    const std::string what = error.what();
    for (const CLI::Option* option : app.get_options()) {
        const std::string name = option->get_name();  // "--voltage"
        if (name.rfind("--", 0) != 0 || what.find(name) == std::string::npos)
            continue;
        if (option->get_type_size() == 0)
            throw UsageError(name + " nimmt keinen Wert");
        if (option->count() > 1 || what.find("only") != std::string::npos)
            throw UsageError(name + " darf nur einmal vorkommen");
        throw UsageError(name + " braucht einen Wert: " + AcceptedBy(name));
    }
    throw UsageError(what + " (--help zeigt alle Optionen)");
}

[[noreturn]] void ThrowUnexpected(const std::vector<std::string>& remaining)
{
    const std::string& first = remaining.front();
    if (first.size() > 1 && first.front() == '-')
        throw UsageError("unbekannte Option " + Quoted(first) + " (--help zeigt alle Optionen)");
    throw UsageError("unerwartetes Argument " + Quoted(first) + " (--help zeigt alle Optionen)");
}

int RunSingle(const Setting& setting, bool json)
{
    auto model = ModelWithLattice(setting.surfaceOnly);
    const Reading reading = Measure(*model, setting);
    std::cout << (json ? Json(reading) : PlainText(reading));
    return 0;
}

int RunScan(const Setting& fixed, Axis axis, const Range& range)
{
    InterruptGuard guard;
    ProgressBar progress;
    ScanControl control;
    control.stop = &interrupted;
    control.progress = [&](std::size_t done, std::size_t total, std::chrono::steady_clock::duration elapsed) {
        progress.Update(done, total, elapsed);
    };
    const auto curves = Scan(std::span(&fixed, 1), axis, range, control);
    progress.Finish();
    if (!curves || interrupted)
        return ExitInterrupted;
    std::cout << Csv(axis, axis, *curves);
    return 0;
}

}  // namespace

int Run(int argc, char** argv)
{
    CLI::App app{"Elektronenbeugung an einem Nickelkristall: berechnet die Intensit\u00E4t am Detektor, "
                 "wie das Fenster des Programms sie anzeigt.",
                 "beugung"};
    app.get_formatter()->label("Usage", "Aufruf");
    app.get_formatter()->label("OPTIONS", "OPTIONEN");
    app.get_formatter()->column_width(28);
    app.option_defaults()->group("Optionen");
    app.set_help_flag("-h,--help", "zeigt diese Hilfe");
    app.allow_extras();  // unknown arguments are reported below, in German

    CommandLine line;
    app.add_option("--voltage", line.voltage,
                   "Beschleunigungsspannung U: " + AcceptedValues(Axis::Voltage) + " (Vorgabe 54)")
        ->type_name("VOLT");
    app.add_option("--incidence", line.incidence,
                   "Einfallswinkel (zum Lot): " + AcceptedValues(Axis::Incidence) + " (Vorgabe 0)")
        ->type_name("GRAD");
    app.add_option("--detector", line.detector,
                   "Winkel des Detektors (zum Lot): " + AcceptedValues(Axis::Detector) +
                       ",\npositiv jenseits des Lots (Vorgabe 50.7)")
        ->type_name("GRAD");
    app.add_option("--lattice", line.lattice,
                   "Nickelkristall: surface = nur die oberste Atomlage streut, als\n"
                   "2D-Reflexionsgitter (Vorgabe); space = alle 40 Lagen, als Raumgitter")
        ->type_name("surface|space");
    app.add_flag("--json", line.json, "gibt die Anzeigen als ein JSON-Objekt aus");
    app.add_option("--scan", line.scan,
                   "durchl\u00E4uft eine Einstellung, die anderen bleiben fest, und gibt CSV\n"
                   "aus: Kopfzeile, dann je Punkt Wert, Intensit\u00E4tsanzeige und Intensity")
        ->type_name("detector|voltage|incidence");
    app.add_option("--from", line.from, "Anfang des Bereichs von --scan (Vorgabe: Anfang der Skala)")
        ->type_name("WERT");
    app.add_option("--to", line.to,
                   "Ende des Bereichs von --scan, eingeschlossen, wenn es auf dem\n"
                   "Raster liegt (Vorgabe: Ende der Skala)")
        ->type_name("WERT");
    app.add_option("--step", line.step,
                   "Schrittweite von --scan (Vorgabe: 0.1 Grad beim Detektor, sonst 1)")
        ->type_name("WERT");
    app.footer(
        "Zahlen mit Dezimalpunkt. Ohne --scan: die Anzeigen des Fensters, eine je Zeile.\n"
        "Beispiele:\n"
        "  beugung\n"
        "  beugung --voltage 64 --detector 45.3 --json\n"
        "  beugung --lattice space --scan voltage --from 20 --to 200 --step 2 > kurve.csv\n"
        "Fehler in der Befehlszeile: eine Zeile auf stderr, Exit-Status 2.\n");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        ThrowParseError(error, app);
    }
    if (!app.remaining().empty())
        ThrowUnexpected(app.remaining());

    const auto given = [&](const char* name) { return app.get_option(name)->count() > 0; };

    Setting fixed;
    fixed.surfaceOnly = ParseLattice(line.lattice);
    if (given("--voltage"))
        fixed.voltage = ParseAxisValue(Axis::Voltage, line.voltage, "--voltage");
    if (given("--incidence"))
        fixed.incidence = ParseAxisValue(Axis::Incidence, line.incidence, "--incidence");
    if (given("--detector"))
        fixed.detectorTenths = ParseAxisValue(Axis::Detector, line.detector, "--detector");

    if (!given("--scan")) {
        for (const char* name : {"--from", "--to", "--step"})
            if (given(name))
                throw UsageError(std::string(name) + " gilt nur zusammen mit --scan");
        return RunSingle(fixed, line.json);
    }

    const std::optional<Axis> axis = AxisFromName(line.scan);
    if (!axis)
        throw UsageError("--scan erwartet detector, voltage oder incidence, nicht " + Quoted(line.scan));
    const AxisLimits& limits = LimitsOf(*axis);
    if (line.json)
        throw UsageError("--json gilt nicht zusammen mit --scan (die Abtastung wird als CSV ausgegeben)");
    if (given(limits.option))
        throw UsageError(std::string(limits.option) + " wird von --scan " + limits.name +
                         " durchlaufen; den Bereich geben --from, --to und --step an");

    Range range = FullRange(*axis);
    if (given("--from"))
        range.from = ParseAxisValue(*axis, line.from, "--from");
    if (given("--to"))
        range.to = ParseAxisValue(*axis, line.to, "--to");
    if (given("--step"))
        range.step = ParseAxisStep(*axis, line.step);
    if (range.from >= range.to)
        throw UsageError("--from " + DisplayValue(*axis, range.from) + " bis --to " + DisplayValue(*axis, range.to) +
                         " ist ein leerer Bereich; --from muss kleiner als --to sein");
    return RunScan(fixed, *axis, range);
}

}  // namespace beugung::cli

int main(int argc, char** argv)
{
    try {
        return beugung::cli::Run(argc, argv);
    } catch (const beugung::cli::UsageError& error) {
        std::cerr << "beugung: " << error.what() << '\n';
        return beugung::cli::ExitUsage;
    } catch (const std::exception& error) {
        std::cerr << "beugung: " << error.what() << '\n';
        return 1;
    }
}
