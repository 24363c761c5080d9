// Shows a picture once at its top-left corner, at the picture's own size in
// logical pixels times the zoom, clipped to the control. The picture is
// rendered again from its drawing code for the screen's pixel ratio and the
// zoom, so it stays sharp at any scale: no bitmap is ever enlarged.
#pragma once

#include "TControl.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace toolkit {

class TImage : public TControl<QWidget> {
    Q_OBJECT
public:
    using Source = std::function<QPixmap(qreal devicePixelRatio)>;

    explicit TImage(QWidget* parent);

    void SetPicture(Source source);
    void SetZoom(qreal zoom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Source source_;
    QPixmap cache_;
    qreal zoom_ = 1.0;
};

using TPicture = TImage::Source;

}  // namespace toolkit
