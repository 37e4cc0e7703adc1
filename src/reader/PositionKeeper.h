// Writing the reading position and settings as the user reads, so a crash loses little.
#pragma once

#include <QObject>
#include <QString>

class Form1;
class VbTimer;

// Writes settings, history and the window's place while the user reads: a few seconds after
// the position last changed, and every minute while it keeps moving (safe reading,
// auto-scroll), so a crash or a power cut loses at most a minute of reading. With nothing
// moving it does not tick at all.
class PositionKeeper final : public QObject {
    Q_OBJECT
  public:
    static constexpr int kSettleTicks = 3; // seconds the position stays put before a write
    static constexpr int kEveryTicks = 60; // a write at least this often while moving

    PositionKeeper(Form1& form1, QObject* parent);

    void start();
    void stop();
    // The position or the text may have changed: ticks go on until it is written.
    void nudge();
    bool ticking() const;
    // One second of reading: the timer calls it, and so can a test.
    void tick();

  private:
    // Notes the file and the first line shown; true when either changed since the last look.
    bool look();
    void write();

    Form1& form1_;
    VbTimer* timer_;
    bool started_ = false;
    QString seenFile_;
    int seenPosition_ = -1;
    QString writtenFile_;
    int writtenPosition_ = -1;
    int stillTicks_ = 0;
    int ticksSinceWrite_ = 0;
};
