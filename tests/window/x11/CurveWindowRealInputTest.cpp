// The window "Messkurve" under a real X server: F2, real clicks on the main
// window's detector bar while the curve window is open, a curve computed in
// the background while the simulation still responds, and the saved files.
#include "CurveWindow.h"
#include "MapView.h"
#include "Unit1Desktop.h"
#include "../DrawnPicture.h"
#include "../TraceChecks.h"
#include "X11Input.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QImage>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The right arrow button of a horizontal scroll bar.
QPoint RightArrowOf(QWidget* bar)
{
    return bar->mapToGlobal(QPoint(bar->width() - bar->height() / 2 - 1, bar->height() / 2));
}

TEST(CurveWindowRealInput, RecordsClicksComputesInTheBackgroundAndSaves)
{
    TForm1Desktop form(true);
    beugung::CurveWindow curves(form);
    ShowMainWindow(form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Contains(form.Trace, "FormActivate"); }, 10000));
    // The window manager maximises the window: it then fills the screen but
    // for the title bar, and the curve window opens over its right part only.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return form.isMaximized() && form.isActiveWindow() && form.windowHandle()->isExposed() &&
                   form.frameGeometry() == screen;
        },
        10000));

    XDoTool({"key", "F2"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.isActiveWindow(); }, 5000)) << "F2 opened no window";

    // Back to the main window: a click on its uncovered left edge raises it
    // over the curve window (and runs nothing), then "Zur Simulation" closes
    // the info panel.
    ClickAt(form.mapToGlobal(QPoint(4, 300)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isActiveWindow(); }, 5000));
    ClickOn(form.Button6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Panel7->isVisible(); }, 5000));
    form.Trace.clear();
    for (int i = 1; i <= 5; ++i) {
        ClickAt(RightArrowOf(form.ScrollBar1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.ScrollBar1->Position() == 507 + i; }, 5000)) << i;
    }
    const beugung::Series* series = curves.Recorder().Current();
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->axis, beugung::SettingKind::Detector);
    ASSERT_EQ(series->measured.size(), 6u);  // the start and five clicks
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(series->measured[i].value, 507 + i);
    EXPECT_EQ(Count(form.Trace, "ScrollBar1Change"), 5);
    EXPECT_EQ(Count(form.Trace, "FormActivate"), 0);

    // One step of the incidence bar: the space lattice, the incidence the
    // free setting. "Kurve berechnen" computes its 91 points in the
    // background (some seconds) while the detector bar still answers.
    ClickAt(QPoint(form.ScrollBar3->mapToGlobal(QPoint(form.ScrollBar3->height() / 2 + 1,
                                                       form.ScrollBar3->height() / 2))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ScrollBar3->Position() == 89; }, 5000));
    ASSERT_EQ(curves.Recorder().Current()->axis, beugung::SettingKind::Incidence);
    ASSERT_FALSE(curves.Recorder().Current()->fixed.surfaceOnly);

    XDoTool({"key", "F2"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.isActiveWindow(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.ComputeButton->isEnabled(); }, 5000));
    ClickOn(curves.ComputeButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.Computing(); }, 5000));
    EXPECT_EQ(curves.Progress->maximum(), 91);
    // A click on a label of the main window, where the curve window does not
    // cover it, brings the main window to the front; then the arrow.
    ClickOn(form.Label6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isActiveWindow(); }, 5000));
    ClickAt(RightArrowOf(form.ScrollBar1));
    bool answeredWhileComputing = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            answeredWhileComputing = curves.Computing();
            return form.ScrollBar1->Position() == 513;
        },
        10000));
    EXPECT_TRUE(answeredWhileComputing) << "the curve was done before the click came through";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves.Computing(); }, 120000));
    EXPECT_EQ(curves.Progress->value(), 91);
    std::size_t rows = 0;
    bool computed = false;
    for (const beugung::Series& s : curves.Recorder().AllSeries()) {
        rows += s.measured.size() + s.computed.size();
        if (s.axis == beugung::SettingKind::Incidence)
            computed = s.computed.size() == 91;
    }
    EXPECT_TRUE(computed);
    EXPECT_EQ(Count(form.Trace, "FormActivate"), 0);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString csv = dir.filePath("messkurve.csv");
    ASSERT_TRUE(curves.SaveTo(csv, beugung::CurveFileFormat::CsvGerman).isEmpty());
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(static_cast<std::size_t>(lines.size()), 1 + rows);
    for (const QString& line : lines)
        ASSERT_EQ(line.count(';'), 10) << line.toStdString();
    const QString png = dir.filePath("messkurve.png");
    ASSERT_TRUE(curves.SaveTo(png, beugung::CurveFileFormat::Png).isEmpty());
    EXPECT_FALSE(QImage(png).isNull());
    const QString svg = dir.filePath("messkurve.svg");
    ASSERT_TRUE(curves.SaveTo(svg, beugung::CurveFileFormat::Svg).isEmpty());
    EXPECT_TRUE(QSvgRenderer(svg).isValid());

    // "Ende" closes both.
    ClickOn(form.Button2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible() && !curves.isVisible(); }, 5000));
}

