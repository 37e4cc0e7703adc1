// Reading on without a hand: the page scrolls by itself, smoothly or a page at a time.
#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <functional>

class DocumentView;
class ExtraSettings;
class QTimer;

// Runs on the view shown; a click, the wheel or a paging key pauses it, and the same command
// that started it goes on from there. + and − change the speed while it runs. At the end of
// the book it asks for the next file, and stops where there is none. Mode and speeds are
// kept in qingdengge.ini.
class AutoScroll final : public QObject {
    Q_OBJECT
  public:
    enum class Mode { Smooth, Pages };

    // `view` gives the view shown; `nextFile` opens the next numbered file where the user
    // reads on into it, true when one was opened.
    AutoScroll(ExtraSettings& settings, std::function<DocumentView*()> view,
               std::function<bool()> nextFile, QObject* parent);

    bool running() const { return running_; }
    void setRunning(bool run);
    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    // Pixels a second when smooth, seconds a page when turning pages.
    double speed() const;
    void faster();
    void slower();
    // The speed as the user reads it ("每秒 24 像素", "每页 20 秒").
    QString speedText() const;

    // The views the user reads in: their clicks, wheel and keys are watched.
    void watch(DocumentView* view);

  signals:
    void runningChanged(bool running);
    void speedChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void step();
    void reachedEnd();
    void changeSpeed(double factor);
    void restartTimer();

    ExtraSettings& settings_;
    std::function<DocumentView*()> view_;
    std::function<bool()> nextFile_;
    QTimer* timer_;
    QElapsedTimer sinceStep_;
    Mode mode_ = Mode::Smooth;
    double pixelsPerSecond_;
    double secondsPerPage_;
    bool running_ = false;
};
