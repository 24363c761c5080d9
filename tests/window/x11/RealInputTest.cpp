// The window under a real X server with a window manager: activation by the
// window manager, real key presses and mouse clicks through the X test
// extension (xdotool), minimising, Alt+F4.
#include "Unit1Desktop.h"
#include "../TraceChecks.h"
#include "X11Input.h"

#include "FormLayout.h"
#include "Meter.h"

#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QKeyEvent>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <ostream>

// Readable failure messages for traces.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Generous: the machine may be busy with other builds.
constexpr int Patience = 20000;  // ms

QString Focused()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

class RealInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1Desktop>(true);
        ShowMainWindow(*form);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Contains(form->Trace, "FormActivate"); }, Patience))
            << "the window manager never activated the window";
        // The window manager maximises the window: it then fills the screen
        // but for the window manager's title bar.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return form->isMaximized() && form->isActiveWindow() && form->windowHandle()->isExposed() &&
                       form->frameGeometry() == screen;
            },
            Patience))
            << "frame " << form->frameGeometry().width() << "x" << form->frameGeometry().height() << "+"
            << form->frameGeometry().x() << "+" << form->frameGeometry().y();
    }

    // Presses `key` (an xdotool key name) on the real keyboard and returns
    // when the window has received its release: everything the press set off
    // has run by then.
    void Press(const QString& key)
    {
        const int before = releases.count;
        XDoTool({"key", key});
        ASSERT_TRUE(QTest::qWaitFor([&] { return releases.count > before; }, Patience)) << key.toStdString();
    }

    std::unique_ptr<TForm1Desktop> form;
    KeyReleases releases;
};

TEST_F(RealInput, StartsMaximisedWithTheFocusUnderTheInfoPanel)
{
    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(Count(form->Trace, "FormActivate"), 1);
    EXPECT_EQ(form->Edit2->text(), "9.392");
    EXPECT_TRUE(form->Panel7->isVisible());
    EXPECT_EQ(Focused(), "ScrollBar3");
}

TEST_F(RealInput, ArrowKeysBeneathTheInfoPanelThenZurSimulation)
{
    Press("Left");
    EXPECT_EQ(form->ScrollBar3->Position(), 89);
    EXPECT_TRUE(form->RadioButton5->Checked());
    EXPECT_EQ(form->Edit5->text(), "1");
    EXPECT_EQ(Focused(), "ScrollBar2");

    Press("Left");
    EXPECT_EQ(form->ScrollBar2->Position(), 53);
    EXPECT_EQ(form->Edit3->text(), "53");

    ClickOn(form->Button6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Panel7->isVisible(); }, Patience));
    EXPECT_EQ(Count(form->Trace, "FormActivate"), 1);
}

TEST_F(RealInput, MouseOnTheControls)
{
    ClickOn(form->Button6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Panel7->isVisible(); }, Patience));
    ClickOn(form->RadioButton2);  // mittel
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Sensitivity == 5.0; }, Patience));
    EXPECT_EQ(form->ProgressBar1->Position(), 9);
    EXPECT_EQ(form->Panel3->y(), 507);
    EXPECT_EQ(Focused(), "RadioButton2");

    ClickOn(form->Button1);  // β = α at normal incidence: detector to 0
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ScrollBar1->Position() == 0; }, Patience));
    EXPECT_EQ(Focused(), "ScrollBar2");

    ClickOn(form->Button4);  // Info
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Panel7->isVisible(); }, Patience));
}

