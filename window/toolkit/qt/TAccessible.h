// Roles for screen readers. Qt sees our panels, pictures, drawing area,
// separators and the meter as plain widgets ("filler" to a screen reader);
// these interfaces give them their roles, and the meter its level as a value.
// The names and descriptions are set on the controls themselves.
#pragma once

#include <QString>

#include <functional>

class QObject;

namespace toolkit {

// Installs the interfaces; safe to call more than once.
void InstallAccessibility();

// Tells a screen reader `text` as a change of the focused control's
// description that carries the text. Orca 43 speaks that of the focused
// control; it has no listener for AT-SPI's announcements, and Qt 6.4 sends
// its own description changes without their text. Texts told in one turn of
// the event loop are said as one, in their order: the bar's new value, then
// what it set off. A text of a `kind` (non-null) replaces the one of that
// kind still waiting, and goes last: a reading computed twice in one chain
// is said once, the newer. A text told `last` goes after the others told in
// the same turn: the reading after the choice that set it off.
void Speak(const QString& text, const void* kind = nullptr, bool last = false);
// Whether a text waits for the end of this turn.
bool SpeechWaiting();

// Runs `change`, which gives `object` a new value, without the value event
// Qt sends for it: where Speak tells the value in words, a screen reader
// would otherwise say the bare number first.
void WithoutValueEvent(QObject* object, const std::function<void()>& change);

}  // namespace toolkit
