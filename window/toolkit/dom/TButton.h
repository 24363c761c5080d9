// A push button. Click() runs OnClick at once, exactly as a user's click does,
// and does not move the keyboard focus. Space and Enter press the focused
// button (the browser's own behaviour for a <button>); the arrow keys move the
// focus to the previous or next stop of the tab order.
#pragma once

#include "TWidget.h"

namespace toolkit {

class TButton : public TWidget {
public:
    explicit TButton(TWidget* parent) : TWidget(parent, "button")
    {
        element_.set("type", "button");
        element_.set("tabIndex", 0);
        element_["classList"].call<void>("add", emscripten::val("tk-button"));
        On(element_, "click", [this](emscripten::val) { Click(); });
        // As on the desktop, the arrow keys move the focus along the tab
        // order: Left and Up back, Right and Down on.
        On(element_, "keydown", [](emscripten::val event) {
            if (CommandModifier(event) || event["shiftKey"].isTrue())
                return;
            const std::string key = KeyOf(event);
            const bool back = key == "ArrowLeft" || key == "ArrowUp";
            if ((back || key == "ArrowRight" || key == "ArrowDown") && FocusNeighbour(back))
                event.call<void>("preventDefault");
        });
    }

    // In a span of its own, which clips the caption to the button where a
    // finger's wider target lets the button's box overflow (TForm.cpp).
    void SetCaption(const std::string& caption)
    {
        emscripten::val text = emscripten::val::global("document").call<emscripten::val>("createElement",
                                                                                           emscripten::val("span"));
        text["classList"].call<void>("add", emscripten::val("tk-button-caption"));
        text.set("textContent", caption);
        element_.call<void>("replaceChildren", text);
    }

    void Click()
    {
        if (OnClick)
            OnClick(this);
    }

    bool TabStop() const override { return true; }

    TNotifyEvent OnClick;
};

}  // namespace toolkit
