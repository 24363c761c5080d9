#include "TRadioButton.h"

#include "QtKey.h"
#include "TAccessible.h"
#include "TKeyRules.h"

#include <QKeyEvent>

#include <algorithm>
#include <vector>

namespace toolkit {

namespace {

std::uint64_t NextCreationIndex()
{
    static std::uint64_t created = 0;
    return created++;
}

}  // namespace

TRadioButton::TRadioButton(QWidget* parent) : TControl<QRadioButton>(parent), creationIndex_(NextCreationIndex())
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
        if (on && OnClick) {
            OnClick(this);
            // A handler that takes the focus elsewhere (the crystal mode's
            // does) leaves the new selection unsaid.
            if (!hasFocus())
                Speak(text() + QStringLiteral(" ausgew\u00E4hlt"));
        }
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

TRadioButton* TRadioButton::Neighbour(int step) const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return nullptr;
    std::vector<TRadioButton*> group;
    for (TRadioButton* button : parent->findChildren<TRadioButton*>(Qt::FindDirectChildrenOnly))
        if (button == this || (button->isEnabled() && !button->isHidden()))
            group.push_back(button);
    std::sort(group.begin(), group.end(),
              [](const TRadioButton* a, const TRadioButton* b) { return a->creationIndex_ < b->creationIndex_; });
    return GroupNeighbour(group, this, step);
}

void TRadioButton::keyPressEvent(QKeyEvent* event)
{
    const int step = GroupStep(ToTKey(event));
    if (step == 0) {
        TControl<QRadioButton>::keyPressEvent(event);
        return;
    }
    // Qt's own handling picks the target by geometry and gives it the focus
    // only after its click, which would undo a focus move of the handler.
    if (TRadioButton* target = Neighbour(step)) {
        target->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        target->SetChecked(true);
    }
    event->accept();
}

}  // namespace toolkit
