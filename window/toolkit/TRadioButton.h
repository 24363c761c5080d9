// A radio button. The buttons with the same parent form a group. Selecting a
// button that is not selected clears the others of its group (running nothing)
// and then runs its OnClick at once; selecting the selected one does nothing.
// Of a group only the selected button is a tab stop.
#pragma once

#include "TColor.h"
#include "TNotifyEvent.h"

#include <QRadioButton>

namespace toolkit {

class TRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget* parent);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);

    void SetColors(TColor font, TColor background);

    TNotifyEvent OnClick;

private:
    void UpdateTabStop();
};

}  // namespace toolkit
