// The window "Messkurve" beside the main window: what it records, what it
// computes and saves, and that the main window's chains stay as they are.
#include "AnswerDialog.h"
#include "CurvePlotWidget.h"
#include "CurveWindow.h"
#include "SpokenText.h"
#include "DrawnPicture.h"
#include "QtGeometry.h"
#include "MapView.h"
#include "WindowFixture.h"
#include "OutputTargets.h"
#include "SafeFile.h"

#include "Geometry.h"
#include "Intensity.h"
#include "MeanIntensity.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QClipboard>
#include <QTableView>
#include <QWheelEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>

namespace beugung {
namespace {

// Drives the main window and the curve window together and checks the recorder, the diagram, the
// evaluation, the saved files and the printed page. The scroll bars of `form` are moved, each move
// runs the main window's handlers and leaves a reading in `Recorder()`, and the window brings
// `Content()`, labels and buttons up to date a little later, so most checks wait with `qWaitFor`
// first. Handler names gather in a trace that `TakeTrace()` hands out and empties. Modal dialogs
// block their caller, so an answer is armed before the click, close or save that opens them.
// VoltageSeriesTest adds a ready series from 30 to 80 V.
class CurveWindowTest : public WindowTest {
protected:
    // As the program does it: the curve window exists before the main window
    // is first shown, so the first reading is recorded too.
    void SetUp() override
    {
        // What "Speichern" remembered in an earlier test (a folder that may
        // be gone or hold a pipe the file dialog would read) starts afresh.
        QSettings(QStringLiteral("Elektronenbeugung"), QStringLiteral("Messkurve")).clear();
        // The order matters: the curve window is built on `*form`, and it must exist before
        // `show()`, otherwise the first reading would be missing and tests that count 507 or 54 V
        // as a first point would be one short.
        form = std::make_unique<TForm1Desktop>(true);
        curves = std::make_unique<CurveWindow>(*form);
        form->resize(1100, 800);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Taking the trace also empties it. Activation must have run exactly once, and each test
        // then starts without leftover handler names.
        ASSERT_EQ(Count(TakeTrace(), "FormActivate"), 1);
    }
    // The curve window refers to the main window it was built on, so it is destroyed first, while
    // that window still exists.
    void TearDown() override { curves.reset(); }

    std::unique_ptr<CurveWindow> curves;
};

TEST_F(CurveWindowTest, F2OpensItAndTheMainWindowActivatesOnlyOnce)
{
    QTest::keyClick(form.get(), Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->isVisible(); }, 5000));
    EXPECT_EQ(curves->windowTitle(), QStringLiteral("Messkurve \u2013 Elektronenbeugung"));
    EXPECT_TRUE(curves->isWindow());

    // Back and forth between the two windows runs no handler.
    for (int i = 0; i < 3; ++i) {
        curves->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(curves.get(), 2000));
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get(), 2000));
    }
    // SetUp already took the one FormActivate out of the trace, so an empty trace after three
    // rounds of switching means that no later activation ran the handler again.
    EXPECT_TRUE(TakeTrace().empty());

    // Closing it closes only it.
    curves->close();
    EXPECT_FALSE(curves->isVisible());
    EXPECT_TRUE(form->isVisible());
}

// No answer to a question is armed here: with nothing but the reading at start recorded, quitting
// goes straight through. After a longer unsaved series the same button asks first, as
// QuittingWithUnsavedSeriesAsks shows.
TEST_F(CurveWindowTest, EndeClosesBoth)
{
    curves->ShowCurveWindow();
    ASSERT_TRUE(curves->isVisible());
    form->Button2->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(curves->isVisible());
}

TEST_F(CurveWindowTest, DetectorStepsGrowOnePolarSeries)
{
    // The detector bar counts tenths of a degree and starts at 507, so the five steps go from 508
    // to 512, that is from 50.8 to 51.2 degrees.
    for (int i = 1; i <= 5; ++i) {
        form->ScrollBar1->SetPosition(507 + i);
        // The chain stays that of the detector bar, nothing added.
        EXPECT_EQ(TakeTrace(), (toolkit::TStringList{"ScrollBar1Change", "DrawApparatus", "ComputeIntensity"}));
    }
    const auto& all = curves->Recorder().AllSeries();
    ASSERT_EQ(all.size(), 1u);
    // The setting that moves becomes the axis and the others are held in `fixed`. Those must still
    // be the values at start: 54 V, incidence 0 and the surface lattice.
    const Series& series = all.front();
    EXPECT_EQ(series.axis, SettingKind::Detector);
    EXPECT_EQ(series.fixed.voltage, 54);
    EXPECT_EQ(series.fixed.incidence, 0);
    EXPECT_TRUE(series.fixed.surfaceOnly);
    // The reading at start and the five steps.
    ASSERT_EQ(series.measured.size(), 6u);
    for (int i = 0; i <= 5; ++i) {
        // Index 0 is the reading at start (507), index 5 the last step (512). The intensities are
        // compared as the text the readout shows, not as raw doubles.
        EXPECT_EQ(series.measured[i].value, 507 + i);
        EXPECT_EQ(QString::fromStdString(IntensityReadout(series.measured[i].intensity)),
                  Expected(true, 90, 507 + i, 54));
    }
    // The diagram follows within its refresh interval.
    const plot::PlotContent& content = curves->Content();
    // `content` is a reference, so the wait sees the refresh arrive in the same object. The
    // diagram works in degrees: bar position 512 appears as 51.2, and reaching it means the last
    // step has been taken in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return content.current && content.current->x == 51.2; }, 5000));
    EXPECT_EQ(content.kind, plot::PlotKind::Polar);
    // The diagram's intensity is the model's divided by 1e7, the scale in which the maximum of the
    // voltage series reads 9.392.
    EXPECT_DOUBLE_EQ(content.current->y, form->Model().Intensity / 1e7);
}

TEST_F(CurveWindowTest, WithTheInnerPotentialTheSpaceLatticePeaksAt54Volts)
{
    // The experiment of 1927 in "Messkurve": the space lattice, V0 of
    // nickel, a voltage series at 50.7 degrees from 30 to 80 V.
    form->Button6->Click();
    form->RadioButton5->click();
    // The inner potential is passed in tenths of a volt: 129 is the 12.9 V that the evaluation and
    // the curve's label name below.
    form->SetInnerPotential(129);
    for (int volts = 30; volts <= 80; ++volts)
        form->ScrollBar2->SetPosition(volts);
    const Series* series = curves->Recorder().Current();
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->axis, SettingKind::Voltage);
    EXPECT_EQ(series->fixed.innerPotential, 129);
    EXPECT_FALSE(series->fixed.surfaceOnly);
    // The recorder has the readings at once, but the label is written by the delayed refresh.
    // Waiting for its text also covers the evaluation, which is read right after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->MaximumLabel->text().startsWith("Maximum: 54 V"); }, 5000))
        << curves->MaximumLabel->text().toStdString();
    const QString evaluation = curves->EvaluationLabel->text();
    // Inside the crystal the electron has 54 + 12.9 = 66.9 eV. With the wavelength in picometres
    // about 1226.4 / √U, that gives 1226.4 / 8.179 = 149.9 pm, against 166.9 pm outside.
    EXPECT_TRUE(evaluation.contains(QString::fromUtf8("im Kristall λ′ = h/√(2·m·e·(U + V₀)) = 149,9 pm (V₀ = 12,9 V)")))
        << evaluation.toStdString();
    // Which curve carries the potential in its label is left open; one among those drawn is
    // enough.
    bool named = false;
    for (const plot::PlotCurve& curve : curves->Content().curves)
        named = named || QString::fromStdString(curve.label).contains(QString::fromUtf8("V₀ = 12,9 V"));
    EXPECT_TRUE(named);
}

