// Answers the next modal question of a window from the event loop the
// question runs, as a user would click one of its buttons.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace beugung {

// Clicks the button named `answer` (without its mnemonic's &) of the next
// message box, whenever it comes: other modal dialogs before it (a file
// dialog) are left alone, and so are message boxes whose text lacks
// `containing`. `asked`, if given, receives the box's question.
inline void AnswerNextQuestion(const QString& answer, std::shared_ptr<QString> asked = nullptr,
                               const QString& containing = {})
{
    auto* poll = new QTimer(QApplication::instance());
    auto* deadline = new QDeadlineTimer(10000);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, answer, asked, containing] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && !box->text().contains(containing))
            box = nullptr;
        if (box == nullptr && !deadline->hasExpired())
            return;
        poll->stop();
        poll->deleteLater();
        delete deadline;
        if (box == nullptr) {
            ADD_FAILURE() << "no question was asked";
            return;
        }
        if (asked)
            *asked = box->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text().remove(QLatin1Char('&')) == answer) {
                button->click();
                return;
            }
        ADD_FAILURE() << "the question has no button " << answer.toStdString();
        box->reject();
    });
    poll->start();
}

}  // namespace beugung
