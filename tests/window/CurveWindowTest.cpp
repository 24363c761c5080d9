// The window "Messkurve" beside the main window: what it records, what it
// computes and saves, and that the main window's chains stay as they are.
#include "CurvePlotWidget.h"
#include "CurveWindow.h"
#include "WindowFixture.h"
#include "OutputTargets.h"
#include "SafeFile.h"

#include "Geometry.h"
#include "Intensity.h"
#include "MeanIntensity.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cmath>

namespace beugung {
namespace {

class CurveWindowTest : public WindowTest {
protected:
    // As the program does it: the curve window exists before the main window
    // is first shown, so the first reading is recorded too.
    void SetUp() override
    {
        form = std::make_unique<TForm1>(true);
        curves = std::make_unique<CurveWindow>(*form);
        form->resize(1100, 800);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_EQ(TakeTrace().count("FormActivate"), 1);
    }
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
    EXPECT_TRUE(TakeTrace().isEmpty());

    // Closing it closes only it.
    curves->close();
    EXPECT_FALSE(curves->isVisible());
    EXPECT_TRUE(form->isVisible());
}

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
    for (int i = 1; i <= 5; ++i) {
        form->ScrollBar1->SetPosition(507 + i);
        // The chain stays that of the detector bar, nothing added.
        EXPECT_EQ(TakeTrace(), (QStringList{"ScrollBar1Change", "DrawApparatus", "ComputeIntensity"}));
    }
    const auto& all = curves->Recorder().AllSeries();
    ASSERT_EQ(all.size(), 1u);
    const Series& series = all.front();
    EXPECT_EQ(series.axis, SettingKind::Detector);
    EXPECT_EQ(series.fixed.voltage, 54);
    EXPECT_EQ(series.fixed.incidence, 0);
    EXPECT_TRUE(series.fixed.surfaceOnly);
    // The reading at start and the five steps.
    ASSERT_EQ(series.measured.size(), 6u);
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(series.measured[i].value, 507 + i);
        EXPECT_EQ(QString::fromStdString(IntensityReadout(series.measured[i].intensity)),
                  Expected(true, 90, 507 + i, 54));
    }
    // The diagram follows within its refresh interval.
    const plot::PlotContent& content = curves->Content();
    ASSERT_TRUE(QTest::qWaitFor([&] { return content.current && content.current->x() == 51.2; }, 5000));
    EXPECT_EQ(content.kind, plot::PlotKind::Polar);
    EXPECT_DOUBLE_EQ(content.current->y(), form->Model().Intensity / 1e7);
}

TEST_F(CurveWindowTest, ChangingAFixedSettingStartsANewSeriesAndKeepsTheOld)
{
    form->ScrollBar1->SetPosition(510);
    form->ScrollBar2->SetPosition(55);  // the voltage is now the free setting
    form->ScrollBar2->SetPosition(56);
    form->ScrollBar1->SetPosition(511);  // a polar series at 56 V
    form->ScrollBar1->SetPosition(512);
    const auto& all = curves->Recorder().AllSeries();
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
                                             curves->Content().current->x() == 51.2; }, 5000));
    int polarCurves = 0;
    for (const plot::PlotCurve& curve : curves->Content().curves)
        polarCurves += curve.label.isEmpty() ? 0 : 1;
    EXPECT_EQ(polarCurves, 2);

    // Back to 54 V: the first series goes on.
    form->ScrollBar2->SetPosition(54);
    form->ScrollBar1->SetPosition(513);
    EXPECT_EQ(curves->Recorder().Current()->fixed.voltage, 54);
    EXPECT_EQ(curves->Recorder().Current()->axis, SettingKind::Detector);

    curves->ClearButton->click();
    EXPECT_TRUE(curves->Recorder().AllSeries().empty());
}

TEST_F(CurveWindowTest, ModeChangeOfTheIncidenceBarStartsASpaceLatticeSeries)
{
    form->ScrollBar3->SetPosition(89);
    form->ScrollBar3->SetPosition(88);
    const Series* current = curves->Recorder().Current();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->axis, SettingKind::Incidence);
    EXPECT_FALSE(current->fixed.surfaceOnly);
    ASSERT_EQ(current->measured.size(), 2u);
    EXPECT_EQ(current->measured[0].value, 1);
    EXPECT_EQ(current->measured[1].value, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return curves->Content().kind == plot::PlotKind::Cartesian; }, 5000));
}

