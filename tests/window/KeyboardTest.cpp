/*
 * Sends key presses to the form's controls and checks the positions, selection, focus and trace
 * that result. Press and TabCycle look up the focused widget before each key, so a handler that
 * moves the focus also decides where the next key goes. Tests that compare traces empty the trace
 * just before the key, so that only the key's own handlers are counted.
 */
#include "WindowFixture.h"

namespace {

// ASSERT_NE returns only from this helper: without a focused widget the failure is recorded, no
// key is sent, and the calling test carries on.
void Press(Qt::Key key)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key);
}

TEST_F(WindowTest, LeftArrowAtStartSwitchesToTheSpaceLatticeBeneathTheInfoPanel)
{
    ASSERT_EQ(Focused(), "ScrollBar3");
    // The step from 90 to 89 means an incidence of 90 - 89 = 1 degree. It also selects
    // RadioButton5 and moves the focus to ScrollBar2, which is why the same key next lowers the
    // voltage from 54 to 53.
    Press(Qt::Key_Left);
    EXPECT_EQ(form->ScrollBar3->Position(), 89);
    EXPECT_EQ(form->Edit5->text(), "1");
    EXPECT_TRUE(form->RadioButton5->Checked());
    EXPECT_EQ(Focused(), "ScrollBar2");
    EXPECT_TRUE(form->Panel7->isVisible());
    Press(Qt::Key_Left);  // now the voltage
    EXPECT_EQ(form->ScrollBar2->Position(), 53);
    EXPECT_EQ(form->Edit3->text(), "53");
}

// The radio groups' arrow keys without a window manager (the X11 tests press
// the real keys through the whole table): a hidden or disabled button is
// passed over, and the handler's focus move stands.
TEST_F(WindowTest, ArrowKeysInARadioGroupSkipButtonsThatCannotTakeTheFocus)
{
    form->RadioButton1->setEnabled(false);
    form->RadioButton3->setFocus();
    TakeTrace();
    Press(Qt::Key_Up);  // past the disabled "niedrig", round to "mittel"
    EXPECT_TRUE(form->RadioButton2->Checked());
    EXPECT_EQ(Focused(), "RadioButton2");
    EXPECT_EQ(TakeTrace(), (toolkit::TStringList{"RadioButton2Click", "ComputeIntensity", "Button3Click"}));
    // With one of the three buttons disabled, two remain, so Down leads back to where Up came
    // from.
    Press(Qt::Key_Down);
    EXPECT_TRUE(form->RadioButton3->Checked());
    EXPECT_EQ(TakeTrace(), (toolkit::TStringList{"RadioButton3Click", "ComputeIntensity", "Button3Click"}));

    form->RadioButton4->setFocus();
    Press(Qt::Key_Down);
    EXPECT_TRUE(form->RadioButton5->Checked());
    // The click handler sends the focus on to ScrollBar2, and the arrow key handling must not
    // fetch it back to the button.
    EXPECT_EQ(Focused(), "ScrollBar2");
    EXPECT_EQ(Count(TakeTrace(), "RadioButton5Click"), 1);

    form->RadioButton4->setVisible(false);
    form->RadioButton5->setFocus();
    Press(Qt::Key_Down);  // the group has no other button: nothing happens
    EXPECT_TRUE(form->RadioButton5->Checked());
    EXPECT_EQ(Focused(), "RadioButton5");
    EXPECT_EQ(TakeTrace(), toolkit::TStringList{});
}

TEST_F(WindowTest, ScrollBarKeys)
{
    // The rows cover single steps, pages and both ends. A page is 10 on ScrollBar1 but 1 on the
    // other two, and a page past the end is clamped: 895 + 10 stops at 900.
    struct Case {
        toolkit::TScrollBar* bar;
        int from;
        Qt::Key key;
        int to;
    } const cases[] = {
        {form->ScrollBar1, 507, Qt::Key_PageDown, 517}, {form->ScrollBar1, 895, Qt::Key_PageDown, 900},
        {form->ScrollBar1, 900, Qt::Key_PageDown, 900}, {form->ScrollBar1, 507, Qt::Key_PageUp, 497},
        {form->ScrollBar1, 507, Qt::Key_Right, 508},    {form->ScrollBar1, 507, Qt::Key_Left, 506},
        {form->ScrollBar1, 507, Qt::Key_Down, 508},     {form->ScrollBar1, 507, Qt::Key_Up, 506},
        {form->ScrollBar1, 507, Qt::Key_Home, -900},    {form->ScrollBar1, 507, Qt::Key_End, 900},
        {form->ScrollBar2, 54, Qt::Key_PageDown, 55},   {form->ScrollBar2, 54, Qt::Key_PageUp, 53},
        {form->ScrollBar2, 8, Qt::Key_Left, 8},         {form->ScrollBar3, 40, Qt::Key_PageUp, 39},
        {form->ScrollBar3, 40, Qt::Key_End, 90},
    };
    for (const auto& c : cases) {
        c.bar->SetPosition(c.from);
        // SetPosition runs the change handlers too, so their entries are dropped before the key is
        // sent.
        form->Trace.clear();
        QTest::keyClick(c.bar, c.key);
        EXPECT_EQ(c.bar->Position(), c.to) << c.bar->objectName().toStdString() << " from " << c.from;
        if (c.from == c.to) {
            EXPECT_TRUE(form->Trace.empty()) << "a step beyond the end runs nothing";
        }
    }
}

// Notes the focused control before each Tab, so the starting control comes first and the last
// press goes unrecorded. If the focus is lost, the list ends early.
QStringList TabCycle(int presses)
{
    QStringList visited;
    for (int n = 0; n < presses; ++n) {
        visited << WindowTest::Focused();
        QWidget* target = QApplication::focusWidget();
        if (!target)
            break;
        QTest::keyClick(target, Qt::Key_Tab);
    }
    return visited;
}

}  // namespace

using TabOrder = WindowTest;

TEST_F(TabOrder, VisitsTheControlsInTheirOrder)
{
    const QStringList withInfo = {"ScrollBar3", "Edit5", "Edit1", "ScrollBar1", "Button1", "Button3", "Edit2",
                                  "RadioButton3", "ScrollBar2", "Edit3", "Edit4", "Button2", "Button4",
                                  "RadioButton4", "Button6", "ScrollBar3"};
    // ScrollBar3 stands at both ends of the list: 16 presses record 15 different stops and the
    // return to the first.
    EXPECT_EQ(TabCycle(withInfo.size()), withInfo);

    form->Button6->click();
    form->ScrollBar3->setFocus();
    QStringList without = withInfo;
    without.removeAll("Button6");
    EXPECT_EQ(TabCycle(without.size()), without);

    // The selected button of a group is its tab stop.
    form->RadioButton1->click();
    form->RadioButton5->click();
    // Clicking RadioButton5 may leave the focus on ScrollBar2, so the round is started again from
    // ScrollBar3.
    form->ScrollBar3->setFocus();
    const QStringList visited = TabCycle(without.size());
    EXPECT_TRUE(visited.contains("RadioButton1"));
    EXPECT_TRUE(visited.contains("RadioButton5"));
    EXPECT_FALSE(visited.contains("RadioButton3"));
    EXPECT_FALSE(visited.contains("RadioButton4"));
    EXPECT_FALSE(visited.contains("Button5"));
}
