// A seeded random run of user actions on the real window and on its curve
// window "Messkurve", as a class might leave the program running for hours:
// keys on the three scroll bars, clicks on every radio button and push
// button, the info panel shown and hidden, the form's actions (Messkurve,
// zoom, full screen, Info) from their keys, from code and from the context
// menu, and in "Messkurve" curves computed and waited for or cancelled while
// the simulation goes on, series cleared, the mean shown, files saved in
// every format, and "Karte" shown and hidden, cancelled, clicked and saved
// while it computes. After every action the event loop runs, as it does in the
// program between two inputs, so that repaints, timers, the worker's results
// and deferred deletions are delivered.
//
// After sampled actions the readouts, the meter, the marker and the layout
// must equal what a fresh model and the zoom give for the settings the
// controls show, and "Messkurve" must hold the last reading and show every
// series of its axis. After every action every point recorded before is
// still there, unless the user confirmed "Löschen" or discarded the series
// at "Ende". Actions with a result of their own are checked at
// once. Built with AddressSanitizer and UndefinedBehaviorSanitizer, any
// memory or arithmetic fault ends the run with a report.
//
// BEUGUNG_FUZZ_ACTIONS (default 5000) and BEUGUNG_FUZZ_SEED choose the run;
// the same seed gives the same actions. With BEUGUNG_FUZZ_REPORT_RSS=1 the
// run prints its resident set size at the start, after every tenth of the
// actions and at the end (./dev soak); nothing is asserted on it.
#include "../AnswerDialog.h"
#include "CurveWindow.h"
#include "MapView.h"
#include "Unit1Desktop.h"

#include "FormLayout.h"
#include "Geometry.h"
#include "Intensity.h"
#include "Lattice.h"
#include "Meter.h"
#include "Settings.h"
#include "Zoom.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using beugung::ApparatusSetting;
using beugung::CurveFileFormat;
using beugung::Series;
using beugung::SettingKind;

int EnvironmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// VmRSS of /proc/self/status in kB; 0 where there is no such file.
long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(std::strlen("VmRSS:")));
    return 0;
}

// What the program holds from malloc, in kB (glibc's count over all arenas);
// what the resident set has beyond it is code, Qt's caches outside malloc,
// and memory malloc keeps for reuse. -1 where malloc does not tell.
long HeapInUseKilobytes()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
#else
    return -1;
#endif
}

std::string Mebibytes(long kilobytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", kilobytes / 1024.0);
    return text;
}

// Hands the free memory malloc keeps back to the system, so that the
// resident set shows what a long session really holds; false where there is
// no such call.
bool ReturnFreeHeap()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}

// "52.7 MiB (malloc: 20.3 MiB in use)"
std::string MemoryText()
{
    const long heap = HeapInUseKilobytes();
    return Mebibytes(ResidentKilobytes()) + (heap >= 0 ? " (malloc: " + Mebibytes(heap) + " in use)" : "");
}

// What the program's event loop does between two inputs: repaints, timers,
// the worker's results, and the deletions asked for with deleteLater (which
// processEvents alone leaves for the loop that asked).
void ProcessEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Long enough for a whole curve of the surface lattice under the sanitizers
// on a busy machine; the waits end as soon as their condition holds.
constexpr int LongWaitMs = 600000;
constexpr int ShortWaitMs = 10000;

// The setting the form's controls show, as "Messkurve" records it.
ApparatusSetting ShownSetting(const TForm1Desktop& form)
{
    ApparatusSetting setting;
    setting.voltage = form.ScrollBar2->Position();
    setting.incidence = beugung::ValueAtPosition(beugung::IncidenceSetting, form.ScrollBar3->Position());
    setting.detector = form.ScrollBar1->Position();
    setting.surfaceOnly = form.RadioButton4->Checked();
    return setting;
}

const Series* FindSeries(const beugung::CurveWindow& curves, SettingKind axis, const ApparatusSetting& fixed)
{
    for (const Series& series : curves.Recorder().AllSeries())
        if (series.Holds(axis, fixed))
            return &series;
    return nullptr;
}

class RandomRun {
public:
    explicit RandomRun(unsigned seed) : random_(seed) {}

    // As the program starts: the curve window exists before the main window
    // is first shown, hidden until asked for.
    void Start()
    {
        form_.resize(1100, 800);
        form_.show();
        form_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
        ProcessEvents();
        ASSERT_TRUE(folder_.isValid());
        ASSERT_NE(curves_->Recorder().Current(), nullptr) << "the first reading is recorded";
    }

    void Act(int action)
    {
        action_ = action;
        const unsigned kind = random_() % 100;
        if (kind < 40)
            PressKeys();
        else if (kind < 45)
            TypeValue();
        else if (kind < 65)
            ClickButton();
        else if (kind < 80)
            RunFormAction();
        else
            UseCurveWindow();
        ProcessEvents();
        if (pending_ && action_ >= pending_->resolveAt)
            ResolveComputation();
        ExpectNoPointLost();
    }

