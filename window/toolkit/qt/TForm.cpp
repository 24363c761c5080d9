/*
 * Builds a fixed-size client area inside a scroll area and paces the texts told to screen readers.
 * Announce keeps the newest text in pending_ and either says it now or lets announceTimer_ do so;
 * both ways end in SayPending, which records the time the next delay is measured from.
 */
#include "TForm.h"

#include "TBackEnd.h"

#include "TAccessible.h"
#include "TAnnouncePace.h"

#include <QEvent>
#include <QScrollArea>
#include <QTimer>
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
    client_->setProperty("tkClientArea", true);  // where a readout's note lies (TEdit)

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    // The client area keeps its full size in a smaller window, which is what makes it scroll.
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

    announceTimer_ = new QTimer(this);
    announceTimer_->setSingleShot(true);
    connect(announceTimer_, &QTimer::timeout, this, [this] { SayPending(); });
    clock_.start();
}

void TForm::Announce(const std::string& text)
{
    pending_ = QString::fromStdString(text);
    // Said with the value that set it off, when one is being said now.
    if (SpeechWaiting()) {
        // A timer still running would say the same text a second time.
        announceTimer_->stop();
        SayPending();
        return;
    }
    if (announceTimer_->isActive())
        return;  // the newest text goes when the timer fires
    const int delay = TAnnouncePace::DelayMs(lastSaidMs_, clock_.elapsed());
    if (delay == 0)
        SayPending();
    else
        announceTimer_->start(delay);
}

void TForm::SayPending()
{
    lastSaidMs_ = clock_.elapsed();
    // The form's address serves as the kind, so a newer announcement in the same turn replaces the
    // one still waiting.
    Speak(pending_, this, true);
}

bool TForm::event(QEvent* e)
{
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate && !activated_) {
        // Set before the handler runs, so an activation during OnActivate does not run it again.
        activated_ = true;
        if (OnActivate)
            OnActivate(this);
    }
    return handled;
}

}  // namespace toolkit
