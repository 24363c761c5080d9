// A vertical meter filling from the bottom as one continuous bar: a frame of
// rgb(64, 64, 64), the trough inside it and the bar at the trough's bottom. It
// holds its level itself, limited to Min .. Max (a larger level shows a full
// bar and is read back as Max).
#pragma once

#include "TSpokenValue.h"
#include "TWidget.h"

namespace toolkit {

class TProgressBar : public TWidget {
public:
    explicit TProgressBar(TWidget* parent);

    void SetBounds(int left, int top, int width, int height) override;

    void SetRange(int min, int max);
    int Min() const { return min_; }
    int Max() const { return max_; }

    void SetPosition(int position);
    int Position() const { return position_; }

    // What a screen reader hears of the level: aria-valuenow and its text.
    void SetSpokenValue(TSpokenValue spoken);
    const TSpokenValue& Spoken() const { return spoken_; }

    void SetBarColor(TColor color);
    void SetBackgroundColor(TColor color);

    // Height in pixels of the bar for the current level.
    int BarHeight() const;

private:
    void Layout();
    void Tell();

    TSpokenValue spoken_;
    emscripten::val trough_, bar_;
    int min_ = 0, max_ = 100, position_ = 0;
    static constexpr int Frame = 1;  // px
};

}  // namespace toolkit
