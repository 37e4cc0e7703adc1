// Giving the keys back to the reader, and to its text, when a window opened from it closes.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

// The keys come back to the reader when a dialog or window opened from it closes. Off the
// taskbar (its way back is the notification area), the reader is passed over by window
// managers such as openbox when they choose who gets the focus next: it went to another
// program's window. Within the reader they go to the text, so that paging and typing work
// at once.
class FocusReturn final : public QObject {
    Q_OBJECT
  public:
    // `keysToText` gives the keys to the text once the reader is active again.
    FocusReturn(QWidget& reader, std::function<void()> keysToText);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& reader_;
    std::function<void()> keysToText_;
};
