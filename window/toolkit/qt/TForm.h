// The main window. Its client area holds the panels at fixed places; where
// the window is smaller than they need, it scrolls.
//
// OnActivate runs when the keyboard focus first enters the window after it
// has been shown, once per run: the program has no other window, so returning
// from another application or restoring after minimising runs nothing.
#pragma once

#include "TControl.h"
#include "QtColor.h"
#include "TNotifyEvent.h"

#include <QElapsedTimer>
#include <QWidget>

class QScrollArea;
class QTimer;

namespace toolkit {

class TForm : public TControl<QWidget> {
    Q_OBJECT
public:
    // `clientWidth` x `clientHeight`: the extent of the controls.
    TForm(int clientWidth, int clientHeight, TColor color);

    // The parent of the top-level panels.
    TWidget* ClientArea() const { return client_; }

    void SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

    void Close() { close(); }

    // Tells screen readers the text politely (without moving the focus), at
    // the pace of TAnnouncePace, or at once with a value being said (Speak,
    // TAccessible.h).
    void Announce(const std::string& text);

    TNotifyEvent OnActivate;

protected:
    bool event(QEvent* event) override;

private:
    void SayPending();

    QScrollArea* scrollArea_ = nullptr;
    QTimer* announceTimer_ = nullptr;
    QElapsedTimer clock_;
    long long lastSaidMs_ = -1;
    QString pending_;
    QWidget* client_ = nullptr;
    bool activated_ = false;
};

}  // namespace toolkit