TEST_F(CurveWindowTest, ChangingAFixedSettingStartsANewSeriesAndKeepsTheOld)
{
    form->ScrollBar1->SetPosition(510);
    form->ScrollBar2->SetPosition(55);  // the voltage is now the free setting
    form->ScrollBar2->SetPosition(56);
    form->ScrollBar1->SetPosition(511);  // a polar series at 56 V
    form->ScrollBar1->SetPosition(512);
    const auto& all = curves->Recorder().AllSeries();
    // Three series from five moves: detector at 54 V (507, 510), voltage at 510 (54, 55, 56),
    // detector at 56 V (510, 511, 512). A new series takes over the reading before the change as
    // its first point, because that reading already has the same fixed settings.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].axis, SettingKind::Detector);
    EXPECT_EQ(all[0].measured.size(), 2u);  // 507 and 510
    EXPECT_EQ(all[1].axis, SettingKind::Voltage);
    EXPECT_EQ(all[1].fixed.detector, 510);
    ASSERT_EQ(all[1].measured.size(), 3u);  // 54 (the reading before), 55, 56
    EXPECT_EQ(all[1].measured.front().value, 54);
    EXPECT_EQ(all[2].axis, SettingKind::Detector);
    EXPECT_EQ(all[2].fixed.voltage, 56);
    EXPECT_EQ(all[2].measured.size(), 3u);  // 510, 511, 512
    // Each series its own colour; the diagram shows both polar series.
    EXPECT_NE(all[0].colorIndex, all[2].colorIndex);
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->Content().current.has_value() &&
                                             curves->Content().current->x == 51.2; }, 5000));
    // Curves without a label are not counted, so the sum is the number of series named in the
    // diagram. The voltage series between the two has another axis and does not appear in the
    // polar diagram.
    int polarCurves = 0;
    for (const plot::PlotCurve& curve : curves->Content().curves)
        polarCurves += curve.label.empty() ? 0 : 1;
    EXPECT_EQ(polarCurves, 2);

    // Back to 54 V: the first series goes on.
    form->ScrollBar2->SetPosition(54);
    form->ScrollBar1->SetPosition(513);
    EXPECT_EQ(curves->Recorder().Current()->fixed.voltage, 54);
    EXPECT_EQ(curves->Recorder().Current()->axis, SettingKind::Detector);

    // The answer is armed before the click, because the click returns only when the question has
    // been answered. The check right after it can then rely on the series being gone.
    AnswerNextQuestion(QStringLiteral("L\u00F6schen"));
    curves->ClearButton->click();
    EXPECT_TRUE(curves->Recorder().AllSeries().empty());
}

TEST_F(CurveWindowTest, ModeChangeOfTheIncidenceBarStartsASpaceLatticeSeries)
{
    // The incidence is 90 minus the bar position, so 89 and 88 are recorded as 1 and 2 degrees.
    form->ScrollBar3->SetPosition(89);
    form->ScrollBar3->SetPosition(88);
    const Series* current = curves->Recorder().Current();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->axis, SettingKind::Incidence);
    EXPECT_FALSE(current->fixed.surfaceOnly);
    // Two points, not three: leaving perpendicular incidence also switches to the space lattice.
    // The reading at 0 degrees belongs to the surface lattice, differs in a fixed setting and is
    // not taken over as the first point.
    ASSERT_EQ(current->measured.size(), 2u);
    EXPECT_EQ(current->measured[0].value, 1);
    EXPECT_EQ(current->measured[1].value, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return curves->Content().kind == plot::PlotKind::Cartesian; }, 5000));
}

TEST_F(CurveWindowTest, ComputedCurveWithItsMeanWhileTheSimulationGoesOn)
{
    form->ScrollBar2->SetPosition(55);  // a voltage series: 633 points of the surface lattice
    // The button becomes usable with the delayed refresh after the reading. Clicking a disabled
    // button does nothing, so the wait has to come first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->ComputeButton->isEnabled(); }, 5000));
    curves->ComputeButton->click();
    ASSERT_TRUE(curves->Computing());
    EXPECT_TRUE(curves->CancelButton->isEnabled());
    // The main window goes on working while the worker computes.
    form->ScrollBar1->SetPosition(400);
    form->ScrollBar1->SetPosition(507);
    form->ScrollBar2->SetPosition(54);
    // Drops the handler names of the three moves, so that whatever the trace holds after the wait
    // could come only from the computation.
    TakeTrace();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->Computing(); }, 120000));
    EXPECT_TRUE(TakeTrace().empty()) << "no handler of the main window runs for the computation";
    EXPECT_EQ(curves->Progress->value(), curves->Progress->maximum());

    // The series is looked up again by its content instead of being remembered from before the
    // click, since the moves in between may have added series to the recorder.
    const Series* computedSeries = nullptr;
    for (const Series& series : curves->Recorder().AllSeries())
        if (series.axis == SettingKind::Voltage && !series.computed.empty())
            computedSeries = &series;
    ASSERT_NE(computedSeries, nullptr);
    ASSERT_EQ(computedSeries->computed.size(), 633u);
    // The worker's model gives what the main window's gives.
    const ComputedPoint& at54 = computedSeries->computed[54 - 8];
    EXPECT_EQ(at54.value, 54);
    EXPECT_EQ(QString::fromStdString(IntensityReadout(at54.intensity)), Expected(true, 90, 507, 54));
    // A second model, set up here with the same settings, provides the mean to compare with.
    // Equality to double precision shows that the worker's model is in the same state as one
    // prepared directly.
    auto model = Prepared({true, 90, 507, 54});
    EXPECT_DOUBLE_EQ(at54.meanIntensity, MeanIntensity(*model, 54));

    // The mean was computed along with the curve, so switching the box changes `Content()` at once
    // and no wait is needed. One curve is dashed, that of the current series.
    curves->MeanBox->setChecked(true);
    int dashed = 0;
    for (const plot::PlotCurve& curve : curves->Content().curves)
        dashed += curve.dashed ? 1 : 0;
    EXPECT_EQ(dashed, 1);
}

TEST_F(CurveWindowTest, CancelStopsTheWorker)
{
    form->ScrollBar1->SetPosition(508);
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->ComputeButton->isEnabled(); }, 5000));
    curves->ComputeButton->click();
    ASSERT_TRUE(curves->Computing());
    curves->CancelButton->click();
    // `Computing()` turns false within the click, while the worker thread may still be busy for a
    // moment. `WorkerActive()` tells about the thread itself, and the two must not be confused.
    EXPECT_FALSE(curves->Computing());
    // Until the worker has stopped and whatever it posted has been delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->Computation().WorkerActive(); }, 60000));
    // Results already queued when the computation was cancelled are delivered now. They have to be
    // thrown away: a late one that still filled `computed` would fail the loop below.
    QCoreApplication::sendPostedEvents();
    for (const Series& series : curves->Recorder().AllSeries())
        EXPECT_TRUE(series.computed.empty());
}

// Esc stops what computes first, as in the browser; then it closes.
TEST_F(CurveWindowTest, EscapeCancelsAComputationBeforeItCloses)
{
    curves->ShowCurveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(curves.get()));
    form->ScrollBar1->SetPosition(508);
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->ComputeButton->isEnabled(); }, 5000));
    curves->ComputeButton->click();
    ASSERT_TRUE(curves->Computing());
    // The main window was used last, so the curve window is brought to the front before Escape is
    // pressed in it.
    curves->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(curves.get()));
    QTest::keyClick(curves.get(), Qt::Key_Escape);
    EXPECT_FALSE(curves->Computing());
    EXPECT_TRUE(curves->isVisible());
    // The first Escape is used up by the cancellation: the window stays open and says so. Only
    // with nothing left to compute does the second one close it.
    EXPECT_EQ(curves->Status->text(), QStringLiteral("Berechnung abgebrochen"));
    QTest::keyClick(curves.get(), Qt::Key_Escape);
    EXPECT_FALSE(curves->isVisible());
    // Closing the window does not wait for the thread, so the test waits for it here before
    // TearDown destroys the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->Computation().WorkerActive(); }, 60000));
}

