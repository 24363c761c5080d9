// The window "Messkurve" under a real X server: F2, real clicks on the main
// window's detector bar while the curve window is open, a curve computed in
// the background while the simulation still responds, and the saved files.
#include "CurveWindow.h"
#include "Unit1.h"
#include "X11Input.h"

#include <QFile>
#include <QImage>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The right arrow button of a horizontal scroll bar.
QPoint RightArrowOf(QWidget* bar)
{
    return bar->mapToGlobal(QPoint(bar->width() - bar->height() / 2 - 1, bar->height() / 2));
}

TEST(CurveWindowRealInput, RecordsClicksComputesInTheBackgroundAndSaves)
{
    TForm1 form(true);
    beugung::CurveWindow curves(form);
    ShowMainWindow(form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Trace.contains("FormActivate"); }, 10000));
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
    EXPECT_EQ(form.Trace.count("ScrollBar1Change"), 5);
    EXPECT_EQ(form.Trace.count("FormActivate"), 0);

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
    EXPECT_EQ(form.Trace.count("FormActivate"), 0);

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

}  // namespace
