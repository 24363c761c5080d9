/*
 * Keeps the program's text (shown_) apart from what the user types, and lays a timed note beside
 * the field. Enter or leaving the field runs Accept, which calls OnAccept and then puts shown_
 * back; a handler that takes the input does so by calling SetText. While a note shows, it borrows
 * the field's accessible description, which HideNote returns.
 */
#include "TEdit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace toolkit {

namespace {

// The client area of the form (TForm marks it): the note lies over the
// panels, which would clip it.
QWidget* ClientAreaOf(QWidget* widget)
{
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (w->property("tkClientArea").toBool())
            return w;
    return widget->window();
}

}  // namespace

TEdit::TEdit(QWidget* parent) : TControl<QLineEdit>(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    SetBorderWidth(1);
    noteTimer_ = new QTimer(this);
    noteTimer_->setSingleShot(true);
    connect(noteTimer_, &QTimer::timeout, this, [this] { HideNote(); });
    // Qt emits this for Enter and again on leaving the field; the second finds the text equal to
    // shown_, and Accept does nothing.
    connect(this, &QLineEdit::editingFinished, this, [this] { Accept(); });
    // textEdited comes from the user's typing, not from setText, so SetText and Restore leave a
    // note standing.
    connect(this, &QLineEdit::textEdited, this, [this] { HideNote(); });
}

void TEdit::SetBorderWidth(int pixels)
{
    setStyleSheet(QStringLiteral("QLineEdit { border: %1px solid palette(text); background: palette(base);"
                                 " color: palette(text); padding: 0px %1px; }")
                      .arg(pixels < 1 ? 1 : pixels));
}

void TEdit::SetText(const std::string& value)
{
    shown_ = QString::fromStdString(value);
    setText(shown_);
    setCursorPosition(0);  // show the start of the number, not its end
}

void TEdit::Accept()
{
    if (isReadOnly() || text() == shown_)
        return;
    if (OnAccept)
        OnAccept(this);
    // Does nothing if the handler set the text; otherwise the typed text gives way to the old one.
    Restore();
}

void TEdit::Restore()
{
    if (text() == shown_)
        return;
    setText(shown_);
    setCursorPosition(0);
}

bool TEdit::event(QEvent* e)
{
    // Esc over a typed text restores it here, before a window's Esc (leaving
    // full screen) takes it.
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && text() != shown_) {
            // Accepting the override makes Qt send the key on as a normal press, which
            // keyPressEvent handles, instead of triggering a shortcut.
            e->accept();
            return true;
        }
    }
    return TControl<QLineEdit>::event(e);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        (text() != shown_ || note_ != nullptr)) {
        Restore();
        HideNote();
        event->accept();
        return;
    }
    TControl<QLineEdit>::keyPressEvent(event);
}

void TEdit::ShowNote(const std::string& note)
{
    // Must come first: it gives the field its own description back, which is saved below.
    // Otherwise the old note's text would be saved as the field's own.
    HideNote();
    if (note.empty())
        return;
    QWidget* area = ClientAreaOf(this);
    note_ = new QLabel(QString::fromStdString(note), area);
    note_->setObjectName(objectName() + QStringLiteral("Note"));
    note_->setTextFormat(Qt::PlainText);
    note_->setFocusPolicy(Qt::NoFocus);
    note_->setFont(font());
    note_->setStyleSheet(QStringLiteral("QLabel { background: rgb(255, 255, 225); color: rgb(0, 0, 0);"
                                        " border: 1px solid rgb(0, 0, 0); padding: 1px 3px; }"));
    note_->adjustSize();
    const QPoint at = mapTo(area, QPoint(0, 0));
    const int gap = 4;  // clear of the focus frame
    // A field 20 high at y 100 in an area 600 high has its middle at 110, above 300, so the note's
    // top is 124.
    const bool below = at.y() + height() / 2 < area->height() / 2;
    const int top = below ? at.y() + height() + gap : at.y() - gap - note_->height();
    // Pulled left to fit the area; a note wider than the area starts at 0.
    const int left = std::max(0, std::min(at.x(), area->width() - note_->width()));
    note_->move(left, top);
    note_->show();
    note_->raise();
    description_ = accessibleDescription();
    setAccessibleDescription(note_->text());
    noteTimer_->start(NoteMs);
}

const QLabel* TEdit::Note() const { return note_.data(); }

void TEdit::HideNote()
{
    noteTimer_->stop();
    if (note_ == nullptr)
        return;
    // The QPointer turns null here, so a second call returns above and leaves the description
    // alone.
    delete note_.data();
    setAccessibleDescription(description_);
}

}  // namespace toolkit
