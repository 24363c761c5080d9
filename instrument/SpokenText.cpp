#include "SpokenText.h"

#include <array>
#include <cstddef>

namespace beugung {

namespace {

struct Words {
    std::string_view shown;
    std::string_view said;
};

// In this order: whole formulas first, then their parts, then single signs.
constexpr std::array<Words, 24> Table = {{
    {"h/\u221A(2\u00B7m\u00B7e\u00B7U)", "h durch Wurzel aus 2 m e U"},
    {"d\u00B7|sin \u03B2 \u2212 sin \u03B1|", "d mal Betrag von Sinus Beta minus Sinus Alpha"},
    {"d\u00B7sin \u03B2", "d mal Sinus Beta"},
    {"\u03BB", "Lambda"},
    {"\u03B2", "Beta"},
    {"\u03B1", "Alpha"},
    {"\u221A", "Wurzel aus "},
    {"\u00B7", " mal "},
    {" = ", " gleich "},
    {" \u2013 ", ", "},
    {" \u2212 ", " minus "},
    {"\u2212", "minus "},
    {"/", " durch "},
    {" (", ", "},
    {"(", ""},
    {")", ""},
    {"|", ""},
    {"\u00B0", " Grad"},
    {" pm", " Pikometer"},
    {" V", " Volt"},
    {" nm", " Nanometer"},
    {"U = ", "U gleich "},
    {"; ", ". "},
    {"  ", " "},
}};

bool Letter(char c)
{
    // ASCII letters and the first byte of a UTF-8 sequence (ä, ö, ü, ß).
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (static_cast<unsigned char>(c) >= 0xC0);
}

}  // namespace

std::string ForTheEar(std::string_view shown)
{
    std::string text(shown);
    for (const Words& words : Table) {
        std::string result;
        std::size_t from = 0;
        for (std::size_t at = text.find(words.shown); at != std::string::npos; at = text.find(words.shown, from)) {
            const std::size_t end = at + words.shown.size();
            // A unit only where it stands as a word: " V" in "54 V" or "54 V;",
            // not in " Volt" or " Verlauf".
            const bool unit = words.shown == " V" || words.shown == " pm" || words.shown == " nm";
            if (unit && end < text.size() && Letter(text[end])) {
                result.append(text, from, end - from);
                from = end;
                continue;
            }
            result.append(text, from, at - from);
            result.append(words.said);
            from = end;
        }
        result.append(text, from, std::string::npos);
        text = std::move(result);
    }
    return text;
}

}  // namespace beugung
