#include "TPanel.h"

#include <algorithm>

namespace toolkit {

TPanel::TPanel(TWidget* parent) : TWidget(parent, "div")
{
    Attribute("role", "group");
    Style("overflow", "hidden");
    SetColor(color_);
    Bevel();
}

void TPanel::SetColor(TColor color)
{
    color_ = color;
    Style("background-color", CssColor(color));
}

void TPanel::SetBevelRaised(bool raised)
{
    bevelRaised_ = raised;
    Bevel();
}

void TPanel::SetBevelWidth(int pixels)
{
    bevelWidth_ = std::max(1, pixels);
    Bevel();
}

void TPanel::Bevel()
{
    if (!bevelRaised_) {
        Style("box-shadow", "none");
        return;
    }
    // The first shadow lies on top: the shadow's lines keep the two corners
    // where they meet the highlight, as the desktop draws them.
    const std::string w = std::to_string(bevelWidth_) + "px";
    Style("box-shadow", "inset -" + w + " -" + w + " 0 0 rgb(160, 160, 160), inset " + w + " " + w + " 0 0 rgb(255, 255, 255)");
}

}  // namespace toolkit
