#include "TPanel.h"

#include <QPainter>

#include <algorithm>

namespace toolkit {

TPanel::TPanel(QWidget* parent) : TControl<QWidget>(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TPanel::SetColor(TColor color)
{
    color_ = color;
    update();
}

void TPanel::SetBevelRaised(bool raised)
{
    bevelRaised_ = raised;
    update();
}

void TPanel::SetBevelWidth(int pixels)
{
    bevelWidth_ = std::max(1, pixels);
    update();
}

void TPanel::SetBevelInside(bool inside)
{
    bevelInside_ = inside;
    update();
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(color_));
    if (!bevelRaised_ || width() < 2 * bevelWidth_ || height() < 2 * bevelWidth_)
        return;
    // Light from the top left: a highlight on the upper and left edges, a
    // shadow on the lower and right ones; one line per pixel of bevel width.
    const QColor light(255, 255, 255), shadow(160, 160, 160);
    for (int i = 0; i < bevelWidth_; ++i) {
        const int r = width() - 1 - i;
        const int b = height() - 1 - i;
        if (bevelInside_) {
            // A stroked line is centred on the panel's edge, half of it
            // outside. On a screen scaled by 125 % the edge can fall past the
            // middle of a screen pixel: the panel then begins with the next
            // one, and the single screen pixel the stroke covers lies outside
            // and is clipped away, so the upper or the left line is gone. A
            // filled band covers exactly the screen pixels the panel owns
            // along its edge, at every scale; unscaled, the stroke's pixels.
            painter.fillRect(QRect(i, i, r - i, 1), light);
            painter.fillRect(QRect(i, i, 1, b - i), light);
            painter.fillRect(QRect(i, b, r - i + 1, 1), shadow);
            painter.fillRect(QRect(r, i, 1, b - i + 1), shadow);
            continue;
        }
        painter.setPen(light);
        painter.drawLine(i, i, r - 1, i);
        painter.drawLine(i, i, i, b - 1);
        painter.setPen(shadow);
        painter.drawLine(i, b, r, b);
        painter.drawLine(r, i, r, b);
    }
}

}  // namespace toolkit
