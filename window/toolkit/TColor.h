// Colour values of the window definition: a named system colour or a number
// whose lowest byte is red, the next green and the next blue (4868132 is
// RGB(36, 72, 74)).
#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace toolkit {

using TColor = int;

// System colours are marked by a value no RGB number reaches.
inline constexpr TColor clWindowText = -1;
inline constexpr TColor clWindow = -2;
inline constexpr TColor clGray = 0x808080;  // RGB(128, 128, 128), not Qt::gray
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;

inline QColor ToQColor(TColor c)
{
    switch (c) {
    case clWindowText:
        return QGuiApplication::palette().color(QPalette::Text);
    case clWindow:
        return QGuiApplication::palette().color(QPalette::Base);
    default:
        return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
}

}  // namespace toolkit
