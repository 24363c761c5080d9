/*
 * Checks that the setting descriptions agree with the model: a value maps to a scroll position
 * within the model's limits and back to itself, and its text equals the one the model's setters
 * return. Values and positions are separate scales, which matters for the incidence, whose
 * position is 90 minus the angle.
 */
#include "Geometry.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace beugung {
namespace {

TEST(SettingsTest, ScrollMappingCoversTheModelsRange)
{
    const struct {
        // A reference, because the test compares addresses: Describe must return this very object,
        // and a copy here would fail.
        const SettingDescription& setting;
        int positionMin, positionMax, initialPosition;
    } cases[] = {
        {DetectorSetting, DetectorPositionMin, DetectorPositionMax, 507},
        {VoltageSetting, VoltageMin, VoltageMax, 54},
        {IncidenceSetting, IncidencePositionMin, IncidencePositionMax, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting.name));
        EXPECT_EQ(&Describe(c.setting.kind), &c.setting);
        EXPECT_EQ(PositionMin(c.setting), c.positionMin);
        EXPECT_EQ(PositionMax(c.setting), c.positionMax);
        EXPECT_EQ(ScrollPosition(c.setting, c.setting.initial), c.initialPosition);
        // Getting each value back also proves that no two values share a position.
        for (int value = c.setting.min; value <= c.setting.max; ++value) {
            const int position = ScrollPosition(c.setting, value);
            ASSERT_GE(position, c.positionMin) << value;
            ASSERT_LE(position, c.positionMax) << value;
            ASSERT_EQ(ValueAtPosition(c.setting, position), value);
        }
    }
}

TEST(SettingsTest, TextsAreThoseOfTheReadouts)
{
    // Every value's text is what the window's readout shows at its position.
    auto model = std::make_unique<ModelState>();
    for (int value = DetectorSetting.min; value <= DetectorSetting.max; ++value)
        ASSERT_EQ(ValueText(DetectorSetting, value, ","), SetDetectorAngle(*model, value, ",")) << value;
    // SetIncidenceAngle takes a scroll position, so the value is converted first; the detector and
    // voltage setters take the value as it is.
    for (int value = IncidenceSetting.min; value <= IncidenceSetting.max; ++value)
        ASSERT_EQ(ValueText(IncidenceSetting, value),
                  SetIncidenceAngle(*model, ScrollPosition(IncidenceSetting, value)))
            << value;
    for (int value = VoltageSetting.min; value <= VoltageSetting.max; ++value)
        ASSERT_EQ(ValueText(VoltageSetting, value), SetVoltage(*model, value).voltage) << value;

    // Minus one tenth has a whole part of zero, yet its sign must appear.
    EXPECT_EQ(ValueWithUnit(DetectorSetting, -1, ","), "-0,1\u00B0");
    EXPECT_EQ(ValueWithUnit(VoltageSetting, 54), "54 V");
    EXPECT_EQ(ValueWithUnit(IncidenceSetting, 0), "0\u00B0");
    EXPECT_DOUBLE_EQ(Shown(DetectorSetting, 507), 50.7);
}

}  // namespace
}  // namespace beugung
