#pragma once

#include <QObject>
#include <QString>

class Program;
class Form3;

// Safe reading: feeds the document a step at a time into the title bar of the window in
// front, of a chosen window, or into the text bar Form3, while the reader is out of sight.
class SafeReading final : public QObject {
    Q_OBJECT
  public:
    explicit SafeReading(Program& program);

    QString ReadText; // the document from which the steps are cut
    int ReadPos = 1;  // 1-based position of the next step in ReadText
    QString StepText; // the step last cut

    bool running() const; // Timer2 enabled
    void attachBar(Form3& bar);

    void Start(); // "开始"
    void Tick();  // Timer2
    void Stop();  // "停止"
    void EndSafeReading();
    void Capture();     // Timer3: the window in front becomes the chosen window
    void PauseToggle(); // a click on the bar
    void StopFromBar(bool byHandle);

  private:
    void stepSizeChanged();
    void intervalChanged();
    void targetChosen();
    void togglePanel();
    void changeInterval(double delta);
    void setTargetsEnabled(bool enabled);
    void placeCaretAfterSteps();
    void giveTitleBack();

    Program& program_;
};
