// Archetype of the contract (TNotifyEvent.h).
#pragma once

#include "TColor.h"
#include "TNotifyEvent.h"

namespace toolkit {

class TShape : public TControl {
public:
    explicit TShape(TWidget* parent);
    void SetPenColor(TColor color);
};

}  // namespace toolkit
