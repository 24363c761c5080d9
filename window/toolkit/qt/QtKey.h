// Qt's key codes as the toolkit's keys (TKeyRules.h).
#pragma once

#include "TKeyRules.h"

#include <QKeyEvent>

namespace toolkit {

// Reduces a Qt key event to the toolkit's own key, so that rules such as GroupStep can judge it
// without Qt. Modifiers are not looked at, and a key not listed becomes Other.
inline TKey ToTKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        return TKey::Left;
    case Qt::Key_Right:
        return TKey::Right;
    case Qt::Key_Up:
        return TKey::Up;
    case Qt::Key_Down:
        return TKey::Down;
    case Qt::Key_PageUp:
        return TKey::PageUp;
    case Qt::Key_PageDown:
        return TKey::PageDown;
    case Qt::Key_Home:
        return TKey::Home;
    case Qt::Key_End:
        return TKey::End;
    default:
        return TKey::Other;
    }
}

}  // namespace toolkit
