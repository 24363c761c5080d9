// The window under a real X server with a window manager: activation by the
// window manager, real key presses and mouse clicks through the X test
// extension (xdotool), Alt+F4.
#include "Unit1.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void XDoTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(tool.waitForFinished(10000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

QString Focused()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// Clicks the middle of a control with the real mouse.
void ClickOn(QWidget* control)
{
    const QPoint centre = control->mapToGlobal(control->rect().center());
    XDoTool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
}

class RealInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>(true);
        ShowMainWindow(*form);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Trace.contains("FormActivate"); }, 10000))
            << "the window manager never activated the window";
        QTest::qWait(300);  // let the maximised geometry settle
    }
    std::unique_ptr<TForm1> form;
};

TEST_F(RealInput, StartsMaximisedWithTheFocusUnderTheInfoPanel)
{
    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(form->Trace.count("FormActivate"), 1);
    EXPECT_EQ(form->Edit2->text(), "9.392");
    EXPECT_TRUE(form->Panel7->isVisible());
    EXPECT_EQ(Focused(), "ScrollBar3");
}

TEST_F(RealInput, ArrowKeysBeneathTheInfoPanelThenZurSimulation)
{
    XDoTool({"key", "--delay", "50", "Left"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ScrollBar3->Position() == 89; }, 5000));
    EXPECT_TRUE(form->RadioButton5->Checked());
    EXPECT_EQ(form->Edit5->text(), "1");
    EXPECT_EQ(Focused(), "ScrollBar2");

    XDoTool({"key", "--delay", "50", "Left"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ScrollBar2->Position() == 53; }, 5000));
    EXPECT_EQ(form->Edit3->text(), "53");

    ClickOn(form->Button6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Panel7->isVisible(); }, 5000));
    EXPECT_EQ(form->Trace.count("FormActivate"), 1);
}

TEST_F(RealInput, MouseOnTheControls)
{
    ClickOn(form->Button6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Panel7->isVisible(); }, 5000));
    ClickOn(form->RadioButton2);  // mittel
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Sensitivity == 5.0; }, 5000));
    EXPECT_EQ(form->ProgressBar1->Position(), 9);
    EXPECT_EQ(form->Panel3->y(), 507);
    EXPECT_EQ(Focused(), "RadioButton2");

    ClickOn(form->Button1);  // β = α at normal incidence: detector to 0
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ScrollBar1->Position() == 0; }, 5000));
    EXPECT_EQ(Focused(), "ScrollBar2");

    ClickOn(form->Button4);  // Info
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Panel7->isVisible(); }, 5000));
}

TEST_F(RealInput, MinimiseAndRestoreRunNothing)
{
    form->Trace.clear();
    const QString id = QString::number(form->winId());
    XDoTool({"windowminimize", "--sync", id});
    QTest::qWait(300);
    XDoTool({"windowactivate", "--sync", id});
    QTest::qWait(300);
    EXPECT_EQ(form->Trace, QStringList{});
}

TEST_F(RealInput, AltF4Closes)
{
    XDoTool({"key", "alt+F4"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 5000));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
