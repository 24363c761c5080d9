// The toolkit's basic types on Qt: objects, parents, handlers, the tab order.
#pragma once

#include "TStringList.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace toolkit {

using TObject = QObject;  // what a handler receives as its sender
using TWidget = QWidget;  // a control or the form's client area

// An event handler: receives the control that raised the event.
using TNotifyEvent = std::function<void(TObject* sender)>;

// Tab and Shift+Tab walk the controls in this order.
inline void SetTabOrder(const std::vector<TWidget*>& order)
{
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace toolkit
