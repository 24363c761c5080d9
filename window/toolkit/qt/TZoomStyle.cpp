#include "TZoomStyle.h"

#include <QStyleFactory>

#include <cmath>

namespace toolkit {

TZoomStyle::TZoomStyle(const QString& baseStyleName, qreal zoom)
    : QProxyStyle(QStyleFactory::create(baseStyleName)), zoom_(zoom)
{
}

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
        return static_cast<int>(std::floor(base * zoom_ + 0.5));
    default:
        return base;
    }
}

}  // namespace toolkit
