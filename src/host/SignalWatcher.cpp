/*
 * Carries SIGTERM and SIGINT out of signal context over a socket pair: the handler writes the
 * signal number as one byte, and a notifier on the other end wakes the event loop, which reads it
 * and emits the Qt signal. The pair is process-wide, so a later watcher reuses it.
 */
#include "host/SignalWatcher.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace rz {

#ifdef Q_OS_UNIX
namespace {
int g_fds[2] = {-1, -1};

void handler(int sig) {
    const char c = static_cast<char>(sig);
    // write() may be called from a signal handler; emitting a Qt signal may not.
    [[maybe_unused]] auto n = ::write(g_fds[0], &c, 1);
}
} // namespace
#endif

SignalWatcher::SignalWatcher(QObject* parent) : QObject(parent) {
#ifdef Q_OS_UNIX
    if (g_fds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_fds) != 0)
        return;
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::onReadable);
    struct sigaction sa = {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
#endif
}

SignalWatcher::~SignalWatcher() {
#ifdef Q_OS_UNIX
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
#endif
}

void SignalWatcher::onReadable() {
#ifdef Q_OS_UNIX
    char c = 0;
    if (::read(g_fds[1], &c, 1) == 1)
        Q_EMIT terminationRequested(c);
#endif
}

} // namespace rz
