/*
 * Drives the window under test by running xdotool as a separate process, with clicks turned into
 * screen coordinates first. A polling timer answers modal boxes, and an event filter on the
 * application counts key releases; both need the application object to exist already.
 */
#include "X11Input.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

void XDoTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    // False also when the tool could not be started; the assertion leaves only this function, so
    // callers carry on.
    ASSERT_TRUE(tool.waitForFinished(10000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

void ClickAt(const QPoint& point, int button)
{
    XDoTool({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", QString::number(button)});
}

void ClickOn(QWidget* control, int button)
{
    ClickAt(control->mapToGlobal(control->rect().center()), button);
}

void AnswerWithKeys(const char* keys, std::shared_ptr<QString> asked)
{
    auto* poll = new QTimer(QApplication::instance());
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, keys, asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A modal box without the keyboard would miss the keys, so the next tick tries again.
        if (box == nullptr || !box->isActiveWindow())
            return;
        poll->stop();
        poll->deleteLater();
        *asked = box->text();
        XDoTool({"key", QString::fromLatin1(keys)});
    });
    poll->start();
}

KeyReleases::KeyReleases()
{
    qApp->installEventFilter(this);
}

KeyReleases::~KeyReleases()
{
    qApp->removeEventFilter(this);
}

bool KeyReleases::eventFilter(QObject* watched, QEvent* event)
{
    // Each release reaches the window and then the focused widget; the
    // window's copy counts it once.
    if (event->type() == QEvent::KeyRelease && watched->isWindowType())
        ++count;
    return false;
}
