/*
 * Keeps a function instead of a finished picture and calls it while painting, whenever no pixmap
 * is cached or its ratio differs from the widget's.
 */
#include "TImage.h"

#include <QPainter>

namespace toolkit {

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::SetPicture(Source source)
{
    source_ = std::move(source);
    // A null cache makes the next paint call the new source.
    cache_ = QPixmap();
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (!source_)
        return;
    const qreal ratio = devicePixelRatioF();
    if (cache_.isNull() || cache_.devicePixelRatio() != ratio)
        cache_ = source_(ratio);
    QPainter painter(this);
    painter.drawPixmap(0, 0, cache_);
}

}  // namespace toolkit
