// The worksheet of the classic lesson: the first-order maximum of the
// surface grating found by a voltage series, the de Broglie wavelength
// against d·sin β, the maximum at three voltages and sin β ∝ 1/√U, the space
// lattice against the surface grating, and the map. Every expected value is
// a quantity the checker computes from the model; the file states only the
// settings the pupil is asked to use.
#include "Worksheet.h"

#include <stdexcept>

namespace beugung::worksheet {

// Holds one complete lesson as JSON text inside the program and hands it out in two forms: the raw
// text, and the Worksheet object parsed from it. The second function feeds the first one's text
// through ParseWorksheet on its first call, keeps the result in a function-local static and
// returns that same object afterwards. Parsing therefore needs no file at run time, and a text the
// parser rejects shows up as an exception on first use, not when the program is built. The text
// itself is constant, so the cached sheet never has to be refreshed.
std::string_view BuiltInWorksheetText()
{
    // The view points into a string literal, so it stays valid for the whole run. Notes cannot go
    // inside the literal, where they would become part of the JSON. Settings recur and must change
    // together: "maximum" repeats the range, angles and crystal of "spannungsreihe", and the prose
    // repeats them with a decimal comma (50,7 beside 50.7). "richtig" counts answers from 1: in
    // "raumgitter-deutung" 2 is the second answer, since 203 pm · (1 + cos 50,7°) ≈ 332 pm is
    // about twice the 167 pm at 54 V. The 50° limit matters: at 200 V the first order lies near
    // 23,7°, the second near 53,5°.
    return R"json({
  "format": 1,
  "titel": "Elektronenbeugung am Nickel-Kristall",
  "einleitung": "Elektronen, die durch die Spannung U beschleunigt wurden, treffen senkrecht auf die (111)-Oberfläche eines Nickel-Kristalls. Der Detektor misst, wie viele unter dem Winkel β zum Lot ankommen. Du prüfst, ob sich die Elektronen dabei wie eine Welle mit der de-Broglie-Wellenlänge λ = h/√(2·m·e·U) verhalten.",
  "aufgaben": [
    {
      "id": "spannungsreihe",
      "titel": "Messreihe über der Spannung",
      "text": "Stelle den Einfallswinkel auf 0° (2D-Reflexionsgitter) und den Detektorwinkel auf 50,7°. Nimm eine Messreihe der Intensität über der Beschleunigungsspannung von 30 V bis 80 V auf: Verschiebe die Spannung in Schritten von höchstens 2 V, oder öffne mit F2 das Fenster „Messkurve“ und wähle „Kurve berechnen“.",
      "hinweis": "Die Reihe entsteht, während du die Spannung verschiebst; Einfallswinkel und Detektorwinkel bleiben dabei fest. Beginne bei 30 V und gehe bis 80 V.",
      "handlung": {"art": "messreihe", "achse": "spannung", "von": 30, "bis": 80, "punkte": 20,
                   "detektor": 50.7, "einfall": 0, "kristall": "oberflaeche"}
    },
    {
      "id": "maximum",
      "titel": "Maximum der Spannungsreihe",
      "text": "Bei welcher Spannung zeigt deine Messreihe das Maximum der Intensität?",
      "hinweis": "Im Fenster „Messkurve“ steht unter dem Diagramm die Zeile „Maximum: …“; ein Dreieck markiert den höchsten Punkt.",
      "bestaetigung": "das Maximum liegt bei {wert}.",
      "wert": {"groesse": "messmaximum", "achse": "spannung", "von": 30, "bis": 80,
               "detektor": 50.7, "einfall": 0, "kristall": "oberflaeche", "toleranz": "1 V"}
    },
    {
      "id": "wellenlaenge-spannung",
      "titel": "Wellenlänge aus der Spannung",
      "text": "Berechne die de-Broglie-Wellenlänge der Elektronen bei U = 54 V mit λ = h/√(2·m·e·U) (h = 6,626·10⁻³⁴ J·s, m = 9,109·10⁻³¹ kg, e = 1,602·10⁻¹⁹ C). Gib sie in pm an.",
      "hinweis": "Mit U in Volt ergibt die Formel λ in Metern; 1 m = 10¹² pm. Zur Kontrolle: die Größenordnung ist 100 pm.",
      "bestaetigung": "λ = h/√(2·m·e·U) = {wert}.",
      "wert": {"groesse": "wellenlaenge", "spannung": 54, "einheit": "pm", "toleranz": "1 %", "stellen": 1}
    },
    {
      "id": "wellenlaenge-gitter",
      "titel": "Wellenlänge aus dem Gitter",
      "text": "Die Atomreihen der Oberfläche wirken wie ein Reflexionsgitter mit dem Abstand d = 215,8 pm. Für das Maximum erster Ordnung gilt bei senkrechtem Einfall λ = d·sin β. Berechne λ für β = 50,7°.",
      "hinweis": "Der Gangunterschied benachbarter Atomreihen ist d·sin β; im Maximum erster Ordnung ist er genau eine Wellenlänge.",
      "bestaetigung": "λ = d·sin β = {wert}.",
      "wert": {"groesse": "gitterwellenlaenge", "detektor": 50.7, "einfall": 0, "einheit": "pm", "toleranz": "1 %", "stellen": 1}
    },
    {
      "id": "vergleich",
      "titel": "Vergleich der Wellenlängen",
      "text": "Vergleiche die beiden Wellenlängen. Was folgt daraus?",
      "hinweis": "Berechne die Abweichung der beiden Werte in Prozent.",
      "auswahl": {"antworten": [
        "Sie stimmen auf weniger als 1 % überein: Die Elektronen werden wie eine Welle mit λ = h/p am Gitter der Atomreihen gebeugt.",
        "Sie unterscheiden sich etwa um den Faktor 2: Die Elektronen werden wie Teilchen reflektiert.",
        "Die Übereinstimmung ist Zufall: Bei jeder anderen Spannung läge das Maximum ebenfalls bei 50,7°."
      ], "richtig": 1}
    },
    {
      "id": "winkel-100",
      "titel": "Maximum bei 100 V",
      "text": "Stelle U = 100 V ein und nimm eine Messreihe über den Detektorwinkel von 10° bis 50° auf (Einfallswinkel 0°, 2D-Reflexionsgitter). Unter welchem Winkel β liegt das Maximum erster Ordnung?",
      "hinweis": "Verschiebe jetzt den Detektorwinkel (Bild auf/ab: 1°-Schritte) oder wähle in „Messkurve“ „Kurve berechnen“. Die Spannung bleibt bei 100 V.",
      "bestaetigung": "bei 100 V liegt das Maximum bei {wert}.",
      "wert": {"groesse": "messmaximum", "achse": "detektor", "von": 10, "bis": 50,
               "spannung": 100, "einfall": 0, "kristall": "oberflaeche", "toleranz": "1 °"}
    },
    {
      "id": "winkel-150",
      "titel": "Maximum bei 150 V",
      "text": "Wiederhole die Messung bei U = 150 V: Unter welchem Winkel β liegt jetzt das Maximum erster Ordnung (zwischen 10° und 50°)?",
      "hinweis": "Eine neue Spannung beginnt eine neue Messreihe; miss wieder den Detektorwinkel von 10° bis 50°.",
      "bestaetigung": "bei 150 V liegt das Maximum bei {wert}.",
      "wert": {"groesse": "messmaximum", "achse": "detektor", "von": 10, "bis": 50,
               "spannung": 150, "einfall": 0, "kristall": "oberflaeche", "toleranz": "1 °"}
    },
    {
      "id": "winkel-200",
      "titel": "Maximum bei 200 V",
      "text": "Und bei U = 200 V: Unter welchem Winkel β liegt das Maximum erster Ordnung (zwischen 10° und 50°)?",
      "hinweis": "Je höher die Spannung, desto kleiner die Wellenlänge – und desto kleiner der Winkel.",
      "bestaetigung": "bei 200 V liegt das Maximum bei {wert}.",
      "wert": {"groesse": "messmaximum", "achse": "detektor", "von": 10, "bis": 50,
               "spannung": 200, "einfall": 0, "kristall": "oberflaeche", "toleranz": "1 °"}
    },
    {
      "id": "sin-wurzel-u",
      "titel": "sin β · √U",
      "text": "Nach de Broglie ist λ ∝ 1/√U, nach dem Gitter sin β = λ/d; also sollte sin β·√U bei jeder Spannung denselben Wert haben. Berechne sin β·√U für deine drei Messungen (U in V) und gib den Mittelwert an.",
      "hinweis": "Beispiel für den Rechenweg: bei β = 30° und U = 130 V wäre sin β·√U = 0,5·11,40 = 5,70 √V.",
      "bestaetigung": "nach der Theorie ist sin β·√U = h/(d·√(2·m·e)) = {wert}; deine Messungen bestätigen sin β ∝ 1/√U.",
      "wert": {"groesse": "sinwurzelu", "einheit": "√V", "toleranz": "3 %", "stellen": 2}
    },
    {
      "id": "raumgitter-reihe",
      "titel": "Raumgitter: Messreihe",
      "text": "Wähle bei Einfallswinkel 0° „als Raumgitter“: Jetzt streuen alle 40 Atomlagen. Nimm bei 50,7° wieder eine Messreihe über der Spannung von 30 V bis 80 V auf.",
      "hinweis": "Die Wahl „als Raumgitter“ steht unter dem Einfallswinkel. Nach dem Umschalten verschieben die Pfeiltasten die Spannung.",
      "handlung": {"art": "messreihe", "achse": "spannung", "von": 30, "bis": 80, "punkte": 20,
                   "detektor": 50.7, "einfall": 0, "kristall": "raumgitter"}
    },
    {
      "id": "raumgitter-maximum",
      "titel": "Raumgitter: Maximum",
      "text": "Bei welcher Spannung liegt das Maximum im Raumgitter?",
      "hinweis": "Wähle im Fenster „Messkurve“ unter „Reihe“ die Reihe mit „Raumgitter“.",
      "bestaetigung": "im Raumgitter liegt das Maximum bei {wert}.",
      "wert": {"groesse": "messmaximum", "achse": "spannung", "von": 30, "bis": 80,
               "detektor": 50.7, "einfall": 0, "kristall": "raumgitter", "toleranz": "1 V"}
    },
    {
      "id": "raumgitter-deutung",
      "titel": "Raumgitter und Oberflächengitter",
      "text": "Warum findet man das Maximum im Raumgitter fast bei derselben Spannung wie beim Oberflächengitter?",
      "hinweis": "Die Atomlagen liegen 203 pm untereinander. Vergleiche den Gangunterschied zwischen zwei Lagen, 203 pm·(1 + cos β), mit der Wellenlänge.",
      "auswahl": {"antworten": [
        "Die tieferen Lagen streuen nicht; das Raumgitter wirkt genau wie die Oberfläche.",
        "Bei 54 V und 50,7° ist auch der Gangunterschied zwischen den Atomlagen fast ein Vielfaches der Wellenlänge (hier das Doppelte): Die Wellen aus der Tiefe verstärken sich ebenfalls.",
        "Im Raumgitter hängt die Lage des Maximums nicht von der Wellenlänge ab."
      ], "richtig": 2}
    },
    {
      "id": "karte",
      "titel": "Die Karte",
      "text": "Schalte zurück auf „als 2D-Reflexionsgitter“ und öffne im Fenster „Messkurve“ (F2) die Karte (Alt+K). Sie zeigt die zeitlich gemittelte Intensität über der Spannung und dem Detektorwinkel.",
      "hinweis": "Die Karte gehört zum Einfallswinkel und zum Kristall, die gerade eingestellt sind: Einfallswinkel 0°, „als 2D-Reflexionsgitter“.",
      "handlung": {"art": "karte", "einfall": 0, "kristall": "oberflaeche"}
    },
    {
      "id": "karte-deutung",
      "titel": "Die Karte deuten",
      "text": "Die hellen Bänder der Karte sind die Maxima der Beugungsordnungen. Welche Aussage beschreibt sie?",
      "hinweis": "Folge dem Band, das durch 54 V und 50,7° geht: Wohin läuft es bei höherer Spannung?",
      "auswahl": {"antworten": [
        "Jedes Band folgt n·λ = d·sin β: Mit steigender Spannung rückt es zu kleineren Winkeln, höhere Ordnungen erscheinen erst bei höheren Spannungen.",
        "Die Bänder liegen bei festen Winkeln, unabhängig von der Spannung.",
        "Mit steigender Spannung rücken die Bänder zu größeren Winkeln."
      ], "richtig": 1}
    }
  ]
}
)json";
}

