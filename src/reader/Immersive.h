// The immersive full screen: the text alone, no menu bar, scroll bars or paging buttons.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractScrollArea;
class QAction;
class QMainWindow;
class QWidget;

// Full screen with nothing but the text. The same key brings everything back; the pointer at
// the top edge brings the menu bar back while it stays near it. Leaving full screen (F11, the
// window manager) leaves it too.
class Immersive final : public QObject {
    Q_OBJECT
  public:
    // `fullScreen` puts the window in full screen or takes it out; `buttons` hide while on, and
    // the scroll bars of `views`.
    Immersive(QMainWindow& window, std::function<void(bool)> fullScreen, QList<QWidget*> buttons,
              QList<QAbstractScrollArea*> views);

    bool on() const { return on_; }
    void setOn(bool on);

  signals:
    void changed(bool on);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void pointerAt(int windowY);
    void showMenuBar(bool shown);

    QMainWindow& window_;
    std::function<void(bool)> fullScreen_;
    QList<QWidget*> buttons_;
    QList<QAbstractScrollArea*> views_;
    bool on_ = false;
    bool leaveFullScreen_ = false; // the window was not in full screen before
    QList<bool> buttonsShown_;
    QList<QAction*> lent_; // the menus' keys, lent to the window while the menu bar is hidden
};
