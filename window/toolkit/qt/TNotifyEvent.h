#pragma once

#include <functional>

class QObject;

namespace toolkit {

// An event handler: receives the control that raised the event.
using TNotifyEvent = std::function<void(QObject* sender)>;

}  // namespace toolkit