TEST_F(CurveWindowTest, SavedFilesParse)
{
    form->ScrollBar1->SetPosition(508);
    form->ScrollBar1->SetPosition(509);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // The German form needs the semicolon as separator because its numbers carry a decimal comma.
    // With a comma between fields, 50,7 would fall apart into two.
    const struct {
        const char* name;
        CurveFileFormat format;
        QChar separator;
    } csvCases[] = {{"kurve.csv", CurveFileFormat::Csv, ','}, {"tabelle.csv", CurveFileFormat::CsvGerman, ';'}};
    for (const auto& c : csvCases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // `SaveTo` returns the reason for a failure, and an empty string when the file was
        // written.
        ASSERT_TRUE(curves->SaveTo(path, c.format).isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file ends with a line break, which would leave an empty last entry after splitting.
        // Skipping empty parts makes the count the header plus one line for each point.
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 4);  // header and three points
        const QStringList header = lines[0].split(c.separator);
        const bool german = c.format == CurveFileFormat::CsvGerman;
        // Columns are found by their heads, so a new column elsewhere does not break the test.
        // `indexOf` gives -1 for a missing head, which the assertions below catch before it is
        // used as an index.
        const int detector = header.indexOf(german ? QStringLiteral("Detektorwinkel in Grad") : "detector");
        const int intensity = header.indexOf(german ? QStringLiteral("Intensit\u00E4t") : "intensity");
        ASSERT_GE(detector, 0);
        ASSERT_GE(intensity, 0);
        for (int i = 1; i < lines.size(); ++i) {
            const QStringList fields = lines[i].split(c.separator);
            ASSERT_EQ(fields.size(), header.size()) << lines[i].toStdString();
            QString expectedDetector = QString::number(50.6 + 0.1 * i, 'f', 1);
            QString expectedIntensity = Expected(true, 90, 506 + i, 54);
            if (c.format == CurveFileFormat::CsvGerman) {
                expectedDetector.replace('.', ',');
                expectedIntensity.replace('.', ',');
            }
            EXPECT_EQ(fields[detector], expectedDetector);
            EXPECT_EQ(fields[intensity], expectedIntensity);
        }
    }

    const QString png = dir.filePath("kurve.png");
    ASSERT_TRUE(curves->SaveTo(png, CurveFileFormat::Png).isEmpty());
    QImage image(png);
    // Saved pictures have a fixed size of their own. The curve window is never opened in this
    // test, so the size cannot come from the widget on the screen.
    EXPECT_EQ(image.size(), QSize(1200, 900));

    const QString svg = dir.filePath("kurve.svg");
    ASSERT_TRUE(curves->SaveTo(svg, CurveFileFormat::Svg).isEmpty());
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());

    // An unwritable place leaves nothing behind and says why.
    EXPECT_FALSE(curves->SaveTo(dir.filePath("fehlt/kurve.csv"), CurveFileFormat::Csv).isEmpty());
    // Four files: the two CSV forms, the PNG and the SVG. A leftover of the failed attempt would
    // make it five.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

TEST_F(CurveWindowTest, TheMeanSwitchedRightAfterAReadingLeavesTheButtonsRight)
{
    AnswerNextQuestion(QStringLiteral("L\u00F6schen"));
    curves->ClearSeries();
    EXPECT_FALSE(curves->ComputeButton->isEnabled());
    // A reading, and the switch before the window's refresh has come.
    form->ScrollBar1->SetPosition(508);
    curves->MeanBox->click();
    EXPECT_TRUE(curves->ComputeButton->isEnabled());
}

TEST_F(CurveWindowTest, SavingKeepsLinksPipesAndProtectedFiles)
{
    // The same rules as the command line's outputs, on the same targets.
    form->ScrollBar1->SetPosition(508);
    QTemporaryDir reference;
    ASSERT_TRUE(reference.isValid());
    // Saves once to an ordinary new file to learn the expected bytes. No reading is taken
    // afterwards, so later saves in the same format must produce exactly these bytes on the
    // targets that may be written.
    const QString fresh = reference.filePath("kurve.csv");
    ASSERT_TRUE(curves->SaveTo(fresh, CurveFileFormat::CsvGerman).isEmpty());
    QFile file(fresh);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string expected = file.readAll().toStdString();
    ASSERT_FALSE(expected.empty());

    std::vector<test::TargetCase> cases = test::TargetCases();
    // Device files cannot be created on every system or by every user, so that target joins the
    // list only where the attempt works.
    if (test::CanMakeDevices())
        cases.push_back({test::Target::Device, "device", true});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TargetFolder folder;
        const QString name = QString::fromStdString(folder.Make(c.target));
        const QString failure = curves->SaveTo(name, CurveFileFormat::CsvGerman);
        // `written` says whether this kind of target may be written. A save must report success in
        // just those cases; what is then on disk, the new content or the untouched old one, is
        // checked by `ExpectAfter`.
        EXPECT_EQ(failure.isEmpty(), c.written) << failure.toStdString();
        folder.ExpectAfter(c.target, c.written, expected);
    }
    // The reason in the system's words, German where it has them.
    test::TargetFolder folder;
    const QString readOnly = QString::fromStdString(folder.Make(test::Target::ReadOnlyFile));
    // Permission denied (EACCES) is the cause for a read-only file, and the message has to be the
    // system's text for it with nothing around it.
    EXPECT_EQ(curves->SaveTo(readOnly, CurveFileFormat::Csv).toStdString(), files::SystemErrorText(EACCES));
}

