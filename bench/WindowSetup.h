// The window benchmarks' common start: Qt without a display unless one is
// asked for, Google Benchmark's arguments, and the main window showing the
// simulation in the space lattice (incidence 1 degree), info panel closed.
#pragma once

#include "Unit1Desktop.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTest>

#include <benchmark/benchmark.h>

namespace bench {

// Before the application exists.
inline void UseOffscreenUnlessAsked()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// With the application: its style, and Google Benchmark's arguments; false
// when one is unknown.
inline bool StartBenchmark(int& argc, char** argv)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

inline bool ShowSimulation(TForm1Desktop& form)
{
    form.resize(1100, 800);
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        return false;
    form.ScrollBar3->SetPosition(89);
    form.Button6->click();
    QApplication::processEvents();
    return true;
}

}  // namespace bench
