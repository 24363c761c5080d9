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

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(color_));
    if (!bevelRaised_ || width() < 2 * bevelWidth_ || height() < 2 * bevelWidth_)
        return;
    // Light from the top left: a highlight on the upper and left edges, a
    // shadow on the lower and right ones; one line per pixel of bevel width.
    for (int i = 0; i < bevelWidth_; ++i) {
        const int r = width() - 1 - i;
        const int b = height() - 1 - i;
        painter.setPen(QColor(255, 255, 255));
        painter.drawLine(i, i, r - 1, i);
        painter.drawLine(i, i, i, b - 1);
        painter.setPen(QColor(160, 160, 160));
        painter.drawLine(i, b, r, b);
        painter.drawLine(r, i, r, b);
    }
}

}  // namespace toolkit
