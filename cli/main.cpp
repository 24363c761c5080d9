// beugung: the diffraction experiment on the command line.
//
// One run computes the detector intensity for one setting and prints the
// window's readouts; --scan walks one setting over a range and prints CSV, or
// with --plot draws the curves into an SVG or PNG picture.
// Mistakes in the command line give one line on stderr and exit status 2,
// before anything is computed or printed.

#include "Arguments.h"
#include "IntensityPlot.h"
#include "Output.h"
#include "PlotFile.h"
#include "Progress.h"
#include "Resources.h"
#include "Scan.h"
#include "ScanPlot.h"

#include <CLI/CLI.hpp>

#include <QGuiApplication>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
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
    std::string plot;
    std::string size;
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
    if (option == "--plot")
        return "eine Datei mit der Endung .svg oder .png";
    if (option == "--size")
        return "Breite x H\u00F6he in Pixeln, etwa 1200x900";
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

// Qt's own messages on stderr, minus the note that a headless machine has no
// XDG_RUNTIME_DIR: the offscreen platform never uses that folder, and the
// note would read like a fault.
void ReportQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    std::cerr << "beugung: Qt: " << message.toStdString() << '\n';
}

struct ScanJob {
    Axis axis;
    Axis curveAxis;
    std::vector<Setting> curves;
    Range range;
};

// Runs the scan with a progress bar and Ctrl+C stopping it; nothing when
// stopped.
std::optional<std::vector<std::vector<Reading>>> RunScan(const ScanJob& job)
{
    ProgressBar progress;
    ScanControl control;
    control.stop = &interrupted;
    control.progress = [&](std::size_t done, std::size_t total, std::chrono::steady_clock::duration elapsed) {
        progress.Update(done, total, elapsed);
    };
    auto curves = Scan(job.curves, job.axis, job.range, control);
    progress.Finish();
    if (interrupted)
        return std::nullopt;
    return curves;
}

int PrintScan(const ScanJob& job)
{
    InterruptGuard guard;
    const auto curves = RunScan(job);
    if (!curves)
        return ExitInterrupted;
    std::cout << Csv(job.axis, job.curveAxis, *curves);
    return 0;
}

int PlotScan(const ScanJob& job, const std::string& path, PixelSize size)
{
    InterruptGuard guard;
    PlotFile file(path);  // reports an unwritable place before the scan
    const auto curves = RunScan(job);
    if (!curves)
        return ExitInterrupted;

    // Drawing needs a QGuiApplication, which needs a platform; without a
    // display the offscreen one paints into memory just as well.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(ReportQtMessage);
    int argc = 1;
    char name[] = "beugung";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);

    const plot::IntensityPlot plot(PlotOfScan(job.axis, job.curveAxis, *curves), resources::RegisterFonts());
    file.Write(plot, size);
    if (interrupted)
        return ExitInterrupted;
    file.Commit();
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
    app.add_option("--plot", line.plot,
                   "zeichnet die Kurven von --scan in ein Bild statt CSV auszugeben:\n"
                   "detector als Polardiagramm, voltage und incidence als Kurve")
        ->type_name("DATEI.svg|.png");
    app.add_option("--size", line.size, "Bildgr\u00F6\u00DFe von --plot in Pixeln (Vorgabe 1200x900)")
        ->type_name("BxH");
    app.footer(
        "Zahlen mit Dezimalpunkt. Ohne --scan: die Anzeigen des Fensters, eine je Zeile.\n"
        "Mit --scan darf eine der anderen Einstellungen mehrere Werte haben, durch Kommas\n"
        "getrennt (--voltage 44,54,64): eine Kurve je Wert. Strg+C bricht eine Abtastung ab.\n"
        "Beispiele:\n"
        "  beugung\n"
        "  beugung --voltage 64 --detector 45.3 --json\n"
        "  beugung --lattice space --scan voltage --from 20 --to 200 --step 2 > kurve.csv\n"
        "  beugung --scan detector --voltage 44,48,54,60,64 --plot polar.png\n"
        "  beugung --scan voltage --detector 40,50.7 --plot spannung.svg\n"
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

    const bool scanning = given("--scan");
    std::optional<Axis> axis;
    if (scanning) {
        axis = AxisFromName(line.scan);
        if (!axis)
            throw UsageError("--scan erwartet detector, voltage oder incidence, nicht " + Quoted(line.scan));
    }

    // The settings held fixed. With --scan one of them may list several
    // values, one curve each.
    const bool surfaceOnly = ParseLattice(line.lattice);
    const std::pair<Axis, const std::string*> texts[] = {
        {Axis::Voltage, &line.voltage}, {Axis::Incidence, &line.incidence}, {Axis::Detector, &line.detector}};
    Setting fixed;
    fixed.surfaceOnly = surfaceOnly;
    std::optional<Axis> listed;
    std::vector<int> listValues;
    for (const auto& [setting, text] : texts) {
        const char* option = LimitsOf(setting).option;
        if (!given(option))
            continue;
        if (axis == setting)
            throw UsageError(std::string(option) + " wird von --scan " + LimitsOf(setting).name +
                             " durchlaufen; den Bereich geben --from, --to und --step an");
        if (!scanning) {
            if (text->find(',') != std::string::npos)
                throw UsageError(std::string(option) + " nimmt mehrere Werte nur zusammen mit --scan, nicht " +
                                 Quoted(*text));
            SetValue(fixed, setting, ParseAxisValue(setting, *text, option));
            continue;
        }
        const std::vector<int> values = ParseAxisList(setting, *text, option);
        SetValue(fixed, setting, values.front());
        if (values.size() > 1) {
            if (listed)
                throw UsageError("nur eine Einstellung darf mehrere Werte haben, hier " +
                                 std::string(LimitsOf(*listed).option) + " und " + option);
            listed = setting;
            listValues = values;
        }
    }

    if (!scanning) {
        for (const char* name : {"--from", "--to", "--step", "--plot", "--size"})
            if (given(name))
                throw UsageError(std::string(name) + " gilt nur zusammen mit --scan");
        return RunSingle(fixed, line.json);
    }

    const AxisLimits& limits = LimitsOf(*axis);
    if (line.json)
        throw UsageError("--json gilt nicht zusammen mit --scan (die Abtastung wird als CSV ausgegeben)");
    if (given("--size") && !given("--plot"))
        throw UsageError("--size gilt nur zusammen mit --plot");

    ScanJob job;
    job.axis = *axis;
    job.range = FullRange(*axis);
    if (given("--from"))
        job.range.from = ParseAxisValue(*axis, line.from, "--from");
    if (given("--to"))
        job.range.to = ParseAxisValue(*axis, line.to, "--to");
    if (given("--step"))
        job.range.step = ParseAxisStep(*axis, line.step);
    if (job.range.from >= job.range.to)
        throw UsageError("--from " + DisplayValue(*axis, job.range.from) + " bis --to " +
                         DisplayValue(*axis, job.range.to) + " ist ein leerer Bereich; --from muss kleiner als "
                         "--to sein (" + limits.name + ": " + AcceptedValues(*axis) + ")");
    job.curveAxis = listed.value_or(DefaultCurveAxis(*axis));
    if (listed) {
        for (int value : listValues) {
            Setting curve = fixed;
            SetValue(curve, *listed, value);
            job.curves.push_back(curve);
        }
    } else {
        job.curves.push_back(fixed);
    }

    if (!given("--plot"))
        return PrintScan(job);
    const PixelSize size = given("--size") ? ParseSize(line.size) : PixelSize{1200, 900};
    return PlotScan(job, line.plot, size);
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