TEST_F(CurveWindowTest, SaveDialogTakesTheFormatFromTheChosenFilter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The beginnings are compared as bytes: the German CSV opens with the UTF-8 byte-order mark, a
    // PNG with its signature. The hexadecimal escapes end where they do because R and P are no
    // hexadecimal digits; a text starting with A to F would be swallowed by the escape before it.
    const struct {
        const char* filterStart;  // of the filter the user picks
        const char* typed;        // the name typed, without ending
        const char* written;      // the file that appears
        const char* firstLineStart;
    } cases[] = {
        {"CSV f\u00FCr deutsche", "tabelle", "tabelle.csv", "\xEF\xBB\xBFReihe;Achse;"},
        {"CSV mit Komma", "kurve", "kurve.csv", "series,axis,"},
        {"PNG", "bild", "bild.png", "\x89PNG"},
        {"SVG", "grafik", "grafik.svg", "<?xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // The dialog is modal: answer it from the event loop it runs.
        QTimer::singleShot(0, [&] {
            const bool shown = QTest::qWaitFor(
                [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; }, 5000);
            ASSERT_TRUE(shown);
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            for (const QString& filter : dialog->nameFilters())
                if (filter.startsWith(QString::fromUtf8(c.filterStart)))
                    dialog->selectNameFilter(filter);
            // The name is given without an ending, so the file found below shows that the ending
            // and the content were both taken from the chosen filter.
            dialog->selectFile(dir.filePath(QString::fromLatin1(c.typed)));
            // `accept` is protected in QFileDialog, so it is called by name through the
            // meta-object. Both sides are in the same thread, so it runs immediately.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // Returns only after the timer's function above has answered the dialog, which is why that
        // function may capture the loop's variables by reference.
        curves->SaveButton->click();
        QFile file(dir.filePath(QString::fromLatin1(c.written)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(QByteArray(c.firstLineStart)));
        EXPECT_TRUE(curves->Status->text().startsWith(QStringLiteral("Gespeichert: ")));
    }
}

// The classic task: the maximum of a voltage series at 50.7 degrees.
class VoltageSeriesTest : public CurveWindowTest {
protected:
    // Walks from 54 V down to 30 and then up to 80. The voltages from 31 to 54 are read twice, but
    // a repeated setting adds no point, so the series has 80 - 30 + 1 = 51 points. It ends at 80 V
    // with the detector at 50.7 degrees.
    void SetUp() override
    {
        CurveWindowTest::SetUp();
        for (int voltage = 53; voltage >= 30; --voltage)
            form->ScrollBar2->SetPosition(voltage);
        for (int voltage = 31; voltage <= 80; ++voltage)
            form->ScrollBar2->SetPosition(voltage);
        // Waits until the diagram has caught up, so that tests of this class can read labels,
        // table and axes without a wait of their own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Shown() == 51; }, 5000));
    }
    // The points of the current series in the diagram.
    std::size_t Shown() const
    {
        // The curve of the current series is marked `live`. Without such a curve the count is 0,
        // which a wait for a certain number treats as not there yet.
        for (const plot::PlotCurve& curve : curves->Content().curves)
            if (curve.live)
                return curve.points.size();
        return 0;
    }
};

TEST_F(VoltageSeriesTest, TheMaximumItsCheckAndAxesThatFollowTheData)
{
    EXPECT_EQ(curves->MaximumLabel->text(), QStringLiteral("Maximum: 54 V \u2013 Intensit\u00E4t 9,392"));
    const QString evaluation = curves->EvaluationLabel->text();
    // The two sides of the check: from the voltage 1226.4 / √54 = 166.9 pm, from the angle d · sin
    // 50.7° = 215.8 · 0.7738 = 167.0 pm. Turned round, 167.0 pm belongs to (1226.4 / 167.0)² =
    // 53.9 V, the voltage at which the evaluation expects the maximum.
    EXPECT_TRUE(evaluation.contains(QStringLiteral("166,9 pm"))) << evaluation.toStdString();
    EXPECT_TRUE(evaluation.contains(QStringLiteral("= 167,0 pm (1. Ordnung, d = 215,8 pm)"))) << evaluation.toStdString();
    EXPECT_TRUE(evaluation.contains(QStringLiteral("erwartet das Maximum bei 53,9 V"))) << evaluation.toStdString();
    const plot::PlotContent& content = curves->Content();
    EXPECT_EQ(content.kind, plot::PlotKind::Cartesian);
    // The axis ends at the data, not at the range of the bar: 30 and 80 are the first and last
    // voltage of the series.
    EXPECT_EQ(content.xMin, 30);
    EXPECT_EQ(content.xMax, 80);
    const auto live = std::find_if(content.curves.begin(), content.curves.end(), [](auto& c) { return c.live; });
    ASSERT_TRUE(live->peak);
    EXPECT_EQ(live->peak->x, 54);
    // What a screen reader hears of the diagram.
    const QString description = curves->Plot->accessibleDescription();
    // In words: what a voice would misread of the formulas and units.
    EXPECT_TRUE(description.contains(QStringLiteral("Spannung von 30 bis 80 Volt"))) << description.toStdString();
    // The label's own words, passed through `ForTheEar`, must be part of the description, so the
    // two cannot drift apart when the label changes.
    EXPECT_TRUE(description.contains(
        QString::fromStdString(beugung::ForTheEar(curves->MaximumLabel->text().toStdString()))));
    EXPECT_TRUE(description.contains(QStringLiteral("166,9 Pikometer")));
}

TEST_F(VoltageSeriesTest, ZoomLogarithmicAxisAndTheCursor)
{
    curves->ShowCurveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(curves.get()));
    // Pixel positions come from the last drawing. Before the widget has been painted with a real
    // width there is no usable placement.
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->Plot->LastPlacement().plot.width > 0; }, 5000));
    curves->Plot->setFocus();
    EXPECT_FALSE(curves->WholeButton->isEnabled());

    QTest::keyClick(curves->Plot, Qt::Key_Plus);
    const plot::PlotContent& zoomed = curves->Content();
    // One press of plus narrows the range by the factor 1.5, from 50 V to about 33.3 V. The
    // tolerance only covers rounding.
    EXPECT_NEAR(zoomed.xMax - zoomed.xMin, 50 / 1.5, 1e-9);
    // `yMax` is set while a zoom is in force and empty when the diagram chooses the height itself,
    // as the check after the key 0 shows.
    ASSERT_TRUE(zoomed.yMax);
    EXPECT_TRUE(curves->WholeButton->isEnabled());
    // New readings leave a zoom alone.
    form->ScrollBar2->SetPosition(81);
    // 81 V is the 52nd point. Waiting for it proves that the refresh has run, otherwise the
    // unchanged zoom would mean nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown() == 52; }, 5000));
    EXPECT_NEAR(curves->Content().xMax - curves->Content().xMin, 50 / 1.5, 1e-9);
    QTest::keyClick(curves->Plot, Qt::Key_0);
    EXPECT_FALSE(curves->Content().yMax);
    EXPECT_EQ(curves->Content().xMax, 90) << "30 to 81 V in steps of 10";

    // A dragged box: its values, Cartesian.
    curves->Plot->ZoomTo(QRectF(QPointF(50, 2), QPointF(60, 10)));
    EXPECT_EQ(curves->Content().xMin, 50);
    EXPECT_EQ(curves->Content().xMax, 60);
    EXPECT_EQ(curves->Content().yMax.value_or(0), 10);
    curves->WholeButton->click();
    EXPECT_FALSE(curves->Plot->Zoomed());

    // The wheel zooms about the point under the mouse.
    curves->Plot->repaint();
    const plot::Placement placement = curves->Plot->LastPlacement();
    const QPointF at = plot::ToQt(placement.ToPixel({54, 5}));
    // 120 is one notch of an ordinary wheel, and a notch zooms by 1.25: the 60 V between 30 and 90
    // become 48. With 54 V held under the mouse, the range would run from about 34.8 to 82.8 V.
    QWheelEvent wheel(at, curves->Plot->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(curves->Plot, &wheel);
    EXPECT_NEAR(curves->Content().xMax - curves->Content().xMin, (90 - 30) / 1.25, 1e-9);
    EXPECT_LT(curves->Content().xMin, 54);
    EXPECT_GT(curves->Content().xMax, 54);
    curves->Plot->ShowWhole();

    // Logarithmic: decades from below the smallest point to above 9,392.
    curves->LogBox->click();
    // The scale is taken from the last drawing, so the diagram is painted again after the click
    // before it is read.
    curves->Plot->repaint();
    const plot::style::Scale log = curves->Plot->LastPlacement().scale;
    EXPECT_TRUE(log.logarithmic);
    EXPECT_EQ(log.top, 10);
    EXPECT_LE(log.bottom, 1e-3);

    // The arrow keys walk through the points of the series.
    QTest::keyClick(curves->Plot, Qt::Key_Home);
    EXPECT_EQ(curves->CursorLabel->text(), QStringLiteral("Cursor: 30 V \u2013 Intensit\u00E4t ") +
                                               Expected(true, 90, 507, 30).replace('.', ','));
    // Home puts the cursor on the first point, 30 V. The points are one volt apart, so 24 steps to
    // the right reach 54 V.
    for (int i = 0; i < 24; ++i)
        QTest::keyClick(curves->Plot, Qt::Key_Right);
    EXPECT_EQ(curves->CursorLabel->text(), QStringLiteral("Cursor: 54 V \u2013 Intensit\u00E4t 9,392"));
    ASSERT_TRUE(curves->Content().cursor);
    EXPECT_EQ(curves->Content().cursor->x, 54);
    // Hovering another point moves the cursor there.
    curves->Plot->repaint();
    const QPointF over =
        plot::ToQt(curves->Plot->LastPlacement().ToPixel({40, Expected(true, 90, 507, 40).toDouble()}));
    // The mouse is placed a few pixels beside the point on purpose: the cursor has to go to the
    // nearest point without being hit exactly.
    QMouseEvent move(QEvent::MouseMove, over + QPointF(3, -2), curves->Plot->mapToGlobal(over), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(curves->Plot, &move);
    EXPECT_EQ(curves->Content().cursor->x, 40);
}

TEST_F(VoltageSeriesTest, TheTableCopiesTabSeparatedGermanNumbers)
{
    curves->ShowCurveWindow();
    curves->TableButton->click();
    ASSERT_TRUE(curves->Table->isVisible());
    ASSERT_EQ(curves->Table->model()->rowCount(), 51);
    // Row 0 is 30 V, so row 24 is 54 V. The copy carries the column heads along and ends each line
    // with a line break, ready for a spreadsheet.
    curves->Table->selectRow(24);
    curves->Table->setFocus();
    QTest::keyClick(curves->Table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Spannung in V\tIntensit\u00E4t\n54\t9,392\n"));
}

TEST_F(VoltageSeriesTest, TabLeavesTheTableAndArrowsMoveInIt)
{
    curves->ShowCurveWindow();
    curves->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(curves.get()));
    curves->TableButton->click();
    curves->Table->setFocus();
    // The last row but one of 51, so that the arrow key still has a row to move to.
    curves->Table->setCurrentIndex(curves->Table->model()->index(49, 0));
    ASSERT_TRUE(curves->Table->hasFocus());
    QTest::keyClick(curves->Table, Qt::Key_Down);
    EXPECT_EQ(curves->Table->currentIndex().row(), 50);
    // By default a QTableView uses Tab to go from cell to cell, which would trap the keyboard
    // inside it. Here Tab must hand the focus on, and Backtab must lead out on the other side.
    QTest::keyClick(curves->Table, Qt::Key_Tab);
    EXPECT_FALSE(curves->Table->hasFocus());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // `keyClick` sends the key to the widget it is given, so the widget that received the focus is
    // asked for, without fixing which one it is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(curves->Table->hasFocus());
    QTest::keyClick(curves->Table, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(curves->Table->hasFocus());
}

// Every column shows its widest text whole, at every zoom and beside the
// main window; a computed curve's points follow the measured ones, marked.
TEST_F(VoltageSeriesTest, TheTableShowsEveryColumnWholeAndTheComputedPoints)
{
    curves->ShowCurveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(curves.get()));
    curves->TableButton->click();
    QTableView& table = *curves->Table;
    // Measures head and cells in the table's own font, so the check stays valid after a zoom. Both
    // directions count: no column narrower than its widest text, and all columns together no wider
    // than the visible area.
    const auto whole = [&](const char* when) {
        // Size and font changes reach the table through events; they have to be handled before the
        // widths are read.
        QCoreApplication::processEvents();
        const QFontMetrics metrics(table.font());
        int sum = 0;
        for (int column = 0; column < table.model()->columnCount(); ++column) {
            int widest = metrics.horizontalAdvance(table.model()->headerData(column, Qt::Horizontal).toString());
            // Looks at every seventh row, which is enough for a sample and keeps the check short
            // once hundreds of computed points are in the table.
            for (int row = 0; row < table.model()->rowCount(); row += 7)
                widest = std::max(widest, metrics.horizontalAdvance(table.model()->index(row, column).data().toString()));
            EXPECT_GE(table.columnWidth(column), widest) << when << ", column " << column;
            sum += table.columnWidth(column);
        }
        EXPECT_LE(sum, table.viewport()->width()) << when << ": columns beyond the table's edge";
    };
    whole("at 100 %");
    curves->ZoomIn();
    curves->ZoomIn();
    whole("zoomed in");
    curves->PlaceSideBySide();
    whole("side by side");
    curves->ZoomReset();

    curves->ComputeButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->Computing(); }, 60000));
    const Series& series = *curves->Chosen();
    ASSERT_FALSE(series.computed.empty());
    // The computation is over before the table has been refilled. Its row count, measured plus
    // computed, tells when the new rows are there.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return table.model()->rowCount() == static_cast<int>(series.measured.size() + series.computed.size()); },
        5000));
    // The source column joins only with the computed points: the copy of a plain series in an
    // earlier test has just voltage and intensity.
    ASSERT_EQ(table.model()->columnCount(), 3);
    EXPECT_EQ(table.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Quelle"));
    EXPECT_EQ(table.model()->index(0, 2).data().toString(), QStringLiteral("gemessen"));
    // Measured rows come first, so their number is the index of the first computed row: with 51
    // readings that is row 51.
    const int first = static_cast<int>(series.measured.size());
    EXPECT_EQ(table.model()->index(first, 2).data().toString(), QStringLiteral("berechnet"));
    EXPECT_EQ(table.model()->index(first, 0).data().toString(), QString::number(series.computed.front().value));
    EXPECT_EQ(table.model()->index(first, 1).data().toString().toStdString(),
              IntensityReadout(series.computed.front().intensity, ","));
    whole("with the computed points");
}

