/*
 * Turns what a pupil types into a number and a unit, and a value back into text for the checker.
 * ReadAnswer takes the number off the front and returns the remaining text as the unit without
 * testing it; whether it names a unit shows when FindUnit looks it up in the Spellings table. The
 * small readers take a view by reference and shorten it once they have matched, so a failed
 * attempt can be followed by another at the same place. Units are handed out as pointers into the
 * constant table: they stay valid for the whole run and must not be freed.
 */
#include "Units.h"

#include "NumberFormat.h"
#include "WorksheetTexts.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace beugung::worksheet {

namespace {

// One way of writing a unit. Each spelling carries its own copy of the Unit, so "Grad" and "°"
// lead to different addresses: compare symbol or dimension, not pointers.
struct Spelling {
    std::string_view text;
    Unit unit;
};

// The first spelling of each unit is the one shown.
constexpr std::array Spellings{
    Spelling{"", {"", Dimension::None, 1}},
    Spelling{"pm", {"pm", Dimension::Length, 1}},
    Spelling{"nm", {"nm", Dimension::Length, 1e3}},
    Spelling{"\u00C5", {"\u00C5", Dimension::Length, 1e2}},
    Spelling{"A", {"\u00C5", Dimension::Length, 1e2}},
    Spelling{"\u00B5m", {"\u00B5m", Dimension::Length, 1e6}},
    Spelling{"\u03BCm", {"\u00B5m", Dimension::Length, 1e6}},
    Spelling{"um", {"\u00B5m", Dimension::Length, 1e6}},
    Spelling{"mm", {"mm", Dimension::Length, 1e9}},
    Spelling{"m", {"m", Dimension::Length, 1e12}},
    Spelling{"V", {"V", Dimension::Voltage, 1}},
    Spelling{"Volt", {"V", Dimension::Voltage, 1}},
    Spelling{"kV", {"kV", Dimension::Voltage, 1e3}},
    Spelling{"mV", {"mV", Dimension::Voltage, 1e-3}},
    Spelling{"\u00B0", {"\u00B0", Dimension::Angle, 1}},
    Spelling{"Grad", {"\u00B0", Dimension::Angle, 1}},
    Spelling{"grad", {"\u00B0", Dimension::Angle, 1}},
    Spelling{"deg", {"\u00B0", Dimension::Angle, 1}},
    Spelling{"\u221AV", {"\u221AV", Dimension::RootVoltage, 1}},
    Spelling{"sqrt(V)", {"\u221AV", Dimension::RootVoltage, 1}},
    Spelling{"V^0.5", {"\u221AV", Dimension::RootVoltage, 1}},
    Spelling{"V^0,5", {"\u221AV", Dimension::RootVoltage, 1}},
    Spelling{"V^(1/2)", {"\u221AV", Dimension::RootVoltage, 1}},
    Spelling{"Wurzel V", {"\u221AV", Dimension::RootVoltage, 1}},
    Spelling{"Wurzel(V)", {"\u221AV", Dimension::RootVoltage, 1}},
};

// The result is a shorter view of the caller's characters, so these must outlive it. A text of
// blanks alone ends up empty.
std::string_view Trimmed(std::string_view text)
{
    // The cast is needed because the bytes of "µ" or "°" are negative where char is signed, and
    // isspace is undefined for such values.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool Consume(std::string_view& text, std::string_view prefix)
{
    // substr clips to what is there, so a text shorter than the prefix compares unequal instead of
    // being read past its end.
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Superscript digits and minus, as a phone's keyboard offers them: "10⁻¹⁰".
std::optional<int> SuperscriptDigit(std::string_view& text)
{
    static constexpr std::array<std::string_view, 10> digits{"\u2070", "\u00B9", "\u00B2", "\u00B3", "\u2074",
                                                             "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
    for (int d = 0; d < 10; ++d)
        if (Consume(text, digits[static_cast<std::size_t>(d)]))
            return d;
    return std::nullopt;
}

// Reads the power behind a "10", either "^-10" or "⁻¹⁰", and moves `text` past it. The work is
// done on `rest`, so `text` stays untouched when no digit follows or there are more than three.
std::optional<int> Exponent(std::string_view& text)
{
    std::string_view rest = text;
    bool negative = false;
    if (Consume(rest, "^")) {
        rest = Trimmed(rest);
        if (Consume(rest, "-") || Consume(rest, "\u2212"))
            negative = true;
        else
            Consume(rest, "+");
        int value = 0;
        int count = 0;
        while (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) {
            value = value * 10 + (rest.front() - '0');
            rest.remove_prefix(1);
            ++count;
        }
        if (count == 0 || count > 3)
            return std::nullopt;
        text = rest;
        return negative ? -value : value;
    }
    if (Consume(rest, "\u207B"))
        negative = true;
    int value = 0;
    int count = 0;
    // The leading digit comes first: "¹²" gives 1, then 1 * 10 + 2 = 12.
    while (auto d = SuperscriptDigit(rest)) {
        value = value * 10 + *d;
        ++count;
    }
    if (count == 0 || count > 3)
        return std::nullopt;
    text = rest;
    return negative ? -value : value;
}

}  // namespace

const Unit* FindUnit(std::string_view text)
{
    text = Trimmed(text);
    // An exact spelling wins before capitals are ignored, so it never meets the test for ambiguity
    // below.
    for (const Spelling& s : Spellings)
        if (s.text == text)
            return &s.unit;
    // "PM", "Nm", "KV": a pupil's capitals, where only one unit fits.
    const Unit* found = nullptr;
    // Sizes and comparison are in bytes. "GRAD" meets both "Grad" and "grad", which share the
    // symbol "°" and so do not conflict; two different symbols would make the text ambiguous, and
    // the result is then none rather than the first match.
    for (const Spelling& s : Spellings) {
        if (s.text.size() != text.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(s.text[i])) == std::tolower(static_cast<unsigned char>(text[i]));
        if (!same)
            continue;
        if (found && found->symbol != s.unit.symbol)
            return nullptr;
        found = &s.unit;
    }
    return found;
}

std::vector<const Unit*> UnitsOf(Dimension dimension)
{
    std::vector<const Unit*> units;
    // Aliases drop out because the spelling has to be the symbol itself: of the three ways to
    // write µm one remains. The order is the table's, not that of size, so nm comes before Å.
    for (const Spelling& s : Spellings)
        if (s.unit.dimension == dimension && s.text == s.unit.symbol)
            units.push_back(&s.unit);
    return units;
}

std::string_view DimensionName(Dimension dimension)
{
    // Without a default a compiler can warn about a Dimension added later. RootVoltage leaves the
    // switch for the final return.
    switch (dimension) {
    case Dimension::None:
        return texts::PlainNumber;
    case Dimension::Length:
        return texts::ALength;
    case Dimension::Voltage:
        return texts::AVoltage;
    case Dimension::Angle:
        return texts::AnAngle;
    case Dimension::RootVoltage:
        break;
    }
    return texts::ARootVoltage;
}

std::optional<TypedAnswer> ReadAnswer(std::string_view text)
{
    text = Trimmed(text);
    bool negative = false;
    // Accepts the hyphen and the minus sign U+2212 that ValueText writes. The sign is applied at
    // the very end, so the digits and the power are worked out unsigned.
    if (Consume(text, "-") || Consume(text, "\u2212"))
        negative = true;
    else
        Consume(text, "+");
    // Digits with one decimal separator, either of the two.
    std::string digits;
    bool separator = false;
    // A separator belongs to the number when a digit follows it, so the comma of "54, " stays
    // outside while ",5" is read as 0.5. Both separators are stored as '.', and a second one ends
    // the number.
    while (!text.empty()) {
        const char c = text.front();
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if ((c == ',' || c == '.') && !separator && text.size() > 1 &&
                   std::isdigit(static_cast<unsigned char>(text[1]))) {
            digits += '.';
            separator = true;
        } else {
            break;
        }
        text.remove_prefix(1);
    }
    if (digits.empty() || digits == ".")
        return std::nullopt;
    // Not strtod: the C locale of a German desktop would stop at the point.
    long double whole = 0;
    // "1,67" gives whole = 167 and scale = 100. One division at the end avoids adding up tenths
    // and hundredths that have no exact binary form.
    long double scale = 1;
    bool fraction = false;
    for (char c : digits) {
        if (c == '.') {
            fraction = true;
            continue;
        }
        whole = whole * 10 + (c - '0');
        if (fraction)
            scale *= 10;
    }
    double number = static_cast<double>(whole / scale);
    // An exponent: 1,67e-10, 1,67·10^-10, 1,67 * 10^-10, 1,67×10⁻¹⁰.
    std::string_view rest = Trimmed(text);
    // The letter starts a power only before a digit or a sign. `text` moves on once a digit has
    // been read, so a bare "e-" is left over as the unit.
    if ((rest.size() > 1 && (rest[0] == 'e' || rest[0] == 'E') &&
         (std::isdigit(static_cast<unsigned char>(rest[1])) || rest[1] == '-' || rest[1] == '+'))) {
        rest.remove_prefix(1);
        std::string_view after = rest;
        bool minus = Consume(after, "-");
        if (!minus)
            Consume(after, "+");
        int value = 0;
        int count = 0;
        while (!after.empty() && std::isdigit(static_cast<unsigned char>(after.front())) && count < 3) {
            value = value * 10 + (after.front() - '0');
            after.remove_prefix(1);
            ++count;
        }
        if (count > 0) {
            number *= std::pow(10.0, minus ? -value : value);
            text = after;
        }
    } else {
        // In "1,67 * 10^-10 m" `after` passes the sign, the blank, "10" and the power, leaving "
        // m". Without "10" and a readable power nothing is taken, and the times sign stays in the
        // unit text.
        for (std::string_view times : {"\u00B7", "*", "\u00D7", "x", "\u22C5"}) {
            std::string_view after = rest;
            if (!Consume(after, times))
                continue;
            after = Trimmed(after);
            if (!Consume(after, "10"))
                continue;
            if (auto e = Exponent(after)) {
                number *= std::pow(10.0, *e);
                text = after;
            }
            break;
        }
    }
    return TypedAnswer{negative ? -number : number, std::string(Trimmed(text))};
}

std::string ValueText(double value, const Unit& unit, int decimals)
{
    std::string number = decimals < 0 ? FormatGeneral(value, ",", 3) : FormatFixed(value, decimals, 15, ",");
    // Replaced as a string because U+2212 takes several bytes in UTF-8.
    if (!number.empty() && number[0] == '-')
        number.replace(0, 1, "\u2212");
    // A degree sign follows its number without a blank, and a plain number must not end in one.
    if (unit.symbol.empty() || unit.dimension == Dimension::Angle)
        return number + std::string(unit.symbol);
    return number + " " + std::string(unit.symbol);
}

}  // namespace beugung::worksheet
