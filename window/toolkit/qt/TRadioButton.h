// A radio button. The buttons with the same parent form a group. Selecting a
// button that is not selected clears the others of its group (running nothing)
// and then runs its OnClick at once; selecting the selected one does nothing.
// Of a group only the selected button is a tab stop.
//
// The arrow keys walk the group in creation order, wrapping around: Down and
// Right to the next button, Up and Left to the previous one. The button
// reached takes the focus and is then selected, so that a focus move made by
// its OnClick stands.
#pragma once

#include "TControl.h"
#include "QtColor.h"
#include "TNotifyEvent.h"

#include <QRadioButton>

#include <cstdint>

namespace toolkit {

class TRadioButton : public TControl<QRadioButton> {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget* parent);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);

    void SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }
    void SetColors(TColor font, TColor background);

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateTabStop();
    // The button `step` places away in the group, or nullptr when the group
    // has no other button that can take the focus.
    TRadioButton* Neighbour(int step) const;

    // Raising a widget reorders its parent's children, so the creation order
    // is kept apart.
    std::uint64_t creationIndex_;
};

}  // namespace toolkit
