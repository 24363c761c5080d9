// A push button. Click() runs OnClick at once, exactly as a user's click does,
// and does not move the keyboard focus.
#pragma once

#include "TControl.h"
#include "TNotifyEvent.h"

#include <QPushButton>

namespace toolkit {

class TButton : public TControl<QPushButton> {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent);

    void SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }
    void Click() { click(); }

    // A hidden button is no stop for screen readers either: Qt would still
    // report it as focusable.
    void Hide()
    {
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    void Show()
    {
        setFocusPolicy(Qt::StrongFocus);
        show();
    }

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace toolkit