// The arrow keys inside a radio group walk it in creation order, top to
// bottom, wrapping around. The button reached is selected and its handler runs
// once, putting the marker at the new meter level; the crystal-mode handlers
// then move the focus to the voltage, so that the next arrow key changes it,
// while the sensitivity handlers leave the focus on the button.
TEST_F(RealInput, ArrowKeysInTheRadioGroups)
{
    using Trace = toolkit::TStringList;
    const Trace toMittel = {"RadioButton2Click", "ComputeIntensity", "Button3Click"};
    const Trace toNiedrig = {"RadioButton1Click", "ComputeIntensity", "Button3Click"};
    const Trace toHoch = {"RadioButton3Click", "ComputeIntensity", "Button3Click"};
    const Trace toSpace = {"RadioButton5Click", "BuildLattice", "ComputeIntensity", "Button3Click"};
    const Trace toSurface = {"RadioButton4Click", "BuildLattice", "ComputeIntensity", "Button3Click"};
    const Trace voltageDown = {"ScrollBar2Change", "ComputeIntensity"};
    using beugung::SensitivityHigh, beugung::SensitivityMedium, beugung::SensitivityLow;
    const struct Case {
        const char* start;  // selected and focused before the key
        const char* key;
        const char* selected;
        Trace trace;
        const char* focus;
        double sensitivity;
        const char* then = nullptr;  // a second key, where it should reach the voltage
        Trace thenTrace = {};
    } cases[] = {
        // Panel5: "hoch", "mittel", "niedrig" from top to bottom.
        {"RadioButton3", "Down", "RadioButton2", toMittel, "RadioButton2", SensitivityMedium},
        {"RadioButton3", "Right", "RadioButton2", toMittel, "RadioButton2", SensitivityMedium},
        {"RadioButton3", "Up", "RadioButton1", toNiedrig, "RadioButton1", SensitivityLow},
        {"RadioButton3", "Left", "RadioButton1", toNiedrig, "RadioButton1", SensitivityLow},
        {"RadioButton2", "Down", "RadioButton1", toNiedrig, "RadioButton1", SensitivityLow},
        {"RadioButton2", "Up", "RadioButton3", toHoch, "RadioButton3", SensitivityHigh},
        {"RadioButton1", "Down", "RadioButton3", toHoch, "RadioButton3", SensitivityHigh},
        {"RadioButton1", "Right", "RadioButton3", toHoch, "RadioButton3", SensitivityHigh},
        {"RadioButton1", "Left", "RadioButton2", toMittel, "RadioButton2", SensitivityMedium},
        // Panel1: "als 2D-Reflexionsgitter" above "als Raumgitter".
        {"RadioButton4", "Down", "RadioButton5", toSpace, "ScrollBar2", SensitivityHigh, "Left", voltageDown},
        {"RadioButton4", "Right", "RadioButton5", toSpace, "ScrollBar2", SensitivityHigh, "Left", voltageDown},
        {"RadioButton4", "Up", "RadioButton5", toSpace, "ScrollBar2", SensitivityHigh, "Left", voltageDown},
        {"RadioButton5", "Left", "RadioButton4", toSurface, "ScrollBar2", SensitivityHigh, "Left", voltageDown},
        {"RadioButton5", "Up", "RadioButton4", toSurface, "ScrollBar2", SensitivityHigh, "Left", voltageDown},
        {"RadioButton5", "Down", "RadioButton4", toSurface, "ScrollBar2", SensitivityHigh, "Left", voltageDown},
    };
    form->Button6->Click();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.key);
        auto* start = form->findChild<toolkit::TRadioButton*>(c.start);
        auto* selected = form->findChild<toolkit::TRadioButton*>(c.selected);
        ASSERT_TRUE(start && selected);
        // The start state: 54 V, the reflection grating at "hoch" but for the
        // button the case starts from.
        form->ScrollBar2->SetPosition(54);
        form->RadioButton4->SetChecked(true);
        form->RadioButton3->SetChecked(true);
        start->SetChecked(true);
        start->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return start->hasFocus(); }, Patience));
        form->Trace.clear();

        Press(c.key);
        for (auto* button : start->parentWidget()->findChildren<toolkit::TRadioButton*>())
            EXPECT_EQ(button->Checked(), button == selected) << button->objectName().toStdString();
        EXPECT_EQ(form->Trace, c.trace);
        EXPECT_EQ(Focused(), QString::fromLatin1(c.focus));
        EXPECT_EQ(form->Sensitivity, c.sensitivity);
        const int level = beugung::LimitedMeterLevel(beugung::MeterLevel(form->Model().Intensity, c.sensitivity));
        EXPECT_EQ(form->ProgressBar1->Position(), level);
        EXPECT_EQ(form->PeakLevel, level);
        EXPECT_EQ(form->Panel3->y(), layout::MarkerBaseTop - level);

        if (c.then) {
            form->Trace.clear();
            Press(c.then);
            EXPECT_EQ(form->ScrollBar2->Position(), 53);
            EXPECT_EQ(form->Edit3->text(), "53");
            EXPECT_TRUE(selected->Checked());
            EXPECT_EQ(form->Trace, c.thenTrace);
        }
    }
}

// The user's way: Tab to "als 2D-Reflexionsgitter", Down selects "als
// Raumgitter", the next Left lowers the voltage. And "hoch" + Down: "mittel",
// its meter level and marker, the focus staying on "mittel".
TEST_F(RealInput, TabAndArrowKeysThroughBothRadioGroups)
{
    form->Button6->Click();
    form->Button4->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Button4->hasFocus(); }, Patience));
    Press("Tab");
    ASSERT_EQ(Focused(), "RadioButton4");
    Press("Down");
    EXPECT_TRUE(form->RadioButton5->Checked());
    EXPECT_EQ(Count(form->Trace, "RadioButton5Click"), 1);
    EXPECT_EQ(Focused(), "ScrollBar2");
    Press("Left");
    EXPECT_EQ(form->ScrollBar2->Position(), 53);
    EXPECT_EQ(form->Edit3->text(), "53");

    form->RadioButton4->SetChecked(true);
    form->ScrollBar2->SetPosition(54);
    form->Button3->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Button3->hasFocus(); }, Patience));
    Press("Tab");  // Edit2
    Press("Tab");
    ASSERT_EQ(Focused(), "RadioButton3");
    Press("Down");
    EXPECT_TRUE(form->RadioButton2->Checked());
    EXPECT_EQ(form->ProgressBar1->Position(), 9);
    EXPECT_EQ(form->Panel3->y(), 507);
    EXPECT_EQ(Focused(), "RadioButton2");
}

