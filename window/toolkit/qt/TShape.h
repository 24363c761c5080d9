// A rectangle outline drawn with a one-pixel pen (wider when zoomed); one pen
// wide, it shows as a line in the pen colour.
#pragma once

#include "TControl.h"
#include "QtColor.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace toolkit {

class TShape : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent) : TControl<QWidget>(parent) { setFocusPolicy(Qt::NoFocus); }

    void SetPenColor(TColor color)
    {
        penColor_ = color;
        update();
    }

    void SetPenWidth(int pixels)
    {
        penWidth_ = pixels < 1 ? 1 : pixels;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (penWidth_ == 1) {
            painter.setPen(QPen(ToQColor(penColor_), 0));
            painter.drawRect(0, 0, width() - 1, height() - 1);
            return;
        }
        // The four sides as bands of the pen's width inside the rectangle.
        const QColor c = ToQColor(penColor_);
        const int w = width(), h = height(), p = penWidth_;
        painter.fillRect(0, 0, w, std::min(p, h), c);
        painter.fillRect(0, std::max(0, h - p), w, std::min(p, h), c);
        painter.fillRect(0, 0, std::min(p, w), h, c);
        painter.fillRect(std::max(0, w - p), 0, std::min(p, w), h, c);
    }

private:
    TColor penColor_ = 0;
    int penWidth_ = 1;
};

}  // namespace toolkit