    // Readouts, meter and marker against a fresh model, the layout against
    // the zoom, "Messkurve" against the readings.
    void ExpectConsistent()
    {
        SCOPED_TRACE(::testing::Message() << "after action " << action_);
        auto model = std::make_unique<beugung::ModelState>();
        beugung::BuildLattice(*model, form_.RadioButton4->Checked());
        const std::string incidence = beugung::SetIncidenceAngle(*model, form_.ScrollBar3->Position());
        const std::string detector = beugung::SetDetectorAngle(*model, form_.ScrollBar1->Position());
        const beugung::VoltageTexts voltage = beugung::SetVoltage(*model, form_.ScrollBar2->Position());
        const std::string readout = beugung::ComputeIntensity(*model, form_.ScrollBar2->Position());

        EXPECT_EQ(form_.Edit5->text().toStdString(), incidence);
        EXPECT_EQ(form_.Edit1->text().toStdString(), detector);
        EXPECT_EQ(form_.Edit3->text().toStdString(), voltage.voltage);
        EXPECT_EQ(form_.Edit4->text().toStdString(), voltage.wavelength);
        EXPECT_EQ(form_.Edit2->text().toStdString(), readout);
        EXPECT_EQ(form_.Model().Intensity, model->Intensity);

        const double sensitivity = form_.RadioButton3->Checked()   ? beugung::SensitivityHigh
                                   : form_.RadioButton2->Checked() ? beugung::SensitivityMedium
                                                                   : beugung::SensitivityLow;
        EXPECT_EQ(form_.Sensitivity, sensitivity);
        const int level = beugung::LimitedMeterLevel(beugung::MeterLevel(model->Intensity, sensitivity));
        EXPECT_EQ(form_.ProgressBar1->Position(), level);
        EXPECT_GE(form_.PeakLevel, level);
        EXPECT_LE(form_.PeakLevel, beugung::MeterMaximum);
        // Exactly one button of each group is selected.
        EXPECT_NE(form_.RadioButton4->Checked(), form_.RadioButton5->Checked());
        EXPECT_EQ(int(form_.RadioButton1->Checked()) + int(form_.RadioButton2->Checked()) +
                      int(form_.RadioButton3->Checked()),
                  1);

        // Every control at its designed place times the zoom, the marker at
        // the row of the highest level.
        const double z = form_.Zoom();
        EXPECT_EQ(form_.ClientArea()->size(),
                  QSize(zoom::Edge(layout::ClientWidth, z), zoom::Edge(layout::ClientHeight, z)));
        for (const layout::Control& def : layout::Controls) {
            const QString name = QString::fromUtf8(def.name.data(), qsizetype(def.name.size()));
            const auto* control = form_.findChild<QWidget*>(name);
            ASSERT_NE(control, nullptr) << def.name;
            const int top = control == form_.Panel3 ? layout::MarkerBaseTop - form_.PeakLevel : def.top;
            const QRect expected = zoom::Rect(QRect(def.left, top, def.width, def.height), z);
            // Labels size themselves to their text.
            if (qobject_cast<const toolkit::TLabel*>(control))
                EXPECT_EQ(control->pos(), expected.topLeft()) << def.name << " at zoom " << z;
            else
                EXPECT_EQ(control->geometry(), expected) << def.name << " at zoom " << z;
        }

        // The last reading is the current series' point at its value, and the
        // diagram, within its refresh interval, shows every series of the
        // current axis with all of its points.
        const beugung::CurveRecorder& recorder = curves_->Recorder();
        const Series* current = recorder.Current();
        if (!recorder.LastSetting()) {
            // No reading since "Löschen": no series, or those "Rückgängig"
            // brought back, one of them current.
            EXPECT_EQ(current == nullptr, recorder.AllSeries().empty());
            return;
        }
        EXPECT_EQ(*recorder.LastSetting(), ShownSetting(form_));
        ASSERT_NE(current, nullptr);
        EXPECT_TRUE(current->Holds(current->axis, ShownSetting(form_)));
        const int value = beugung::ValueOf(ShownSetting(form_), current->axis);
        bool found = false;
        for (const beugung::MeasuredPoint& point : current->measured)
            if (point.value == value) {
                found = true;
                EXPECT_EQ(point.intensity, form_.Model().Intensity);
            }
        EXPECT_TRUE(found) << "no point at " << value;
        EXPECT_TRUE(QTest::qWaitFor([&] { return DiagramShowsRecorder(); }, ShortWaitMs));
    }

