/*
 * Feeds worksheet texts to ParseWorksheet and checks both results it can return: a Worksheet with
 * its tasks filled in, or a SheetError whose Text() is one German line. Broken texts go through
 * Error and are compared word for word, line number included. The built-in worksheet and the
 * example files read from disk through FileText are also run against a LatticeProbe, because a
 * sheet can parse and still ask for something the model has no value for.
 */
#include "Checker.h"
#include "Worksheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace beugung;
using namespace beugung::worksheet;

namespace {

// Returns "(gelesen)" for a text that parses, so a case that should have failed shows up as an
// ordinary mismatch in the table instead of an exception from std::get.
std::string Error(const std::string& text)
{
    auto parsed = ParseWorksheet(text);
    if (!std::holds_alternative<SheetError>(parsed))
        return "(gelesen)";
    return std::get<SheetError>(parsed).Text();
}

std::string FileText(const std::string& path)
{
    // Binary mode keeps the bytes as they are, line ends included. A file that cannot be opened
    // yields an empty string, which the caller has to test for.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

TEST(SheetFormat, CommentsTheByteOrderMarkAndEveryTaskKind)
{
    // The byte order mark stands in an ordinary literal because a raw string would keep the
    // escapes as text; the compiler joins the two.
    const std::string text = "\xEF\xBB\xBF"
                             R"(// Ein Arbeitsblatt mit Kommentaren
{
  "titel": "Kurz", /* zwischen zwei Einträgen */
  "aufgaben": [
    {"text": "Ein Text mit // und /* darin", "wert": {"groesse": "wellenlaenge", "spannung": 100, "einheit": "nm"}},
    {"id": "w", "titel": "Wahl", "text": "?", "auswahl": {"antworten": ["a", "b", "c"], "richtig": 3}},
    {"text": "Karte", "handlung": {"art": "karte"}}
  ]
})";
    auto parsed = ParseWorksheet(text);
    // The streamed std::get runs only if the assertion fails, so it does not throw when the
    // variant holds a Worksheet.
    ASSERT_TRUE(std::holds_alternative<Worksheet>(parsed)) << std::get<SheetError>(parsed).Text();
    const Worksheet& sheet = std::get<Worksheet>(parsed);
    ASSERT_EQ(sheet.tasks.size(), 3u);
    EXPECT_EQ(sheet.tasks[0].text, "Ein Text mit // und /* darin");
    // The first task names neither id nor title, so both are derived from its position, counted
    // from 1.
    EXPECT_EQ(sheet.tasks[0].id, "aufgabe-1");
    EXPECT_EQ(sheet.tasks[0].title, "Aufgabe 1");
    EXPECT_EQ(sheet.tasks[0].line, 5);
    EXPECT_EQ(sheet.tasks[0].unit->symbol, "nm");
    // No "toleranz" is given for this task, so the default of 2 % relative applies.
    EXPECT_TRUE(sheet.tasks[0].tolerance.relative);
    EXPECT_EQ(sheet.tasks[0].tolerance.amount, 2);
    EXPECT_EQ(sheet.tasks[1].kind, TaskKind::Choice);
    // The file's "richtig": 3 counts from 1, the stored solution from 0.
    EXPECT_EQ(sheet.tasks[1].solution, 2);
    EXPECT_EQ(sheet.tasks[2].kind, TaskKind::Action);
    EXPECT_EQ(sheet.tasks[2].action.kind, ActionKind::Map);
}

TEST(SheetFormat, ABadFileGetsOneGermanLineNamingItsPlace)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "Zeile 1: Die Datei ist leer."},
        {"{\n  \"titel\": \"A\"\n  \"aufgaben\": []\n}", "Zeile 3: Hier fehlt ein Komma zwischen zwei Einträgen."},
        {"{\n  \"titel\": \"A\",\n}", "Zeile 3: Vor } steht ein Komma zu viel."},
        {"{\n  \"titel\": 'A'\n}", "Zeile 2: Texte stehen in doppelten Anführungszeichen \"…\", nicht in einfachen."},
        {"{\n  \"titel\": \"A\n}", "Zeile 2: Ein Text wird nicht mit \" geschlossen (in derselben Zeile)."},
        {"{\n /* offen\n\n \"titel\": \"A\"}", "Zeile 2: Der Kommentar /* wird nicht mit */ geschlossen."},
        {"{\"titel\": \"A\", \"aufgaben\": [{\"text\": \"t\", \"handlung\": {\"art\": \"karte\"}}]}\n\n]",
         "Zeile 3: Nach dem Ende des Arbeitsblatts folgt noch Text."},
        {"{\"aufgaben\": []}", "Zeile 1: Hier fehlt der Eintrag \"titel\"."},
        {"{\"titel\": \"x\",\n \"aufgaben\": [}", "Zeile 2: Eine eckige Klammer [ wird nicht mit ] geschlossen."},
        {"{\"titel\": \"A\",\n \"aufgaben\": []}", "Zeile 2: \"aufgaben\" ist eine Liste mit mindestens einer Aufgabe."},
        {"{\"titel\": \"A\", \"titel\": \"B\"}", "Zeile 1: \"titel\" steht zweimal im selben Abschnitt."},
        {"{\"titel\": \"A\", \"format\": 2, \"aufgaben\": [1]}", "Zeile 1: Dieses Programm kennt nur \"format\": 1."},
        {R"({"titel": "A", "aufgaben": [
  {"text": "t",
   "wert": {"groesse": "wellenlaenge",
            "spannung": 54,
            "toleranzz": "1 %"}}]})",
         "Zeile 5: Unbekannter Eintrag \"toleranzz\"."},
        {R"({"titel": "A", "aufgaben": [
  {"text": "t",
   "wert": {"groesse": "gitterspannung",
            "detektor": 50,7}}]})",
         "Zeile 4: Zahlen stehen mit Dezimalpunkt in der Datei: 50.7, nicht 50,7."},
        {R"({"titel": "A", "aufgaben": [
  {"text": "t",
   "wert": {"groesse": "gitterspannung",
            "detektor": 95}}]})",
         "Zeile 4: \"detektor\" liegt zwischen -90 und 90° in Schritten von 0.1."},
        {R"({"titel": "A", "aufgaben": [
  {"text": "t",
   "wert": {"groesse": "intensitaet", "spannung": 54.5, "detektor": 50}}]})",
         "Zeile 3: \"spannung\" liegt zwischen 8 und 640 V in ganzen Zahlen."},
        {R"({"titel": "A", "aufgaben": [
  {"text": "t",
   "wert": {"groesse": "wellenlaenge", "spannung": 54,
     "einheit": "V"}}]})",
         "Zeile 4: Die Einheit „V“ passt nicht zu dieser Größe; sie misst eine Länge."},
        {R"({"titel": "A", "aufgaben": [
  {"text": "t",
   "wert": {"groesse": "wellenlaenge"}}]})",
         "Zeile 3: Hier fehlt der Eintrag \"spannung\"."},
        {R"({"titel": "A", "aufgaben": [
  {"text": "t", "wert": {"groesse": "wellenlänge", "spannung": 54}}]})",
         "Zeile 2: Unbekannte Größe „wellenlänge“; möglich sind \"wellenlaenge\", \"gitterwellenlaenge\", "
         "\"gitterspannung\", \"intensitaet\", \"maximum\", \"messmaximum\" und \"sinwurzelu\"."},
        {R"({"titel": "A", "aufgaben": [
  {"text": "t", "handlung": {"art": "messreihe", "achse": "spannung",
     "von": 80, "bis": 30}}]})",
         "Zeile 3: \"bis\" muss größer sein als \"von\"."},
        {R"({"titel": "A", "aufgaben": [
  {"text": "t", "handlung": {"art": "karte"}},
  {"text": "t", "handlung": {"art": "karte"}, "auswahl": {"antworten": ["a", "b"], "richtig": 1}}]})",
         "Zeile 3: Eine Aufgabe hat nur eines von \"wert\", \"auswahl\" und \"handlung\"."},
        {R"({"titel": "A", "aufgaben": [
  {"id": "x", "text": "t", "handlung": {"art": "karte"}},

  {"id": "x", "text": "u", "handlung": {"art": "karte"}}]})",
         "Zeile 4: Die id „x“ hat schon eine frühere Aufgabe."},
        {R"({"titel": "A", "aufgaben": [
  {"text": "t", "auswahl": {"antworten": ["a", "b"],
    "richtig": 3}}]})",
         "Zeile 3: \"richtig\" ist die Nummer der richtigen Antwort, von 1 bis 2."},
        {R"({"titel": "A", "aufgaben": [{"text": "t", "wert": {"groesse": "maximum",
   "achse": "spannung", "von": 30, "bis": 80, "toleranz": "viel"}}]})",
         "Zeile 2: Die Toleranz „viel“ ist weder ein Prozentwert wie \"2 %\" noch ein Wert in der Einheit der Aufgabe."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Error(c.text), c.error) << c.text;
}

