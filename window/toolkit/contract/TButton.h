// Archetype of the contract (TNotifyEvent.h).
#pragma once

#include "TNotifyEvent.h"

#include <string>

namespace toolkit {

class TButton : public TControl {
public:
    explicit TButton(TWidget* parent);
    void SetCaption(const std::string& caption);
    void Click();
    TNotifyEvent OnClick;
};

}  // namespace toolkit
