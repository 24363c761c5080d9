/*
 * Checks the German wording that ForTheEar makes of on-screen formulas, first on fixed pairs of
 * shown and spoken text, then on the evaluation text of a made-up voltage series.
 */
#include "SpokenText.h"

#include "CurveAnalysis.h"

#include <gtest/gtest.h>

namespace beugung {
namespace {

TEST(SpokenTextTest, FormulasUnitsAndSignsInWords)
{
    // The same sign can need different words: the dot in d·sin β becomes "mal", while the dots in
    // 2·m·e·U are dropped.
    const struct {
        const char* shown;
        const char* said;
    } cases[] = {
        {"aus U = 54 V folgt \u03BB = h/\u221A(2\u00B7m\u00B7e\u00B7U) = 166,9 pm",
         "aus U gleich 54 Volt folgt Lambda gleich h durch Wurzel aus 2 m e U gleich 166,9 Pikometer"},
        {"das Gitter gibt \u03BB = d\u00B7sin \u03B2 = 167,0 pm (1. Ordnung, d = 215,8 pm).",
         "das Gitter gibt Lambda gleich d mal Sinus Beta gleich 167,0 Pikometer, 1. Ordnung, d gleich 215,8 "
         "Pikometer."},
        {"\u03BB = d\u00B7|sin \u03B2 \u2212 sin \u03B1|/2",
         "Lambda gleich d mal Betrag von Sinus Beta minus Sinus Alpha durch 2"},
        {"Maximum: 54 V \u2013 Intensit\u00E4t 9,392; zeitlich gemittelt: 55 V",
         "Maximum: 54 Volt, Intensit\u00E4t 9,392. zeitlich gemittelt: 55 Volt"},
        {"\u03B2 = \u03B1", "Beta gleich Alpha"},
        {"Detektor bei 50,7\u00B0, Einfallswinkel \u22125\u00B0", "Detektor bei 50,7 Grad, Einfallswinkel minus 5 Grad"},
        // Words that begin like a unit stay as they are.
        {"54 Volt im Verlauf, 3 pmx", "54 Volt im Verlauf, 3 pmx"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ForTheEar(c.shown), c.said) << c.shown;
}

TEST(SpokenTextTest, TheEvaluationKeepsNoSymbolAVoiceMisreads)
{
    Series series;
    series.axis = SettingKind::Voltage;
    series.fixed = ApparatusSetting{};
    // 31 points from 40 to 70 V, flat at 1e6 except for 9e7 at 54 V, so the peak passed to
    // EvaluationText below matches the series.
    for (int volts = 40; volts <= 70; ++volts)
        series.measured.push_back({volts, volts == 54 ? 9e7 : 1e6});
    const std::string said = ForTheEar(EvaluationText(series, {54, 9e7}));
    // The spaces around V keep "Volt" from counting as a leftover symbol.
    for (const char* symbol : {"\u03BB", "\u03B2", "\u03B1", "\u221A", "\u00B7", "/", "(", ")", "|", " pm", " V ",
                               "="})
        EXPECT_EQ(said.find(symbol), std::string::npos) << symbol << " in " << said;
    // An empty text would pass the loop above, so the spoken formula itself must also be present.
    EXPECT_NE(said.find("Lambda gleich h durch Wurzel aus 2 m e U gleich 166,9 Pikometer"), std::string::npos)
        << said;
}

}  // namespace
}  // namespace beugung