TEST(SheetFormat, TheBuiltInWorksheetReadsAndItsValuesComeFromTheModel)
{
    const Worksheet& sheet = BuiltInWorksheet();
    EXPECT_EQ(sheet.title, "Elektronenbeugung am Nickel-Kristall");
    EXPECT_EQ(sheet.tasks.size(), 14u);
    LatticeProbe model;
    // Formats the model's value with the task's own unit and decimals, as in "5,68 √V". An unknown
    // id gives a text that cannot match, so a renamed task fails by name.
    auto value = [&](const char* id) {
        for (const Task& task : sheet.tasks)
            if (task.id == id)
                return ValueText(*ModelValue(task, model), *task.unit, task.decimals);
        return std::string("(keine Aufgabe ") + id + ")";
    };
    // The lesson's numbers as "Messkurve"'s Auswertung gives them.
    EXPECT_EQ(value("wellenlaenge-spannung"), "166,9 pm");
    EXPECT_EQ(value("wellenlaenge-gitter"), "167,0 pm");
    EXPECT_EQ(value("maximum"), "54 V");
    EXPECT_EQ(value("sin-wurzel-u"), "5,68 √V");
}

TEST(SheetFormat, TheExamplesInDocsRead)
{
    for (const char* name : {"aufgaben-spannung.json", "aufgaben-raumgitter.json"}) {
        const std::string text = FileText(std::string(BEUGUNG_DOCS_DIR) + "/" + name);
        ASSERT_FALSE(text.empty()) << name;
        auto parsed = ParseWorksheet(text);
        ASSERT_TRUE(std::holds_alternative<Worksheet>(parsed)) << name << ": " << std::get<SheetError>(parsed).Text();
        LatticeProbe model;
        for (const Task& task : std::get<Worksheet>(parsed).tasks)
            if (task.kind == TaskKind::Value && task.quantity.kind != QuantityKind::MeasuredMaximum) {
                // Parsing alone does not prove that a value exists: a voltage asked for in the
                // mirror direction reads well but leaves ModelValue empty.
                EXPECT_TRUE(ModelValue(task, model)) << name << ": " << task.id;
            }
    }
}
