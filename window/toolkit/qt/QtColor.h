// The window definition's colours as Qt colours; the system colours follow
// the application's palette.
#pragma once

#include "TColor.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace toolkit {

inline QColor ToQColor(TColor c)
{
    switch (c) {
    case clWindowText:
        return QGuiApplication::palette().color(QPalette::Text);
    case clWindow:
        return QGuiApplication::palette().color(QPalette::Base);
    default:
        return QColor(RedOf(c), GreenOf(c), BlueOf(c));
    }
}

}  // namespace toolkit
