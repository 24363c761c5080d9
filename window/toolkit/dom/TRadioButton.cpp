/*
 * Turns a div with an indicator and a caption into a radio button grouped with the other radio
 * buttons among its parent's children. Clicks, the space bar and the arrow keys all end in
 * SetChecked(), which clears the siblings through Mark(), marks this button and runs OnClick last.
 * Mark() writes checked_, aria-checked and the tab index together, so the three stay in step.
 */
#include "TRadioButton.h"

#include "TKeyRules.h"

#include <algorithm>
#include <vector>

namespace toolkit {

using emscripten::val;

TRadioButton::TRadioButton(TWidget* parent)
    : TWidget(parent, "div"), caption_(val::global("document").call<val>("createElement", val("span")))
{
    Attribute("role", "radio");
    element_["classList"].call<void>("add", val("tk-radio"));
    val document = val::global("document");
    val indicator = document.call<val>("createElement", val("span"));
    indicator["classList"].call<void>("add", val("tk-indicator"));
    indicator.call<void>("setAttribute", val("aria-hidden"), val("true"));
    caption_["classList"].call<void>("add", val("tk-caption"));
    element_.call<void>("append", indicator, caption_);
    Mark(false);
    // Into the group's element: the first button of a parent makes it.
    val panel = parent->Element();
    val group = panel.call<val>("querySelector", val(":scope > .tk-radiogroup"));
    if (group.isNull()) {
        group = document.call<val>("createElement", val("div"));
        group["classList"].call<void>("add", val("tk-radiogroup"));
        group.call<void>("setAttribute", val("role"), val("radiogroup"));
        // With no size of its own the group covers nothing on the panel; the visible overflow is
        // what lets its buttons show.
        group["style"].set("cssText", "position:absolute;left:0;top:0;width:0;height:0;overflow:visible");
        panel.call<void>("append", group);
    }
    // In the DOM, append moves an element that already has a place, so the button ends up in the
    // group alone.
    group.call<void>("append", element_);
    On(element_, "keydown", [this](val event) { Key(event); });
    On(element_, "click", [this](val) {
        SetFocus();
        SetChecked(true);
    });
}

void TRadioButton::SetCaption(const std::string& caption) { caption_.set("textContent", caption); }

void TRadioButton::SetColors(TColor font, TColor background)
{
    Style("color", CssColor(font));
    Style("background-color", CssColor(background));
}

void TRadioButton::Mark(bool checked)
{
    checked_ = checked;
    Attribute("aria-checked", checked ? "true" : "false");
    // Only the selected button is a tab stop; the others still take the focus
    // from a click or an arrow key.
    element_.set("tabIndex", checked ? tabIndex_ : -1);
}

void TRadioButton::SetTabIndex(int index)
{
    tabIndex_ = index;
    // Marking again with the same state applies the new index at once to a selected button;
    // another one stays at -1 until it is selected.
    Mark(checked_);
}

void TRadioButton::SetChecked(bool checked)
{
    if (checked == checked_)
        return;
    if (!checked) {
        Mark(false);  // cleared from code: no handler
        return;
    }
    // Siblings are cleared before this button is marked, so that OnClick finds it as the only
    // checked one of its group.
    if (Parent())
        for (const auto& sibling : Parent()->Children())
            if (auto* other = dynamic_cast<TRadioButton*>(sibling.get()); other && other != this)
                other->Mark(false);
    Mark(true);
    if (OnClick)
        OnClick(this);
}

TRadioButton* TRadioButton::Neighbour(int step) const
{
    if (!Parent())
        return nullptr;
    // Children() is in creation order.
    std::vector<TRadioButton*> group;
    // Hidden buttons are passed over, but this one is listed even when not showing: the step is
    // counted from it.
    for (const auto& sibling : Parent()->Children())
        if (auto* button = dynamic_cast<TRadioButton*>(sibling.get()); button && (button == this || button->Showing()))
            group.push_back(button);
    return GroupNeighbour(group, this, step);
}

void TRadioButton::Key(val event)
{
    if (CommandModifier(event))
        return;
    const std::string key = KeyOf(event);
    if (key == " ") {
        event.call<void>("preventDefault");
        SetChecked(true);
        return;
    }
    // A key that gives no step returns before preventDefault and keeps its usual effect in the
    // browser.
    const int step = GroupStep(ToTKey(key));
    if (step == 0)
        return;
    event.call<void>("preventDefault");
    if (TRadioButton* target = Neighbour(step)) {
        target->SetFocus();
        target->SetChecked(true);
    }
}

}  // namespace toolkit