    // The series of the current axis (the newest eight of them) as curves
    // with a mark on each point, the current one with all of its points.
    bool DiagramShowsRecorder() const
    {
        const Series* current = curves_->Recorder().Current();
        if (current == nullptr)
            return true;
        std::size_t seriesOfAxis = 0;
        for (const Series& series : curves_->Recorder().AllSeries())
            seriesOfAxis += series.axis == current->axis ? 1 : 0;
        std::size_t marked = 0, livePoints = 0;
        for (const beugung::plot::PlotCurve& curve : curves_->Content().curves) {
            marked += curve.pointMarks ? 1 : 0;
            if (curve.live)
                livePoints = curve.points.size();
        }
        return marked == std::min(seriesOfAxis, beugung::CurveRecorder::ColorsApart) &&
               livePoints == current->measured.size();
    }

    // Every point recorded before the action is still there (its intensity
    // may be renewed), unless the user confirmed its loss.
    void ExpectNoPointLost()
    {
        std::vector<PointKey> now = PointKeys();
        if (!lossConfirmed_) {
            const bool kept = std::includes(now.begin(), now.end(), kept_.begin(), kept_.end());
            EXPECT_TRUE(kept) << "after action " << action_ << ": " << kept_.size() << " points before, "
                              << now.size() << " now, without a confirmed \"L\u00F6schen\"";
        }
        kept_ = std::move(now);
        lossConfirmed_ = false;
    }

    // A computation still running at the end is cancelled as "Ende" would.
    void Finish()
    {
        if (pending_) {
            pending_->finish = false;
            ResolveComputation();
        }
        ProcessEvents();
    }

    void PrintCounts() const
    {
        std::cout << "closed by \"Ende\" " << closes_ << " times, context menu opened " << menus_
                  << " times, curves computed " << computed_ << " (waited " << waitedMs_ / 1000.0 << " s), cancelled "
                  << cancelled_ << ", files saved " << saved_ << "; \"Karte\" shown " << mapsShown_
                  << " times, cancelled " << mapsCancelled_ << ", clicked " << mapClicks_ << ", saved " << mapsSaved_
                  << std::endl;
    }

private:
    // Mostly keys, and runs of them, as when a key is held down.
    void PressKeys()
    {
        toolkit::TScrollBar* const bars[] = {form_.ScrollBar1, form_.ScrollBar2, form_.ScrollBar3};
        const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp,
                                Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        toolkit::TScrollBar* bar = bars[random_() % 3];
        const Qt::Key key = keys[random_() % 8];
        const int repeat = key == Qt::Key_Home || key == Qt::Key_End ? 1 : 1 + int(random_() % 3);
        for (int n = 0; n < repeat; ++n)
            QTest::keyClick(bar, key);
    }

    // A value typed over a setting's readout, now and then beyond the range
    // or with a decimal too many, with Enter or, changing the mind, Esc.
    // Whatever comes of it, the readouts then show the bars (ExpectConsistent).
    void TypeValue()
    {
        const struct {
            toolkit::TEdit* edit;
            toolkit::TScrollBar* bar;
            const beugung::SettingDescription& setting;
        } readouts[] = {{form_.Edit5, form_.ScrollBar3, beugung::IncidenceSetting},
                        {form_.Edit1, form_.ScrollBar1, beugung::DetectorSetting},
                        {form_.Edit3, form_.ScrollBar2, beugung::VoltageSetting}};
        const auto& r = readouts[random_() % 3];
        const int span = r.setting.max - r.setting.min;
        const int held = r.setting.min - span / 10 + int(random_() % unsigned(span + span / 5 + 1));
        const bool fine = random_() % 8 == 0;
        QString typed = QString::number(double(held) / r.setting.unitsPerShown, 'f', r.setting.unitsPerShown > 1 ? 1 : 0);
        // One decimal more than the step has: after whole volts or degrees a
        // first decimal, not a further digit (which would make "75" of "7").
        if (fine)
            typed += r.setting.unitsPerShown > 1 ? QStringLiteral("5") : QStringLiteral(".5");
        if (random_() % 2 == 0)
            typed.replace(QLatin1Char('.'), QLatin1Char(','));
        const bool escape = random_() % 6 == 0;
        const int before = r.bar->Position();
        r.edit->setFocus();
        r.edit->selectAll();
        QTest::keyClicks(r.edit, typed);
        QTest::keyClick(r.edit, escape ? Qt::Key_Escape : Qt::Key_Return);
        const bool taken = !escape && !fine && held >= r.setting.min && held <= r.setting.max;
        SCOPED_TRACE(::testing::Message() << "typed " << typed.toStdString() << (escape ? " Esc" : " Enter"));
        EXPECT_EQ(r.bar->Position(), taken ? beugung::ScrollPosition(r.setting, held) : before);
        EXPECT_EQ(r.edit->Note() != nullptr, !taken && !escape);
    }

