// The texts of the instrument "Messkurve" that both editions show: the
// captions of its controls with the letter that reaches them from the
// keyboard (underlined on the desktop, the browser's access key), their
// tooltips, and the names screen readers hear. A front end lays them out;
// neither writes one of its own.
#pragma once

#include <string_view>

namespace beugung::curve_texts {

struct Control {
    std::string_view caption;
    // The letter of the caption that reaches the control with Alt; 0: none.
    char key = 0;
    std::string_view tip = {};
    // Whether the browser gives it the same access key: some letters are
    // the page's own there ("a" fits the window, "l" copies the link).
    bool keyInBrowser = true;
};

inline constexpr std::string_view Title = "Messkurve";
inline constexpr std::string_view WindowTitle = "Messkurve \u2013 Elektronenbeugung";

inline constexpr Control Compute{"Kurve berechnen", 'b',
                                 "berechnet die ganze Kurve der aktuellen Reihe \u00FCber den vollen Bereich"};
inline constexpr Control Cancel{"Abbrechen", 'a', {}, false};
inline constexpr Control Mean{"zeitlich gemittelt", 'm',
                              "zeigt gestrichelt die \u00FCber eine Schwingung gemittelte Intensit\u00E4t der "
                              "berechneten Kurven"};
inline constexpr Control Logarithmic{"logarithmisch", 'l',
                                     "Intensit\u00E4t in Zehnerpotenzen: zeigt auch die schwachen Nebenmaxima", false};
inline constexpr Control Whole{"Ganze Kurve", 'g',
                               "zeigt wieder alle Punkte (Taste 0 im Diagramm); Mausrad, ein aufgezogenes Rechteck "
                               "oder + und \u2212 vergr\u00F6\u00DFern"};
inline constexpr Control Series{"Reihe:", 'e'};
inline constexpr Control Table{"Tabelle", 't'};
inline constexpr Control Map{"Karte", 'k',
                             "die zeitlich gemittelte Intensit\u00E4t \u00FCber Spannung und Detektorwinkel; ein Klick "
                             "stellt beide ein"};
inline constexpr Control Clear{"L\u00F6schen", 'h'};
inline constexpr Control Undo{"R\u00FCckg\u00E4ngig", 'r',
                              "holt die zuletzt gel\u00F6schten Messpunkte zur\u00FCck (Strg+Z)"};
inline constexpr Control Save{"Speichern \u2026", 's'};
inline constexpr Control Print{"Drucken \u2026", 'd'};
inline constexpr Control SideBySide{"Nebeneinander", 'n', "stellt Hauptfenster und Messkurve nebeneinander"};

// What screen readers hear of the parts that have no caption.
inline constexpr std::string_view DiagramName = "Diagramm der Messreihen";
inline constexpr std::string_view ProgressName = "Fortschritt der Berechnung";
inline constexpr std::string_view TableName = "Tabelle der Messpunkte";
inline constexpr std::string_view SeriesName = "Reihe";

// The answer of the question of "Löschen" that keeps the points; the other
// is the caption of "Löschen".
inline constexpr std::string_view ClearNo = "Abbrechen";

// The question before quitting with unsaved series; the number of points
// follows in CurveSession::QuitDetail.
inline constexpr std::string_view QuitQuestion = "Messreihen speichern?";
inline constexpr Control QuitSave{"Speichern \u2026", 's'};
inline constexpr Control QuitDiscard{"Verwerfen", 'v'};
inline constexpr std::string_view QuitCancel = "Abbrechen";

// The program's own print dialog, before the system's.
inline constexpr std::string_view PrintTitle = "Messkurve drucken";
inline constexpr Control PrintName{"Name:", 'n'};
inline constexpr Control PrintGroup{"Klasse:", 'k'};
inline constexpr Control PrintDate{"Datum:", 'd'};
inline constexpr std::string_view PrintChosen = "nur die gew\u00E4hlte Reihe";
inline constexpr std::string_view PrintAlong = "alle Reihen dieser Achse im Diagramm";
inline constexpr std::string_view PrintWhich = "Gedruckt wird:";
inline constexpr Control PrintOk{"Drucken", 'r'};
inline constexpr std::string_view PrintCancel = "Abbrechen";

}  // namespace beugung::curve_texts
