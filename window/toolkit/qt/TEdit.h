// A flat single-line readout: a one-pixel frame, no three-dimensional border.
// What the user types is handed on by Enter or by leaving the field
// (OnAccept); afterwards, and on Esc, the field shows the program's text.
#pragma once

#include "TControl.h"
#include "TNotifyEvent.h"

#include <QLineEdit>
#include <QPointer>

class QLabel;
class QTimer;

namespace toolkit {

class TEdit : public TControl<QLineEdit> {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent);

    // The frame and the padding beside the text, one pixel at the design size.
    void SetBorderWidth(int pixels);

    std::string Text() const { return text().toStdString(); }
    void SetText(const std::string& value);

    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }

    // Beside the field, below it in the upper half of the window and above it
    // in the lower half, over whatever lies there; the field's description
    // holds it meanwhile. Gone at the next typing, Esc or after NoteMs.
    void ShowNote(const std::string& note);
    // The note's label while it shows, nullptr otherwise.
    const QLabel* Note() const;
    static constexpr int NoteMs = 6000;

    TNotifyEvent OnAccept;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Accept();
    void Restore();
    void HideNote();

    QString shown_;  // what the program last set
    QPointer<QLabel> note_;
    QTimer* noteTimer_ = nullptr;
    QString description_;  // the field's own, while a note holds it
};

}  // namespace toolkit
