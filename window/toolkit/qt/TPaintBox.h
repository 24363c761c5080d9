// A drawing surface that paints nothing by itself: what lies beneath it shows
// through, and OnPaint draws on top.
#pragma once

#include <QPainter>
#include <QWidget>

#include <functional>

namespace toolkit {

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

    std::function<void(QPainter&)> OnPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!OnPaint)
            return;
        QPainter painter(this);
        OnPaint(painter);
    }
};

}  // namespace toolkit
