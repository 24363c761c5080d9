/*
 * Keeps a two-coloured ring around the focused control. A focus change reaches Attach, which picks
 * target_ and installs an event filter on it; the target's moves, resizes, shows and hides then
 * reach Follow, which places the frame, and paintEvent fills the margin of width_ pixels.
 */
#include "TFocusFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace toolkit {

TFocusFrame::TFocusFrame(QWidget* watched, std::function<bool(const QWidget*)> frames)
    : QFocusFrame(watched), watched_(watched), frames_(std::move(frames))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Attach(now); });
}

void TFocusFrame::SetWidth(int pixels)
{
    // Two pixels are the least that leave one for the band and one for the line.
    width_ = pixels < 2 ? 2 : pixels;
    Follow();
}

void TFocusFrame::Attach(QWidget* focused)
{
    if (focused && (focused == watched_ || !watched_->isAncestorOf(focused)))
        return;  // the focus went to a popup menu or another window: the frame stays
    if (!focused || !frames_(focused)) {
        // target_ turns null by itself when its control is destroyed, hence the test.
        if (target_)
            target_->removeEventFilter(this);
        target_ = nullptr;
        hide();
        return;
    }
    if (target_ != focused) {
        if (target_)
            target_->removeEventFilter(this);
        // Controls in a layout move and grow with their window.
        focused->installEventFilter(this);
    }
    target_ = focused;
    Follow();
}

bool TFocusFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            Follow();
            break;
        default:
            break;
        }
    }
    // The event is only observed; returning true would keep it from the control.
    return false;
}

void TFocusFrame::Follow()
{
    if (!target_ || !target_->parentWidget()) {
        hide();
        return;
    }
    // setParent hides a widget, so setVisible must come after it.
    if (parentWidget() != target_->parentWidget())
        setParent(target_->parentWidget());
    // With width_ 3, a control at 10, 20 of 50 x 15 pixels gets a frame at 7, 17 of 56 x 21.
    setGeometry(target_->geometry().adjusted(-width_, -width_, width_, width_));
    raise();
    setVisible(target_->isVisible());
    update();
}

void TFocusFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int line = width_ / 3 > 0 ? width_ / 3 : 1;  // the black line next to the control
    const int band = width_ - line;
    const QRect outer = rect();
    const QColor yellow(255, 214, 0);
    // Four bands each, so that nothing inside the frame is painted over.
    auto ring = [&](const QRect& r, int w, const QColor& c) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), w), c);
        // QRect's bottom() and right() are the last pixel inside, hence the + 1.
        painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), c);
        painter.fillRect(QRect(r.left(), r.top(), w, r.height()), c);
        painter.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), c);
    };
    ring(outer, band, yellow);
    ring(outer.adjusted(band, band, -band, -band), line, Qt::black);
}

}  // namespace toolkit