// The program as a user finds it: shown and activated, the info panel
// closed by "Zur Simulation".
void ShowAtTheSimulation(TForm1Desktop& form)
{
    ShowMainWindow(form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Contains(form.Trace, "FormActivate"); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isActiveWindow() && form.windowHandle()->isExposed(); }, 10000));
    ClickOn(form.Button6);  // "Zur Simulation"
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Panel7->isVisible(); }, 5000));
}

// The classic task with the keyboard alone: a voltage series at 50.7 degrees
// from 30 to 80 V with the arrow keys on the voltage bar, its maximum and
// its check against the grating read off the curve window; "Löschen" and
// Ctrl+Z; quitting with unsaved points asks.
TEST(CurveWindowRealInput, TheMaximumOfAVoltageSeriesWithRealKeys)
{
    TForm1Desktop form(true);
    beugung::CurveWindow curves(form);
    ASSERT_NO_FATAL_FAILURE(ShowAtTheSimulation(form));

    XDoTool({"key", "F2"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.isActiveWindow(); }, 5000)) << "F2 opened no window";
    ClickAt(form.mapToGlobal(QPoint(4, 300)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isActiveWindow(); }, 5000));
    // Tab to the voltage bar.
    for (int i = 0; i < 20 && !form.ScrollBar2->hasFocus(); ++i) {
        QWidget* before = QApplication::focusWidget();
        XDoTool({"key", "Tab"});
        (void)QTest::qWaitFor([&] { return QApplication::focusWidget() != before; }, 2000);
    }
    ASSERT_TRUE(form.ScrollBar2->hasFocus());
    const auto press = [&](const char* key, int times, int step) {
        for (int i = 0; i < times; ++i) {
            const int from = form.ScrollBar2->Position();
            XDoTool({"key", key});
            ASSERT_TRUE(QTest::qWaitFor([&] { return form.ScrollBar2->Position() == from + step; }, 5000));
            // A hand pauses: the reading is in the diagram before the next key.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return curves.Content().current && curves.Content().current->x == from + step; }, 5000));
        }
    };
    press("Left", 24, -1);
    press("Right", 50, 1);
    ASSERT_EQ(form.ScrollBar2->Position(), 80);

    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.Recorder().Current()->measured.size() == 51; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.Content().xMax == 80; }, 5000)) << curves.Content().xMax;
    EXPECT_EQ(curves.Content().xMin, 30);
    EXPECT_EQ(curves.MaximumLabel->text(), QStringLiteral("Maximum: 54 V \u2013 Intensit\u00E4t 9,392"));
    EXPECT_TRUE(curves.EvaluationLabel->text().contains(QStringLiteral("= 166,9 pm")))
        << curves.EvaluationLabel->text().toStdString();
    EXPECT_TRUE(curves.EvaluationLabel->text().contains(QStringLiteral("= 167,0 pm (1. Ordnung")))
        << curves.EvaluationLabel->text().toStdString();

    // Read from the screen: the diagram is the one drawn afresh, its x axis
    // from 30 to 80 V; "Tabelle" on and off again leaves it as it was.
    XDoTool({"key", "F2"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.isActiveWindow(); }, 5000));
    beugung::CurvePlotWidget& plot = *curves.Plot;
    const auto onScreen = [&] {
        QApplication::processEvents();
        const QPoint at = plot.mapToGlobal(QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), plot.width(), plot.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen() == beugung::testing_picture::Fresh(plot); }, 5000))
        << "the screen does not show the diagram of the series";
    const std::vector<std::string> numbers =
        beugung::testing_picture::XAxisNumbers(plot.Content(), plot.FontFamily(), plot.size());
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.front(), "30") << testing::PrintToString(numbers);
    EXPECT_EQ(numbers.back(), "80") << testing::PrintToString(numbers);
    const QImage before = onScreen();
    const QSize size = plot.size();
    XDoTool({"key", "alt+t"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.Table->isVisible() && plot.width() < size.width(); }, 5000));
    XDoTool({"key", "alt+t"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves.Table->isVisible() && plot.size() == size; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen() == before; }, 5000)) << "Tabelle changed the diagram";

    // In the curve window: "Löschen" by its mnemonic asks; Alt+H there
    // confirms; Ctrl+Z gives every point back.
    const std::size_t points = curves.Recorder().PointCount();
    auto asked = std::make_shared<QString>();
    AnswerWithKeys("alt+h", asked);
    XDoTool({"key", "alt+h"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.Recorder().PointCount() == 0; }, 5000));
    EXPECT_EQ(*asked, QStringLiteral("Alle %1 Messpunkte l\u00F6schen?").arg(points));
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.isActiveWindow(); }, 5000));
    XDoTool({"key", "ctrl+z"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.Recorder().PointCount() == points; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return curves.MaximumLabel->text() == QStringLiteral("Maximum: 54 V \u2013 Intensit\u00E4t 9,392"); },
        5000));

    // Alt+F4 on the main window asks; Escape stays; "Verwerfen" ends.
    ClickAt(form.mapToGlobal(QPoint(4, 300)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isActiveWindow(); }, 5000));
    asked->clear();
    AnswerWithKeys("Escape", asked);
    XDoTool({"key", "alt+F4"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked->isEmpty() && QApplication::activeModalWidget() == nullptr; },
                                5000));
    EXPECT_EQ(*asked, QStringLiteral("Messreihen speichern?"));
    EXPECT_TRUE(form.isVisible());
    // The main window to the front, then "Ende".
    const auto ende = [&] { return QApplication::widgetAt(form.Button2->mapToGlobal(form.Button2->rect().center())); };
    ClickAt(form.mapToGlobal(QPoint(4, 300)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ende() == form.Button2; }, 5000));
    AnswerWithKeys("alt+v", asked);
    ClickOn(form.Button2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible() && !curves.isVisible(); }, 5000))
        << "asked: " << asked->toStdString();
}

