// A rectangle filled with its own colour, with an optional raised bevel one
// pixel wide (or wider). Panels take no focus.
#pragma once

#include "TControl.h"
#include "QtColor.h"

#include <QWidget>

namespace toolkit {

class TPanel : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent);

    void SetColor(TColor color);
    TColor Color() const { return color_; }
    void SetBevelRaised(bool raised);
    void SetBevelWidth(int pixels);
    // Inside: the bevel's lines filled over the panel's own pixels, where a
    // screen scaled by a fraction cannot lose them (see paintEvent); else
    // stroked, as the window is drawn at its design size.
    void SetBevelInside(bool inside);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor color_ = 0;
    bool bevelRaised_ = true;
    int bevelWidth_ = 1;
    bool bevelInside_ = false;
};

}  // namespace toolkit
