// Texts as a German speech synthesizer is to read them. The program shows
// formulas and units in symbols ("λ = h/√(2·m·e·U) = 166,9 pm"); read aloud
// as written they come out wrong ("Schrägstrich", "Mittelpunkt", "pe em",
// β in a Greek voice). What goes to screen readers (accessible names,
// descriptions, announcements) takes these words instead; the visible text
// keeps its symbols.
#pragma once

#include <string>
#include <string_view>

namespace beugung {

// `shown` with its formulas, Greek letters, units and signs in words:
// "Lambda gleich h durch Wurzel aus 2 m e U gleich 166,9 Pikometer".
std::string ForTheEar(std::string_view shown);

}  // namespace beugung
