// The application's style with its sizes multiplied by the zoom: the arrow
// buttons, their arrows and the thumb of a scroll bar, the radio indicator,
// button margins. Given to the controls only while the window is zoomed, so
// that at the design size they are drawn by the application's style itself.
//
// Zoomed, a scroll bar's thumb is dark on the light track, to be found from
// the back of the room on a projector.
#pragma once

#include <QProxyStyle>

namespace toolkit {

class TZoomStyle : public QProxyStyle {
    Q_OBJECT
public:
    TZoomStyle(const QString& baseStyleName, qreal zoom);

    qreal Zoom() const { return zoom_; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;

private:
    int Scaled(int designPixels) const;

    qreal zoom_;
};

}  // namespace toolkit
