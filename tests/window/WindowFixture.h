// A fresh, shown and activated main window for every test, with its handler
// trace on, and a fresh model to compare its readouts with.
#pragma once

#include "Unit1Desktop.h"

#include "Intensity.h"
#include "PreparedModel.h"
#include "TraceChecks.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

// Readable failure messages for traces.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class WindowTest : public ::testing::Test {
public:
    static QString Focused()
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }

protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1Desktop>(true);
        form->resize(1100, 800);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The trace since the last call.
    toolkit::TStringList TakeTrace()
    {
        toolkit::TStringList trace = form->Trace;
        form->Trace.clear();
        return trace;
    }

    int MarkerTop() const { return form->Panel3->y(); }

    // What a fresh model computes for the settings.
    static QString Expected(bool surfaceOnly, int incidencePosition, int detectorPosition, int volts)
    {
        auto model = beugung::Prepared({surfaceOnly, incidencePosition, detectorPosition, volts});
        return QString::fromStdString(beugung::ComputeIntensity(*model, volts));
    }

    std::unique_ptr<TForm1Desktop> form;
};
