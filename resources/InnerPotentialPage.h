// The second info page, "Raumgitter und inneres Potential": for the teacher,
// why the surface grating's formula gives the angle of the beam of 1927, why
// the 40 layers of the space lattice need the refraction at the surface to
// put their maximum at 54 V, and what the inner potential is. Plain UTF-8
// text, a heading and sections of paragraphs, so that every edition can set
// it in its own way; the figures are those the program computes.
#pragma once

#include <array>
#include <string_view>

namespace beugung::resources {

struct PageSection {
    std::string_view heading;
    std::array<std::string_view, 2> paragraphs;  // the second may be empty
};

inline constexpr std::string_view InnerPotentialPageTitle = "Raumgitter und inneres Potential";

inline constexpr std::array<PageSection, 5> InnerPotentialPage{{
    {"Der Winkel: das 2D-Reflexionsgitter",
     {"Die oberste Atomlage wirkt wie ein Reflexionsgitter mit dem Reihenabstand d = 215,8 pm. "
      "Die Wellen benachbarter Reihen verstärken sich, wo ihr Gangunterschied d · (sin β − sin α) "
      "ein Vielfaches der Wellenlänge ist. Bei senkrechtem Einfall und 54 V (λ = 166,9 pm) liegt die "
      "1. Ordnung bei β = 50,7°.",
      "Diese Bedingung hängt nur von den Impulsen parallel zur Oberfläche ab. Die Brechung an der "
      "Oberfläche lässt sie unverändert: Die Grate der Ordnungen bleiben, wo sie sind."}},
    {"Die Spannung: die 40 Lagen des Raumgitters",
     {"Im Raumgitter müssen sich zusätzlich die Wellen der tieferen Lagen (Abstand 203,46 pm) "
      "verstärken. Ohne Brechung gelingt das auf dem Grat der 1. Ordnung erst bei 67 V und 44,3° "
      "(zeitlich gemittelt 1161); bei 54 V und 50° zeigt das Raumgitter nur 0,376.",
      "Die Originalveröffentlichung von 1927 nennt für senkrechten Einfall auf die (111)-Fläche den "
      "Strahl im {111}-Azimut bei 54 V und 50° (Bragg-Winkel 65°); von den 24 Strahlgruppen des "
      "entgasten Kristalls sind 20 dreidimensionale (Laue-)Strahlen, und sie treten auf, „als ob der "
      "Kristall senkrecht zur Oberfläche zusammengezogen wäre“. Die Arbeiten von 1928 erklären die "
      "Abweichung von Braggs Formel durch die Brechung der Elektronen."}},
    {"Das innere Potential V₀",
     {"Im Metall bewegt sich das Elektron im mittleren Potential der Ionen und der anderen "
      "Elektronen, um V₀ tiefer als außen. Seine Energie ist dort e · (U + V₀), seine Wellenlänge "
      "die kürzere λ′ = h / √(2 · m · e · (U + V₀)). Der Impuls parallel zur Oberfläche bleibt "
      "erhalten; die Welle wird gebrochen, mit n² = 1 + V₀ / U.",
      "Für jedes Atom in der Tiefe |z| zählt der Weg im Kristall |z| · √(n² − sin² θ) statt "
      "|z| · cos θ, für den Hin- und den Rückweg. Bei senkrechtem Einfall rückt ein Maximum auf dem "
      "Grat dadurch um etwa V₀ zu kleineren Spannungen."}},
    {"Die Zahlen",
     {"Mit V₀ = 12,9 V liegt das Maximum des Raumgitters bei 54 V und 50,7° bis 50,9° (zeitlich "
      "gemittelt 1422 bei 54 V und 50,7°). Veröffentlichte Werte für Nickel aus der Beugung "
      "langsamer Elektronen: 10,75 ± 0,5 eV für Ni(111) aus Intensitäts-Energie-Messungen; etwa "
      "11 eV, von 13,5 eV (dem erwarteten statischen Wert) bei kleinen Energien bis etwa 9 eV bei "
      "220 eV.",
      ""}},
    {"Im Programm",
     {"Rechte Maustaste, „Inneres Potential …“ (im Browser das Feld V₀ in der Leiste): „Nickel "
      "(Literatur)“ setzt 12,9 V, „aus“ 0 V. Solange V₀ nicht 0 ist, steht es unter "
      "„Nickel-Kristall“. Das 2D-Reflexionsgitter liest sich mit und ohne V₀ gleich; nur das "
      "Raumgitter ändert sich.",
      "Positive Detektorwinkel liegen im {111}-Azimut, in dem der Strahl von 54 V gefunden wurde, "
      "negative im {100}-Azimut. Die Karte bei senkrechtem Einfall markiert die Messung von 1927."}},
}};

}  // namespace beugung::resources
