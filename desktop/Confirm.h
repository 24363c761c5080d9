// The question before something recorded is discarded: the discarding button
// is never the default, and Esc or the close box keep everything.
#pragma once

#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace beugung {

// True only when the user chose `discard`. `detail` may be empty.
inline bool ConfirmDiscarding(QWidget* parent, const QString& title, const QString& question, const QString& detail,
                              const QString& discard, const QString& keep)
{
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, parent);
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    QPushButton* yes = box.addButton(discard, QMessageBox::DestructiveRole);
    QPushButton* no = box.addButton(keep, QMessageBox::RejectRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

}  // namespace beugung
