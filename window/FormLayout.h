// The window definition: every control with its parent, place, size, caption,
// font and colour, in the order of creation. Places and sizes are pixels of a
// 96-dpi screen (CSS pixels in the browser) relative to the parent's client
// area; Qt scales them on other screens, and the desktop window's zoom
// (Zoom.h) multiplies them for projectors.
#pragma once

#include "TColor.h"
#include "TFont.h"

#include "Settings.h"

#include <array>
#include <string_view>

namespace layout {

using toolkit::clGray;
using toolkit::clWhite;
using toolkit::clWindow;
using toolkit::clWindowText;
using toolkit::TColor;

inline constexpr TColor Teal = 4868132;         // RGB(36, 72, 74): the simulation area
inline constexpr TColor Purple = 3932220;       // RGB(60, 0, 60): strips and the info panel
inline constexpr TColor LightGrey = 13948116;   // RGB(212, 212, 212): separator lines
inline constexpr TColor ParentColor = -100;     // drawn on the parent panel's colour

enum class Font {
    Form,            // 11 px regular, window text: everything not listed otherwise
    Bold13White,     // headings on the dark panels
    Regular13White,  // captions of radio buttons, the crystal label, the credit line
    Bold11White,     // "Empfindlichkeit"
    Bold13Text,      // the five readouts, "Ende", "Info"
    Bold11Text,      // "Zur Simulation"
    Greek16Text,     // β = α
    Greek16BoldWhite,// λ
};

// The heights are those of the design: a negative font height in the window
// definition is the character height in pixels without internal leading.
constexpr toolkit::TFont FontOf(Font font)
{
    switch (font) {
    case Font::Bold13White:
    case Font::Bold13Text:
        return {13, true};
    case Font::Regular13White:
        return {13, false};
    case Font::Bold11White:
    case Font::Bold11Text:
        return {11, true};
    case Font::Greek16Text:
        return {16, false};
    case Font::Greek16BoldWhite:
        return {16, true};
    case Font::Form:
        break;
    }
    return {11, false};
}

constexpr TColor FontColorOf(Font font)
{
    switch (font) {
    case Font::Bold13White:
    case Font::Regular13White:
    case Font::Bold11White:
    case Font::Greek16BoldWhite:
        return clWhite;
    default:
        return clWindowText;
    }
}

struct Control {
    std::string_view name;
    std::string_view parent;  // "Form1" for the four panels of the window
    int left, top, width, height;
    const char* caption;      // UTF-8
    Font font;
    TColor color;             // fill of panels, background of labels and radio buttons, pen of shapes
};

inline constexpr std::string_view FormCaption = "Elektronenbeugung am Nickel-Kristall nach Brannvik und Seltmoor";
// The extent of the panels; the window's client area scrolls when smaller.
inline constexpr int ClientWidth = 1017;
inline constexpr int ClientHeight = 699;
// Bounds when restored (outer frame), as designed.
inline constexpr int RestoredLeft = 207, RestoredTop = 187, RestoredWidth = 1103, RestoredHeight = 1546;

inline constexpr std::array Controls = {
    // The simulation area.
    Control{"Panel2", "Form1", 4, 4, 870, 593, "", Font::Form, Teal},
    Control{"Image1", "Panel2", 384, 488, 125, 101, "", Font::Form, ParentColor},
    Control{"PaintBox2", "Panel2", 0, 52, 870, 529, "", Font::Form, ParentColor},
    Control{"Label3", "Panel2", 510, 532, 81, 16, "Nickel-Kristall", Font::Regular13White, Teal},
    Control{"Panel6", "Panel2", 0, 0, 870, 57, "", Font::Form, Purple},
    Control{"Label4", "Panel6", 16, 5, 161, 16, "Einfallswinkel (zum Lot)", Font::Bold13White, ParentColor},
    Control{"Label5", "Panel6", 584, 5, 215, 16, "Winkel des Detektors (zum Lot)", Font::Bold13White, ParentColor},
    Control{"ScrollBar3", "Panel6", 16, 32, 209, 12, "", Font::Form, ParentColor},
    Control{"Edit5", "Panel6", 232, 24, 49, 22, "", Font::Bold13Text, clWindow},
    Control{"Edit1", "Panel6", 528, 24, 49, 22, "", Font::Bold13Text, clWindow},
    Control{"ScrollBar1", "Panel6", 584, 32, 209, 12, "", Font::Form, ParentColor},
    Control{"Button1", "Panel6", 800, 28, 57, 18, "β = α", Font::Greek16Text, ParentColor},
    // The intensity strip.
    Control{"Panel4", "Form1", 878, 4, 139, 695, "", Font::Form, Purple},
    Control{"Label7", "Panel4", 36, 12, 63, 16, "Intensität", Font::Bold13White, ParentColor},
    Control{"ProgressBar1", "Panel4", 60, 72, 17, 450, "", Font::Form, clGray},
    Control{"Panel3", "Panel4", 60, 424, 17, 2, "", Font::Form, clWhite},
    Control{"Button3", "Panel4", 16, 536, 105, 20, "Reset Markierung ", Font::Form, ParentColor},
    Control{"Edit2", "Panel4", 32, 33, 73, 22, "", Font::Bold13Text, clWindow},
    Control{"Panel5", "Panel4", 16, 568, 105, 113, "", Font::Form, Purple},
    Control{"Label8", "Panel5", 8, 9, 87, 13, "Empfindlichkeit", Font::Bold11White, ParentColor},
    Control{"RadioButton3", "Panel5", 24, 32, 57, 17, "hoch", Font::Regular13White, ParentColor},
    Control{"RadioButton2", "Panel5", 24, 56, 57, 17, "mittel", Font::Regular13White, ParentColor},
    Control{"RadioButton1", "Panel5", 24, 80, 73, 17, "niedrig", Font::Regular13White, ParentColor},
    // The control strip.
    Control{"Panel1", "Form1", 4, 600, 870, 99, "", Font::Form, Purple},
    Control{"Label1", "Panel1", 488, 21, 28, 16, "Volt", Font::Bold13White, ParentColor},
    Control{"Label2", "Panel1", 488, 57, 22, 16, "pm", Font::Bold13White, ParentColor},
    Control{"Label6", "Panel1", 24, 17, 201, 16, "Beschleunigungsspannung U", Font::Bold13White, ParentColor},
    Control{"Label9", "Panel1", 24, 57, 166, 16, "de-Broglie-Wellenlänge", Font::Bold13White, ParentColor},
    Control{"Label10", "Panel1", 552, 13, 91, 16, "Nickelkristall", Font::Bold13White, ParentColor},
    Control{"Shape2", "Panel1", 532, 0, 1, 99, "", Font::Form, LightGrey},
    Control{"Shape3", "Panel1", 720, 0, 1, 99, "", Font::Form, LightGrey},
    Control{"Label11", "Panel1", 194, 55, 10, 20, "λ", Font::Greek16BoldWhite, ParentColor},
    Control{"ScrollBar2", "Panel1", 24, 39, 385, 12, "", Font::Form, ParentColor},
    Control{"Edit3", "Panel1", 424, 16, 57, 22, "Edit3", Font::Bold13Text, clWindow},
    Control{"Edit4", "Panel1", 424, 54, 57, 22, "Edit4", Font::Bold13Text, clWindow},
    Control{"Button2", "Panel1", 749, 52, 92, 25, "Ende", Font::Bold13Text, ParentColor},
    Control{"Button4", "Panel1", 749, 16, 92, 25, "Info", Font::Bold13Text, ParentColor},
    Control{"RadioButton4", "Panel1", 552, 40, 161, 17, "als 2D-Reflexionsgitter", Font::Regular13White, ParentColor},
    Control{"RadioButton5", "Panel1", 552, 64, 113, 17, "als Raumgitter", Font::Regular13White, Purple},
    Control{"Button5", "Panel1", 288, 66, 121, 25, "Spannung berechnet", Font::Form, ParentColor},
    // The info panel, over all the others.
    Control{"Panel7", "Form1", 4, 4, 1013, 695, "", Font::Form, Purple},
    Control{"Image2", "Panel7", 6, 6, 1000, 650, "", Font::Form, ParentColor},
    Control{"Label12", "Panel7", 848, 668, 145, 16, "Elektronenbeugung 2026", Font::Regular13White, ParentColor},
    Control{"Button6", "Panel7", 424, 664, 169, 22, "Zur Simulation", Font::Bold11Text, ParentColor},
};

struct ScrollRange {
    std::string_view name;
    int min, max, position, largeChange;
};

// Detector angle in tenths of a degree; voltage in volts; incidence as
// 90 minus the angle in degrees. The asserts hold the designed values.
constexpr ScrollRange RangeFor(std::string_view name, const beugung::SettingDescription& setting)
{
    return {name, PositionMin(setting), PositionMax(setting), ScrollPosition(setting, setting.initial),
            setting.largeChange};
}

inline constexpr std::array ScrollRanges = {
    RangeFor("ScrollBar3", beugung::IncidenceSetting),
    RangeFor("ScrollBar1", beugung::DetectorSetting),
    RangeFor("ScrollBar2", beugung::VoltageSetting),
};
static_assert(ScrollRanges[0].min == 0 && ScrollRanges[0].max == 90 && ScrollRanges[0].position == 90);
static_assert(ScrollRanges[1].min == -900 && ScrollRanges[1].max == 900 && ScrollRanges[1].largeChange == 10);
static_assert(ScrollRanges[2].min == 8 && ScrollRanges[2].max == 640 && ScrollRanges[2].position == 54);

// The meter: levels 0 .. 440; the peak marker's top row is MarkerBaseTop
// minus the level.
inline constexpr int MeterMin = 0, MeterMax = 440, MeterDesignLevel = 40;
inline constexpr int MarkerBaseTop = 516;

// The order in which Tab visits the controls. Of each radio group only the
// selected button is visited; the hidden Button5 never.
inline constexpr std::array<std::string_view, 19> TabOrder = {
    "ScrollBar3", "Edit5", "Edit1", "ScrollBar1", "Button1", "Button3", "Edit2",
    "RadioButton3", "RadioButton2", "RadioButton1", "ScrollBar2", "Edit3", "Edit4",
    "Button2", "Button4", "RadioButton4", "RadioButton5", "Button5", "Button6",
};

// What a screen reader says for each control: its name and, where it helps,
// a description. The scroll bars, the meter, the marker, the drawing and the
// info picture describe at run time what they show (value, level, angles,
// the page's text).
struct AccessibleText {
    std::string_view control;
    const char* name;         // UTF-8
    const char* description;  // UTF-8; empty for none
};

inline constexpr std::array AccessibleTexts = {
    AccessibleText{"Panel2", "Simulation", ""},
    AccessibleText{"Image1", "Nickel-Kristall", "Bild des Kristallblocks, auf dessen Oberfläche die Elektronen treffen"},
    AccessibleText{"PaintBox2", "Apparatur", ""},
    AccessibleText{"Label3", "Nickel-Kristall", ""},
    AccessibleText{"Panel6", "Winkel", ""},
    AccessibleText{"Label4", "Einfallswinkel (zum Lot)", ""},
    AccessibleText{"Label5", "Winkel des Detektors (zum Lot)", ""},
    AccessibleText{"ScrollBar3", "Einfallswinkel", ""},
    AccessibleText{"Edit5", "Einfallswinkel in Grad", ""},
    AccessibleText{"Edit1", "Winkel des Detektors in Grad", ""},
    AccessibleText{"ScrollBar1", "Winkel des Detektors", ""},
    AccessibleText{"Button1", "Beta gleich Alpha", "Stellt den Detektor auf den Einfallswinkel"},
    AccessibleText{"Panel4", "Intensität", ""},
    AccessibleText{"Label7", "Intensität", ""},
    AccessibleText{"ProgressBar1", "Intensitätsanzeige", ""},
    AccessibleText{"Panel3", "Markierung des Höchstwerts", ""},
    AccessibleText{"Button3", "Reset Markierung", "Setzt die Markierung auf die aktuelle Anzeige"},
    AccessibleText{"Edit2", "Intensität", ""},
    AccessibleText{"Panel5", "Empfindlichkeit", ""},
    AccessibleText{"Label8", "Empfindlichkeit", ""},
    AccessibleText{"RadioButton3", "hoch", "Empfindlichkeit hoch"},
    AccessibleText{"RadioButton2", "mittel", "Empfindlichkeit mittel"},
    AccessibleText{"RadioButton1", "niedrig", "Empfindlichkeit niedrig"},
    AccessibleText{"Panel1", "Spannung und Kristall", ""},
    AccessibleText{"Label1", "Volt", ""},
    AccessibleText{"Label2", "Pikometer", ""},
    AccessibleText{"Label6", "Beschleunigungsspannung U", ""},
    AccessibleText{"Label9", "de-Broglie-Wellenlänge", ""},
    AccessibleText{"Label10", "Nickelkristall", ""},
    AccessibleText{"Shape2", "Trennlinie", ""},
    AccessibleText{"Shape3", "Trennlinie", ""},
    AccessibleText{"Label11", "Lambda", ""},
    AccessibleText{"ScrollBar2", "Beschleunigungsspannung", ""},
    AccessibleText{"Edit3", "Beschleunigungsspannung in Volt", ""},
    AccessibleText{"Edit4", "de-Broglie-Wellenlänge in Pikometer", ""},
    AccessibleText{"Button2", "Ende", "Beendet das Programm"},
    AccessibleText{"Button4", "Info", "Zeigt die Infoseite"},
    AccessibleText{"RadioButton4", "als 2D-Reflexionsgitter", "Nur die oberste Atomlage streut"},
    AccessibleText{"RadioButton5", "als Raumgitter", "Alle 40 Atomlagen streuen"},
    AccessibleText{"Button5", "Spannung berechnet", ""},
    AccessibleText{"Panel7", "Infoseite", ""},
    AccessibleText{"Image2", "Infoseite", ""},
    AccessibleText{"Label12", "Elektronenbeugung 2026", ""},
    AccessibleText{"Button6", "Zur Simulation", "Schließt die Infoseite"},
};

// A text for a control that does not exist would never be heard.
constexpr bool EachAccessibleTextNamesAControl()
{
    for (const AccessibleText& text : AccessibleTexts) {
        bool found = false;
        for (const Control& control : Controls)
            found = found || control.name == text.control;
        if (!found)
            return false;
    }
    return true;
}
static_assert(EachAccessibleTextNamesAControl());

}  // namespace layout
