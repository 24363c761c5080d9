// A flat single-line readout: a one-pixel frame, no three-dimensional border.
// The user may type into it; nothing reads what is typed, and the program
// overwrites it at the next update of that readout.
#pragma once

#include "TControl.h"

#include <QLineEdit>

namespace toolkit {

class TEdit : public TControl<QLineEdit> {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent) : TControl<QLineEdit>(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        SetBorderWidth(1);
    }

    // The frame and the padding beside the text, one pixel at the design size.
    void SetBorderWidth(int pixels)
    {
        setStyleSheet(QStringLiteral(
            "QLineEdit { border: %1px solid palette(text); background: palette(base);"
            " color: palette(text); padding: 0px %1px; }").arg(pixels < 1 ? 1 : pixels));
    }

    std::string Text() const { return text().toStdString(); }
    void SetText(const std::string& value)
    {
        setText(QString::fromStdString(value));
        setCursorPosition(0);  // show the start of the number, not its end
    }
};

}  // namespace toolkit
