// A horizontal scroll bar with a clamped position and a change event: an
// element of role "slider" holding two arrow buttons and the trough with the
// thumb.
//
// Every way of moving it goes through SetPosition: the position is clamped to
// Min .. Max, and only a new position is stored and reported through OnChange,
// at once, before SetPosition returns. Left/Up and the left arrow step down by
// SmallChange, Right/Down and the right arrow up; Page Up / Page Down and
// presses in the trough by LargeChange toward the pointer; Home and End go to
// Min and Max; a drag of the thumb reports each new position. An arrow or the
// trough held down repeats, as on the desktop. Mouse, touch and pen alike
// (pointer events, captured while pressed). The mouse wheel steps it as the
// desktop's does: three small changes a notch, with Ctrl or Shift one large
// change, down and right toward Max; the focus stays where it is.
#pragma once

#include "TSpokenValue.h"
#include "TWidget.h"

namespace toolkit {

class TScrollBar : public TWidget {
public:
    explicit TScrollBar(TWidget* parent);
    ~TScrollBar() override;

    void SetBounds(int left, int top, int width, int height) override;

    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetRange(int min, int max);

    int Position() const { return position_; }
    void SetPosition(int position);

    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int step) { smallChange_ = step; }
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int step) { largeChange_ = step; }

    // What a screen reader hears of the position: aria-valuenow, -min and
    // -max in the units it sets, and the text with its unit as
    // aria-valuetext, all set before OnChange runs.
    void SetSpokenValue(TSpokenValue spoken);
    const TSpokenValue& Spoken() const { return spoken_; }

    bool TabStop() const override { return true; }

    // Thumb length in pixels: the style's minimum, as on a bar without a page size.
    static constexpr int ThumbLength = 26;

    TNotifyEvent OnChange;

private:
    enum class Part { None, Less, More, Trough, Thumb };

    void Key(emscripten::val event);
    void Wheel(emscripten::val event);
    void Press(emscripten::val event);
    void Move(emscripten::val event);
    void Release(emscripten::val event);
    void Repeat();
    void StopRepeating();
    // One step of what the pressed part does; false when it has nothing more to do.
    bool Step();
    // The pointer's x in pixels of the bar.
    double PointerX(emscripten::val event) const;
    Part PartAt(double x) const;
    int ArrowLength() const;
    int TroughLength() const;
    double ThumbLeft() const;
    void Layout();
    void Tell();

    TSpokenValue spoken_;
    emscripten::val less_, more_, trough_, thumb_;
    int min_ = 0, max_ = 100, position_ = 0;
    int smallChange_ = 1, largeChange_ = 1;

    Part pressed_ = Part::None;
    int pointerId_ = -1;
    double pointerX_ = 0;    // where the pointer is, while pressed
    double grabOffset_ = 0;  // the pointer's distance from the thumb's left edge, while dragging
    int timer_ = 0;
    double wheelSteps_ = 0;  // the fraction of a step a fine wheel or touchpad has turned
};

}  // namespace toolkit
