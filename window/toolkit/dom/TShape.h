// A rectangle outline drawn with a one-pixel pen; one pen wide, it shows as a
// line in the pen colour.
#pragma once

#include "TWidget.h"

namespace toolkit {

class TShape : public TWidget {
public:
    explicit TShape(TWidget* parent) : TWidget(parent, "div")
    {
        Attribute("role", "separator");
        SetPenColor(0);
    }

    // An inset shadow rather than a border: a border of a control one pixel
    // wide would make it two.
    void SetPenColor(TColor color) { Style("box-shadow", "inset 0 0 0 1px " + CssColor(color)); }
};

}  // namespace toolkit
