#include "TScrollBar.h"

#include <QKeyEvent>

#include <algorithm>

namespace toolkit {

TScrollBar::TScrollBar(QWidget* parent) : TControl<QScrollBar>(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setTracking(true);
    connect(this, &QAbstractSlider::valueChanged, this, [this](int) {
        if (OnChange)
            OnChange(this);
    });
    // Arrow buttons, trough, drag and wheel move the thumb first and tell
    // this before the value follows and is announced.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int) { Tell(sliderPosition()); });
}

void TScrollBar::SetPosition(int position)
{
    const int clamped = std::clamp(position, Min(), Max());
    if (clamped != value())
        Tell(clamped);
    setValue(clamped);
}

void TScrollBar::SetSpokenValue(TSpokenValue spoken)
{
    spoken_ = std::move(spoken);
    Tell(value());
}

void TScrollBar::Tell(int position)
{
    if (spoken_.text)
        SetAccessibleDescription(spoken_.text(position));
}

void TScrollBar::keyPressEvent(QKeyEvent* event)
{
    // Qt's own bindings differ on a horizontal bar (Page Up moves right); these
    // are the conventional ones: toward Min is left, up and Page Up.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        SetPosition(Position() - SmallChange());
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        SetPosition(Position() + SmallChange());
        break;
    case Qt::Key_PageUp:
        SetPosition(Position() - LargeChange());
        break;
    case Qt::Key_PageDown:
        SetPosition(Position() + LargeChange());
        break;
    case Qt::Key_Home:
        SetPosition(Min());
        break;
    case Qt::Key_End:
        SetPosition(Max());
        break;
    default:
        TControl<QScrollBar>::keyPressEvent(event);
        return;
    }
    event->accept();
}

}  // namespace toolkit
