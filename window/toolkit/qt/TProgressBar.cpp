#include "TProgressBar.h"

#include "TMeterScale.h"

#include <QPainter>

#include <algorithm>

namespace toolkit {


TProgressBar::TProgressBar(QWidget* parent) : TControl<QWidget>(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TProgressBar::SetRange(int min, int max)
{
    min_ = min;
    // Keeps the bounds in order, which std::clamp requires: a range of 10 to 5 becomes 10 to 10.
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
    update();
}

void TProgressBar::SetPosition(int position)
{
    const int limited = std::clamp(position, min_, max_);
    if (limited == position_)
        return;
    position_ = limited;
    update();
    // Its level is read when asked for, and not sent as it changes: a screen
    // reader says a changing meter's bare percentage, while the reading
    // itself is said in words with each change (TForm::Announce).
    if (spoken_.text)
        SetAccessibleDescription(spoken_.text(position_));
}

void TProgressBar::SetSpokenValue(TSpokenValue spoken)
{
    spoken_ = std::move(spoken);
    if (spoken_.text)
        SetAccessibleDescription(spoken_.text(position_));
}

void TProgressBar::SetBarColor(TColor color)
{
    barColor_ = color;
    update();
}

void TProgressBar::SetBackgroundColor(TColor color)
{
    backgroundColor_ = color;
    update();
}

void TProgressBar::SetFrameWidth(int pixels)
{
    frame_ = std::max(1, pixels);
    update();
}

int TProgressBar::BarHeight() const
{
    // The frame takes its width at the top and at the bottom.
    return MeterBarHeight(position_, min_, max_, height() - 2 * frame_);
}

void TProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(64, 64, 64));
    const QRect trough = rect().adjusted(frame_, frame_, -frame_, -frame_);
    painter.fillRect(trough, ToQColor(backgroundColor_));
    const int bar = BarHeight();
    if (bar > 0)
        painter.fillRect(QRect(trough.left(), trough.bottom() - bar + 1, trough.width(), bar), ToQColor(barColor_));
}

}  // namespace toolkit
