/*
 * Checks how the three settings (detector angle, voltage, incidence) turn a held integer into a
 * control position, a readout text and back from typed input. The expected limits and texts come
 * from the model's constants and setters, so the setting descriptions and the model cannot drift
 * apart unnoticed. Typed strings must end either as a held value with an empty note or as no value
 * with a written and a spoken note.
 */
#include "Geometry.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace beugung {
namespace {

TEST(SettingsTest, ScrollMappingCoversTheModelsRange)
{
    // Incidence runs against its control: incidence = 90 - position, so the initial position 90
    // belongs to the held value 0. The detector is held in tenths of a degree, so 507 is 50.7
    // degrees.
    const struct {
        const SettingDescription& setting;
        int positionMin, positionMax, initialPosition;
    } cases[] = {
        {DetectorSetting, DetectorPositionMin, DetectorPositionMax, 507},
        {VoltageSetting, VoltageMin, VoltageMax, 54},
        {IncidenceSetting, IncidencePositionMin, IncidencePositionMax, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting.name));
        // Compares addresses, not contents: Describe must return the very object the case refers
        // to, which is why the case holds a reference and not a copy.
        EXPECT_EQ(&Describe(c.setting.kind), &c.setting);
        EXPECT_EQ(PositionMin(c.setting), c.positionMin);
        EXPECT_EQ(PositionMax(c.setting), c.positionMax);
        EXPECT_EQ(ScrollPosition(c.setting, c.setting.initial), c.initialPosition);
        // The round trip also shows that no two values share a position, since the way back could
        // then return only one of them.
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
    // The setter takes a position while ValueText takes the value, so the value is converted
    // first: 0 degrees goes in as position 90.
    for (int value = IncidenceSetting.min; value <= IncidenceSetting.max; ++value)
        ASSERT_EQ(ValueText(IncidenceSetting, value),
                  SetIncidenceAngle(*model, ScrollPosition(IncidenceSetting, value)))
            << value;
    for (int value = VoltageSetting.min; value <= VoltageSetting.max; ++value)
        ASSERT_EQ(ValueText(VoltageSetting, value), SetVoltage(*model, value).voltage) << value;

    // The sign must survive a whole part of zero: -1 tenth divided by 10 in integers gives 0,
    // which carries no minus.
    EXPECT_EQ(ValueWithUnit(DetectorSetting, -1, ","), "-0,1\u00B0");
    EXPECT_EQ(ValueWithUnit(VoltageSetting, 54), "54 V");
    EXPECT_EQ(ValueWithUnit(IncidenceSetting, 0), "0\u00B0");
    EXPECT_DOUBLE_EQ(Shown(DetectorSetting, 507), 50.7);
}

TEST(SettingsTest, TypedValuesAreReadAsAPupilWritesThem)
{
    // German comma or point, the unit's symbol, spaces and the typographic
    // minus; held units come out, whatever the readouts' own separator.
    const struct {
        const SettingDescription& setting;
        const char* typed;
        // In held units: "12,30" degrees is 123 tenths, and "54,0" is a whole volt, so trailing
        // zeros do not count as a finer step.
        int held;
    } accepted[] = {
        {VoltageSetting, "30", 30},          {VoltageSetting, " 640 ", 640},   {VoltageSetting, "8", 8},
        {VoltageSetting, "54,0", 54},        {VoltageSetting, "54 V", 54},     {VoltageSetting, "54V", 54},
        {DetectorSetting, "50,7", 507},      {DetectorSetting, "50.7", 507},   {DetectorSetting, "-90", -900},
        {DetectorSetting, "\u22120,1", -1},  {DetectorSetting, "12,30\u00B0", 123}, {DetectorSetting, "+3", 30},
        {IncidenceSetting, "0", 0},          {IncidenceSetting, "90", 90},     {IncidenceSetting, "45\u00B0", 45},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.typed);
        const TypedValue typed = ReadTypedValue(c.typed, c.setting, ",");
        // Must stop the test here, because the next check dereferences the optional.
        ASSERT_TRUE(typed.value.has_value()) << typed.note;
        EXPECT_EQ(*typed.value, c.held);
        EXPECT_EQ(typed.note, "");
    }

    // Refused, each with the note seen beside the field and its words.
    const struct {
        const SettingDescription& setting;
        const char* typed;
        const char* note;
        // The same sentence with the unit as a word, Volt or Grad; numbers keep the decimal comma.
        const char* spoken;
    } refused[] = {
        {VoltageSetting, "700", "Erlaubt: 8 bis 640 V", "Erlaubt: 8 bis 640 Volt"},
        {VoltageSetting, "7", "Erlaubt: 8 bis 640 V", "Erlaubt: 8 bis 640 Volt"},
        {VoltageSetting, "-54", "Erlaubt: 8 bis 640 V", "Erlaubt: 8 bis 640 Volt"},
        {VoltageSetting, "54,5", "Erlaubt: Schritte von 1 V", "Erlaubt: Schritte von 1 Volt"},
        {VoltageSetting, "", "Keine Zahl. Erlaubt: 8 bis 640 V", "Keine Zahl. Erlaubt: 8 bis 640 Volt"},
        {VoltageSetting, "fünfzig", "Keine Zahl. Erlaubt: 8 bis 640 V", "Keine Zahl. Erlaubt: 8 bis 640 Volt"},
        {VoltageSetting, "5 4", "Keine Zahl. Erlaubt: 8 bis 640 V", "Keine Zahl. Erlaubt: 8 bis 640 Volt"},
        {VoltageSetting, "1,2,3", "Keine Zahl. Erlaubt: 8 bis 640 V", "Keine Zahl. Erlaubt: 8 bis 640 Volt"},
        {VoltageSetting, "54,", "Keine Zahl. Erlaubt: 8 bis 640 V", "Keine Zahl. Erlaubt: 8 bis 640 Volt"},
        {VoltageSetting, "9999999999", "Keine Zahl. Erlaubt: 8 bis 640 V", "Keine Zahl. Erlaubt: 8 bis 640 Volt"},
        {DetectorSetting, "90,1", "Erlaubt: -90 bis 90\u00B0", "Erlaubt: -90 bis 90 Grad"},
        {DetectorSetting, "50,75", "Erlaubt: Schritte von 0,1\u00B0", "Erlaubt: Schritte von 0,1 Grad"},
        {IncidenceSetting, "-1", "Erlaubt: 0 bis 90\u00B0", "Erlaubt: 0 bis 90 Grad"},
        {IncidenceSetting, "V", "Keine Zahl. Erlaubt: 0 bis 90\u00B0", "Keine Zahl. Erlaubt: 0 bis 90 Grad"},
    };
    // Three kinds of refusal are told apart. "90,1" fits the detector's step but exceeds its 900
    // tenths, so the range is named; "50,75" lies in range but would be 507.5 tenths, so the step
    // is named. Text that does not parse gets "Keine Zahl" before the range, and so does the
    // ten-digit number, although it consists of digits only.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        const TypedValue typed = ReadTypedValue(c.typed, c.setting, ",");
        EXPECT_FALSE(typed.value.has_value());
        EXPECT_EQ(typed.note, c.note);
        EXPECT_EQ(typed.spokenNote, c.spoken);
    }
    // The note's numbers in the readouts' format.
    EXPECT_EQ(ReadTypedValue("50,75", DetectorSetting, ".").note, "Erlaubt: Schritte von 0.1\u00B0");
}

}  // namespace
}  // namespace beugung
