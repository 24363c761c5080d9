#include "WindowFixture.h"

#include <functional>

namespace {

using Steps = QStringList;

TEST_F(WindowTest, EachUserActionRunsItsChain)
{
    struct Case {
        const char* action;
        std::function<void(TForm1&)> act;
        Steps chain;
    };
    const Case cases[] = {
        {"voltage to 60", [](TForm1& f) { f.ScrollBar2->SetPosition(60); },
         {"ScrollBar2Change", "ComputeIntensity"}},
        {"detector to 400", [](TForm1& f) { f.ScrollBar1->SetPosition(400); },
         {"ScrollBar1Change", "DrawApparatus", "ComputeIntensity"}},
        {"incidence 90 -> 89 switches to the space lattice", [](TForm1& f) { f.ScrollBar3->SetPosition(89); },
         {"ScrollBar3Change", "RadioButton5Click", "BuildLattice", "ComputeIntensity", "Button3Click",
          "DrawApparatus", "ComputeIntensity"}},
        {"incidence 89 -> 88 keeps the lattice", [](TForm1& f) { f.ScrollBar3->SetPosition(88); },
         {"ScrollBar3Change", "DrawApparatus", "ComputeIntensity"}},
        {"incidence back to 90 switches to the surface", [](TForm1& f) { f.ScrollBar3->SetPosition(90); },
         {"ScrollBar3Change", "RadioButton4Click", "BuildLattice", "ComputeIntensity", "Button3Click",
          "DrawApparatus", "ComputeIntensity"}},
        {"the position it already has", [](TForm1& f) { f.ScrollBar3->SetPosition(90); }, {}},
        {"beyond the end", [](TForm1& f) { f.ScrollBar3->SetPosition(95); }, {}},
        {"b = a at normal incidence", [](TForm1& f) { f.Button1->click(); },
         {"Button1Click", "ScrollBar1Change", "DrawApparatus", "ComputeIntensity"}},
        {"b = a again", [](TForm1& f) { f.Button1->click(); }, {"Button1Click"}},
        {"space lattice chosen by hand", [](TForm1& f) { f.RadioButton5->click(); },
         {"RadioButton5Click", "BuildLattice", "ComputeIntensity", "Button3Click"}},
        {"the selected button again", [](TForm1& f) { f.RadioButton5->click(); }, {}},
        {"sensitivity mittel", [](TForm1& f) { f.RadioButton2->click(); },
         {"RadioButton2Click", "ComputeIntensity", "Button3Click"}},
        {"reset marker", [](TForm1& f) { f.Button3->click(); }, {"Button3Click"}},
        {"info", [](TForm1& f) { f.Button4->click(); }, {"Button4Click"}},
        {"zur Simulation", [](TForm1& f) { f.Button6->click(); }, {"Button6Click", "DrawApparatus"}},
        {"typing into a readout", [](TForm1& f) { QTest::keyClicks(f.Edit2, "123"); }, {}},
        {"first-order voltage at detector 0 (hidden button)", [](TForm1& f) { f.Button5->Click(); },
         {"Button5Click"}},
        {"first-order voltage at 40 degrees", [](TForm1& f) {
             f.ScrollBar1->SetPosition(400);
             f.Trace.clear();
             f.Button5->Click();
         },
         {"Button5Click", "ScrollBar2Change", "ComputeIntensity"}},
    };
    TakeTrace();
    for (const auto& c : cases) {
        c.act(*form);
        EXPECT_EQ(TakeTrace(), c.chain) << c.action;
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
    EXPECT_EQ(TakeTrace().count("BuildLattice"), 0);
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
    EXPECT_EQ(TakeTrace().count("BuildLattice"), 1);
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
    EXPECT_EQ(TakeTrace(), QStringList{"Button5Click"});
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
