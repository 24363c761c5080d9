/*
 * Starts the desktop program: sets up the Qt application, reads the command line, builds the
 * windows and runs the event loop until it ends. The curve window is built on the main form, and
 * the worksheet window on both, so creation goes in that order and deletion in reverse. A bad
 * option value ends the program with exit code 2 before the main window is shown.
 */
#include "CurveWindow.h"
#include "Recovery.h"
#include "Unit1Desktop.h"
#include "WorksheetWindow.h"

#include "Resources.h"
#include "Zoom.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStyleFactory>

#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // One style everywhere, so the controls look alike on every desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationName(QStringLiteral("elektronenbeugung"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(beugung::resources::ApplicationId));
    QApplication::setWindowIcon(beugung::resources::ApplicationIcon());
    // The pixel size fixes the text height whatever the screen's DPI, so it keeps its proportion
    // to a layout given in pixels.
    QFont font(beugung::resources::RegisterFonts());
    font.setPixelSize(11);
    QApplication::setFont(font);
    InstallGermanQtTexts();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Elektronenbeugung am Nickel-Kristall"));
    parser.addHelpOption();
    const QCommandLineOption zoomOption(
        QStringLiteral("zoom"),
        QStringLiteral("Vergrößerung beim Start in Prozent (%1 bis %2) oder \"fit\" (an das Fenster angepasst).")
            .arg(zoom::Smallest * 100)
            .arg(zoom::Largest * 100),
        QStringLiteral("prozent|fit"));
    parser.addOption(zoomOption);
    const QCommandLineOption worksheetOption(
        QStringLiteral("aufgaben"), QStringLiteral("öffnet das Arbeitsblatt DATEI im Fenster \"Aufgaben\"."),
        QStringLiteral("datei"));
    parser.addOption(worksheetOption);
    // Handles --help and unknown options by ending the process itself, so nothing after this line
    // runs for them.
    parser.process(application);
    // Starts out filled (no fit, factor 1.0), so that start-> below is valid without --zoom; only
    // a text that cannot be parsed empties it, and that returns at once.
    std::optional<zoom::StartZoom> start = zoom::StartZoom{};
    if (parser.isSet(zoomOption)) {
        start = zoom::ParseStartZoom(parser.value(zoomOption));
        if (!start) {
            std::fprintf(stderr, "elektronenbeugung: --zoom erwartet eine Zahl von %g bis %g oder \"fit\"\n",
                         zoom::Smallest * 100, zoom::Largest * 100);
            return 2;
        }
    }

    auto* form = new TForm1Desktop;
    Form1 = form;
    if (start->fit)
        form->ZoomToFit();  // follows the window to its maximised size
    else if (start->factor != 1.0)
        form->SetZoom(start->factor);
    // Hidden until F2; records the readings from the first one on.
    auto* curves = new beugung::CurveWindow(*form);
    // Hidden until F4, with the built-in worksheet unless one is given.
    auto* worksheets = new beugung::WorksheetWindow(*form, *curves);
    if (parser.isSet(worksheetOption)) {
        const QString error = worksheets->OpenFile(parser.value(worksheetOption));
        if (!error.isEmpty()) {
            std::fprintf(stderr, "elektronenbeugung: %s\n", error.toUtf8().constData());
            delete worksheets;
            delete curves;
            Form1 = nullptr;
            delete form;
            return 2;
        }
    }
    // An optional rather than a plain local, because it refers to *curves: reset() can then end it
    // before the curve window is deleted, whereas a local would last until main returns.
    std::optional<beugung::Recovery> recovery(std::in_place, *curves, beugung::Recovery::DefaultFolder());
    // Ended from outside: the journal keeps the series for the next start.
    recovery->EndCleanlyFromOutside();
    ShowMainWindow(*form);
    if (parser.isSet(worksheetOption))
        worksheets->ShowWorksheetWindow();
    recovery->OfferAfterFirstReading(form);
    const int result = QApplication::exec();
    recovery.reset();
    delete worksheets;
    delete curves;
    Form1 = nullptr;
    delete form;
    return result;
}
