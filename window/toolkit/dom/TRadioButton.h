// A radio button. The buttons with the same parent form a group. Selecting a
// button that is not selected clears the others of its group (running nothing)
// and then runs its OnClick at once; selecting the selected one does nothing.
// Of a group only the selected button is a tab stop.
//
// The arrow keys walk the group in creation order, wrapping around: Down and
// Right to the next button, Up and Left to the previous one. The button
// reached takes the focus and is then selected, so that a focus move made by
// its OnClick stands. The browser's own arrow handling (page scrolling) is
// prevented.
#pragma once

#include "TWidget.h"

namespace toolkit {

class TRadioButton : public TWidget {
public:
    explicit TRadioButton(TWidget* parent);

    bool Checked() const { return checked_; }
    void SetChecked(bool checked);

    void SetCaption(const std::string& caption);
    void SetColors(TColor font, TColor background);

    bool TabStop() const override { return checked_; }

    // The element of role "radiogroup" that holds the buttons of this
    // button's parent, for screen readers; placed at the parent's corner, it
    // changes no place and no stacking.
    emscripten::val Group() const { return element_["parentElement"]; }
    void SetTabIndex(int index) override;

    TNotifyEvent OnClick;

private:
    void Mark(bool checked);
    void Key(emscripten::val event);
    // The button `step` places away in the group, or nullptr when the group
    // has no other button that can take the focus.
    TRadioButton* Neighbour(int step) const;

    emscripten::val caption_;
    bool checked_ = false;
};

}  // namespace toolkit
