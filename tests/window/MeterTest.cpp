/*
 * Follows one reading through the meter: Edit2 shows the intensity, ProgressBar1 the level from 0
 * to 440, and the marker the highest level since the last reset, its top at 516 - PeakLevel.
 * Scroll bar changes can only raise the marker, while Button3 and the sensitivity buttons set it
 * to the present level.
 */
#include "WindowFixture.h"

namespace {

TEST_F(WindowTest, SensitivityMovesTheMarkerThroughTheReset)
{
    form->RadioButton2->click();  // mittel
    EXPECT_EQ(form->ProgressBar1->Position(), 9);
    // The click includes the reset, so the marker drops to 516 - 9 = 507; without it the old peak
    // would hold it at 328.
    EXPECT_EQ(MarkerTop(), 507);
    EXPECT_EQ(form->PeakLevel, 9);
    EXPECT_EQ(form->Edit2->text(), "9.392");

    form->RadioButton1->click();  // niedrig: x = 0.94
    // The level is rounded, so 0.94 still shows as 1.
    EXPECT_EQ(form->ProgressBar1->Position(), 1);
    EXPECT_EQ(MarkerTop(), 515);

    form->RadioButton3->click();  // hoch again
    EXPECT_EQ(form->ProgressBar1->Position(), 188);
    EXPECT_EQ(MarkerTop(), 328);
}

TEST_F(WindowTest, MarkerKeepsTheHighestLevelUntilReset)
{
    form->ScrollBar2->SetPosition(8);  // a weak signal: "0.014"
    EXPECT_EQ(form->Edit2->text(), "0.014");
    EXPECT_LT(form->ProgressBar1->Position(), 188);
    EXPECT_EQ(MarkerTop(), 328);  // stays at the peak
    form->Button3->click();
    EXPECT_EQ(form->PeakLevel, form->ProgressBar1->Position());
    EXPECT_EQ(MarkerTop(), 516 - form->ProgressBar1->Position());
}

TEST_F(WindowTest, ALevelAboveTheRangeFillsTheMeter)
{
    // Mirror positions at 40 degrees in the space lattice, 62 V: "1734.646",
    // far above full scale at "hoch".
    form->ScrollBar3->SetPosition(50);
    // Incidence and detector both stand at 40 degrees now.
    form->ScrollBar1->SetPosition(400);
    form->ScrollBar2->SetPosition(62);
    EXPECT_EQ(form->Edit2->text(), "1734.646");
    EXPECT_EQ(form->ProgressBar1->Position(), 440);
    EXPECT_EQ(form->PeakLevel, 440);
    EXPECT_EQ(MarkerTop(), 76);
}

TEST_F(WindowTest, ZeroIntensityEmptiesTheBar)
{
    form->ScrollBar2->SetPosition(640);  // "0.000"
    EXPECT_EQ(form->ProgressBar1->Position(), 0);
    EXPECT_EQ(form->ProgressBar1->BarHeight(), 0);
    // An empty bar does not lower the marker: it keeps 516 - 188 until the reset below.
    EXPECT_EQ(MarkerTop(), 328);
    form->Button3->click();
    EXPECT_EQ(MarkerTop(), 516);
}

}  // namespace
