// A drawing surface that paints nothing by itself: what lies beneath it shows
// through, and OnPaint draws on top.
#pragma once

#include "QtCanvas.h"
#include "TCanvas.h"
#include "TControl.h"

#include <QPainter>
#include <QWidget>

#include <functional>
#include <vector>

namespace toolkit {

// Lines drawn through the QPainter back end of the drawing interface: crisp
// pixel lines where one logical pixel is one device pixel, smooth ones where
// the screen is finer or the drawing scaled.
class TQtCanvas : public TCanvas {
public:
    explicit TQtCanvas(beugung::draw::Canvas& canvas) : canvas_(canvas) {}

    void SetPen(TColor color, int width) override
    {
        using namespace beugung::draw;
        canvas_.SetPen(Pen(ToDrawColor(color), width, Dash::Solid, Cap::Round, Join::Round));
    }
    void Polyline(const TPoint* points, int count) override
    {
        canvas_.SetAntialiasing(canvas_.DevicePixelsPerUnit() != 1.0);
        std::vector<beugung::draw::Point> line;
        line.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            line.push_back({double(points[i].X), double(points[i].Y)});
        if (count == 2)
            canvas_.DrawLine(line[0], line[1]);
        else
            canvas_.DrawPolyline(line);
    }
    void Scale(double factor) override { canvas_.Scale(factor, factor); }
    beugung::draw::Canvas& Surface() override { return canvas_; }

private:
    beugung::draw::Canvas& canvas_;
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
        beugung::draw::QtCanvas surface(painter);
        TQtCanvas canvas(surface);
        OnPaint(canvas);
    }
};

}  // namespace toolkit
