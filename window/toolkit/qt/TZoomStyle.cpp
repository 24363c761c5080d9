#include "TZoomStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

// The thumb of a zoomed scroll bar, and while it is dragged. On the base
// style's light track (rgb(230, 230, 230)) it has a contrast ratio of 5 : 1
// (10 : 1 dragged), where 3 : 1 is what a control's parts need to be seen.
const QColor ThumbColor(96, 96, 96), DraggedThumbColor(48, 48, 48);

// The font metrics a control's own style options carry.
QFontMetrics DesignMetrics(const QWidget* widget)
{
    return widget ? widget->fontMetrics() : QFontMetrics(QApplication::font());
}

}  // namespace

TZoomStyle::TZoomStyle(const QString& baseStyleName, qreal zoom)
    : QProxyStyle(QStyleFactory::create(baseStyleName)), zoom_(zoom)
{
}

int TZoomStyle::Scaled(int designPixels) const { return static_cast<int>(std::floor(designPixels * zoom_ + 0.5)); }

int TZoomStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_ScrollBarExtent:
    case PM_ScrollBarSliderMin:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_RadioButtonLabelSpacing:
    case PM_CheckBoxLabelSpacing:
    case PM_ButtonMargin:
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_DefaultFrameWidth:
    case PM_FocusFrameHMargin:
    case PM_FocusFrameVMargin:
        return Scaled(base);
    default:
        return base;
    }
}

void TZoomStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The base style sizes the arrow inside a button by the dpi of the
    // option's font, not by the button: at the dpi that makes the design's
    // button as wide as the zoomed one, the arrow grows with its button. It
    // then depends on the button's size alone, which is all the base style's
    // cache of drawn arrows tells apart, so a zoomed arrow never stands in
    // for one of another size, at the design size either. (The parts keep
    // their places: see subControlRect.)
    const int extent = std::max(1, QProxyStyle::pixelMetric(PM_ScrollBarExtent, bar, widget));
    const double dpi = bar->fontMetrics.fontDpi() * Scaled(extent) / extent;
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    device.setDotsPerMeterY(device.dotsPerMeterX());
    QStyleOptionSlider zoomed(*bar);
    zoomed.fontMetrics = QFontMetrics(widget ? widget->font() : QApplication::font(), &device);
    zoomed.subControls &= ~SC_ScrollBarSlider;
    QProxyStyle::drawComplexControl(control, &zoomed, painter, widget);
    if (!(bar->subControls & SC_ScrollBarSlider))
        return;
    // The thumb in a colour of its own.
    const bool dragged = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
    painter->fillRect(subControlRect(control, bar, SC_ScrollBarSlider, widget), dragged ? DraggedThumbColor : ThumbColor);
}

QRect TZoomStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                 const QWidget* widget) const
{
    // The base style would also size the buttons and the thumb by the dpi
    // given for the arrows, on top of pixelMetric's zoom: every part keeps
    // the place the control itself uses for the mouse.
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, part, widget);
    QStyleOptionSlider design(*bar);
    design.fontMetrics = DesignMetrics(widget);
    return QProxyStyle::subControlRect(control, &design, part, widget);
}

}  // namespace toolkit