    void ClickButton()
    {
        QAbstractButton* const buttons[] = {form_.RadioButton1, form_.RadioButton2, form_.RadioButton3,
                                            form_.RadioButton4, form_.RadioButton5, form_.Button1,
                                            form_.Button3,      form_.Button4,      form_.Button6,
                                            form_.Button2,      form_.Button5};
        QAbstractButton* button = buttons[random_() % std::size(buttons)];
        if (button == form_.Button5) {
            form_.Button5->Click();  // the hidden first-order button, from code
            return;
        }
        const bool running = curves_->Computing();
        // Unsaved series make "Ende" ask; now and then the user stays.
        const bool asks = button == form_.Button2 && curves_->Unsaved();
        const bool stays = asks && random_() % 2 == 0;
        if (asks)
            beugung::AnswerNextQuestion(stays ? QStringLiteral("Abbrechen") : QStringLiteral("Verwerfen"));
        button->click();
        if (stays) {
            EXPECT_TRUE(form_.isVisible());
            EXPECT_TRUE(curves_->Unsaved());
        } else if (button == form_.Button2) {
            // "Ende" closes both windows and stops the worker.
            EXPECT_FALSE(form_.isVisible());
            EXPECT_FALSE(curves_->isVisible());
            EXPECT_FALSE(curves_->Computing());
            if (pending_) {
                ExpectCancelled(*pending_, running);
                pending_.reset();
            }
            ++closes_;
            lossConfirmed_ = true;  // discarded, or nothing unsaved
            // The next run of the program, as it were, which has a new
            // curve window (this one's buttons still show the run it had).
            // The old one goes first: it takes its watch off the form.
            curves_.reset();
            curves_ = std::make_unique<beugung::CurveWindow>(form_);
            form_.show();
        } else if (button == form_.Button4) {
            EXPECT_TRUE(form_.Panel7->isVisible());
        } else if (button == form_.Button6) {
            EXPECT_FALSE(form_.Panel7->isVisible());
        }
    }

    // --- The form's actions ----------------------------------------------------

    struct FormState {
        double zoom;
        bool fitting;
        bool fullScreen;
        explicit FormState(const TForm1Desktop& form)
            : zoom(form.Zoom()), fitting(form.FitsToWindow()), fullScreen(form.isFullScreen())
        {
        }
    };

    // One of the form's actions, from its key, from code, or from the
    // context menu; or the menu opened and closed again without a choice.
    void RunFormAction()
    {
        // Zoom most, as at a projector.
        QAction* const choices[] = {form_.ZoomInAction,     form_.ZoomInAction,      form_.ZoomOutAction,
                                    form_.ZoomOutAction,    form_.ZoomResetAction,   form_.ZoomFitAction,
                                    form_.FullScreenAction, form_.MeasurementCurveAction, form_.InfoAction};
        QAction* action = choices[random_() % std::size(choices)];
        // Escape leaves full screen only when there is one.
        if (action == form_.FullScreenAction && form_.isFullScreen() && random_() % 2 == 0)
            action = form_.LeaveFullScreenAction;
        const unsigned route = random_() % 4;
        SCOPED_TRACE(::testing::Message() << "route " << route);
        if (route >= 2 && action == form_.LeaveFullScreenAction)
            action = form_.FullScreenAction;  // the menu's item toggles
        // A disabled action (Vergrößern at the largest step, say) does nothing.
        const bool enabled = action->isEnabled();
        const FormState before(form_);
        if (route == 0) {
            action->trigger();
        } else if (route == 1) {
            PressShortcut(action);
        } else if (!ChooseFromContextMenu(route == 2 ? action : nullptr)) {
            return;
        }
        ProcessEvents();  // the window manager's part of full screen and activation
        if (route == 3 || !enabled)
            ExpectUnchanged(before);
        else
            ExpectTriggered(action, before);
    }

