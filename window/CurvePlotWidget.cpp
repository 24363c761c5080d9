#include "CurvePlotWidget.h"

#include "IntensityPlot.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace beugung {

double MaximumOf(const plot::PlotContent& content)
{
    double maximum = 0;
    for (const plot::PlotCurve& curve : content.curves)
        for (const QPointF& p : curve.points)
            if (std::isfinite(p.y()))
                maximum = std::max(maximum, p.y());
    return maximum;
}

CurvePlotWidget::CurvePlotWidget(QString fontFamily, QWidget* parent)
    : QWidget(parent), fontFamily_(std::move(fontFamily))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(360, 280);
}

void CurvePlotWidget::SetContent(plot::PlotContent content, bool staticChanged)
{
    content_ = std::move(content);
    if (staticChanged)
        cacheValid_ = false;
    update();
}

void CurvePlotWidget::PaintTo(QPainter& painter, const QRectF& target) const
{
    plot::IntensityPlot(content_, fontFamily_).paint(painter, target);
}

void CurvePlotWidget::resizeEvent(QResizeEvent* event)
{
    cacheValid_ = false;
    QWidget::resizeEvent(event);
}

void CurvePlotWidget::paintEvent(QPaintEvent*)
{
    const plot::IntensityPlot plot(content_, fontFamily_);
    const QRectF target(rect());
    const double maximum = MaximumOf(content_);
    const qreal ratio = devicePixelRatioF();
    if (!cacheValid_ || maximum > cachedScale_.top || cache_.devicePixelRatio() != ratio) {
        cache_ = QPixmap((QSizeF(size()) * ratio).toSize());
        cache_.setDevicePixelRatio(ratio);
        QPainter painter(&cache_);
        cachedScale_ = plot.paint(painter, target, plot::Layer::Static);
        cacheValid_ = true;
        ++staticRenders_;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, cache_);
    plot.paint(painter, target, plot::Layer::Live, &cachedScale_);
}

}  // namespace beugung
