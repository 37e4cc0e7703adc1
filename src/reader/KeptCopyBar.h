// The bar above the text that offers a kept copy: restore, compare or discard.
#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

// The bar above the text that offers a copy of changes kept beside the document (a session
// that ended, or a crash): take it back, compare it, or throw it away.
class KeptCopyBar final : public QFrame {
    Q_OBJECT
  public:
    explicit KeptCopyBar(QWidget* parent = nullptr);

    // Offers `copy`, whose document is the one on screen; "" takes the offer back.
    void offer(const QString& copy);
    // The copy on offer, "" when none: until the user answers, nothing may write or delete it.
    const QString& copy() const { return copy_; }

    QPushButton* restoreButton;
    QPushButton* compareButton;
    QPushButton* discardButton;

  signals:
    void restoreClicked();
    void compareClicked();
    void discardClicked();

  private:
    QLabel* label_;
    QString copy_;
};