TEST_F(VoltageSeriesTest, ClearAsksAndUndoGivesEveryPointBack)
{
    const std::size_t points = curves->Recorder().PointCount();
    // Shared, because the text of the question is written by the code that answers it, while this
    // test keeps reading it.
    auto asked = std::make_shared<QString>();
    AnswerNextQuestion(QStringLiteral("Abbrechen"), asked);
    curves->ClearButton->click();
    // The count in the question covers the points of all series in the recorder, not just those of
    // the one in the diagram.
    EXPECT_EQ(*asked, QStringLiteral("Alle %1 Messpunkte l\u00F6schen?").arg(points));
    EXPECT_EQ(curves->Recorder().PointCount(), points);

    AnswerNextQuestion(QStringLiteral("L\u00F6schen"));
    curves->ClearButton->click();
    EXPECT_EQ(curves->Recorder().PointCount(), 0u);
    EXPECT_TRUE(curves->MaximumLabel->text().isEmpty());
    curves->ShowCurveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(curves.get()));
    // The shortcut belongs to the curve window, so that window has to be active before the key is
    // sent.
    QTest::keyClick(curves.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(curves->Recorder().PointCount(), points);
    EXPECT_EQ(curves->MaximumLabel->text(), QStringLiteral("Maximum: 54 V \u2013 Intensit\u00E4t 9,392"));
    // There was one clearing to take back. Once it is undone the button has nothing more to offer.
    EXPECT_FALSE(curves->UndoButton->isEnabled());
}