// The inner potential through the right-click menu and its dialog, with the
// real mouse and keyboard: "Nickel (Literatur)" and OK, and the window says it.
TEST_F(RealInput, TheInnerPotentialFromTheContextMenu)
{
    ClickOn(form->Button6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Panel7->isVisible(); }, Patience));
    ClickOn(form->PaintBox2, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ContextMenu->isVisible(); }, Patience));
    // From the end of the menu: "Raumgitter und inneres Potential", then
    // "Inneres Potential …".
    Press("Up");
    Press("Up");
    Press("Return");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->InnerPotentialDialog && form->InnerPotentialDialog->isActiveWindow(); },
                                Patience));
    Press("alt+n");
    auto* value = form->InnerPotentialDialog->findChild<QDoubleSpinBox*>("InnerPotentialValue");
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return value->value() == 12.9; }, Patience)) << value->value();
    // Return only once Alt is up again: Alt+Return is no OK.
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::queryKeyboardModifiers() == Qt::NoModifier; }, Patience));
    Press("Return");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->InnerPotential() == 129; }, Patience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->InnerPotentialDialog == nullptr; }, Patience));
    EXPECT_TRUE(form->InnerPotentialLabel->isVisible());
    EXPECT_EQ(form->InnerPotentialLabel->text(), QString::fromUtf8("Inneres Potential V₀ = 12,9 V"));
    EXPECT_EQ(form->Edit2->text(), "9.392");  // the surface grating, as before
}

TEST_F(RealInput, MinimiseAndRestoreRunNothing)
{
    form->Trace.clear();
    const QString id = QString::number(form->winId());
    XDoTool({"windowminimize", "--sync", id});
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isMinimized() && !form->isActiveWindow(); }, Patience))
        << "the window was not minimised";
    XDoTool({"windowactivate", "--sync", id});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isMinimized() && form->isActiveWindow(); }, Patience))
        << "the window was not restored";
    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(form->Trace, toolkit::TStringList{});
}

// The screen as the user sees it, in the coordinates of the window's client
// area (the panels' frame of reference).
class Screen {
public:
    explicit Screen(TForm1Desktop& form)
        : image_(QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32)),
          origin_(form.ClientArea()->mapToGlobal(QPoint(0, 0)))
    {
    }
    QRgb At(int x, int y) const { return image_.pixel(origin_.x() + x, origin_.y() + y); }

private:
    QImage image_;
    QPoint origin_;
};

TEST_F(RealInput, CharacteristicPixelsOfTheScreen)
{
    const QRgb grey = qRgb(128, 128, 128), purple = qRgb(60, 0, 60), teal = qRgb(36, 72, 74);
    {
        const Screen start(*form);
        EXPECT_EQ(start.At(2, 2), grey);        // the margin above and left of the panels
        EXPECT_EQ(start.At(1020, 300), grey);   // right of the panels
        EXPECT_EQ(start.At(500, 702), grey);    // below them
        EXPECT_EQ(start.At(10, 690), purple);   // the info panel
        EXPECT_EQ(start.At(4 + 6 + 500, 4 + 6 + 2), qRgb(255, 255, 255));  // the info page's paper
    }
    ClickOn(form->Button6);
    // The simulation is on the screen once its panel colour shows where the
    // info page was.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Screen(*form).At(100, 300) == teal; }, Patience));
    const Screen simulation(*form);
    EXPECT_EQ(simulation.At(100, 300), teal);             // Panel2
    EXPECT_EQ(simulation.At(100, 30), purple);            // Panel6, the angle strip
    EXPECT_EQ(simulation.At(10, 690), purple);            // Panel1
    EXPECT_EQ(simulation.At(878 + 10, 300), purple);      // Panel4
    EXPECT_EQ(simulation.At(876, 300), grey);             // the gap between Panel2 and Panel4
    EXPECT_EQ(simulation.At(4 + 532, 600 + 50), qRgb(212, 212, 212));  // separator Shape2
    EXPECT_EQ(simulation.At(4 + 720, 600 + 50), qRgb(212, 212, 212));  // separator Shape3
    EXPECT_EQ(simulation.At(878 + 68, 4 + 328), qRgb(255, 255, 255)); // marker at level 188
    EXPECT_EQ(simulation.At(878 + 68, 4 + 500), qRgb(255, 0, 0));     // the bar
    EXPECT_EQ(simulation.At(878 + 68, 4 + 200), grey);                // the meter above it
    EXPECT_EQ(simulation.At(4 + 384 + 1, 4 + 488 + 1), teal);         // the crystal picture's background
    EXPECT_NE(simulation.At(4 + 384 + 62, 4 + 488 + 50), teal);       // the block
    EXPECT_EQ(simulation.At(4 + 440, 4 + 52 + 300), qRgb(255, 255, 0)); // the gun's beam
}

TEST_F(RealInput, AltF4Closes)
{
    XDoTool({"key", "alt+F4"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, Patience));
}

}  // namespace
