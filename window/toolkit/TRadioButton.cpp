#include "TRadioButton.h"

namespace toolkit {

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent)
{
    setAutoExclusive(true);
    // Drawn on its panel's colour; Qt would fill a radio button with the
    // button colour.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    UpdateTabStop();
    // Qt clears the other buttons of the group before it reports the new
    // selection, and reports nothing for a button that was selected already.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        UpdateTabStop();
        if (on && OnClick)
            OnClick(this);
    });
}

void TRadioButton::SetChecked(bool checked)
{
    if (checked) {
        setChecked(true);
        return;
    }
    // An exclusive group refuses to clear its selected button; clearing one
    // from code is allowed here and runs no handler.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

void TRadioButton::SetColors(TColor font, TColor background)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ToQColor(font));
    p.setColor(QPalette::Window, ToQColor(background));
    setPalette(p);
}

void TRadioButton::UpdateTabStop()
{
    setFocusPolicy(isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace toolkit
