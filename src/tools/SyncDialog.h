// "同步": the sync server's address, user and password, a connection test, the books switch.
#pragma once

#include "sync/WebDavClient.h"

#include <QDialog>

class Form1;
class Shared;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings of sync, opened from 工具 → 设置. The password goes to the desktop's secret
// store; where there is none, it is used this session only and asked again next time.
class SyncDialog final : public QDialog {
    Q_OBJECT
  public:
    SyncDialog(Form1& form1, QWidget* parent);

    QLineEdit* address;
    QLineEdit* user;
    QLineEdit* password;
    QLineEdit* machine;       // the name other machines see
    QCheckBox* books;         // "同时在服务器上保存书籍文件"
    QPushButton* testButton;  // "测试连接"
    QLabel* outcome;          // what the test found, in plain words
    QPushButton* okButton;    // "确定"
    QPushButton* cancelButton; // "取消"

    void accept() override;

  private:
    void test();
    // Plain http to another machine is used only once the user agrees; false when not.
    bool plainAgreed(const QUrl& folder);

    Form1& form1_;
    Shared& shared_;
    WebDavClient client_;
    QString agreedPlain_; // the plain address agreed to in this dialog
};