// "Karte" under a real X server: the map of the space lattice fills coarse
// to fine while the main window's bars still answer real keys; a real click
// in the map moves the voltage and the detector bar, and the readouts follow.
TEST(CurveWindowRealInput, TheMapFillsWhileTheWindowAnswersAndAClickSetsTheBars)
{
    TForm1Desktop form(true);
    beugung::CurveWindow curves(form);
    ASSERT_NO_FATAL_FAILURE(ShowAtTheSimulation(form));
    ClickOn(form.RadioButton5);  // the space lattice: the slower map
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.RadioButton5->Checked(); }, 5000));

    XDoTool({"key", "F2"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.isActiveWindow(); }, 5000));
    XDoTool({"key", "alt+k"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.Map->isVisible() && curves.Map->computing(); }, 5000));
    EXPECT_FALSE(curves.Map->grid().surfaceOnly);
    // Coarse first: a level done while more are still to come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.Map->completedLevels() >= 1; }, 30000));
    const bool stillFilling = curves.Map->computing();

    // The main window answers meanwhile: its detector bar takes a key.
    ClickAt(form.mapToGlobal(QPoint(4, 300)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isActiveWindow(); }, 5000));
    form.ScrollBar1->setFocus();
    const int detector = form.ScrollBar1->Position();
    XDoTool({"key", "Right"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ScrollBar1->Position() == detector + 1; }, 10000));
    EXPECT_TRUE(stillFilling || curves.Map->computing()) << "the map was done before the main window was tried";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves.Map->computing(); }, 120000));
    EXPECT_EQ(curves.Map->pointsDone(), curves.Map->pointsTotal());

    // A real click in the map: voltage and detector follow, so do the readouts.
    XDoTool({"key", "F2"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves.isActiveWindow(); }, 5000));
    ClickAt(curves.Map->mapToGlobal(curves.Map->pointOf(100, 300).toPoint()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(form.ScrollBar2->Position() - 100) <= 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(form.ScrollBar1->Position() - 300) <= 5; }, 5000));
    EXPECT_EQ(QString::fromStdString(form.Edit3->Text()), QString::number(form.ScrollBar2->Position()));
    EXPECT_EQ(QString::fromStdString(form.Edit1->Text()),
              QString::number(form.ScrollBar1->Position() / 10.0, 'f', 1).remove(QRegularExpression("\\.0$")));
    // The points recorded on the way are not kept.
    auto asked = std::make_shared<QString>();
    AnswerWithKeys("alt+v", asked);
    form.close();
    EXPECT_EQ(*asked, QStringLiteral("Messreihen speichern?"));
}

}  // namespace
