/*
 * Builds the German sentences that need a value put in: messages about a worksheet file, verdicts,
 * progress and report lines. Small helpers supply the recurring parts, such as quotation marks,
 * percentages, crystal names and the list of settings a wish fixes. Some functions return whole
 * sentences with their own "Fast:" or "Noch nicht:", others return fragments in lower case that
 * Right or NotYet must precede. Nothing is kept between calls.
 */
#include "WorksheetTexts.h"

#include "NumberFormat.h"
#include "Units.h"
#include "Worksheet.h"

namespace beugung::worksheet::texts {

namespace {

// German quotation marks, low at the start and high at the end, for words taken from the file or
// typed by the pupil.
std::string Quoted(const std::string& text) { return "\u201E" + text + "\u201C"; }
// Straight quotation marks, because an entry's name is shown just as it is written in the JSON
// file.
std::string Key(const std::string& key) { return "\"" + key + "\""; }
// Asks for one decimal below 10 and none from 10 on. The unrounded value decides, so 9.96 still
// gets a decimal.
std::string Percent(double value) { return FormatFixed(value, value < 10 ? 1 : 0, 15, ",") + " %"; }

// The unit a task asks for, in a sentence.
std::string Asked(const Unit& unit)
{
    // A unit without a symbol would leave a gap in "gefragt ist …", so the words for a plain
    // number take its place.
    return unit.symbol.empty() ? std::string(PlainNumber) : std::string(unit.symbol);
}

// Both names are neuter and come without an article, which lets SettingDiffers write "das" before
// either.
std::string Crystal(bool surfaceOnly) { return surfaceOnly ? "2D-Reflexionsgitter" : "Raumgitter"; }

// "Detektorwinkel 50,7°, Einfallswinkel 0°": what a wish fixes.
std::string WishText(const SettingWish& wish, SettingKind free)
{
    // The setting given as `free` is left out even if the wish names it: with voltage 50 and
    // incidence 0 and the voltage free, only the incidence appears.
    std::string text;
    // The comma goes before each part but the first, so no part needs to know whether another
    // follows.
    auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (wish.voltage && free != SettingKind::Voltage)
        add("U = " + ValueWithUnit(VoltageSetting, *wish.voltage, ","));
    if (wish.detector && free != SettingKind::Detector)
        add("Detektorwinkel " + ValueWithUnit(DetectorSetting, *wish.detector, ","));
    if (wish.incidence && free != SettingKind::Incidence)
        add("Einfallswinkel " + ValueWithUnit(IncidenceSetting, *wish.incidence, ","));
    // The crystal is no axis a series can run along, so it is not compared with `free`.
    if (wish.surfaceOnly)
        add(Crystal(*wish.surfaceOnly));
    return text;
}

std::string AxisNoun(const SettingDescription& axis)
{
    // The nouns are in the accusative, as "Messreihe über" needs. Incidence leaves the switch for
    // the last return, so there is a result on every path.
    switch (axis.kind) {
    case SettingKind::Voltage: return "die Spannung";
    case SettingKind::Detector: return "den Detektorwinkel";
    case SettingKind::Incidence: break;
    }
    return "den Einfallswinkel";
}

}  // namespace

std::string UnexpectedCharacter(const std::string& character)
{
    // An empty character means that the text ended where more was expected.
    if (character.empty())
        return "Die Datei endet mitten im Arbeitsblatt.";
    return "Unerwartetes Zeichen " + Quoted(character) + ".";
}
std::string DuplicateKey(const std::string& key) { return Key(key) + " steht zweimal im selben Abschnitt."; }
std::string ColonExpected(const std::string& key) { return "Nach " + Key(key) + " fehlt der Doppelpunkt."; }
// The character is made a string first; added to the literal directly, it would only shift a
// pointer.
std::string BadEscape(char escape) { return "Unbekannte Schreibweise \\" + std::string(1, escape) + " in einem Text."; }
std::string BadNumber(const std::string& literal) { return Quoted(literal) + " ist keine Zahl."; }

std::string ObjectExpected(std::string_view what)
{
    return Key(std::string(what)) + " muss ein Abschnitt in geschweiften Klammern { … } sein.";
}
std::string UnknownKey(const std::string& key) { return "Unbekannter Eintrag " + Key(key) + "."; }
std::string MissingKey(const std::string& key) { return "Hier fehlt der Eintrag " + Key(key) + "."; }
std::string TextExpected(const std::string& key) { return Key(key) + " muss ein Text in Anführungszeichen sein."; }
std::string EmptyText(const std::string& key) { return Key(key) + " darf nicht leer sein."; }
std::string NumberExpected(const std::string& key) { return Key(key) + " muss eine Zahl sein (ohne Anführungszeichen)."; }
std::string OutOfRange(const std::string& key, const SettingDescription& setting)
{
    // Ten held units per shown one means tenths, so a held 507 is 50.7 and the step is 0.1. It has
    // a decimal point because it tells how to write the number in the file.
    std::string step = setting.unitsPerShown == 10 ? " in Schritten von 0.1" : " in ganzen Zahlen";
    // The symbol is compared with its leading space; whatever is not in volts is given the degree
    // sign.
    return Key(key) + " liegt zwischen " + ValueText(setting, setting.min) + " und " + ValueText(setting, setting.max) +
           std::string(setting.unitSymbol == " V" ? " V" : "\u00B0") + step + ".";
}
std::string UnknownAxis(const std::string& axis)
{
    return "Unbekannte Achse " + Quoted(axis) + "; möglich sind \"spannung\", \"detektor\" und \"einfall\".";
}
std::string UnknownCrystal(const std::string& crystal)
{
    return "Unbekannter Kristall " + Quoted(crystal) + "; möglich sind \"oberflaeche\" und \"raumgitter\".";
}
std::string UnknownQuantity(const std::string& quantity)
{
    // One name for each QuantityKind, written out by hand, so a new kind needs its name added
    // here.
    return "Unbekannte Größe " + Quoted(quantity) +
           "; möglich sind \"wellenlaenge\", \"gitterwellenlaenge\", \"gitterspannung\", \"intensitaet\", \"maximum\", "
           "\"messmaximum\" und \"sinwurzelu\".";
}
std::string UnknownUnit(const std::string& unit) { return "Unbekannte Einheit " + Quoted(unit) + "."; }
std::string UnitDoesNotFit(const std::string& unit, const Unit& expected)
{
    // The dimension named is that of the expected unit, not of the one the file gives.
    return "Die Einheit " + Quoted(unit) + " passt nicht zu dieser Größe; sie misst " +
           std::string(DimensionName(expected.dimension)) + ".";
}
std::string BadTolerance(const std::string& tolerance)
{
    return "Die Toleranz " + Quoted(tolerance) + " ist weder ein Prozentwert wie \"2 %\" noch ein Wert in der Einheit der Aufgabe.";
}
std::string BadSolution(std::size_t choices)
{
    // The file counts answers from 1, so the number of choices is also the largest valid number;
    // Task::solution holds the index from 0.
    return "\"richtig\" ist die Nummer der richtigen Antwort, von 1 bis " + std::to_string(choices) + ".";
}
std::string UnknownAction(const std::string& action)
{
    return "Unbekannte Handlung " + Quoted(action) + "; möglich sind \"messreihe\", \"einstellung\" und \"karte\".";
}
std::string DuplicateId(const std::string& id) { return "Die id " + Quoted(id) + " hat schon eine frühere Aufgabe."; }
// Also the title by which TaskHeading and ReportHeading recognise a task without one of its own,
// so all three must agree on the wording.
std::string TaskNumber(std::size_t number) { return "Aufgabe " + std::to_string(number); }
std::string LineMessage(int line, const std::string& message) { return "Zeile " + std::to_string(line) + ": " + message; }

// Adds no full stop: the reason brings its own and starts in lower case after the colon.
std::string Right(const std::string& reason) { return "Richtig: " + reason; }
std::string NotYet(const std::string& reason) { return "Noch nicht: " + reason; }
// Starts with a space because it is appended to a finished sentence.
std::string DeviationNote(double percent) { return " Deine Angabe weicht um " + Percent(percent) + " ab."; }
std::string CheckUnit(const Unit& unit) { return "Fast: prüfe die Einheit – gefragt ist " + Asked(unit) + "."; }
std::string AlmostPercent(double percent, double allowed)
{
    return "Fast: dein Wert weicht um " + Percent(percent) + " ab, erlaubt sind " + Percent(allowed) + ".";
}
std::string AlmostAbsolute(const std::string& off, const std::string& allowed)
{
    // Both values arrive as finished text, since the unit depends on the task.
    return "Fast: dein Wert liegt " + off + " daneben, erlaubt sind " + allowed + ".";
}
std::string WrongValue(bool tooLarge, double percent)
{
    // The words carry the direction, so the percentage is expected without a sign.
    return "Noch nicht: dein Wert ist um " + Percent(percent) + (tooLarge ? " zu groß." : " zu klein.");
}
std::string NotANumber(const Unit& unit)
{
    // A plain number is shown by an example with a decimal comma; otherwise the unit's symbol
    // tells what has to follow the number.
    const std::string example = unit.symbol.empty() ? "„9,4“" : "eine Zahl mit " + std::string(unit.symbol);
    return "Noch nicht: schreibe " + example + " in das Feld.";
}
std::string UnknownAnswerUnit(const std::string& typed, const Unit& unit)
{
    // For a unit the program does not know at all; WrongDimension is for a known one that measures
    // something else.
    return "Noch nicht: die Einheit " + Quoted(typed) + " kenne ich nicht – gefragt ist " +
           Asked(unit) + ".";
}
std::string WrongDimension(const std::string& typed, const Unit& unit)
{
    return "Noch nicht: " + Quoted(typed) + " misst nicht " + std::string(DimensionName(unit.dimension)) +
           " – gefragt ist " + Asked(unit) + ".";
}
std::string SeriesTooCoarse(const std::string& peak)
{
    // A whole sentence with its own "Fast:", not a reason for NotYet.
    return "Fast: in deiner Messreihe liegt das Maximum bei " + peak +
           ", aber deine Messpunkte liegen dort zu weit auseinander. Miss um " + peak +
           " in kleineren Schritten.";
}
std::string NoSeriesYet(const SettingDescription& axis, const SettingWish& wish, int from, int to)
{
    // The series' own axis is left out, since the range in the sentence already covers it.
    std::string fixed = WishText(wish, axis.kind);
    // The range comes in held units of the axis. If nothing else is fixed, the brackets are
    // dropped too.
    return "nimm zuerst eine Messreihe über " + AxisNoun(axis) + " von " + ValueWithUnit(axis, from, ",") + " bis " +
           ValueWithUnit(axis, to, ",") + " auf" + (fixed.empty() ? "" : " (" + fixed + ")") + ".";
}
std::string SeriesStartsLate(const std::string& first) { return "deine Messreihe beginnt erst bei " + first + "."; }
std::string SeriesEndsEarly(const std::string& last) { return "deine Messreihe reicht nur bis " + last + "."; }
std::string TooFewPoints(int have, int need)
{
    // Only exactly 1 takes the singular; 0 is "0 Punkte".
    return "deine Messreihe hat im Bereich erst " + std::to_string(have) + (have == 1 ? " Punkt" : " Punkte") +
           ", nötig sind " + std::to_string(need) + ".";
}
std::string SeriesDone(const std::string& low, const std::string& high, int points)
{
    // The plural is fixed, as a series task asks for at least two points (see BadPoints).
    // YourSeries describes any series and so has a singular as well.
    return "deine Messreihe reicht von " + low + " bis " + high + " (" + std::to_string(points) + " Punkte).";
}
std::string YourSeries(const std::string& low, const std::string& high, int points)
{
    return "Deine Messreihe: " + low + " bis " + high + ", " + std::to_string(points) + (points == 1 ? " Punkt." : " Punkte.");
}
std::string SettingDiffers(const SettingWish& wish, const ApparatusSetting& setting)
{
    // Only the first difference is named, in the order voltage, incidence, detector, crystal, so
    // the pupil corrects one thing at a time. Settings the wish leaves open are skipped.
    if (wish.voltage && *wish.voltage != setting.voltage)
        return "die Spannung steht auf " + ValueWithUnit(VoltageSetting, setting.voltage, ",") + ", gefragt sind " +
               ValueWithUnit(VoltageSetting, *wish.voltage, ",") + ".";
    if (wish.incidence && *wish.incidence != setting.incidence)
        return "der Einfallswinkel steht auf " + ValueWithUnit(IncidenceSetting, setting.incidence, ",") +
               ", gefragt sind " + ValueWithUnit(IncidenceSetting, *wish.incidence, ",") + ".";
    if (wish.detector && *wish.detector != setting.detector)
        return "der Detektorwinkel steht auf " + ValueWithUnit(DetectorSetting, setting.detector, ",") +
               ", gefragt sind " + ValueWithUnit(DetectorSetting, *wish.detector, ",") + ".";
    // Reached when the three numbers agree, so the crystal must be what differs. There are just
    // two, and the one asked for is the opposite of the one set. Call this only for a setting that
    // does not match the wish.
    return "der Kristall wirkt als " + Crystal(setting.surfaceOnly) + ", gefragt ist das " +
           Crystal(!setting.surfaceOnly) + ".";
}
std::string SettingNow(const ApparatusSetting& setting)
{
    return "Eingestellt: U = " + ValueWithUnit(VoltageSetting, setting.voltage, ",") + ", Einfallswinkel " +
           ValueWithUnit(IncidenceSetting, setting.incidence, ",") + ", Detektorwinkel " +
           ValueWithUnit(DetectorSetting, setting.detector, ",") + ", " + Crystal(setting.surfaceOnly) + ".";
}
std::string MapForOther(const SettingWish& wish)
{
    // Passing the voltage as the free setting keeps it out of the list, even if the wish names
    // one.
    return "die Karte zeigt andere Einstellungen; gefragt: " + WishText(wish, SettingKind::Voltage) + ".";
}

std::string SolvedOf(int solved, int total)
{
    // The noun follows the total, not the number solved: "1 von 1 Aufgabe", but "1 von 9
    // Aufgaben".
    return std::to_string(solved) + " von " + std::to_string(total) + (total == 1 ? " Aufgabe" : " Aufgaben") + " gelöst";
}

std::string TaskHeading(std::size_t index, std::size_t total, const std::string& title, bool solved)
{
    // A task without a title of its own is called "Aufgabe 2" already.
    const bool named = title != TaskNumber(index + 1);
    // The index counts from 0 and is shown from 1: index 1 of 14 gives "Aufgabe 2 von 14". The
    // title follows only if it says more than that number.
    return "Aufgabe " + std::to_string(index + 1) + " von " + std::to_string(total) + (named ? ": " + title : "") +
           (solved ? " – gelöst" : "");
}

std::string ReportTitle(const std::string& sheet) { return "Protokoll: " + sheet; }
std::string ReportName(const std::string& name) { return "Name: " + name; }
std::string ReportGroup(const std::string& group) { return "Klasse: " + group; }
std::string ReportDate(const std::string& date) { return "Datum: " + date; }
std::string ReportHeading(std::size_t index, const std::string& title)
{
    // The same test as in TaskHeading, so an untitled task reads "Aufgabe 2" and not "Aufgabe 2:
    // Aufgabe 2".
    const bool named = title != TaskNumber(index + 1);
    return TaskNumber(index + 1) + (named ? ": " + title : "");
}
std::string ReportAnswer(const std::string& answer) { return "Antwort: " + answer; }
std::string ReportTableCut(std::size_t shown, std::size_t all)
{
    return "Die ersten " + std::to_string(shown) + " von " + std::to_string(all) +
           " Messpunkten; alle stehen in der CSV-Datei.";
}
std::string ReportSaved(const std::string& pdf, const std::string& csv)
{
    // An empty CSV name means that no such file was written, and only the PDF is named.
    return "Gespeichert: " + Quoted(pdf) + (csv.empty() ? "" : " und " + Quoted(csv));
}

std::string HintLine(const std::string& hint) { return "Hinweis: " + hint; }

std::string CannotRead(const std::string& file) { return "Die Datei " + Quoted(file) + " lässt sich nicht lesen."; }

}  // namespace beugung::worksheet::texts
