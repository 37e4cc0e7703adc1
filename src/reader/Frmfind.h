#pragma once

#include <QDialog>

class Program;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "查找": searches the plain view forward from the caret. The replace layout shows the
// replace controls, which have no action.
class Frmfind final : public QDialog {
    Q_OBJECT
  public:
    explicit Frmfind(Program& program);

    QLabel* Label1;
    QLineEdit* Text1; // find what
    QLabel* Label2;
    QLineEdit* Text2;      // replace with (never read)
    QCheckBox* Check1;     // match case (the search always matches case)
    QPushButton* Command1; // "查找下一个(&F)"
    QPushButton* Command2; // "替换(&R)"
    QPushButton* Command3; // "全部替换(&A)"
    QPushButton* Command4; // "取消(&C)"

    void showFind();
    void showReplace();
    void findNext();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showLayout(bool replace);

    Program& program_;
};
