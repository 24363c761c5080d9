// Archetype of the contract (TNotifyEvent.h).
#pragma once

#include "TNotifyEvent.h"
#include "TSpokenValue.h"

namespace toolkit {

// OnChange hands over only the sender, so a handler fetches the new value with Position(); range
// and steps can be read back too, the spoken value not.
class TScrollBar : public TControl {
public:
    explicit TScrollBar(TWidget* parent);
    void SetRange(int min, int max);
    int Min() const;
    int Max() const;
    void SetPosition(int position);
    int Position() const;
    void SetSmallChange(int step);
    int SmallChange() const;
    void SetLargeChange(int step);
    int LargeChange() const;
    void SetSpokenValue(TSpokenValue spoken);
    TNotifyEvent OnChange;
};

}  // namespace toolkit
