// A vertical meter filling from the bottom as one continuous bar. It holds its
// level itself, limited to Min .. Max (a larger level shows a full bar and is
// read back as Max), and reports it back.
#pragma once

#include "TControl.h"
#include "QtColor.h"
#include "TSpokenValue.h"

#include <QWidget>

namespace toolkit {

class TProgressBar : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TProgressBar(QWidget* parent);

    void SetRange(int min, int max);
    int Min() const { return min_; }
    int Max() const { return max_; }

    void SetPosition(int position);
    int Position() const { return position_; }

    // What a screen reader hears of the level; its text is also the
    // description, set before a new level is announced.
    void SetSpokenValue(TSpokenValue spoken);
    const TSpokenValue& Spoken() const { return spoken_; }

    void SetBarColor(TColor color);
    void SetBackgroundColor(TColor color);

    // The dark frame around the trough, one pixel at the design size.
    void SetFrameWidth(int pixels);

    // Height in pixels of the bar for the current level.
    int BarHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    TColor barColor_ = clRed;
    TColor backgroundColor_ = clGray;
    int frame_ = 1;
    TSpokenValue spoken_;
};

}  // namespace toolkit
