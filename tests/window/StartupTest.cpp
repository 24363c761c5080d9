/*
 * Checks the main window from construction to first activation: which handlers run, what the
 * readouts then show, and whether each control matches the layout table. The plain tests build
 * their own form and never show it, so they see the state before activation. The fixture tests
 * start with a form that is already shown and active, its trace filled by that start.
 */
#include "WindowFixture.h"

#include "FormLayout.h"

#include <QTimer>

namespace {

TEST(StartupTest, BuildingTheWindowRunsOnlyFormCreate)
{
    TForm1Desktop form(true);
    EXPECT_EQ(form.Trace, toolkit::TStringList{"FormCreate"});
    // FormCreate wrote the readouts of the initial positions and computed nothing.
    EXPECT_EQ(form.Edit1->text(), "50.7");
    EXPECT_EQ(form.Edit5->text(), "0");
    EXPECT_EQ(form.Edit3->text(), "54");
    EXPECT_EQ(form.Edit4->text(), "166.90");
    EXPECT_EQ(form.Edit2->text(), "");
    EXPECT_EQ(form.Model().AtomCount, 0);
    EXPECT_EQ(form.ProgressBar1->Position(), 40);
    // Not yet tied to PeakLevel: a marker placed for level 0 would stand at 516 - 0 = 516.
    EXPECT_EQ(form.Panel3->y(), 424);
    EXPECT_EQ(form.PeakLevel, 0);
    EXPECT_EQ(form.Sensitivity, 100.0);
    EXPECT_EQ(form.Apparatus.OutlineLift, 48);
    EXPECT_TRUE(form.RadioButton4->Checked());
    EXPECT_TRUE(form.RadioButton3->Checked());
    // The form is never shown, so isVisible() would be false for both; isVisibleTo asks whether
    // the control would appear along with the form.
    EXPECT_FALSE(form.Button5->isVisibleTo(&form));
    EXPECT_TRUE(form.Panel7->isVisibleTo(&form));
}

TEST(StartupTest, EveryControlStandsWhereTheDefinitionPutsIt)
{
    TForm1Desktop form;
    int count = 0;
    for (const auto& def : layout::Controls) {
        const QString name = QString::fromUtf8(def.name.data(), int(def.name.size()));
        auto* control = form.findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << def.name;
        ++count;
        // Controls directly on the form get an empty name here, which skips the parent check.
        const QString parent = def.parent == "Form1" ? QString() : QString::fromUtf8(def.parent.data(), int(def.parent.size()));
        if (!parent.isEmpty()) {
            EXPECT_EQ(control->parentWidget()->objectName(), parent) << def.name;
        }
        EXPECT_EQ(control->pos(), QPoint(def.left, def.top)) << def.name;
        // Labels take the size of their text; everything else keeps its own.
        if (!qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(control->size(), QSize(def.width, def.height)) << def.name;
        } else {
            EXPECT_LE(control->width(), def.width + 1) << def.name << " is wider than designed";
        }
    }
    // Without this, an empty or shortened table would pass the loop unnoticed.
    EXPECT_EQ(count, 44);
    EXPECT_EQ(form.windowTitle(), "Elektronenbeugung am Nickel-Kristall nach Brannvik und Seltmoor");
    EXPECT_EQ(form.Button1->text(), QString::fromUtf8("β = α"));
    EXPECT_EQ(form.Label11->text(), QString::fromUtf8("λ"));
}

TEST_F(WindowTest, FirstActivationBuildsDrawsAndComputesBeneathTheInfoPanel)
{
    EXPECT_EQ(form->Trace, (toolkit::TStringList{"FormCreate", "FormActivate", "BuildLattice", "DrawApparatus", "ComputeIntensity"}));
    EXPECT_EQ(form->Edit2->text(), "9.392");
    EXPECT_EQ(form->ProgressBar1->Position(), 188);
    // The marker's row is 516 minus the level: 516 - 188 = 328.
    EXPECT_EQ(MarkerTop(), 328);
    EXPECT_EQ(form->PeakLevel, 188);
    EXPECT_TRUE(form->Panel7->isVisible());
    EXPECT_EQ(Focused(), "ScrollBar3");
}

TEST_F(WindowTest, ActivationRunsOnlyOnce)
{
    // Drops the entries left by the activation in SetUp, so the final check sees later handlers
    // alone.
    TakeTrace();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isMinimized(); }, 20000));
    form->showNormal();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isMinimized() && form->isActiveWindow(); }, 20000));
    // Whatever the platform posted meanwhile has been delivered once a
    // zero-time timer, queued after it, has fired.
    bool flushed = false;
    QTimer::singleShot(0, [&] { flushed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return flushed; }, 20000));
    EXPECT_EQ(TakeTrace(), toolkit::TStringList{});
}

TEST(StartupTest, ReadoutsUseTheUsersDecimalSeparator)
{
    // The default locale must change before the form is built and go back right after, or later
    // tests would read commas. The comma in Edit2, filled after the reset, shows that the form
    // keeps the locale it was built under.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TForm1Desktop form;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(form.Edit4->text(), "166,90");
    EXPECT_EQ(form.Edit1->text(), "50,7");
    // Called directly, as this form is never shown and gets no activation.
    form.FormActivate(&form);
    EXPECT_EQ(form.Edit2->text(), "9,392");
}

}  // namespace
