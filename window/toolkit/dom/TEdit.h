// A flat single-line readout: a one-pixel frame, no three-dimensional border.
// The user may type into it; nothing reads what is typed, and the program
// overwrites it at the next update of that readout.
#pragma once

#include "TWidget.h"

namespace toolkit {

class TEdit : public TWidget {
public:
    explicit TEdit(TWidget* parent) : TWidget(parent, "input")
    {
        element_.set("type", "text");
        element_.set("spellcheck", false);
        element_.set("autocomplete", "off");
        element_.set("tabIndex", 0);
        element_["classList"].call<void>("add", emscripten::val("tk-edit"));
    }

    void SetText(const std::string& text)
    {
        element_.set("value", text);
        // The start of the number in view, not its end.
        element_.set("scrollLeft", 0);
    }
    std::string Text() const { return element_["value"].as<std::string>(); }

    bool TabStop() const override { return true; }
};

}  // namespace toolkit
