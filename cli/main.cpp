// beugung: the diffraction experiment on the command line.
//
// One run computes the detector intensity for one setting and prints the
// window's readouts; --scan walks one setting over a range and prints CSV, or
// with --plot draws the curves into an SVG or PNG picture; --map computes the
// time-averaged intensity over voltage and detector angle, as CSV or picture.
// Mistakes in the command line give one line on stderr and exit status 2,
// before anything is computed or printed; a result that cannot be written
// gives one line and status 1, and leaves any earlier file as it was
// (OutputFile.h, files/SafeFile.h). Signals end it as Signals.h says.

#include "CommandLine.h"
#include "IntensityPlot.h"
#include "MapDiagram.h"
#include "MapCsv.h"
#include "MapOutput.h"
#include "Messages.h"
#include "Output.h"
#include "OutputFile.h"
#include "PlotFile.h"
#include "Progress.h"
#include "Resources.h"
#include "Scan.h"
#include "ScanPlot.h"
#include "Signals.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace beugung::cli {

namespace {

// Qt's own messages on stderr, minus the note that a headless machine has no
// XDG_RUNTIME_DIR: the offscreen platform never uses that folder, and the
// note would read like a fault. A fatal one would abort with a core dump;
// the program ends cleanly instead, without the temporary file.
void ReportQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    std::cerr << "beugung: Qt: " << message.toStdString() << '\n';
    if (type == QtFatalMsg) {
        files::RemovePendingTemporaryFile();
        _exit(ExitWriteFailed);
    }
}

// Drawing needs a QGuiApplication, which needs a platform plugin; the
// offscreen one paints into memory on any machine, with or without a
// display, whatever QT_QPA_PLATFORM says. Qt aborts when the plugin is
// missing, so its presence is checked first, before a long scan.
void ChooseOffscreenPlatform()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
    for (const QString& folder : QCoreApplication::libraryPaths())
        if (QFileInfo::exists(folder + QStringLiteral("/platforms/libqoffscreen.so")))
            return;
    Problem problem;
    problem.fault = Fault::NoDrawingPlatform;
    problem.text = "das Modul \u201Eoffscreen\u201C ist nicht installiert";
    throw ProblemError(problem);
}

// Runs the scan with a progress bar; nothing when a signal stopped it.
std::optional<std::vector<std::vector<Reading>>> RunScan(const ScanJob& job)
{
    const FinishGracefully graceful;
    ProgressBar progress;
    ScanControl control;
    control.stop = &StopFlag();
    control.latticeFollowsIncidence = job.latticeFollowsIncidence;
    control.withMean = job.average;
    control.progress = [&](std::size_t done, std::size_t total, std::chrono::steady_clock::duration elapsed) {
        progress.Update(done, total, elapsed);
    };
    auto curves = Scan(job.curves, job.axis, job.range, control);
    progress.Finish();
    if (Stopped())
        return std::nullopt;
    return curves;
}

int PlotScan(const Job& job)
{
    const ScanJob& scan = *job.scan;
    OutputFile file(*job.plot, "--plot");  // an unwritable place is reported before the scan
    ChooseOffscreenPlatform();
    plot::PlotContent content;
    {
        // The readings go once their curves are taken, before painting
        // needs its memory.
        const auto curves = RunScan(scan);
        if (!curves)
            return StoppedStatus();
        content = PlotOfScan(scan.axis, scan.curveAxis, *curves);
    }

    int argc = 1;
    char name[] = "beugung";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    const plot::IntensityPlot plot(std::move(content), resources::RegisterFonts());
    const QByteArray bytes = RenderPicture(plot, *PictureFormatOf(*job.plot), job.size);
    if (bytes.isEmpty()) {
        Problem problem;
        problem.fault = Fault::EncodingFailed;
        problem.text = *job.plot;
        throw ProblemError(problem);
    }
    if (Stopped())
        return StoppedStatus();
    file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &StopFlag());
    if (Stopped())
        return StoppedStatus();
    file.Commit();
    return 0;
}