// The first call pays for the parsing and can throw std::logic_error; later calls only return the
// reference. Callers share one const object and do not own it, so a caller that wants to change a
// sheet has to work on its own copy.
const Worksheet& BuiltInWorksheet()
{
    // The lambda lets the static be const and still be built in several steps with an error check.
    // The language runs this initializer once even when several threads arrive together; the
    // others wait until it is done. If it throws, the static counts as not initialized, so the
    // next call parses again and throws again for the same text.
    static const Worksheet sheet = [] {
        // The result is a variant holding either a SheetError or a Worksheet. It is deliberately a
        // non-const local: the sheet is moved out of it below, and from a const variant that move
        // would silently become a copy.
        auto parsed = ParseWorksheet(BuiltInWorksheetText());
        // get_if yields a null pointer when the variant holds another alternative, so the branch
        // is entered only for a rejected text. This check has to come before the std::get below,
        // which would otherwise throw std::bad_variant_access and lose the parser's message. A
        // logic_error fits because the text is compiled in: no user input can cause the failure,
        // only an edit to the literal above.
        if (auto* error = std::get_if<SheetError>(&parsed))
            throw std::logic_error("built-in worksheet: " + error->Text());
        // Moving the variant makes std::get return an rvalue, so the tasks and their strings are
        // moved, not copied. The lambda's return type is deduced as a plain Worksheet and not a
        // reference, so nothing refers to the local variant after it is destroyed.
        return std::get<Worksheet>(std::move(parsed));
    }();
    // The reference holds until the statics are destroyed at program exit. They go in reverse
    // order of construction, so a static object completed before the first call here outlives the
    // sheet, and its destructor must not use it.
    return sheet;
}

}  // namespace beugung::worksheet
