#include "TImage.h"

#include <QPainter>

namespace toolkit {

TImage::TImage(QWidget* parent) : TControl<QWidget>(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::SetPicture(Source source)
{
    source_ = std::move(source);
    cache_ = QPixmap();
    update();
}

void TImage::SetZoom(qreal zoom)
{
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    cache_ = QPixmap();
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (!source_)
        return;
    const qreal ratio = devicePixelRatioF();
    if (cache_.isNull() || cache_.devicePixelRatio() != ratio) {
        // Rendered with zoom_ times as many device pixels per logical pixel,
        // then declared to have the screen's ratio: the picture covers zoom_
        // times its logical size.
        cache_ = source_(ratio * zoom_);
        cache_.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, cache_);
}

}  // namespace toolkit
