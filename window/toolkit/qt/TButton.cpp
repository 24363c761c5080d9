/*
 * Brings the mouse, Space, Enter and calls of Click together in Qt's clicked signal, whose handler
 * runs OnClick if one is set.
 */
#include "TButton.h"

#include <QKeyEvent>

namespace toolkit {

TButton::TButton(QWidget* parent) : TControl<QPushButton>(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused button, as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // The signal is sent inside this call, so OnClick has finished when it returns.
        click();
        return;
    }
    TControl<QPushButton>::keyPressEvent(event);
}

}  // namespace toolkit
