// A rectangle outline drawn with a one-pixel pen; one pixel wide, it shows as
// a vertical line in the pen colour.
#pragma once

#include "TColor.h"

#include <QPainter>
#include <QWidget>

namespace toolkit {

class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

    void SetPenColor(TColor color)
    {
        penColor_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(ToQColor(penColor_), 0));
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }

private:
    TColor penColor_ = 0;
};

}  // namespace toolkit
