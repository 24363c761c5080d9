#include "TRadioButton.h"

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

TRadioButton* TRadioButton::Neighbour(int step) const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return nullptr;
    std::vector<TRadioButton*> group;
    for (TRadioButton* button : parent->findChildren<TRadioButton*>(Qt::FindDirectChildrenOnly))
        if (button == this || (button->isEnabled() && !button->isHidden()))
            group.push_back(button);
    if (group.size() < 2)
        return nullptr;
    std::sort(group.begin(), group.end(),
              [](const TRadioButton* a, const TRadioButton* b) { return a->creationIndex_ < b->creationIndex_; });
    const auto here = std::find(group.begin(), group.end(), this) - group.begin();
    const auto count = static_cast<std::ptrdiff_t>(group.size());
    return group[static_cast<std::size_t>(((here + step) % count + count) % count)];
}

void TRadioButton::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    default:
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
