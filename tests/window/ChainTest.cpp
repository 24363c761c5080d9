#include "WindowFixture.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>

#include <fstream>
#include <string>

namespace {

using Steps = toolkit::TStringList;

// One step of a row of chains.json on the desktop window: the same calls a
// user's action ends in (a hidden button is clicked from code). A failure
// here is fatal only to this function; the caller wraps it in
// ASSERT_NO_FATAL_FAILURE, so that the test stops at the broken step instead
// of running the rest of the table on a window in an unknown state.
void Perform(TForm1Desktop& form, const nlohmann::json& step)
{
    const std::string what = step.at(0).get<std::string>();
    if (what == "clearTrace") {
        form.Trace.clear();
        return;
    }
    const QString name = QString::fromStdString(step.at(1).get<std::string>());
    if (what == "set") {
        auto* bar = form.findChild<toolkit::TScrollBar*>(name);
        ASSERT_NE(bar, nullptr) << name.toStdString();
        bar->SetPosition(step.at(2).get<int>());
    } else if (what == "click") {
        auto* button = form.findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    } else if (what == "type") {
        auto* edit = form.findChild<toolkit::TEdit*>(name);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        QTest::keyClicks(edit, QString::fromStdString(step.at(2).get<std::string>()));
    } else if (what == "enter") {
        auto* edit = form.findChild<toolkit::TEdit*>(name);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(step.at(2).get<std::string>()));
        QTest::keyClick(edit, Qt::Key_Return);
    } else {
        FAIL() << "unknown step " << what;
    }
}

TEST_F(WindowTest, EachUserActionRunsItsChain)
{
    std::ifstream file(BEUGUNG_CHAINS_FILE);
    ASSERT_TRUE(file) << BEUGUNG_CHAINS_FILE;
    const nlohmann::json table = nlohmann::json::parse(file);
    ASSERT_GE(table.at("rows").size(), 10u);
    TakeTrace();
    for (const auto& row : table.at("rows")) {
        const std::string action = row.at("action").get<std::string>();
        for (const auto& step : row.at("steps"))
            ASSERT_NO_FATAL_FAILURE(Perform(*form, step)) << action << ": " << step.dump();
        Steps chain;
        for (const auto& name : row.at("trace"))
            chain.push_back(name.get<std::string>());
        EXPECT_EQ(TakeTrace(), chain) << action;
    }
}

TEST_F(WindowTest, SwitchingTheLatticeByIncidenceComputesWithTheNewSource)
{
    form->ScrollBar3->SetPosition(89);
    EXPECT_TRUE(form->RadioButton5->Checked());
    EXPECT_FALSE(form->RadioButton4->Checked());
    EXPECT_EQ(form->Edit5->text(), "1");
    EXPECT_EQ(form->Edit2->text(), Expected(false, 89, 507, 54));
    EXPECT_EQ(Focused(), "ScrollBar2");
    // The marker was reset inside the chain and the second computation left it.
    EXPECT_EQ(form->PeakLevel, form->ProgressBar1->Position());

    const int peak = form->PeakLevel;
    TakeTrace();
    form->ScrollBar3->SetPosition(88);
    EXPECT_EQ(Count(TakeTrace(), "BuildLattice"), 0);
    EXPECT_GE(form->PeakLevel, peak);  // no reset: the marker only rises
}

TEST_F(WindowTest, MirrorButtonSetsTheDetectorToTheIncidence)
{
    form->ScrollBar3->SetPosition(40);  // incidence 50 degrees
    form->Button1->click();
    EXPECT_EQ(form->ScrollBar1->Position(), 500);
    EXPECT_EQ(form->Edit1->text(), "50");
    EXPECT_EQ(Focused(), "ScrollBar2");
    EXPECT_EQ(form->Edit2->text(), Expected(false, 40, 500, 54));
}

TEST_F(WindowTest, CrystalModeByHandHoldsUntilTheIncidenceMoves)
{
    form->ScrollBar3->SetPosition(60);  // incidence 30: space lattice
    form->RadioButton4->click();        // the reflection grating at oblique incidence
    EXPECT_TRUE(form->RadioButton4->Checked());
    EXPECT_EQ(form->Edit2->text(), Expected(true, 60, 507, 54));
    EXPECT_EQ(Focused(), "ScrollBar2");
    TakeTrace();
    form->ScrollBar3->SetPosition(61);
    EXPECT_TRUE(form->RadioButton5->Checked());
    EXPECT_EQ(Count(TakeTrace(), "BuildLattice"), 1);
    EXPECT_EQ(form->Edit2->text(), Expected(false, 61, 507, 54));
}

TEST_F(WindowTest, SensitivityChangeKeepsTheFocusOnTheRadioButton)
{
    form->RadioButton1->setFocus();
    form->RadioButton1->click();
    EXPECT_EQ(Focused(), "RadioButton1");
    EXPECT_EQ(form->Sensitivity, 0.5);
}

TEST_F(WindowTest, TypedTextStaysUntilTheReadoutIsWritten)
{
    form->Edit1->setFocus();
    form->Edit1->selectAll();
    QTest::keyClicks(form->Edit1, "abc");
    form->ScrollBar2->SetPosition(60);
    EXPECT_EQ(form->Edit1->text(), "abc");
    EXPECT_EQ(form->Edit3->text(), "60");
    form->ScrollBar1->SetPosition(506);
    EXPECT_EQ(form->Edit1->text(), "50.6");
}

TEST_F(WindowTest, FirstOrderVoltageWithNoAnswerChangesNothing)
{
    form->ScrollBar1->SetPosition(0);
    form->ScrollBar2->SetPosition(100);
    TakeTrace();
    form->Button5->Click();
    EXPECT_EQ(TakeTrace(), toolkit::TStringList{"Button5Click"});
    EXPECT_EQ(form->ScrollBar2->Position(), 100);

    form->ScrollBar1->SetPosition(100);  // 10 degrees: 1071 V, bounded to 640
    form->Button5->Click();
    EXPECT_EQ(form->ScrollBar2->Position(), 640);
    form->ScrollBar1->SetPosition(507);
    form->Button5->Click();
    EXPECT_EQ(form->ScrollBar2->Position(), 54);
}

TEST_F(WindowTest, EndClosesTheWindow)
{
    form->Button2->click();
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
