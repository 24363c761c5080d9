#include "EndSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace beugung {

namespace {

int route[2] = {-1, -1};

void Handle(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // Non-blocking: a flood of signals fills the socket and the rest is
    // dropped, the first one already on its way.
    [[maybe_unused]] const ssize_t written = write(route[0], &number, 1);
    errno = saved;
}

}  // namespace

bool RouteEndSignals(QObject* parent, std::function<void(int)> ended)
{
    if (route[0] < 0 && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, route) != 0)
        return false;
    auto* notifier = new QSocketNotifier(route[1], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [ended = std::move(ended)] {
        unsigned char number = 0;
        while (read(route[1], &number, 1) == 1)
            ended(number);
    });
    struct sigaction action{};
    action.sa_handler = Handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        // A signal ignored from the start (SIGINT of a program started in
        // the background) stays ignored, as the shell meant it.
        struct sigaction before{};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
    return true;
}

}  // namespace beugung