TEST_F(VoltageSeriesTest, QuittingWithUnsavedSeriesAsks)
{
    auto asked = std::make_shared<QString>();
    AnswerNextQuestion(QStringLiteral("Abbrechen"), asked);
    form->Button2->click();  // "Ende"
    EXPECT_EQ(*asked, QStringLiteral("Messreihen speichern?"));
    EXPECT_TRUE(form->isVisible());

    // Saved, nothing is asked.
    QTemporaryDir dir;
    ASSERT_TRUE(curves->SaveTo(dir.filePath("kurve.csv"), CurveFileFormat::CsvGerman).isEmpty());
    // A successful save marks the series as saved, and the next new reading, 82 V, makes them
    // unsaved again. Both steps are needed so that the quit below asks a second time.
    EXPECT_FALSE(curves->Unsaved());
    form->ScrollBar2->SetPosition(82);
    EXPECT_TRUE(curves->Unsaved());
    // "Speichern …" saves (here in the international form) and then ends.
    const QString saved = dir.filePath("vor-dem-ende");
    AnswerNextQuestion(QStringLiteral("Speichern \u2026"));
    auto* poll = new QTimer(curves.get());
    poll->setInterval(5);
    // A repeating timer is used since the question comes before the file dialog: while the
    // question is open the cast gives null and the timer simply tries again. It is stopped before
    // the dialog is accepted, so that it answers only once.
    QObject::connect(poll, &QTimer::timeout, [poll, saved] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        poll->stop();
        for (const QString& filter : dialog->nameFilters())
            if (filter.startsWith(QStringLiteral("CSV mit Komma")))
                dialog->selectNameFilter(filter);
        dialog->selectFile(saved);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    poll->start();
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(curves->isVisible());
    // The name was given without an ending; the international CSV filter adds ".csv". The file
    // being complete here shows that the windows closed after the save.
    QFile file(saved + ".csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("series,axis,"));
}

// Answers the next file dialog with `path` in the international CSV form,
// noting its title and the name it offered.
void AcceptNextFileDialog(QObject* owner, const QString& path, std::shared_ptr<QStringList> seen,
                          std::function<void()> meanwhile = {})
{
    auto* poll = new QTimer(owner);
    poll->setInterval(5);
    // The function returns long before the dialog appears, so path, list and callback are captured
    // by value. The owner deletes the timer if no file dialog ever comes.
    QObject::connect(poll, &QTimer::timeout, [poll, path, seen, meanwhile] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        poll->stop();
        // Runs while the dialog is still open, so a caller can note a state at just that moment.
        // The title and offered name are also noted before `selectFile` replaces the name.
        if (meanwhile)
            meanwhile();
        *seen << dialog->windowTitle()
              << (dialog->selectedFiles().isEmpty() ? QString() : QFileInfo(dialog->selectedFiles().first()).fileName());
        for (const QString& filter : dialog->nameFilters())
            if (filter.startsWith(QStringLiteral("CSV mit Komma")))
                dialog->selectNameFilter(filter);
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    poll->start();
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so a missing file shows up as a failed
    // comparison in the caller.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// With "Karte" shown, "Speichern …" saves the map under its own title and
// name and leaves the series unsaved; the quit question's "Speichern …"
// writes the series, the map complete or still computing.
TEST_F(VoltageSeriesTest, WithTheMapShownSavingNeverStandsInForTheSeries)
{
    curves->ShowCurveWindow();
    curves->MapButton->click();
    // Waits for the finished map, so that this test covers the complete one;
    // QuittingWhileTheMapComputesSavesTheSeries covers the other case.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->Map->computing(); }, 60000));
    QTemporaryDir dir;
    auto seen = std::make_shared<QStringList>();
    AcceptNextFileDialog(curves.get(), dir.filePath("die-karte"), seen);
    // The file is written and the result is still false: true would tell the quit question that
    // the series are saved, and closing would then lose them.
    EXPECT_FALSE(curves->SaveWithDialog()) << "the map counted as the series saved";
    EXPECT_EQ(*seen, (QStringList{QStringLiteral("Karte speichern"), QStringLiteral("karte.csv")}));
    EXPECT_TRUE(Contents(dir.filePath("die-karte.csv")).startsWith("voltage,detector,mean_intensity\n"))
        << Contents(dir.filePath("die-karte.csv")).left(80).toStdString();
    EXPECT_TRUE(curves->Unsaved());

    // Quitting: the series, though the map is shown.
    seen->clear();
    // Two answers are armed for one close: the first for the question, the second for the file
    // dialog it leads to. `close()` returns when both are done.
    AnswerNextQuestion(QStringLiteral("Speichern \u2026"));
    AcceptNextFileDialog(curves.get(), dir.filePath("die-reihen"), seen);
    form->close();
    EXPECT_EQ(*seen, (QStringList{QStringLiteral("Messkurve speichern"), QStringLiteral("messkurve.csv")}));
    EXPECT_TRUE(Contents(dir.filePath("die-reihen.csv")).startsWith("series,axis,"));
    // One line break for the head and one for each point of all series, so no series was left out
    // of the file.
    EXPECT_EQ(Contents(dir.filePath("die-reihen.csv")).count('\n'), 1 + static_cast<qsizetype>(curves->Recorder().PointCount()));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(VoltageSeriesTest, QuittingWhileTheMapComputesSavesTheSeries)
{
    curves->ShowCurveWindow();
    // The surface's map is done in milliseconds on many cores, before a busy
    // machine has shown the question; the space lattice's takes seconds.
    form->RadioButton5->click();
    curves->MapButton->click();
    QTemporaryDir dir;
    auto seen = std::make_shared<QStringList>();
    // Written by the callback while the file dialog is open and read after `close()`. Without it,
    // a map that finished early would let the test pass without covering its case.
    bool computing = false;
    AnswerNextQuestion(QStringLiteral("Speichern \u2026"));
    AcceptNextFileDialog(curves.get(), dir.filePath("die-reihen"), seen,
                         [&] { computing = curves->Map->computing(); });
    form->close();
    EXPECT_TRUE(computing) << "the map was complete before the question";
    EXPECT_EQ(*seen, (QStringList{QStringLiteral("Messkurve speichern"), QStringLiteral("messkurve.csv")}));
    EXPECT_EQ(Contents(dir.filePath("die-reihen.csv")).count('\n'), 1 + static_cast<qsizetype>(curves->Recorder().PointCount()));
    EXPECT_FALSE(curves->Unsaved());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(CurveWindowTest, NothingToSaveAndFailuresAreSaidInADialog)
{
    AnswerNextQuestion(QStringLiteral("L\u00F6schen"));
    // SetUp has already left one reading, so clearing asks even here. Only afterwards is the
    // recorder empty and the next save without anything to write.
    curves->ClearSeries();
    auto asked = std::make_shared<QString>();
    AnswerNextQuestion(QStringLiteral("OK"), asked);
    EXPECT_FALSE(curves->SaveWithDialog());
    EXPECT_EQ(*asked, QStringLiteral("Es gibt noch keine Messpunkte zum Speichern."));

    // A loop of links, which no write follows: replacing it is asked
    // first, then refused.
    form->ScrollBar1->SetPosition(508);
    QTemporaryDir dir;
    const QString loop = dir.filePath("schleife.csv");
    // `QFile::link` takes the target first and the link second. The first link points to a name
    // that does not exist yet; the second creates that name and points back, which closes the
    // loop.
    ASSERT_TRUE(QFile::link(dir.filePath("zurueck.csv"), loop));
    ASSERT_TRUE(QFile::link(loop, dir.filePath("zurueck.csv")));
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; }, 5000));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        dialog->selectFile(loop);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // Two questions follow each other here, so each answer names a part of the text it belongs to:
    // first whether to replace the file, then the notice that it was not saved.
    AnswerNextQuestion(QStringLiteral("Yes"), nullptr, QStringLiteral("gibt es schon"));
    AnswerNextQuestion(QStringLiteral("OK"), asked, QStringLiteral("nicht gespeichert"));
    EXPECT_FALSE(curves->SaveWithDialog());
    EXPECT_TRUE(asked->contains(QStringLiteral("wurde nicht gespeichert"))) << asked->toStdString();
    EXPECT_TRUE(curves->Status->text().startsWith(QStringLiteral("Nicht gespeichert: ")));
}

TEST_F(VoltageSeriesTest, SavingOverAnExistingNameAsksAndTheTypedEndingChoosesTheFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath("kurve.csv");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("alt\n");
    }
    // `filterStart` and `typed` are copied into the timer's function, because they are gone when
    // `save` returns and the dialog opens only after that. What is captured by reference lives in
    // the test itself.
    const auto save = [&](const char* filterStart, const QString& typed) {
        QTimer::singleShot(0, [&, filterStart, typed] {
            ASSERT_TRUE(QTest::qWaitFor(
                [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; }, 5000));
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            for (const QString& filter : dialog->nameFilters())
                if (filter.startsWith(QString::fromUtf8(filterStart)))
                    dialog->selectNameFilter(filter);
            dialog->selectFile(typed);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    };
    // "kurve" becomes kurve.csv, which exists: asked, and "No" keeps it.
    auto asked = std::make_shared<QString>();
    save("CSV f\u00FCr deutsche", dir.filePath("kurve"));
    AnswerNextQuestion(QStringLiteral("No"), asked);
    EXPECT_FALSE(curves->SaveWithDialog());
    EXPECT_EQ(*asked, QStringLiteral("\u201Ekurve.csv\u201C gibt es schon. Ersetzen?"));
    QFile kept(existing);
    // Reads the old content back: answering "No" must leave the file as it was, not emptied or
    // half replaced.
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("alt\n"));

    // A typed .png wins over the CSV filter.
    save("CSV f\u00FCr deutsche", dir.filePath("bild.png"));
    curves->SaveWithDialog();
    EXPECT_FALSE(QImage(dir.filePath("bild.png")).isNull());

    // The German CSV: German heads with units, German words and numbers.
    save("CSV f\u00FCr deutsche", dir.filePath("tabelle"));
    EXPECT_TRUE(curves->SaveWithDialog());
    QFile table(dir.filePath("tabelle.csv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(table.readAll()).split('\n', Qt::SkipEmptyParts);
    const QStringList head = lines.value(0).split(';');
    ASSERT_GE(head.size(), 8);
    EXPECT_EQ(head.mid(0, 8), (QStringList{"Reihe", "Achse", "Quelle", "Spannung in V", "Einfallswinkel in Grad",
                                           "Detektorwinkel in Grad", "Kristall", "Intensit\u00E4t"}));
    // Picks the row by its leading fields: voltage series, measured, 54 V, incidence 0, detector
    // 50,7. If none matches, `value(0)` is an empty string and the size check below stops the test
    // before an index is used.
    const QStringList at54 = lines.filter(QStringLiteral(";Spannung;gemessen;54;0;50,7;")).value(0).split(';');
    ASSERT_GE(at54.size(), 8) << lines.join('\n').toStdString();
    EXPECT_EQ(at54[1], QStringLiteral("Spannung"));
    EXPECT_EQ(at54[6], curves->Recorder().AllSeries()[1].fixed.surfaceOnly ? QStringLiteral("Oberfl\u00E4che")
                                                                            : QStringLiteral("Raumgitter"));
    EXPECT_EQ(at54[7], QStringLiteral("9,392"));
    // Remembered: the next dialog opens in that folder with that format.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; }, 5000));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Compared in canonical form, since the temporary folder may be reached through a link and
        // then has two spellings.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        EXPECT_TRUE(dialog->selectedNameFilter().startsWith(QStringLiteral("CSV f\u00FCr deutsche")));
        // Dismissing the dialog counts as not saved, so the call below returns false and no file
        // is written.
        dialog->reject();
    });
    EXPECT_FALSE(curves->SaveWithDialog());
}

TEST_F(VoltageSeriesTest, PicturesLeaveOutTheLiveRingAndNameFallbackFonts)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("kurve.svg");
    ASSERT_TRUE(curves->SaveTo(svg, CurveFileFormat::Svg).isEmpty());
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The circle marks the current reading and means something only in the live window. A saved
    // picture has neither the ring nor the note that explains it.
    EXPECT_FALSE(text.contains("der Kreis")) << "the note on the live ring";
    EXPECT_TRUE(text.contains("font-family=\"Liberation Sans, Arial, Helvetica, sans-serif\""));
    EXPECT_TRUE(curves->Content().current) << "the window itself keeps the ring";
}

TEST_F(CurveWindowTest, EveryDiagramSaysHowManySeriesItLeavesOut)
{
    // Twelve voltage series, one per detector angle.
    for (int detector = 400; detector < 412; ++detector) {
        form->ScrollBar1->SetPosition(detector);
        form->ScrollBar2->SetPosition(55);
        form->ScrollBar2->SetPosition(54);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->Content().kind == plot::PlotKind::Cartesian; }, 5000));
    std::size_t voltageSeries = 0;
    for (const Series& series : curves->Recorder().AllSeries())
        voltageSeries += series.axis == SettingKind::Voltage ? 1 : 0;
    EXPECT_EQ(voltageSeries, 12u);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return curves->Content().subtitle.find("12 Reihen, die neuesten 8 gezeigt") != std::string::npos; }, 5000))
        << curves->Content().subtitle;
    int labelled = 0;
    for (const plot::PlotCurve& curve : curves->Content().curves)
        labelled += curve.label.empty() ? 0 : 1;
    // Labelled curves stand for series, so eight of the twelve are drawn and four left out. The
    // subtitle and the status line have to say the same.
    EXPECT_EQ(labelled, 8);
    EXPECT_TRUE(curves->Status->text().contains(QStringLiteral("12 Reihen, die neuesten 8 gezeigt")));
}

