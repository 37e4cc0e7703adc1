// "跳转": a share of the book or a chapter's number, typed.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks where to go ("45%", "12", "第十二章"); `go` jumps there, or says why what was typed
// names no place, and the dialog closes once it has jumped.
class JumpDialog final : public QDialog {
    Q_OBJECT
  public:
    // Jumps to the place typed; the reason when there is none.
    using Go = std::function<std::optional<QString>(const QString& input)>;
    JumpDialog(Go go, QWidget* owner);

    void ask(); // shows the dialog with the last input selected

    QLineEdit* Where;
    QLabel* Note;
    QPushButton* JumpButton;
    QPushButton* Cancel;

  private:
    void tryJump();

    Go go_;
};
