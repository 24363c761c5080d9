// "Karte" in the curve window: "Abbrechen" holds until the map is asked for
// again, the status says what the picture holds, and a new incidence while
// the map is shown starts its map without the window waiting for the last
// one's workers.
#include "CurveWindow.h"
#include "MapView.h"
#include "WindowFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace beugung {
namespace {

class MapRulesTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        curves = std::make_unique<CurveWindow>(*form);
        curves->ShowCurveWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(curves.get()));
    }
    void TearDown() override { curves.reset(); }

    QString Status() const { return curves->Status->text(); }
    // The space lattice: a map that takes long enough to be cancelled.
    void ShowSlowMap()
    {
        form->RadioButton5->SetChecked(true);
        curves->MapButton->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return curves->Map->completedLevels() >= 1; }, 60000));
        ASSERT_TRUE(curves->Map->computing());
    }

    std::unique_ptr<CurveWindow> curves;
};

TEST_F(MapRulesTest, AbbrechenHoldsUntilTheMapIsAskedForAgain)
{
    ShowSlowMap();
    curves->CancelButton->click();
    ASSERT_FALSE(curves->Map->computing());
    const std::size_t held = curves->Map->pointsDone();
    ASSERT_LT(held, curves->Map->pointsTotal());
    EXPECT_EQ(Status(), QStringLiteral("Karte abgebrochen"));
    // Readings go on: the map stays as it was, and so does what the status
    // says of it, also after the refresh of the readings.
    for (int step = 0; step < 3; ++step)
        form->ScrollBar2->SetPosition(form->ScrollBar2->Position() + 1);
    // The refresh has taken them in once "Reihe" names their count.
    const std::vector<std::string> names = curves->Session().SeriesNames();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return curves->SeriesBox->itemText(curves->SeriesBox->count() - 1).toStdString() == names.back(); },
        5000));
    EXPECT_FALSE(curves->Map->computing());
    EXPECT_EQ(curves->Map->pointsDone(), held);
    EXPECT_EQ(Status(), QStringLiteral("Karte abgebrochen"));
    EXPECT_FALSE(curves->CancelButton->isEnabled());

    // "Karte" off and on asks for it again: it computes to its end, and the
    // status no longer speaks of a cancel.
    curves->MapButton->click();
    curves->MapButton->click();
    EXPECT_TRUE(curves->Map->computing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->Map->computing(); }, 120000));
    EXPECT_EQ(curves->Map->pointsDone(), curves->Map->pointsTotal());
    EXPECT_EQ(Status().toStdString(), curves->Session().CountText());
}

TEST_F(MapRulesTest, AnIncidenceKeyStartsItsMapAndTheOldOneEnds)
{
    ShowSlowMap();
    // Each key a new map: the picture is the new incidence's at once, and
    // only the last one asked for is computed.
    for (int incidence = 5; incidence <= 9; ++incidence) {
        form->ScrollBar3->SetPosition(ScrollPosition(IncidenceSetting, incidence));
        ASSERT_EQ(curves->Map->grid().incidence, incidence);
        EXPECT_TRUE(curves->Map->computing());
        EXPECT_EQ(curves->Map->pointsDone(), 0u);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->Map->pointsDone() > 0; }, 60000));
    EXPECT_EQ(curves->Map->grid().incidence, 9);
    // Cancelled before or after its first points: held, and said so.
    curves->CancelButton->click();
    EXPECT_FALSE(curves->Map->computing());
    EXPECT_EQ(Status(), QStringLiteral("Karte abgebrochen"));
}

}  // namespace
}  // namespace beugung
