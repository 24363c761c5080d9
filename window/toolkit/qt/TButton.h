// A push button. Click() runs OnClick at once, exactly as a user's click does,
// and does not move the keyboard focus.
#pragma once

#include "TNotifyEvent.h"

#include <QPushButton>

namespace toolkit {

class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent);

    void Click() { click(); }

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace toolkit