    void PressShortcut(QAction* action)
    {
        // Window shortcuts work where the form is the active window; a user
        // coming from "Messkurve" clicks into the form first.
        if (QApplication::activeWindow() != &form_) {
            form_.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form_; }, ShortWaitMs));
        }
        const QList<QKeySequence> keys = action->shortcuts();
        const QKeyCombination combination = keys[int(random_() % unsigned(keys.size()))][0];
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form_;
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }

    // Opens the context menu with a right click where the form's own menu
    // comes up, then chooses `item` with the mouse or the keyboard, or with
    // nullptr closes it again. Returns whether the menu came up.
    bool ChooseFromContextMenu(QAction* item)
    {
        QWidget* const targets[] = {form_.PaintBox2, form_.ProgressBar1, form_.Panel4, form_.ClientArea(),
                                    form_.Label3};
        QWidget* target = targets[random_() % std::size(targets)];
        const unsigned how = random_() % 2;
        SCOPED_TRACE(::testing::Message() << (how == 0 ? "mouse" : "keys"));
        QMenu* menu = form_.ContextMenu;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        const bool opened = QTest::qWaitFor([&] { return menu->isVisible(); }, ShortWaitMs);
        EXPECT_TRUE(opened) << "right click on " << target->objectName().toStdString();
        if (!opened)
            return false;
        ++menus_;
        if (item == nullptr) {
            if (how == 0)
                QTest::keyClick(menu, Qt::Key_Escape);
            else
                menu->hide();
        } else if (how == 0) {
            // Onto the item, and click. A click on a greyed item does
            // nothing; whether the menu stays open then is Qt's affair (it
            // closes when the mouse has not moved since it opened).
            const QPoint at = menu->actionGeometry(item).center();
            QTest::mouseMove(menu, at);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
            if (!item->isEnabled() && menu->isVisible())
                QTest::keyClick(menu, Qt::Key_Escape);
        } else if (!item->isEnabled()) {
            QTest::keyClick(menu, Qt::Key_Escape);  // the arrow keys pass a greyed item by
        } else {
            // Down to the item, past separators and greyed items, and Return.
            int steps = 1;
            for (QAction* entry : menu->actions()) {
                if (entry == item)
                    break;
                steps += entry->isSeparator() || !entry->isEnabled() ? 0 : 1;
            }
            for (int n = 0; n < steps; ++n)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        }
        const bool closed = QTest::qWaitFor([&] { return !menu->isVisible(); }, ShortWaitMs);
        EXPECT_TRUE(closed) << "the context menu stays open";
        return closed;
    }

    void ExpectTriggered(const QAction* action, const FormState& before)
    {
        SCOPED_TRACE(::testing::Message() << "action " << action->text().toStdString() << ", zoom " << before.zoom);
        const QSize design(layout::ClientWidth, layout::ClientHeight);
        if (action == form_.ZoomInAction || action == form_.ZoomOutAction || action == form_.ZoomResetAction) {
            const double expected = action == form_.ZoomInAction    ? zoom::Next(before.zoom)
                                    : action == form_.ZoomOutAction ? zoom::Previous(before.zoom)
                                                                    : 1.0;
            EXPECT_EQ(form_.Zoom(), expected);
            EXPECT_FALSE(form_.FitsToWindow());
        } else if (action == form_.ZoomFitAction) {
            EXPECT_TRUE(form_.FitsToWindow());
            EXPECT_EQ(form_.Zoom(), zoom::Fit(design, form_.size()));
        } else if (action == form_.FullScreenAction || action == form_.LeaveFullScreenAction) {
            EXPECT_EQ(form_.isFullScreen(), action == form_.FullScreenAction ? !before.fullScreen : false);
            EXPECT_EQ(form_.FullScreenAction->isChecked(), form_.isFullScreen());
            // A fitted zoom follows the new size of the window.
            if (before.fitting)
                EXPECT_TRUE(QTest::qWaitFor([&] { return form_.Zoom() == zoom::Fit(design, form_.size()); },
                                            ShortWaitMs));
            else
                EXPECT_EQ(form_.Zoom(), before.zoom);
        } else if (action == form_.MeasurementCurveAction) {
            EXPECT_TRUE(curves_->isVisible());
        } else if (action == form_.InfoAction) {
            EXPECT_TRUE(form_.Panel7->isVisible());
        }
    }

    void ExpectUnchanged(const FormState& before)
    {
        EXPECT_EQ(form_.Zoom(), before.zoom);
        EXPECT_EQ(form_.FitsToWindow(), before.fitting);
        EXPECT_EQ(form_.isFullScreen(), before.fullScreen);
    }

    // --- "Messkurve" -------------------------------------------------------------

    // What a user does in the curve window; it is opened first when hidden,
    // as its buttons cannot be clicked otherwise.
    void UseCurveWindow()
    {
        const unsigned what = random_() % 23;
        if (what < 4) {
            if (curves_->isVisible() && what == 0) {
                curves_->close();
                EXPECT_FALSE(curves_->isVisible());
                EXPECT_TRUE(form_.isVisible());
            } else {
                OpenCurveWindow();
            }
            return;
        }
        OpenCurveWindow();
        // At a user's pace: the diagram and the buttons have followed the
        // last reading (within RefreshIntervalMs) before the next click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return DiagramShowsRecorder(); }, ShortWaitMs));
        if (what < 9)
            StartComputation();
        else if (what < 11)
            Cancel();
        else if (what < 13)
            Clear();
        else if (what < 17)
            Save();
        else if (what < 20)
            ToggleMean();
        else
            UseMap();
    }

    void OpenCurveWindow()
    {
        if (curves_->isVisible())
            return;
        form_.MeasurementCurveAction->trigger();
        EXPECT_TRUE(curves_->isVisible());
    }

    struct Computation {
        SettingKind axis;
        ApparatusSetting fixed;
        int total;
        bool wasEmpty;  // the series had no computed curve before
        bool finish;    // waited for; otherwise cancelled
        int resolveAt;  // the action after which
        bool mapMeanwhile = false;  // "Karte" shown meanwhile: the bar was the map's
    };

    // "Kurve berechnen" on the current series. The worker runs on while the
    // next few actions go on in the main window; a curve of the surface
    // lattice may be waited for, one of the space lattice (seconds per
    // curve even without the sanitizers) is always cancelled.
    void StartComputation()
    {
        const bool finish = random_() % 3 == 0;
        const int delay = int(random_() % 12);
        if (pending_)
            ResolveComputation();
        const Series* current = curves_->Recorder().Current();
        if (current == nullptr) {
            EXPECT_FALSE(curves_->ComputeButton->isEnabled()) << "nothing to compute after \"Löschen\"";
            return;
        }
        EXPECT_TRUE(curves_->ComputeButton->isEnabled());
        curves_->ComputeButton->click();
        EXPECT_TRUE(curves_->Computing());
        EXPECT_FALSE(curves_->ComputeButton->isEnabled());
        EXPECT_TRUE(curves_->CancelButton->isEnabled());
        const beugung::SettingDescription& range = beugung::Describe(current->axis);
        const int total = (range.max - range.min) / range.smallChange + 1;
        EXPECT_EQ(curves_->Computation().Total(), total);
        pending_ = Computation{current->axis, current->fixed, total, current->computed.empty(),
                               finish && current->fixed.surfaceOnly, action_ + delay};
    }

    void ResolveComputation()
    {
        const Computation computation = *pending_;
        pending_.reset();
        if (!computation.finish) {
            OpenCurveWindow();
            // "Abbrechen" stops the map first, while it computes.
            if (curves_->Map->computing())
                curves_->CancelButton->click();
            const bool running = curves_->Computing();
            curves_->CancelButton->click();
            EXPECT_EQ(curves_->CancelButton->isEnabled(), curves_->Map->computing());  // the map may compute
            // A curve that had come keeps its full bar (which the map takes
            // while it is shown, and hiding the map empties).
            if (!computation.mapMeanwhile && !curves_->Map->isVisible()) {
                EXPECT_EQ(curves_->Progress->value(), running ? 0 : curves_->Progress->maximum());
            }
            ExpectCancelled(computation, running);
            return;
        }
        QElapsedTimer waiting;
        waiting.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !curves_->Computing(); }, LongWaitMs)) << "the curve never came";
        waitedMs_ += waiting.elapsed();
        ++computed_;
        if (!computation.mapMeanwhile && !curves_->Map->isVisible()) {
            EXPECT_EQ(curves_->Progress->value(), curves_->Progress->maximum());
        }
        EXPECT_TRUE(curves_->ComputeButton->isEnabled());
        EXPECT_EQ(curves_->CancelButton->isEnabled(), curves_->Map->computing());  // the map may compute
        // Eight series at most: the oldest may have gone meanwhile.
        const Series* series = FindSeries(*curves_, computation.axis, computation.fixed);
        if (series == nullptr)
            return;
        ExpectComputedCurve(*series, computation.total);
    }

    // The whole range, point by point, and where the window measured a
    // point the worker's model gave the same intensity.
    void ExpectComputedCurve(const Series& series, int total)
    {
        const beugung::SettingDescription& range = beugung::Describe(series.axis);
        ASSERT_EQ(series.computed.size(), std::size_t(total));
        for (int i = 0; i < total; ++i)
            ASSERT_EQ(series.computed[i].value, range.min + i * range.smallChange);
        for (const beugung::MeasuredPoint& point : series.measured) {
            const beugung::ComputedPoint& computed = series.computed[(point.value - range.min) / range.smallChange];
            EXPECT_EQ(computed.intensity, point.intensity) << "at " << point.value;
            EXPECT_LE(computed.intensity, 2 * computed.meanIntensity * (1 + 1e-12)) << "at " << point.value;
        }
    }

    // After "Abbrechen", "Löschen" or "Ende": the worker stops, and what it
    // still delivers is dropped. `wasRunning`: the curve had not arrived
    // before; one that had stays whole.
    void ExpectCancelled(const Computation& computation, bool wasRunning)
    {
        EXPECT_FALSE(curves_->Computing());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !curves_->Computation().WorkerActive(); }, LongWaitMs));
        ProcessEvents();
        EXPECT_FALSE(curves_->Computing());
        ++(wasRunning ? cancelled_ : computed_);
        const Series* series = FindSeries(*curves_, computation.axis, computation.fixed);
        if (series == nullptr)
            return;
        if (wasRunning && computation.wasEmpty)
            EXPECT_TRUE(series->computed.empty()) << "a cancelled curve arrived";
        else if (!series->computed.empty())
            ExpectComputedCurve(*series, computation.total);
    }

    void Cancel()
    {
        if (pending_) {
            pending_->finish = false;
            ResolveComputation();
            return;
        }
        // Nothing runs but perhaps the map: it stops.
        curves_->CancelButton->click();
        EXPECT_FALSE(curves_->Computing());
        EXPECT_FALSE(curves_->Map->computing());
    }

    void Clear()
    {
        const bool running = curves_->Computing();
        const std::size_t points = curves_->Recorder().PointCount();
        if (points > 0)
            beugung::AnswerNextQuestion(QStringLiteral("L\u00F6schen"));
        curves_->ClearButton->click();
        lossConfirmed_ = true;
        EXPECT_TRUE(curves_->Recorder().AllSeries().empty());
        EXPECT_EQ(curves_->Recorder().Current(), nullptr);
        EXPECT_FALSE(curves_->Recorder().LastSetting().has_value());
        EXPECT_TRUE(curves_->Content().curves.empty());
        EXPECT_FALSE(curves_->ComputeButton->isEnabled());
        EXPECT_EQ(curves_->CancelButton->isEnabled(), curves_->Map->computing());  // the map may compute
        if (pending_) {
            ExpectCancelled(*pending_, running);
            pending_.reset();
        }
        EXPECT_TRUE(curves_->Recorder().AllSeries().empty()) << "a cancelled curve came back after \"Löschen\"";
        // Now and then the user takes it back.
        if (points > 0 && random_() % 3 == 0) {
            curves_->UndoButton->click();
            // Also what an earlier "Löschen" removed and was not taken back.
            EXPECT_GE(curves_->Recorder().PointCount(), points);
            EXPECT_FALSE(curves_->UndoButton->isEnabled());
        }
    }

    void ToggleMean()
    {
        const bool before = curves_->ShowsMean();
        curves_->MeanBox->click();
        EXPECT_NE(curves_->ShowsMean(), before);
        // One dashed mean beside every computed curve among the series
        // shown (the newest eight of the shown axis).
        std::size_t computed = 0, dashed = 0;
        const Series* current = curves_->Recorder().Current();
        for (const beugung::plot::PlotCurve& curve : curves_->Content().curves) {
            dashed += curve.dashed ? 1 : 0;
            if (!curve.pointMarks)
                continue;
            for (const Series& series : curves_->Recorder().AllSeries())
                if (current && series.axis == current->axis && !series.computed.empty() &&
                    beugung::FixedSettingsText(series) == curve.label)
                    ++computed;
        }
        EXPECT_EQ(dashed, curves_->ShowsMean() ? computed : 0);
    }

    // Each format in turn, into the same four files, so that a long run
    // leaves four files behind.
    void Save()
    {
        struct Format {
            CurveFileFormat format;
            const char* name;
        };
        static constexpr Format formats[] = {{CurveFileFormat::Csv, "messkurve.csv"},
                                             {CurveFileFormat::CsvGerman, "tabelle.csv"},
                                             {CurveFileFormat::Png, "messkurve.png"},
                                             {CurveFileFormat::Svg, "messkurve.svg"}};
        // The series' files: with "Karte" shown "Speichern …" saves the map
        // (UseMap saves it), so it is hidden first.
        if (curves_->Map->isVisible())
            curves_->MapButton->click();
        const Format& f = formats[saved_ % std::size(formats)];
        const QString path = folder_.filePath(QString::fromLatin1(f.name));
        SCOPED_TRACE(f.name);
        QFile::remove(path);
        const QString failure = curves_->SaveTo(path, f.format);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        const QFileInfo written(path);
        ASSERT_TRUE(written.exists());
        EXPECT_GT(written.size(), 0);
        ++saved_;

        if (f.format == CurveFileFormat::Png) {
            QImageReader reader(path, "png");
            EXPECT_EQ(reader.size(), QSize(1200, 900)) << reader.errorString().toStdString();
            return;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        if (f.format == CurveFileFormat::Svg) {
            EXPECT_TRUE(text.startsWith("<?xml"));
            EXPECT_TRUE(text.trimmed().endsWith("</svg>"));
            return;
        }
        // A header and one line per point, measured or computed.
        std::size_t points = 0;
        for (const Series& series : curves_->Recorder().AllSeries())
            points += series.measured.size() + series.computed.size();
        EXPECT_EQ(std::size_t(text.count('\n')), 1 + points);
        // The German one after the byte-order mark that spreadsheets need.
        EXPECT_TRUE(text.startsWith(f.format == CurveFileFormat::CsvGerman ? "\xEF\xBB\xBFReihe;Achse;" : "series,axis,"));
    }

    // A measured point: its series' axis and fixed settings, and its value.
    using PointKey = std::tuple<int, int, int, int, bool, int>;
    std::vector<PointKey> PointKeys() const
    {
        std::vector<PointKey> keys;
        for (const Series& series : curves_->Recorder().AllSeries()) {
            ApparatusSetting fixed = series.fixed;
            beugung::SetValue(fixed, series.axis, 0);
            for (const beugung::MeasuredPoint& point : series.measured)
                keys.emplace_back(int(series.axis), fixed.voltage, fixed.incidence, fixed.detector, fixed.surfaceOnly,
                                  point.value);
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    // --- "Karte" -----------------------------------------------------------------

    // The map shown or hidden, cancelled while it computes, clicked, or
    // saved while it computes.
    void UseMap()
    {
        beugung::MapView& map = *curves_->Map;
        const unsigned what = random_() % 6;
        if (what < 2 || !map.isVisible()) {
            const bool on = !curves_->MapButton->isChecked();
            curves_->MapButton->click();
            EXPECT_EQ(map.isVisible(), on);
            if (on) {
                if (pending_)
                    pending_->mapMeanwhile = true;
                EXPECT_EQ(map.grid().incidence, ShownSetting(form_).incidence);
                EXPECT_EQ(map.grid().surfaceOnly, ShownSetting(form_).surfaceOnly);
                ++mapsShown_;
            } else {
                EXPECT_FALSE(map.computing());
            }
        } else if (what == 2) {
            if (!map.computing() || curves_->Computing())
                return;
            curves_->CancelButton->click();
            EXPECT_FALSE(map.computing());
            EXPECT_EQ(curves_->Status->text(), QStringLiteral("Karte abgebrochen"));
            ++mapsCancelled_;
        } else if (what == 3) {
            const int voltage = beugung::VoltageSetting.min +
                                int(random_() % unsigned(beugung::VoltageSetting.max - beugung::VoltageSetting.min));
            const int detector = beugung::DetectorSetting.min +
                                 int(random_() % unsigned(beugung::DetectorSetting.max - beugung::DetectorSetting.min));
            QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, map.pointOf(voltage, detector).toPoint());
            // A pixel spans about a volt and less than half a degree.
            EXPECT_NEAR(form_.ScrollBar2->Position(), voltage, 3);
            EXPECT_NEAR(form_.ScrollBar1->Position(), detector, 10);
            ++mapClicks_;
        } else {
            // Saved while shown: its numbers only once complete, its picture
            // at any time.
            const bool computing = map.computing();
            const QString csv = folder_.filePath(QStringLiteral("karte.csv"));
            const QString failure = curves_->SaveTo(csv, CurveFileFormat::CsvGerman);
            if (computing) {
                EXPECT_EQ(failure.toStdString(), beugung::CurveSession::MapIncompleteText);
            } else if (map.pointsDone() == map.pointsTotal()) {
                EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
            }
            const QString png = folder_.filePath(QStringLiteral("karte.png"));
            EXPECT_TRUE(curves_->SaveTo(png, CurveFileFormat::Png).isEmpty());
            EXPECT_EQ(QImageReader(png, "png").size(), QSize(1200, 900));
            ++mapsSaved_;
        }
    }

    std::mt19937 random_;
    TForm1Desktop form_;
    // Goes before the form; a new one for every run of the program.
    std::unique_ptr<beugung::CurveWindow> curves_ = std::make_unique<beugung::CurveWindow>(form_);
    QTemporaryDir folder_;
    std::optional<Computation> pending_;
    int action_ = 0;
    int closes_ = 0, menus_ = 0, computed_ = 0, cancelled_ = 0, saved_ = 0;
    int mapsShown_ = 0, mapsCancelled_ = 0, mapClicks_ = 0, mapsSaved_ = 0;
    std::vector<PointKey> kept_;
    bool lossConfirmed_ = false;
    qint64 waitedMs_ = 0;  // for whole curves
};

TEST(RandomActions, TheWindowsStayConsistent)
{
    const int actions = EnvironmentNumber("BEUGUNG_FUZZ_ACTIONS", 5000);
    const int seed = EnvironmentNumber("BEUGUNG_FUZZ_SEED", 20261215);
    const bool reportMemory = EnvironmentNumber("BEUGUNG_FUZZ_REPORT_RSS", 0) != 0;
    std::cout << "random run: " << actions << " actions, seed " << seed << std::endl;

    RandomRun run(static_cast<unsigned>(seed));
    run.Start();
    ASSERT_FALSE(::testing::Test::HasFailure());
    const long startKilobytes = ResidentKilobytes();
    if (reportMemory)
        std::cout << "RSS at start: " << MemoryText() << std::endl;

    const int tenth = std::max(1, actions / 10);
    for (int action = 1; action <= actions; ++action) {
        run.Act(action);
        if (action % 50 == 0 || action == actions)
            run.ExpectConsistent();
        if (::testing::Test::HasFailure())
            break;
        if (reportMemory && action % tenth == 0 && action != actions)
            std::cout << "RSS after " << action << " actions: " << MemoryText() << std::endl;
    }
    run.Finish();
    run.PrintCounts();
    if (reportMemory) {
        const long endKilobytes = ResidentKilobytes();
        std::cout << "RSS at end: " << MemoryText() << std::endl;
        std::cout << "RSS difference: " << (endKilobytes >= startKilobytes ? "+" : "-")
                  << Mebibytes(std::labs(endKilobytes - startKilobytes)) << " over " << actions << " actions"
                  << std::endl;
        if (ReturnFreeHeap())
            std::cout << "RSS at end after malloc_trim: " << MemoryText() << std::endl;
    }
}

}  // namespace
