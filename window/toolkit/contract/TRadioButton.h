// Archetype of the contract (TNotifyEvent.h).
#pragma once

#include "TColor.h"
#include "TNotifyEvent.h"

#include <string>

namespace toolkit {

// No group is passed anywhere: a button gets only its parent, and the selected one is found by
// asking each button's Checked().
class TRadioButton : public TControl {
public:
    explicit TRadioButton(TWidget* parent);
    void SetCaption(const std::string& caption);
    void SetColors(TColor font, TColor background);
    bool Checked() const;
    void SetChecked(bool checked);
    TNotifyEvent OnClick;
};

}  // namespace toolkit
