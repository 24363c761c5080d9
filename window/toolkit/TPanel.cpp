#include "TPanel.h"

#include <QPainter>

namespace toolkit {

TPanel::TPanel(QWidget* parent) : QWidget(parent)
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

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(color_));
    if (!bevelRaised_ || width() < 2 || height() < 2)
        return;
    // Light from the top left: a highlight on the upper and left edges, a
    // shadow on the lower and right ones.
    const int r = width() - 1;
    const int b = height() - 1;
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(0, 0, r - 1, 0);
    painter.drawLine(0, 0, 0, b - 1);
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(0, b, r, b);
    painter.drawLine(r, 0, r, b);
}

}  // namespace toolkit
