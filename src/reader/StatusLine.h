// The optional line under the text: chapter, share read, time and the document's encoding.
#pragma once

#include <QObject>
#include <QTimer>

class Form1;
class QLabel;
class QToolButton;

// The line under the text: chapter, how far into the book, time of day, and the document's
// encoding, which opens 格式 → 编码 when clicked. Hidden unless the reader asks for it, since
// a reader at work shows as little as it can, or the encoding was a guess among others.
class StatusLine final : public QObject {
    Q_OBJECT
  public:
    explicit StatusLine(Form1& form1);

    bool shown() const;
    void setShown(bool shown); // remembered in qingdengge.ini
    void refresh();
    QString text() const;
    // After a document was read: where its encoding was a guess, the line shows itself (until
    // a sure one is read) so that the user sees the encoding and can change it.
    void noteDetection(bool sure);
    QToolButton* encodingButton() const { return encoding_; }

  private:
    Form1& form1_;
    QLabel* label_;
    QToolButton* encoding_;
    bool unsure_ = false;
    bool shownForEncoding_ = false; // shown by noteDetection, not by the user
    QTimer timer_;
};