// The map as CSV into the file of --output or to standard output, or with
// --plot as a picture.
int MapResult(const Job& job)
{
    const MapJob& map = *job.map;
    std::optional<OutputFile> file;
    if (job.plot)
        file.emplace(*job.plot, "--plot");  // an unwritable place is reported before the map
    else if (job.output)
        file.emplace(*job.output, "--output");
    if (job.plot)
        ChooseOffscreenPlatform();
    std::optional<std::vector<double>> values = ComputeMap(map.grid);
    if (!values)
        return StoppedStatus();

    std::string text;
    QByteArray bytes;
    if (job.plot) {
        int argc = 1;
        char name[] = "beugung";
        char* argv[] = {name, nullptr};
        QGuiApplication application(argc, argv);
        const plot::MapDiagram diagram(resources::RegisterFonts());
        plot::MapPicture picture{map.grid, std::move(*values), map.voltage, map.detector};
        bytes = RenderPicture([&](QPainter& painter, const QRectF& target) { diagram.paint(painter, target, picture); },
                              plot::MapDiagram::title(), plot::MapDiagram::subtitle(map.grid),
                              *PictureFormatOf(*job.plot), job.size);
        if (bytes.isEmpty()) {
            Problem problem;
            problem.fault = Fault::EncodingFailed;
            problem.text = *job.plot;
            throw ProblemError(problem);
        }
    } else {
        text = map::MapCsv(map.grid, *values, job.decimalComma,
                           job.decimalComma ? map::CsvHeads::German : map::CsvHeads::English);
    }
    if (Stopped())
        return StoppedStatus();
    const std::string_view data =
        job.plot ? std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())) : std::string_view(text);
    if (file) {
        file->Write(data, &StopFlag());
        if (Stopped())
            return StoppedStatus();
        file->Commit();
    } else {
        WriteStandardOutput(data, &StopFlag());
    }
    return 0;
}

// Readouts, JSON or CSV: into the file of --output, else to standard output.
int PrintResult(const Job& job)
{
    std::optional<OutputFile> file;
    if (job.output)
        file.emplace(*job.output, "--output");

    std::string text;
    if (job.scan) {
        const auto curves = RunScan(*job.scan);
        if (!curves)
            return StoppedStatus();
        text = Csv(job.scan->axis, job.scan->curveAxis, *curves, job.decimalComma);
    } else {
        auto model = ModelWithLattice(job.single.surfaceOnly);
        const Reading reading = Measure(*model, job.single, true);
        text = job.json ? Json(reading) : PlainText(reading);
    }
    if (Stopped())
        return StoppedStatus();
    if (file) {
        file->Write(text, &StopFlag());
        if (Stopped())
            return StoppedStatus();
        file->Commit();
    } else {
        WriteStandardOutput(text, &StopFlag());
    }
    return 0;
}

int Report(const Problem& problem)
{
    std::cerr << "beugung: " << Phrase(problem) << '\n';
    return ExitStatusOf(problem);
}

// Runs a checked job: help, one reading, a scan as CSV or as a picture.
int RunJob(const Job& job)
{
    const SignalHandlers handlers;
    try {
        if (job.help) {
            WriteStandardOutput(HelpText(), &StopFlag());
            return 0;
        }
        if (job.map)
            return MapResult(job);
        return job.plot ? PlotScan(job) : PrintResult(job);
    } catch (const ProblemError& error) {
        // A write cut short by a stop signal is the signal's doing.
        if (Stopped())
            return StoppedStatus();
        return Report(error.problem());
    }
}

int Run(const std::vector<std::string>& arguments)
{
    const auto parsed = ParseCommandLine(arguments);
    if (const Problem* problem = std::get_if<Problem>(&parsed))
        return Report(*problem);
    const auto checked = CheckCommandLine(std::get<CommandLine>(parsed));
    if (const Problem* problem = std::get_if<Problem>(&checked))
        return Report(*problem);
    return RunJob(std::get<Job>(checked));
}

}  // namespace

}  // namespace beugung::cli

int main(int argc, char** argv)
{
    // Past the file-size limit (ulimit -f) a write then fails with EFBIG and
    // is reported, instead of the signal killing the program mid-file.
    std::signal(SIGXFSZ, SIG_IGN);
    qInstallMessageHandler(beugung::cli::ReportQtMessage);
    try {
        return beugung::cli::Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "beugung: " << error.what() << '\n';
        return 1;
    }
}