TEST_F(CurveWindowTest, TheWindowFollowsTheMainWindowsZoomAndHasItsOwn)
{
    form->ZoomIn();
    // A zoom of the main window is passed on to the curve window and its diagram. The other
    // direction does not exist, as the steps below show.
    EXPECT_EQ(curves->Zoom(), form->Zoom());
    EXPECT_EQ(curves->Plot->Scale(), form->Zoom());
    curves->ShowCurveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(curves.get()));
    // With Ctrl the key 0 resets the size of the window; without it, in the diagram, it shows the
    // whole range. The two must not be mixed up.
    QTest::keyClick(curves.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(curves->Zoom(), 1.0);
    EXPECT_EQ(form->Zoom(), 1.25) << "the main window keeps its own";
    QTest::keyClick(curves.get(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(curves->Zoom(), 1.25);
    // Escape closes it.
    QTest::keyClick(curves.get(), Qt::Key_Escape);
    EXPECT_FALSE(curves->isVisible());
}

TEST_F(CurveWindowTest, SideBySideAndTheDiagramAsAPicture)
{
    curves->ShowCurveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(curves.get()));
    curves->SideBySideButton->click();
    const QRect screen = form->screen()->availableGeometry();
    // The windows are moved by the window system, which may take a while. They stand side by side
    // once the right edge of the one lies left of the other.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->frameGeometry().right() < curves->frameGeometry().left(); }, 5000));
    EXPECT_TRUE(screen.contains(form->frameGeometry()));
    // The offscreen screen is narrower than the curve window's least width
    // beside a usable main window; it may reach past the right edge.
    EXPECT_GE(curves->frameGeometry().left(), screen.left());
    EXPECT_TRUE(form->FitsToWindow());

    // Empties the clipboard first, so the picture found afterwards can come only from this key
    // press.
    QGuiApplication::clipboard()->clear();
    curves->Plot->setFocus();
    QTest::keyClick(curves->Plot, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(1200, 900));
}

// A hand pauses between keys: each reading is drawn before the next comes.
// What the diagram shows then is the diagram drawn afresh, its x axis
// spanning the series from 30 to 80 V; "Tabelle" on and off again leaves
// its pixels as they were.
TEST_F(CurveWindowTest, TheDrawnAxesFollowASeriesEnteredReadingByReading)
{
    curves->ShowCurveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(curves.get()));
    CurvePlotWidget& plot = *curves->Plot;
    // Takes one reading, waits until the diagram has it as its current point and then draws at
    // once. The assertion in here leaves only this function, so the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    const auto step = [&](int voltage) {
        form->ScrollBar2->SetPosition(voltage);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return curves->Content().current && curves->Content().current->x == voltage; }, 5000));
        plot.repaint();
    };
    for (int voltage = 53; voltage >= 30; --voltage)
        ASSERT_NO_FATAL_FAILURE(step(voltage));
    // Compares pixel by pixel what the widget has on show with a drawing made from nothing.
    // Anything left over from an earlier, narrower axis would differ.
    ASSERT_EQ(testing_picture::Shown(plot), testing_picture::Fresh(plot)) << "at 30 V";
    for (int voltage = 31; voltage <= 80; ++voltage) {
        ASSERT_NO_FATAL_FAILURE(step(voltage));
        // On the way up the pictures are compared at 35, 45, 55, 65 and 75 V, between the tens
        // where the axis gets new numbers; 80 V follows after the loop.
        if (voltage % 10 == 5) {
            ASSERT_EQ(testing_picture::Shown(plot), testing_picture::Fresh(plot)) << "at " << voltage << " V";
        }
    }
    const QImage shown = testing_picture::Shown(plot);
    EXPECT_EQ(shown, testing_picture::Fresh(plot));
    const std::vector<std::string> numbers =
        testing_picture::XAxisNumbers(plot.Content(), plot.FontFamily(), plot.size());
    ASSERT_GE(numbers.size(), 3u);
    EXPECT_EQ(numbers.front(), "30") << ::testing::PrintToString(numbers);
    EXPECT_EQ(numbers.back(), "80") << ::testing::PrintToString(numbers);

    curves->TableButton->click();
    // The table takes its room from the diagram. Waiting until the diagram is narrower makes sure
    // the new layout is in force before the pictures are compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->Table->isVisible() && plot.width() < shown.width(); }, 5000));
    plot.repaint();
    EXPECT_EQ(testing_picture::Shown(plot), testing_picture::Fresh(plot)) << "beside the table";
    curves->TableButton->click();
    // The old width has to be back exactly, since images of different size are never equal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->Table->isVisible() && plot.width() == shown.width(); }, 5000));
    plot.repaint();
    EXPECT_EQ(testing_picture::Shown(plot), shown);
}

// The same for a detector series: the polar grid follows the angles read.
TEST_F(CurveWindowTest, TheDrawnPolarGridFollowsADetectorSeries)
{
    curves->ShowCurveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(curves.get()));
    CurvePlotWidget& plot = *curves->Plot;
    // The angles first go outwards from 50.7 degrees, then to the other side, then past the first
    // end, so the sector has to grow in both directions from what was drawn before.
    for (const int detector : {520, 540, 560, 300, 200, 700, 850}) {
        form->ScrollBar1->SetPosition(detector);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return curves->Content().current && curves->Content().current->x == detector / 10.0; }, 5000));
        plot.repaint();
        ASSERT_EQ(testing_picture::Shown(plot), testing_picture::Fresh(plot)) << "at " << detector / 10.0 << " degrees";
    }
}

TEST_F(CurveWindowTest, APolarDiagramShowsTheAnglesRecorded)
{
    // Down from 50 to 20 degrees and then from 51 to 80. The ends of what was read, 20 and 80,
    // must become the ends of the sector.
    for (int detector = 500; detector >= 200; detector -= 10)
        form->ScrollBar1->SetPosition(detector);
    for (int detector = 510; detector <= 800; detector += 10)
        form->ScrollBar1->SetPosition(detector);
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->Content().sector.has_value(); }, 5000));
    EXPECT_EQ(curves->Content().sector->first, 20);
    EXPECT_EQ(curves->Content().sector->second, 80);
    curves->ShowCurveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(curves.get()));
    curves->Plot->repaint();
    const plot::Placement placement = curves->Plot->LastPlacement();
    EXPECT_EQ(placement.xMin, 20);
    EXPECT_EQ(placement.xMax, 80);
    // The sector fills the diagram: its rim at 50 degrees lies well inside
    // the widget and far from the foot of the normal.
    const QPointF rim = plot::ToQt(placement.ToPixel({50, placement.scale.top}));
    EXPECT_TRUE(curves->Plot->rect().contains(rim.toPoint()));
    // A radius of more than half the smaller side of the widget shows that the sector is enlarged
    // to use the space.
    EXPECT_GT(placement.radius, 0.5 * std::min(curves->Plot->width(), curves->Plot->height()));
    EXPECT_TRUE(curves->Plot->accessibleDescription().contains(QStringLiteral("Detektorwinkel von 20 bis 80 Grad")))
        << curves->Plot->accessibleDescription().toStdString();

    // Around the whole half disc: no sector, the diagram as drawn for files.
    form->ScrollBar1->SetPosition(-900);
    form->ScrollBar1->SetPosition(900);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->Content().sector.has_value(); }, 5000));
}

