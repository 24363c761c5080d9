#pragma once

#include "TStringList.h"

#include <functional>

namespace toolkit {

// What a handler receives as its sender: a control or the form.
class TObject {
public:
    virtual ~TObject() = default;
};

// An event handler: receives the control that raised the event.
using TNotifyEvent = std::function<void(TObject* sender)>;

}  // namespace toolkit
