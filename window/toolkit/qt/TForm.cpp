#include "TForm.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace toolkit {

TForm::TForm(int clientWidth, int clientHeight, TColor color)
{
    QPalette grey = palette();
    grey.setColor(QPalette::Window, ToQColor(color));

    client_ = new QWidget;
    client_->setFixedSize(clientWidth, clientHeight);
    client_->setAutoFillBackground(true);
    client_->setPalette(grey);

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidgetResizable(false);
    scrollArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->viewport()->setAutoFillBackground(true);
    scrollArea_->viewport()->setPalette(grey);
    scrollArea_->setWidget(client_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea_);

    setAutoFillBackground(true);
    setPalette(grey);
}

bool TForm::event(QEvent* e)
{
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        if (OnActivate)
            OnActivate(this);
    }
    return handled;
}

}  // namespace toolkit
