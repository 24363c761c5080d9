// Pictures, fonts and the icon of the program, all made from sources kept in
// this folder and compiled into the program, so that every machine shows the
// same thing whatever fonts and themes it has installed.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;

namespace beugung::resources {

// The identifier under which the desktop entry, the AppStream metadata and
// the icons are installed; also the icon's theme name. Pass it to
// QGuiApplication::setDesktopFileName so that desktops match the window to
// its entry.
inline constexpr char ApplicationId[] = "de.elektronenbeugung.Elektronenbeugung";

// The colour of the simulation panel; the crystal picture sits on it.
inline constexpr QColor PanelColor{36, 72, 74};

// Loads the fonts compiled into the program (Liberation Sans, regular and
// bold) once and returns the family name to use for every text of the
// program. Needs a QGuiApplication. Safe to call more than once.
QString RegisterFonts();

// The crystal: a nickel cube of 3 x 3 x 3 cells standing on a corner, its top
// corner cut off along a (111) plane. Logical size 125 x 101; the panel colour
// fills everything outside the block. The electrons meet the crystal at
// CrystalBeamPoint, on the centre of the triangular (111) face.
inline constexpr int CrystalWidth = 125;
inline constexpr int CrystalHeight = 101;
inline constexpr int CrystalBeamPointX = 56;  // pixel column
inline constexpr int CrystalBeamPointY = 13;  // pixel row
void PaintCrystal(QPainter& painter);
// Rendered at `devicePixelRatio` device pixels per logical pixel; the pixmap
// carries that ratio, so drawn at a logical position it keeps its 125 x 101
// logical pixels and stays sharp on scaled screens.
QPixmap CrystalPixmap(qreal devicePixelRatio);

// The info page shown before the simulation: 1002 x 650 logical pixels, of
// which the frame shows the left 1000 (the last two columns are blank). Its
// last lines name the keys, which differ between the desktop program and the
// browser (where zoom and full screen are the browser's own and there is no
// curve window or context menu).
inline constexpr int InfoPageWidth = 1002;
inline constexpr int InfoPageHeight = 650;
// Touch: the browser where the primary pointer is a finger (tablets,
// phones), which has no keys to name but the bar's buttons and gestures.
enum class Edition { Desktop, Browser, Touch };
void PaintInfoPage(QPainter& painter, Edition edition = Edition::Desktop);
// The desktop's page.
QPixmap InfoPagePixmap(qreal devicePixelRatio);
// Every text the page draws, its running text and the labels of its
// diagrams, in drawing order: one line of the result per line of type, with
// plain spaces for the non-breaking ones. Subscripts and superscripts stand
// inline ("a0", "e−0,05756 · p"). Needs a QGuiApplication.
QString InfoPageText(Edition edition = Edition::Desktop);

// The crystal picture and the browser's info page as SVG documents, drawn by
// PaintCrystal and PaintInfoPage: width and height in CSS pixels (125 x 101,
// 1002 x 650), text as text in the family RegisterFonts gives, for the
// browser edition. Need a QGuiApplication.
QByteArray CrystalSvg();
QByteArray InfoPageSvg(Edition edition = Edition::Browser);

// The program's icon: the scalable drawing plus PNG renderings of it.
QIcon ApplicationIcon();

}  // namespace beugung::resources
