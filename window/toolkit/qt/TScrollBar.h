// A horizontal scroll bar with a clamped position and a change event.
//
// Every way of moving it goes through SetPosition: the position is clamped to
// Min .. Max, and only a new position is stored and reported through OnChange,
// at once, before SetPosition returns. Arrow keys and arrow buttons step by
// SmallChange; Page Up / Page Down and clicks in the trough by LargeChange;
// Home and End go to Min and Max; a drag reports each new thumb position.
#pragma once

#include "TControl.h"
#include "TNotifyEvent.h"
#include "TSpokenValue.h"

#include <QScrollBar>

namespace toolkit {

class TScrollBar : public TControl<QScrollBar> {
    Q_OBJECT
public:
    explicit TScrollBar(QWidget* parent);

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void SetRange(int min, int max) { setRange(min, max); }

    int Position() const { return value(); }
    void SetPosition(int position);

    int SmallChange() const { return singleStep(); }
    void SetSmallChange(int step) { setSingleStep(step); }
    // The trough click and the page keys step by this. It also sets Qt's page
    // step, whose only other effect, the thumb length, then stays at the
    // style's minimum as on a bar without a page size.
    int LargeChange() const { return pageStep(); }
    void SetLargeChange(int step) { setPageStep(step); }

    // What a screen reader hears of the position. Its text is also the
    // description, set before a new position is announced, so that the
    // announcement and the description agree.
    void SetSpokenValue(TSpokenValue spoken);
    const TSpokenValue& Spoken() const { return spoken_; }

    TNotifyEvent OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Tell(int position);

    TSpokenValue spoken_;
};

}  // namespace toolkit
