// Every German text of the worksheets in one place, so that they can be
// translated as the rest of the program's texts.
#pragma once

#include "Settings.h"

#include <string>
#include <string_view>

namespace beugung::worksheet {

// Declared only, since the functions take these types by reference; the header thus needs neither
// Worksheet.h nor Units.h.
struct SettingWish;
struct Unit;

namespace texts {

// --- Reading a file -----------------------------------------------------------
inline constexpr std::string_view EmptyFile = "Die Datei ist leer.";
// Messages with nothing to put in are constants like this one; those that quote a part of the file
// are functions.
inline constexpr std::string_view TrailingText = "Nach dem Ende des Arbeitsblatts folgt noch Text.";
inline constexpr std::string_view OpenComment = "Der Kommentar /* wird nicht mit */ geschlossen.";
inline constexpr std::string_view SingleQuotes = "Texte stehen in doppelten Anführungszeichen \"…\", nicht in einfachen.";
inline constexpr std::string_view ObjectNotClosed = "Eine geschweifte Klammer { wird nicht mit } geschlossen.";
inline constexpr std::string_view CommaBeforeBrace = "Vor } steht ein Komma zu viel.";
inline constexpr std::string_view KeyExpected = "Hier wird ein Name in Anführungszeichen erwartet, etwa \"text\".";
inline constexpr std::string_view CommaExpected = "Hier fehlt ein Komma zwischen zwei Einträgen.";
inline constexpr std::string_view ArrayNotClosed = "Eine eckige Klammer [ wird nicht mit ] geschlossen.";
inline constexpr std::string_view CommaBeforeBracket = "Vor ] steht ein Komma zu viel.";
// A line break ends the search for the closing quotation mark, hence the words in brackets.
inline constexpr std::string_view StringNotClosed = "Ein Text wird nicht mit \" geschlossen (in derselben Zeile).";
// The file takes a decimal point, while the texts for pupils show a decimal comma.
inline constexpr std::string_view DecimalComma = "Zahlen stehen mit Dezimalpunkt in der Datei: 50.7, nicht 50,7.";
// Pass an empty string when the text ends too early; the message then says so instead of quoting a
// character.
std::string UnexpectedCharacter(const std::string& character);
std::string DuplicateKey(const std::string& key);
std::string ColonExpected(const std::string& key);
// Takes the character after the backslash; the message adds the backslash itself.
std::string BadEscape(char escape);
// Takes the characters as they stand in the file, so that they can be found there.
std::string BadNumber(const std::string& literal);

// --- The worksheet's entries ---------------------------------------------------
inline constexpr std::string_view RangeBackwards = "\"bis\" muss größer sein als \"von\".";
// The limits here and in the next texts are plain words; they must be changed together with the
// checks they describe.
inline constexpr std::string_view BadOrder = "\"ordnung\" ist eine ganze Zahl von 1 bis 9.";
// Task::decimals is negative for three significant digits, but this range gives the file no way to
// write that; leaving the entry out is the way to it.
inline constexpr std::string_view BadDecimals = "\"stellen\" ist eine ganze Zahl von 0 bis 6.";
inline constexpr std::string_view TooFewChoices = "\"antworten\" ist eine Liste von mindestens zwei Texten.";
// The lower limit of 2 is also why SeriesDone has no singular.
inline constexpr std::string_view BadPoints = "\"punkte\" ist eine ganze Zahl von 2 bis 2000.";
// For a wish in which all four settings are left out, which any setting would meet.
inline constexpr std::string_view EmptySetting = "Die Einstellung nennt weder \"spannung\" noch \"einfall\", \"detektor\" oder \"kristall\".";
// Together with the next text this states one rule: a task has exactly one of the three entries,
// matching the three values of TaskKind.
inline constexpr std::string_view NoTaskKind = "Die Aufgabe braucht \"wert\", \"auswahl\" oder \"handlung\".";
inline constexpr std::string_view TwoTaskKinds = "Eine Aufgabe hat nur eines von \"wert\", \"auswahl\" und \"handlung\".";
inline constexpr std::string_view UnknownFormat = "Dieses Programm kennt nur \"format\": 1.";
inline constexpr std::string_view NoTasks = "\"aufgaben\" ist eine Liste mit mindestens einer Aufgabe.";
// Takes the bare name of the entry; the quotation marks are added, as in the functions below.
std::string ObjectExpected(std::string_view what);
std::string UnknownKey(const std::string& key);
std::string MissingKey(const std::string& key);
std::string TextExpected(const std::string& key);
std::string EmptyText(const std::string& key);
std::string NumberExpected(const std::string& key);
// The limits come from the description in held units and are turned into shown values for the
// message.
std::string OutOfRange(const std::string& key, const SettingDescription& setting);
std::string UnknownAxis(const std::string& axis);
std::string UnknownCrystal(const std::string& crystal);
std::string UnknownQuantity(const std::string& quantity);
std::string UnknownUnit(const std::string& unit);
// Takes the wrong unit as written and the unit the quantity is expected in.
std::string UnitDoesNotFit(const std::string& unit, const Unit& expected);
std::string BadTolerance(const std::string& tolerance);
// Takes the number of answers, not the wrong solution that was given.
std::string BadSolution(std::size_t choices);
std::string UnknownAction(const std::string& action);
std::string DuplicateId(const std::string& id);
// Counts from 1, unlike the headings, which take an index from 0.
std::string TaskNumber(std::size_t number);
std::string LineMessage(int line, const std::string& message);

// --- Units ------------------------------------------------------------------
inline constexpr std::string_view PlainNumber = "eine reine Zahl";
// These phrases are in the accusative, as the sentences with "misst" need; it shows in "einen
// Winkel".
inline constexpr std::string_view ALength = "eine Länge";
inline constexpr std::string_view AVoltage = "eine Spannung";
inline constexpr std::string_view AnAngle = "einen Winkel";
inline constexpr std::string_view ARootVoltage = "die Wurzel einer Spannung";

// --- Verdicts ------------------------------------------------------------------
inline constexpr std::string_view DefaultConfirmation = "erwartet war {wert}.";
// With equal angles sin β − sin α is 0, at 30° for instance 0.5 − 0.5, so the grating wavelength
// is 0 for every order. No finite voltage gives a wavelength of 0. The text has its own "Noch
// nicht:" and must not go through NotYet.
inline constexpr std::string_view MirrorDirection =
    "Noch nicht: im Spiegelwinkel (Detektorwinkel gleich Einfallswinkel) legt das Gitter keine Spannung fest.";
inline constexpr std::string_view ChooseOne = "Noch nicht: wähle eine der Antworten.";
// A fragment for Right, unlike its counterpart below, which is already a whole verdict.
inline constexpr std::string_view ChoiceRight = "diese Antwort trifft zu.";
inline constexpr std::string_view ChoiceWrong = "Noch nicht: diese Antwort trifft nicht zu.";
inline constexpr std::string_view SettingReached = "die Einstellung stimmt.";
inline constexpr std::string_view MapShown = "die Karte ist zu sehen.";
// A fragment in lower case, to be put behind "Noch nicht: ".
inline constexpr std::string_view OpenTheMap = "öffne die Karte (F2, dann „Karte“).";
// This and the two texts after it are sentences of their own that describe the present state,
// without a verdict in front.
inline constexpr std::string_view NoMatchingSeries = "Noch keine passende Messreihe.";
inline constexpr std::string_view MapIsShown = "Die Karte wird gezeigt.";
inline constexpr std::string_view MapNotShown = "Die Karte wird noch nicht gezeigt.";
std::string Right(const std::string& reason);    // "Richtig: …"
std::string NotYet(const std::string& reason);   // "Noch nicht: …"
// To be appended to another sentence; it brings the space in between.
std::string DeviationNote(double percent);
std::string CheckUnit(const Unit& unit);
// Both numbers are in per cent, for a relative tolerance; AlmostAbsolute is for one in the task's
// unit.
std::string AlmostPercent(double percent, double allowed);
std::string AlmostAbsolute(const std::string& off, const std::string& allowed);
// Give the size of the deviation without a sign; `tooLarge` gives its direction.
std::string WrongValue(bool tooLarge, double percent);
std::string NotANumber(const Unit& unit);
// `typed` is the unit the pupil wrote, `unit` the one the task asks for; the same holds for
// WrongDimension.
std::string UnknownAnswerUnit(const std::string& typed, const Unit& unit);
std::string WrongDimension(const std::string& typed, const Unit& unit);
std::string SeriesTooCoarse(const std::string& peak);
// `from` and `to` are in held units of `axis`, so tenths of a degree for the detector.
std::string NoSeriesYet(const SettingDescription& axis, const SettingWish& wish, int from, int to);
std::string SeriesStartsLate(const std::string& first);
std::string SeriesEndsEarly(const std::string& last);
std::string TooFewPoints(int have, int need);
// A fragment for Right, whereas YourSeries is a sentence that stands alone.
std::string SeriesDone(const std::string& low, const std::string& high, int points);
std::string YourSeries(const std::string& low, const std::string& high, int points);
// Only for a setting that fails the wish: if the numbers all agree, the crystal is taken to be the
// difference.
std::string SettingDiffers(const SettingWish& wish, const ApparatusSetting& setting);
std::string SettingNow(const ApparatusSetting& setting);
std::string MapForOther(const SettingWish& wish);

// --- Progress -------------------------------------------------------------------
std::string SolvedOf(int solved, int total);  // "3 von 9 Aufgaben gelöst"
// "Aufgabe 2 von 14: Maximum der Spannungsreihe", with " – gelöst" once solved.
std::string TaskHeading(std::size_t index, std::size_t total, const std::string& title, bool solved);
std::string HintLine(const std::string& hint);  // "Hinweis: …"

// --- The report ("Protokoll") ------------------------------------------------
inline constexpr std::string_view NotWorkedOn = "nicht bearbeitet";
// The & marks the letter after it as the access key, here T; a literal & would need other
// treatment.
inline constexpr std::string_view ReportButton = "Pro&tokoll …";
inline constexpr std::string_view ReportDialogTitle = "Protokoll speichern";
inline constexpr std::string_view ReportNameLabel = "&Name:";
inline constexpr std::string_view ReportGroupLabel = "&Klasse:";
inline constexpr std::string_view ReportDateLabel = "&Datum:";
inline constexpr std::string_view ReportFilter = "PDF (*.pdf)";
inline constexpr std::string_view ReportSeries = "Messreihen";
// Ends in a colon because the names of the files are to follow it.
inline constexpr std::string_view ReportSeriesNote = "Die Messreihen liegen als CSV bei:";
std::string ReportTitle(const std::string& sheet);    // "Protokoll: …"
std::string ReportName(const std::string& name);      // "Name: …"
std::string ReportGroup(const std::string& group);    // "Klasse: …"
std::string ReportDate(const std::string& date);      // "Datum: …"
// Like TaskHeading, but without the total and the solved mark.
std::string ReportHeading(std::size_t index, const std::string& title);
std::string ReportAnswer(const std::string& answer);  // "Antwort: …"
// `shown` is the number of rows in the report, `all` the number of points in the series.
std::string ReportTableCut(std::size_t shown, std::size_t all);
// `csv` may be empty, and the sentence then names the PDF alone.
std::string ReportSaved(const std::string& pdf, const std::string& csv);

// --- The panel ---------------------------------------------------------------
inline constexpr std::string_view WindowTitle = "Aufgaben";
// The access keys of the panel's texts, P, Z, W, F, N and A, all differ; a new one needs a letter
// still free.
inline constexpr std::string_view Check = "&Prüfen";
inline constexpr std::string_view Back = "&Zurück";
inline constexpr std::string_view Forward = "&Weiter";
inline constexpr std::string_view Open = "Aufgaben ö&ffnen …";
inline constexpr std::string_view Restart = "&Neu beginnen";
// The bare word, without access key and colon; AnswerLabel is the form for a visible label.
inline constexpr std::string_view AnswerName = "Antwort";
inline constexpr std::string_view AnswerLabel = "&Antwort:";
// Asked first because WorksheetRun::Restart clears the answers, tries and verdicts of all tasks
// and keeps no copy.
inline constexpr std::string_view RestartQuestion = "Alle Antworten dieses Arbeitsblatts löschen und neu beginnen?";
inline constexpr std::string_view RestartYes = "&Neu beginnen";
inline constexpr std::string_view Cancel = "&Abbrechen";
// Two filters separated by ";;", each with its pattern in brackets; the second lets files with
// another ending be chosen.
inline constexpr std::string_view OpenFilter = "Arbeitsblätter (*.json);;Alle Dateien (*)";
// Fits WorksheetRun::Observe, which marks an action task solved without an answer and without
// counting a try.
inline constexpr std::string_view ActionPrompt = "Das Programm sieht selbst, wann diese Aufgabe erledigt ist.";
std::string CannotRead(const std::string& file);  // "Die Datei … lässt sich nicht lesen."

}  // namespace texts
}  // namespace beugung::worksheet
