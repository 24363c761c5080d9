// The map widget offscreen: it fills coarse to fine while the event loop
// runs, can be cancelled, and a click reports the setting under the cursor.
#include "MapView.h"

#include "MeanIntensity.h"
#include "PreparedModel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace beugung {
namespace {

bool AnyMissing(const std::vector<double>& values)
{
    return std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); });
}

TEST(MapViewTest, FillsCoarseToFineAndEndsWithEveryPoint)
{
    MapView view;
    view.resize(800, 600);
    view.show();
    QSignalSpy progressed(&view, &MapView::progressed);
    QSignalSpy finished(&view, &MapView::finished);
    map::MapGrid grid;
    grid.incidence = 10;
    grid.surfaceOnly = false;
    grid.voltage = {8, 640, 4};
    view.showMap(grid);
    EXPECT_TRUE(view.computing());
    EXPECT_TRUE(AnyMissing(view.shownValues()));

    // The first level shows a picture without gaps long before the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !AnyMissing(view.shownValues()); }, 60000));
    EXPECT_LT(view.pointsDone(), view.pointsTotal());
    EXPECT_GE(view.completedLevels(), 1);
    const QImage coarse = view.grab().toImage();

    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 120000));
    EXPECT_FALSE(view.computing());
    EXPECT_EQ(view.pointsDone(), view.pointsTotal());
    EXPECT_EQ(view.completedLevels(), map::LevelCount);
    // The points came in several steps, the last one complete.
    ASSERT_GE(progressed.count(), 3);
    qulonglong last = 0;
    for (const QList<QVariant>& signal : progressed) {
        EXPECT_GT(signal.at(0).toULongLong(), last);
        last = signal.at(0).toULongLong();
    }
    EXPECT_EQ(last, view.pointsTotal());
    // The finished picture shows MeanIntensity at its points and differs
    // from the coarse one.
    const std::vector<double>& values = view.shownValues();
    for (const auto& [row, column] : {std::pair{0, 0}, std::pair{13, 121}, std::pair{158, 180}}) {
        const auto model = Prepared({false, 80, grid.detector.at(column), 0});
        const double expected = MeanIntensity(*model, grid.voltage.at(row));
        EXPECT_NEAR(values[static_cast<std::size_t>(column) * grid.voltage.count() + row], expected, 1e-9 * expected);
    }
    EXPECT_NE(view.grab().toImage(), coarse);
}

TEST(MapViewTest, ClickReportsTheSettingUnderTheCursor)
{
    MapView view;
    view.resize(800, 600);
    view.show();
    view.showMap(0, true);
    view.setCurrent(54, 507);
    std::vector<std::pair<int, int>> picked;
    view.setPickHandler([&](int voltage, int detector) { picked.emplace_back(voltage, detector); });

    const struct {
        int voltage;
        int detector;
    } settings[] = {{54, 507}, {300, -250}, {8, -900}, {640, 900}, {123, 0}};
    for (const auto& s : settings) {
        picked.clear();
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.pointOf(s.voltage, s.detector).toPoint());
        ASSERT_EQ(picked.size(), 1u) << s.voltage << " V, " << s.detector;
        // One pixel spans about 0.9 V and 0.35 degrees.
        EXPECT_NEAR(picked[0].first, s.voltage, 1);
        EXPECT_NEAR(picked[0].second, s.detector, 4);
        EXPECT_GE(picked[0].first, 8);
        EXPECT_LE(picked[0].first, 640);
        EXPECT_GE(picked[0].second, -900);
        EXPECT_LE(picked[0].second, 900);
    }
    // Outside the map, and with the other button, nothing.
    picked.clear();
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(&view, Qt::RightButton, {}, view.pointOf(54, 507).toPoint());
    EXPECT_TRUE(picked.empty());
    view.cancel();
}

TEST(MapViewTest, CancelKeepsWhatIsShownAndANewMapStartsAfresh)
{
    MapView view;
    view.resize(640, 480);
    view.show();
    QSignalSpy finished(&view, &MapView::finished);
    view.showMap(20, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.completedLevels() >= 1; }, 60000));
    view.cancel();
    EXPECT_FALSE(view.computing());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_LT(view.pointsDone(), view.pointsTotal());
    EXPECT_FALSE(AnyMissing(view.shownValues()));

    // Another incidence: the grid follows, and the old picture is gone.
    view.showMap(0, true);
    EXPECT_EQ(view.grid().incidence, 0);
    EXPECT_TRUE(view.grid().surfaceOnly);
    EXPECT_TRUE(AnyMissing(view.shownValues()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 2; }, 60000));
    EXPECT_EQ(view.pointsDone(), view.pointsTotal());
}

}  // namespace
}  // namespace beugung
