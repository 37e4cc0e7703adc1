// The boss key: hides every trace of the novel at once, and brings back exactly what was shown.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class Form1;
class SafeReading;

// The boss key: at once every trace of the novel goes (the steps pause, every title the text
// reached is its own again, the bar and the reader's windows hide, open questions too);
// pressed again, exactly what was shown comes back, as it was, and reading goes on.
class BossKey final : public QObject {
    Q_OBJECT
  public:
    BossKey(Form1& form1, SafeReading& reading);

    void toggle();
    bool concealed() const { return concealed_; }

  private:
    void conceal();
    void reveal();

    struct Shown {
        QPointer<QWidget> window;
        Qt::WindowStates state;
        bool question; // modal: hidden behind the toolkit's back, so that it stays unanswered
    };
    Form1& form1_;
    SafeReading& reading_;
    QList<Shown> shown_;
    bool resume_ = false;
    bool trayShown_ = false;
    bool capturing_ = false;
    bool concealed_ = false;
};
