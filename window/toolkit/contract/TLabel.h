// Archetype of the contract (TNotifyEvent.h).
#pragma once

#include "TColor.h"
#include "TNotifyEvent.h"

#include <string>

namespace toolkit {

class TLabel : public TControl {
public:
    explicit TLabel(TWidget* parent);
    void SetCaption(const std::string& caption);
    void SetColors(TColor font, TColor background);
};

}  // namespace toolkit
