// Archetype of the contract (TNotifyEvent.h).
#pragma once

#include "TColor.h"
#include "TNotifyEvent.h"

namespace toolkit {

class TPanel : public TControl {
public:
    explicit TPanel(TWidget* parent);
    void SetColor(TColor color);
    TColor Color() const;
    void SetBevelRaised(bool raised);
    void SetBevelWidth(int pixels);
};

}  // namespace toolkit
