#pragma once

#include "../SessionEnd.h"

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT (the session ending, the terminal closing, Ctrl+C) reach the
// event loop through a socket pair, where ending() is emitted.
class TerminationSignals final : public SessionEnd {
    Q_OBJECT
  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

  private:
    static void handle(int signal);
    static int pipe_[2];
    QSocketNotifier* notifier_ = nullptr;
};
