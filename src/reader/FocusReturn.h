#pragma once

#include <QObject>

class QWidget;

// The keys come back to the reader when a dialog or window opened from it closes. Off the
// taskbar (its way back is the notification area), the reader is passed over by window
// managers such as openbox when they choose who gets the focus next: it went to another
// program's window.
class FocusReturn final : public QObject {
    Q_OBJECT
  public:
    explicit FocusReturn(QWidget& reader);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& reader_;
};
