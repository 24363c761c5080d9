// A frame around the control that has the keyboard focus, plain enough to be
// seen from the back of a classroom on the dark panels and on the light
// controls alike: a bright yellow band outside a thin black line. It lies in
// the control's parent just outside the control, above its siblings but under
// anything that covers the parent, and lets every mouse click through. Being
// a QFocusFrame keeps it out of what screen readers list; it places itself.
#pragma once

#include <QFocusFrame>
#include <QPointer>

#include <functional>

namespace toolkit {

class TFocusFrame : public QFocusFrame {
    Q_OBJECT
public:
    // Follows the focus among the descendants of `watched` that `frames`
    // accepts. Owned by `watched` or by the parent of the control it frames,
    // so it goes with the window.
    TFocusFrame(QWidget* watched, std::function<bool(const QWidget*)> frames);

    // Width of the band and the line together; 3 at the design size.
    void SetWidth(int pixels);
    int Width() const { return width_; }

    // Puts the frame around the focused control again, after it has moved.
    void Follow();

    QWidget* Target() const { return target_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Attach(QWidget* focused);

    QWidget* watched_;
    std::function<bool(const QWidget*)> frames_;
    QPointer<QWidget> target_;
    int width_ = 3;
};

}  // namespace toolkit
