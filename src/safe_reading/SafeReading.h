// Safe reading: the document a step at a time in a window's title bar or in the text bar.
#pragma once

#include "platform/ForeignWindows.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class Form1;
class Form3;
class TitleKeeper;

// Safe reading: feeds the document a step at a time into the title bar of the window in
// front, of a chosen window, or into the text bar Form3, while the reader is out of sight.
class SafeReading final : public QObject {
    Q_OBJECT
  public:
    explicit SafeReading(Form1& form1);

    QString ReadText;   // the document from which the steps are cut
    qint64 ReadPos = 1; // 1-based position of the next step in ReadText
    QString StepText;   // the step last cut

    bool running() const;    // Timer2 enabled
    bool inProgress() const; // running or paused: the bar is up
    // The text bar, made when first needed.
    Form3& textBar();
    bool textBarLoaded() const { return !bar_.isNull(); }
    void unloadTextBar();
    // Every window that shows a step gets its own title back.
    void giveTitlesBack();
    // The step last shown, into the target again (after the boss key hid it); false when
    // the chosen window has gone meanwhile, which pauses the reading.
    bool showStepAgain();
    TitleKeeper& titles() { return *titles_; }

    void Start(); // "开始"
    void Tick();  // Timer2
    void Stop();  // "停止"
    void EndSafeReading();
    void Capture();     // Timer3: the window in front becomes the chosen window
    void PauseToggle(); // a click on the bar
    void StopFromBar(); // a double-click on the bar, or the window manager closing it
    // By hand, with the timer at 0 or paused as well: the next step, or the one before.
    void stepForward();
    void stepBack();

  private:
    void showLines(int lineOption); // the bar's one line or two, as the panel's option says
    void stepSizeChanged();
    void intervalChanged();
    void targetChosen();
    void togglePanel();
    void changeInterval(double delta);
    QString missingTarget(); // why the steps would show nowhere, or nothing
    // The window steps go to, watched from the moment it is chosen until it is forgotten.
    void setTarget(ForeignWindows::Handle window);
    // False, and the target forgotten, when its id names no window or another one now.
    bool targetStillThere();
    void targetGone();
    void setTargetsEnabled(bool enabled);
    void placeCaretAfterSteps();
    void setCaret(qint64 offset);
    void targetClosed(ForeignWindows::Handle window);

    Form1& form1_;
    QPointer<Form3> bar_; // a window of its own, not owned by the reader
    TitleKeeper* titles_;
    QList<qint64> stepStarts_;  // where each step shown in this reading began
    QByteArray targetIdentity_; // what the target was made with, to know it again
};
