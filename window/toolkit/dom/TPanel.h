// A rectangle filled with its own colour, with an optional raised bevel:
// light from the top left, a white line on the upper and left edges and
// rgb(160, 160, 160) on the lower and right ones, one line per pixel of
// bevel width. Panels take no focus.
#pragma once

#include "TWidget.h"

namespace toolkit {

class TPanel : public TWidget {
public:
    explicit TPanel(TWidget* parent);

    void SetColor(TColor color);
    TColor Color() const { return color_; }
    void SetBevelRaised(bool raised);
    void SetBevelWidth(int pixels);

private:
    void Bevel();

    TColor color_ = 0;
    bool bevelRaised_ = true;
    int bevelWidth_ = 1;
};

}  // namespace toolkit