TEST_F(CurveWindowTest, ComputedCurveWithItsMeanWhileTheSimulationGoesOn)
{
    form->ScrollBar2->SetPosition(55);  // a voltage series: 633 points of the surface lattice
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->ComputeButton->isEnabled(); }, 5000));
    curves->ComputeButton->click();
    ASSERT_TRUE(curves->Computing());
    EXPECT_TRUE(curves->CancelButton->isEnabled());
    // The main window goes on working while the worker computes.
    form->ScrollBar1->SetPosition(400);
    form->ScrollBar1->SetPosition(507);
    form->ScrollBar2->SetPosition(54);
    TakeTrace();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->Computing(); }, 120000));
    EXPECT_TRUE(TakeTrace().isEmpty()) << "no handler of the main window runs for the computation";
    EXPECT_EQ(curves->Progress->value(), curves->Progress->maximum());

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
    auto model = Prepared({true, 90, 507, 54});
    EXPECT_DOUBLE_EQ(at54.meanIntensity, MeanIntensity(*model, 54));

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
    EXPECT_FALSE(curves->Computing());
    // Until the worker has stopped and whatever it posted has been delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->Computation().WorkerActive(); }, 60000));
    QCoreApplication::sendPostedEvents();
    for (const Series& series : curves->Recorder().AllSeries())
        EXPECT_TRUE(series.computed.empty());
}

TEST_F(CurveWindowTest, SavedFilesParse)
{
    form->ScrollBar1->SetPosition(508);
    form->ScrollBar1->SetPosition(509);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    const struct {
        const char* name;
        CurveFileFormat format;
        QChar separator;
    } csvCases[] = {{"kurve.csv", CurveFileFormat::Csv, ','}, {"tabelle.csv", CurveFileFormat::CsvGerman, ';'}};
    for (const auto& c : csvCases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(curves->SaveTo(path, c.format).isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 4);  // header and three points
        const QStringList header = lines[0].split(c.separator);
        const int detector = header.indexOf("detector");
        const int intensity = header.indexOf("intensity");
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
    EXPECT_EQ(image.size(), QSize(1200, 900));

    const QString svg = dir.filePath("kurve.svg");
    ASSERT_TRUE(curves->SaveTo(svg, CurveFileFormat::Svg).isEmpty());
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());

    // An unwritable place leaves nothing behind and says why.
    EXPECT_FALSE(curves->SaveTo(dir.filePath("fehlt/kurve.csv"), CurveFileFormat::Csv).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

TEST_F(CurveWindowTest, TheMeanSwitchedRightAfterAReadingLeavesTheButtonsRight)
{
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
    const QString fresh = reference.filePath("kurve.csv");
    ASSERT_TRUE(curves->SaveTo(fresh, CurveFileFormat::CsvGerman).isEmpty());
    QFile file(fresh);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string expected = file.readAll().toStdString();
    ASSERT_FALSE(expected.empty());

    std::vector<test::TargetCase> cases = test::TargetCases();
    if (test::CanMakeDevices())
        cases.push_back({test::Target::Device, "device", true});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TargetFolder folder;
        const QString name = QString::fromStdString(folder.Make(c.target));
        const QString failure = curves->SaveTo(name, CurveFileFormat::CsvGerman);
        EXPECT_EQ(failure.isEmpty(), c.written) << failure.toStdString();
        folder.ExpectAfter(c.target, c.written, expected);
    }
    // The reason in the system's words, German where it has them.
    test::TargetFolder folder;
    const QString readOnly = QString::fromStdString(folder.Make(test::Target::ReadOnlyFile));
    EXPECT_EQ(curves->SaveTo(readOnly, CurveFileFormat::Csv).toStdString(), files::SystemErrorText(EACCES));
}

TEST_F(CurveWindowTest, SaveDialogTakesTheFormatFromTheChosenFilter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* filterStart;  // of the filter the user picks
        const char* typed;        // the name typed, without ending
        const char* written;      // the file that appears
        const char* firstLineStart;
    } cases[] = {
        {"CSV f\u00FCr deutsche", "tabelle", "tabelle.csv", "series;axis;"},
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
            dialog->selectFile(dir.filePath(QString::fromLatin1(c.typed)));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        curves->SaveButton->click();
        QFile file(dir.filePath(QString::fromLatin1(c.written)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(QByteArray(c.firstLineStart)));
        EXPECT_TRUE(curves->Status->text().startsWith(QStringLiteral("Gespeichert: ")));
    }
}

}  // namespace
}  // namespace beugung
