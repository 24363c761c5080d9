// One line of text, sized to it, on an opaque background.
#pragma once

#include "TWidget.h"

namespace toolkit {

class TLabel : public TWidget {
public:
    explicit TLabel(TWidget* parent) : TWidget(parent, "div")
    {
        Style("white-space", "pre");
        Style("line-height", "normal");
        Style("user-select", "none");
    }

    // Places the label; its size is that of its text.
    void SetBounds(int left, int top, int width, int height) override
    {
        TWidget::SetBounds(left, top, width, height);
        Style("width", "auto");
        Style("height", "auto");
    }

    void SetCaption(const std::string& caption) { element_.set("textContent", caption); }

    void SetColors(TColor font, TColor background)
    {
        Style("color", CssColor(font));
        Style("background-color", CssColor(background));
    }
};

}  // namespace toolkit
