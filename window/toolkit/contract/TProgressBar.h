// Archetype of the contract (TNotifyEvent.h).
#pragma once

#include "TColor.h"
#include "TNotifyEvent.h"
#include "TSpokenValue.h"

namespace toolkit {

// Has no event of its own: the position comes from the program through SetPosition(), and range,
// position and bar height can be read back, the colours not.
class TProgressBar : public TControl {
public:
    explicit TProgressBar(TWidget* parent);
    void SetRange(int min, int max);
    int Min() const;
    int Max() const;
    void SetPosition(int position);
    int Position() const;
    void SetSpokenValue(TSpokenValue spoken);
    void SetBarColor(TColor color);
    void SetBackgroundColor(TColor color);
    int BarHeight() const;
};

}  // namespace toolkit
