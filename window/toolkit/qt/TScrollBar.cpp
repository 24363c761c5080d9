#include "TScrollBar.h"

#include "QtKey.h"
#include "TAccessible.h"
#include "TKeyRules.h"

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
    if (clamped == value())
        return;
    Tell(clamped);
    // The focused bar's new value is said in words with its unit, before
    // what it sets off; Qt's bare number would come first.
    if (hasFocus() && spoken_.text) {
        Speak(QString::fromStdString(spoken_.text(clamped)), this);
        WithoutValueEvent(this, [&] { setValue(clamped); });
        return;
    }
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
    const std::optional<int> target =
        ScrollTarget(ToTKey(event), Position(), Min(), Max(), SmallChange(), LargeChange());
    if (!target) {
        TControl<QScrollBar>::keyPressEvent(event);
        return;
    }
    SetPosition(*target);
    event->accept();
}

}  // namespace toolkit
