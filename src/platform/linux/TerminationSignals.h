// The session's end as Linux tells it: termination signals and the session manager's Quit.
#pragma once

#include "../SessionEnd.h"

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT (the session ending, the terminal closing, Ctrl+C) reach the
// event loop through a socket pair, where ending() is emitted; so does the desktop session
// manager's Die at logout, which Qt hands over as a Quit event to the application.
class TerminationSignals final : public SessionEnd {
    Q_OBJECT
  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static void handle(int signal);
    static int pipe_[2];
    QSocketNotifier* notifier_ = nullptr;
};
