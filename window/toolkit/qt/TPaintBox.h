// A drawing surface that paints nothing by itself: what lies beneath it shows
// through, and OnPaint draws on top.
#pragma once

#include "TCanvas.h"
#include "TControl.h"

#include <QPainter>
#include <QWidget>

#include <functional>
#include <vector>

namespace toolkit {

// Lines drawn by a QPainter: crisp pixel lines where one logical pixel is one
// device pixel, smooth ones where the screen is finer or the drawing scaled.
class TQtCanvas : public TCanvas {
public:
    explicit TQtCanvas(QPainter& painter) : painter_(painter) {}

    void SetPen(TColor color, int width) override
    {
        painter_.setPen(QPen(ToQColor(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    void Polyline(const TPoint* points, int count) override
    {
        const qreal devicePixels = painter_.device()->devicePixelRatioF() * painter_.worldTransform().m11();
        painter_.setRenderHint(QPainter::Antialiasing, devicePixels != 1.0);
        std::vector<QPoint> q;
        q.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            q.emplace_back(points[i].X, points[i].Y);
        if (count == 2)
            painter_.drawLine(q[0], q[1]);
        else
            painter_.drawPolyline(q.data(), count);
    }
    void Scale(double factor) override { painter_.scale(factor, factor); }

private:
    QPainter& painter_;
};

class TPaintBox : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent) : TControl<QWidget>(parent) { setFocusPolicy(Qt::NoFocus); }

    std::function<void(TCanvas&)> OnPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!OnPaint)
            return;
        QPainter painter(this);
        TQtCanvas canvas(painter);
        OnPaint(canvas);
    }
};

}  // namespace toolkit
