// Real input through the X server's test extension (xdotool), for the tests
// that run the window under Xvfb with a window manager.
#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <memory>

class QWidget;

// Runs xdotool with `arguments`; a failure fails the running test.
void XDoTool(const QStringList& arguments);

// A click of the real mouse at a point of the screen, or on the middle of a
// control; `button` 1 is the left one, 3 the right one.
void ClickAt(const QPoint& point, int button = 1);
void ClickOn(QWidget* control, int button = 1);

// Presses `keys` as soon as a question box is asked and has the keyboard,
// and keeps its text in `asked`: the question runs its own event loop, from
// which only a timer reaches out.
void AnswerWithKeys(const char* keys, std::shared_ptr<QString> asked);

// Counts the key releases the application receives, to know when a key
// pressed through the X server has been handled.
class KeyReleases : public QObject {
public:
    KeyReleases();
    ~KeyReleases() override;
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
