// SIGTERM (a session's end, a management tool, kill), SIGHUP (the terminal
// gone) and SIGINT (Ctrl+C in the terminal) end the desktop program through
// its event loop rather than in the middle of whatever it was doing: the
// handler only writes the signal's number into a socket pair, which the
// event loop reads.
#pragma once

#include <functional>

class QObject;

namespace beugung {

// Calls `ended` with the signal's number in the event loop, once per
// signal. Returns false where the route could not be made; the signals
// then keep their default action.
bool RouteEndSignals(QObject* parent, std::function<void(int)> ended);

}  // namespace beugung
