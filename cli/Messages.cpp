/*
 * Turns a Problem into one German line and picks its exit status. Phrase first has Phrased build
 * the sentence from the fault and its fields, then passes the whole result through OneLine, which
 * escapes control characters and broken UTF-8. Ranges in the sentences come mostly from the
 * setting descriptions, through ValuesFromTo, so they follow a change of a setting's limits.
 * AcceptedValues and AcceptedBy give the same wording to callers outside. Nothing here keeps state
 * between calls.
 */
#include "Messages.h"

#include "Arguments.h"
#include "MapGrid.h"

#include <algorithm>

#include <cstdio>

namespace beugung::cli {

namespace {

// Starts with a space because it is appended straight after the closing quotation mark or the last
// word.
const std::string HelpHint = " (--help zeigt alle Optionen)";

// A comma is offered as a list separator only for settings in whole units; with decimals it could
// be mistaken for a decimal comma.
std::string ListHint(SettingKind kind)
{
    return Describe(kind).unitsPerShown == 1 ? "mehrere durch / oder Kommas getrennt" : "mehrere durch / getrennt";
}

// "ganze Volt von 8 bis 640", "Grad von -90 bis 90 in Schritten von 0.1":
// the unit written out, as a screen reader speaks it.
std::string ValuesFromTo(SettingKind kind, int from, int to)
{
    // `from` and `to` are in the setting's internal units; DisplayValue turns them into the shown
    // number.
    const SettingDescription& setting = Describe(kind);
    const std::string values = std::string(setting.spokenUnit) + " von " + DisplayValue(kind, from) + " bis " +
                               DisplayValue(kind, to);
    // With one unit per shown unit there are no decimals, so "ganze" says it all; otherwise the
    // smallest step, one internal unit, is named.
    if (setting.unitsPerShown == 1)
        return "ganze " + values;
    return values + " in Schritten von " + DisplayValue(kind, 1);
}

// The steps a scan takes: at least the finest step, at most the whole scale.
std::string StepValues(SettingKind kind)
{
    // The range is a distance, not a position: for volts from 8 to 640 the largest step is 640 - 8
    // = 632, giving "ganze Volt von 1 bis 632".
    const SettingDescription& setting = Describe(kind);
    return ValuesFromTo(kind, 1, setting.max - setting.min);
}

// What the user most likely meant by commas: 50,7 is one value with a
// decimal comma, 40,50,60 a list.
std::string DecimalCommaHint(std::string text)
{
    // `text` is a copy, so the replacements below leave the Problem's own text as the user typed
    // it.
    const auto commas = std::count(text.begin(), text.end(), ',');
    if (commas == 1) {
        std::replace(text.begin(), text.end(), ',', '.');
        return text + " f\u00FCr einen Wert; mehrere Werte durch / getrennt, etwa 40/50.7";
    }
    // 40,50,60 becomes "mehrere Werte durch / getrennt: 40/50/60", which can be typed as it
    // stands.
    std::replace(text.begin(), text.end(), ',', '/');
    return "mehrere Werte durch / getrennt: " + text;
}

// The length of the UTF-8 sequence at `at`, or 0 where none starts.
std::size_t Utf8Length(std::string_view text, std::size_t at)
{
    // Plain char may be signed; without the cast, bytes from 0x80 up would compare as negative
    // numbers and pass for ASCII. `at` must lie inside the text.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The lead byte alone fixes the length. 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1
    // could only begin overlong forms, and 0xF5 and up lie past U+10FFFF, so all of these give 0.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    // A sequence cut off by the end of the text counts as none, which also keeps the loop below
    // within bounds.
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    // Overlong forms, surrogates and values past U+10FFFF.
    const unsigned char second = byte(at + 1 < text.size() ? at + 1 : at);
    // The second byte decides these cases: E0 80 80 is overlong, ED A0 80 a surrogate, F4 90 80 80
    // is U+110000. For shorter sequences `second` plays no part.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// The line with its control characters (C0, DEL and the C1 block) and
// stray bytes escaped.
std::string OneLine(std::string_view text)
{
    std::string line;
    char escaped[8];
    // No increment here: each branch moves on by the bytes it consumed, at least one, so the loop
    // ends.
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const std::size_t length = Utf8Length(text, at);
        // C1 controls are valid UTF-8, C2 80 to C2 9F, so the length check lets them through and
        // they need a test of their own. C2 A0, the no-break space, is kept.
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        if (length == 0 || c < 0x20 || c == 0x7F || c1) {
            if (c == '\n')
                line += "\\n";
            else if (c == '\t')
                line += "\\t";
            else if (c == '\r')
                line += "\\r";
            else {
                std::snprintf(escaped, sizeof escaped, "\\x%02x", c1 ? static_cast<unsigned char>(text[at + 1]) : c);
                line += c1 ? std::string("\\u00") + (escaped + 2) : std::string(escaped);
            }
            // After a stray byte only that byte is skipped, so a valid character right behind it
            // is still recognised.
            at += c1 ? 2 : 1;
            continue;
        }
        line.append(text, at, length);
        at += length;
    }
    return line;
}

// Declared ahead because Phrase uses it; the definition follows in the second unnamed namespace,
// which is the same one within this source file.
std::string Phrased(const Problem& p);

}  // namespace

std::string AcceptedValues(SettingKind kind)
{
    const SettingDescription& setting = Describe(kind);
    return ValuesFromTo(kind, setting.min, setting.max);
}

std::string AcceptedBy(std::string_view option)
{
    // Options of settings take their range from the description; the other options have fixed
    // words below.
    for (const SettingDescription* setting : AllSettings)
        if (option == setting->option)
            return AcceptedValues(setting->kind);
    if (option == "--lattice")
        return "auto, surface oder space";
    if (option == "--scan")
        return "detector, voltage oder incidence";
    if (option == "--plot")
        return "eine Datei mit der Endung .svg oder .png";
    if (option == "--size")
        return "Breite x H\u00F6he in Pixeln, etwa 1200x900";
    if (option == "--output")
        return "eine Datei f\u00FCr die Ausgabe";
    if (option == "--voltage-range" || option == "--detector-range")
        return "VON:BIS oder VON:BIS:SCHRITT";
    // Any option without a branch above ends here, so a new value option needs its own branch to
    // be described properly.
    return "einen Wert der Einstellung, die --scan durchl\u00E4uft";
}

std::string Quoted(std::string_view text)
{
    return "\u201E" + std::string(text) + "\u201C";
}

int ExitStatusOf(const Problem& problem)
{
    // Only the faults of writing results are listed; a new one of that sort must be added here, or
    // the default reports it as a usage mistake.
    switch (problem.fault) {
    case Fault::CannotWrite:
    case Fault::NoDrawingPlatform:
    case Fault::EncodingFailed:
        return ExitWriteFailed;
    default:
        return ExitUsage;
    }
}

std::string Phrase(const Problem& problem)
{
    // Escaping the finished sentence covers every inserted field at once, so the cases in Phrased
    // can insert user text raw.
    return OneLine(Phrased(problem));
}

namespace {

// Which fields are read depends on the fault, as listed at the Fault enumerators; a field left
// unset would show up as a gap in the sentence.
std::string Phrased(const Problem& p)
{
    const std::string& option = p.option;
    switch (p.fault) {
    case Fault::MissingValue:
        return option + " braucht einen Wert: " + AcceptedBy(option);
    case Fault::TakesNoValue:
        return option + " ist ein Schalter und nimmt keinen Wert, nicht " + Quoted(p.text);
    case Fault::Repeated:
        return option + " darf nur einmal vorkommen";
    case Fault::UnknownOption:
        return "unbekannte Option " + Quoted(p.text) + HelpHint;
    case Fault::UnexpectedArgument:
        return "unerwartetes Argument " + Quoted(p.text) + HelpHint;
    case Fault::Unparsable:
        return "die Befehlszeile ist nicht lesbar" + HelpHint;
    case Fault::BadValue:
        return option + " erwartet " + AcceptedValues(p.setting) + ", nicht " + Quoted(p.text);
    case Fault::BadListItem:
        return option + " erwartet " + AcceptedValues(p.setting) + " (" + ListHint(p.setting) + "), nicht " +
               Quoted(p.text);
    case Fault::DecimalComma:
        return option + " erwartet Zahlen mit Dezimalpunkt, nicht " + Quoted(p.text) + " (" +
               DecimalCommaHint(p.text) + ")";
    case Fault::ListTooLong:
        // `text` holds the number of values here, not what was typed, hence no quotation marks.
        return option + " nimmt h\u00F6chstens " + std::to_string(MaxListLength) + " Werte, nicht " + p.text;
    case Fault::ListRepeats:
        return option + " nennt den Wert " + p.text + " mehrmals";
    case Fault::ListWithoutScan:
        return option + " nimmt mehrere Werte nur zusammen mit --scan, nicht " + Quoted(p.text);
    case Fault::TwoLists:
        return "nur eine Einstellung darf mehrere Werte haben, hier " + p.other + " und " + option;
    case Fault::ScannedAndGiven:
        return option + " wird von --scan " + std::string(Describe(p.setting).name) +
               " durchlaufen; den Bereich geben --from, --to und --step an";
    case Fault::BadStep:
        return "--step erwartet bei --scan " + std::string(Describe(p.setting).name) + " " + StepValues(p.setting) +
               ", nicht " + Quoted(p.text);
    case Fault::EmptyRange:
        return "--from " + p.text + " bis --to " + p.other +
               " ist ein leerer Bereich; --from muss kleiner als --to sein (" + std::string(Describe(p.setting).name) +
               ": " + AcceptedValues(p.setting) + ")";
    case Fault::OnlyWithScan:
        return option + " gilt nur zusammen mit --scan";
    case Fault::OnlyWithPlot:
        return option + " gilt nur zusammen mit --plot";
    case Fault::NotWithScan:
        return option + " gilt nicht zusammen mit --scan (die Abtastung wird als CSV ausgegeben)";
    case Fault::NotWithPlot:
        return option + " gilt nicht zusammen mit --plot (es betrifft nur die CSV-Ausgabe)";
    case Fault::BadScanName:
        return "--scan erwartet detector, voltage oder incidence, nicht " + Quoted(p.text);
    case Fault::BadLattice:
        return "--lattice erwartet auto (wie das Fenster: 2D-Reflexionsgitter bei senkrechtem Einfall, sonst "
               "Raumgitter), surface (2D-Reflexionsgitter) oder space (Raumgitter), nicht " +
               Quoted(p.text);
    case Fault::BadInnerPotential:
        // The limits are written out here and in the size message below, not taken from a
        // description, so they must be changed together with the check they describe.
        return "--inner-potential erwartet Volt von 0 bis 30 in Schritten von 0.1 mit Dezimalpunkt, etwa 12.9, "
               "nicht " +
               Quoted(p.text);
    case Fault::BadSize:
        return "--size erwartet Breite x H\u00F6he in Pixeln, je 200 bis 6000, etwa 1200x900, nicht " +
               Quoted(p.text);
    case Fault::BadPictureName:
        return "--plot erwartet eine Datei mit der Endung .svg oder .png, nicht " + Quoted(p.text);
    case Fault::NotWithMap:
        return option + " gilt nicht zusammen mit --map (die Karte durchl\u00E4uft Spannung und Detektorwinkel)";
    case Fault::OnlyWithMap:
        return option + " gilt nur zusammen mit --map";
    case Fault::BadRange:
        return option + " erwartet VON:BIS oder VON:BIS:SCHRITT mit VON kleiner als BIS, " +
               AcceptedValues(p.setting) + ", der Schritt " + StepValues(p.setting) + ", nicht " + Quoted(p.text);
    case Fault::TooManyPoints:
        return "--map: die Karte h\u00E4tte " + p.text + " Punkte, h\u00F6chstens " +
               std::to_string(map::MaxMapPoints) + " sind m\u00F6glich; gr\u00F6\u00DFere Schritte in "
               "--voltage-range oder --detector-range w\u00E4hlen";
    case Fault::CannotWrite:
        // An empty path stands for standard output. The option is empty then too, so this sentence
        // does without the "option: " prefix.
        if (p.text.empty())
            return "kann nicht in die Standardausgabe schreiben: " + SystemErrorText(p.error);
        return option + ": kann " + p.text + " nicht schreiben: " + SystemErrorText(p.error);
    case Fault::NoDrawingPlatform:
        return "--plot: kann nicht zeichnen, Qt fehlt die Plattform: " + p.text;
    case Fault::EncodingFailed:
        return "--plot: kann " + p.text + " nicht als Bild kodieren";
    }
    // The switch has no default, so a compiler can warn when a new Fault lacks its case; this line
    // serves only values outside the enumerators.
    return p.text;
}

}  // namespace

}  // namespace beugung::cli