TEST_F(CurveWindowTest, TheMapFillsAndAClickSetsVoltageThenDetector)
{
    curves->ShowCurveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(curves.get()));
    curves->MapButton->click();
    ASSERT_TRUE(curves->Map->isVisible());
    // On a fast machine the map may be complete before this line is reached, so either a running
    // computation or a finished level will do.
    EXPECT_TRUE(curves->Map->computing() || curves->Map->completedLevels() > 0);
    EXPECT_EQ(curves->Map->grid().incidence, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->Map->computing(); }, 60000));
    EXPECT_EQ(curves->Map->pointsDone(), curves->Map->pointsTotal());

    // Saved while shown: the map's points and its picture.
    QTemporaryDir dir;
    // While the map is shown `SaveTo` writes the map instead of the series, with the same formats
    // and the same fixed picture size.
    ASSERT_TRUE(curves->SaveTo(dir.filePath("karte.csv"), CurveFileFormat::CsvGerman).isEmpty());
    QFile csv(dir.filePath("karte.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFSpannung in V;"));  // the German CSV's byte-order mark
    const QStringList lines = QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(static_cast<std::size_t>(lines.size()), curves->Map->pointsTotal() + 1);
    EXPECT_EQ(lines[0], QStringLiteral("Spannung in V;Detektorwinkel in Grad;zeitlich gemittelt"));
    // The map starts in its lowest corner, 8 V and -90 degrees, and has one line for each point
    // after the head.
    EXPECT_EQ(lines[1].section(';', 0, 1), QStringLiteral("8;-90"));
    EXPECT_TRUE(lines[1].section(';', 2).contains(',')) << lines[1].toStdString();
    ASSERT_TRUE(curves->SaveTo(dir.filePath("karte.png"), CurveFileFormat::Png).isEmpty());
    EXPECT_EQ(QImage(dir.filePath("karte.png")).size(), QSize(1200, 900));

    // Forgets the handlers run so far, so that the order found after the click is that of the
    // click alone.
    TakeTrace();
    // Voltage in volts and detector in tenths of a degree, so this is the pixel for 100 V and 30
    // degrees. It is rounded to whole pixels for the click, which is why the positions are checked
    // with a margin.
    const QPointF at = curves->Map->pointOf(100, 300);
    QTest::mouseClick(curves->Map, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    // The setting under the pixel: a pixel spans less than a degree.
    EXPECT_NEAR(form->ScrollBar2->Position(), 100, 1);
    EXPECT_NEAR(form->ScrollBar1->Position(), 300, 5);
    const toolkit::TStringList trace = TakeTrace();
    ASSERT_TRUE(Contains(trace, "ScrollBar2Change") && Contains(trace, "ScrollBar1Change"))
        << testing::PrintToString(trace);
    // One click moves two bars, and each move runs its own chain of handlers. The voltage has to
    // come first.
    EXPECT_LT(IndexOf(trace, "ScrollBar2Change"), IndexOf(trace, "ScrollBar1Change"));
    EXPECT_EQ(form->Edit3->Text(), std::to_string(form->ScrollBar2->Position()));

    // Another incidence: a new map, the old one cancelled.
    form->ScrollBar3->SetPosition(80);
    // Position 80 means 90 - 80 = 10 degrees. The map belongs to one incidence, so the grid
    // changes as soon as the bar does.
    EXPECT_EQ(curves->Map->grid().incidence, 10);
    curves->MapButton->click();
    EXPECT_FALSE(curves->Map->isVisible());
    // Hiding the map also ends the computation just started for the new incidence.
    EXPECT_FALSE(curves->Map->computing());
}

TEST_F(CurveWindowTest, ThePrintedPageHasTheDiagramAndTheTable)
{
    for (int voltage = 55; voltage <= 60; ++voltage)
        form->ScrollBar2->SetPosition(voltage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->MaximumLabel->text().isEmpty(); }, 5000));
    // A4 at 72 dots per inch.
    QImage page(595, 842, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    curves->PaintPage(painter, QRectF(0, 0, 595, 842));
    // The painter is ended before the image is read, so that all drawing has reached the pixels.
    painter.end();
    // Ink below the diagram: the table's rows.
    const auto inkIn = [&](int top, int bottom) {
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < page.width(); ++x)
                ink += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inkIn(0, 460), 1000);
    EXPECT_GT(inkIn(480, 842), 200);
}

// "Drucken …" asks for the name, class and date in the program's own dialog
// and remembers them; the page's lines wrap inside it.
TEST_F(CurveWindowTest, ThePrintedPageCarriesNameClassAndDateAndStaysInside)
{
    for (int voltage = 55; voltage <= 60; ++voltage)
        form->ScrollBar2->SetPosition(voltage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->MaximumLabel->text().isEmpty(); }, 5000));
    QString offeredDate;
    auto* poll = new QTimer(curves.get());
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        // The dialog is recognised by its object name, so another modal window would be left alone
        // and the timer would go on waiting.
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || dialog->objectName() != QStringLiteral("Druckangaben"))
            return;
        poll->stop();
        // The date is read before accepting, as it stands when the dialog opens. It is left
        // unchanged, so the heading below must carry the same one.
        offeredDate = dialog->findChild<QLineEdit*>(QStringLiteral("Datum"))->text();
        dialog->findChild<QLineEdit*>(QStringLiteral("Name"))->setText(QStringLiteral("Anna Beispiel"));
        dialog->findChild<QLineEdit*>(QStringLiteral("Klasse"))->setText(QStringLiteral("10b"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    poll->start();
    const auto request = curves->AskPrintRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(offeredDate, QDate::currentDate().toString(QStringLiteral("d.M.yyyy")));
    EXPECT_EQ(request->name, "Anna Beispiel");
    EXPECT_EQ(CurveSession::PrintHeading(*request),
              "Name: Anna Beispiel   Klasse: 10b   Datum: " + offeredDate.toStdString());
    EXPECT_FALSE(request->allAlongAxis);
    // The session keeps the last request, from which a later dialog can take name and class.
    EXPECT_EQ(curves->Session().LastPrint.group, "10b") << "not remembered";

    // The page inside a margin of a larger sheet: nothing beyond its edge,
    // though the Auswertung is longer than the page is wide.
    const auto painted = [&](const CurveSession::PrintRequest& r) {
        QImage sheet(595, 842, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        curves->PaintPage(painter, QRectF(40, 40, 400, 760), r);
        return sheet;
    };
    const auto inkBeyond = [](const QImage& sheet) {
        int ink = 0;
        // Starts at 441, just past the right edge of the page. The limit of 200 is stricter than
        // for plain ink, so the pale edges of smoothed letters count too.
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 441; x < sheet.width(); ++x)
                ink += qGray(sheet.pixel(x, y)) < 200 ? 1 : 0;
        return ink;
    };
    // The page's type: 1.15 units of 400 / 80 pixels.
    QFont type;
    // 1.15 · 400 / 80 = 5.75, rounded up to 6 pixels. The assertion below makes sure that the
    // evaluation would not fit on one line of 400 pixels; otherwise the check for wrapping would
    // prove nothing.
    type.setPixelSize(6);
    ASSERT_GT(QFontMetrics(type).horizontalAdvance(curves->EvaluationLabel->text()), 400);
    const QImage named = painted(*request);
    EXPECT_EQ(inkBeyond(named), 0);
    // The same page with an empty request must look different, so the heading is really drawn and
    // not merely kept inside the edge by being absent.
    EXPECT_NE(named, painted({})) << "the name, class and date left no mark";
}

}  // namespace
}  // namespace beugung
