// The units a pupil writes after an answer, and the reading of an answer
// typed as a German or an English pupil types it: "166,9 pm", "0.167 nm",
// "1,67·10^-10 m", "54V", "50,7°", "50,7 Grad".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace beugung::worksheet {

enum class Dimension {
    None,         // a plain number: an intensity, a ratio
    Length,       // held in pm
    Voltage,      // held in V
    Angle,        // held in degrees
    RootVoltage,  // held in √V: sin β·√U
};

struct Unit {
    std::string_view symbol;  // as shown: "pm", "°", "√V"
    Dimension dimension;
    double factor;            // the held unit's amount of one of these: nm -> 1000 (pm)
};

// The unit `text` names, with the spellings pupils use ("Grad", "deg", "A"
// for Å, "sqrt(V)"); none for an unknown one. The empty text is the plain
// number's unit.
const Unit* FindUnit(std::string_view text);

// The units of `dimension`, each once: for an answer written with the wrong
// power of ten ("0,167" where pm is asked).
std::vector<const Unit*> UnitsOf(Dimension dimension);

// What a unit of the dimension measures, for the checker's sentences:
// "eine Länge".
std::string_view DimensionName(Dimension dimension);  // "eine Länge"

struct TypedAnswer {
    double number = 0;
    std::string unit;  // as typed, trimmed; empty without one
};

// None when `text` does not begin with a number.
std::optional<TypedAnswer> ReadAnswer(std::string_view text);

// The value as the checker says it, `decimals` after the comma, or three
// significant digits with `decimals` < 0, and the unit: "54 V", "166,9 pm",
// "50,7°".
std::string ValueText(double value, const Unit& unit, int decimals);

}  // namespace beugung::worksheet
