// SIGTERM, SIGHUP and SIGINT turned into ending() through a socket pair; Quit caught too.
#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

int TerminationSignals::pipe_[2] = {-1, -1};

TerminationSignals::TerminationSignals(QObject* parent) : SessionEnd(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipe_) != 0)
        return;
    notifier_ = new QSocketNotifier(pipe_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(pipe_[1], &byte, 1) == 1)
            emit ending();
    });
    struct sigaction action {};
    action.sa_handler = &TerminationSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool TerminationSignals::eventFilter(QObject* watched, QEvent* event) {
    // Qt would close every window itself, in no set order: one that refuses (the bar) kept
    // the reader running. The program ends through ending() instead, which leaves by exit().
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        emit ending();
        return true;
    }
    return SessionEnd::eventFilter(watched, event);
}

TerminationSignals::~TerminationSignals() {
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        std::signal(signal, SIG_DFL);
    for (int& fd : pipe_) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::handle(int) {
    // Only async-signal-safe work here: the event loop does the rest.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipe_[0], &byte, 1);
}
