// "同步", a page of the settings: the sync server's address, user and password, a connection
// test, the books switch.
#pragma once

#include "platform/Secrets.h"
#include "sync/WebDavClient.h"

#include <QWidget>

class Form1;
class Shared;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings of sync, on their page of 工具 → 设置. Nothing is kept until the dialog's
// "确定"; the password then goes to the desktop's secret store, or, where there is none, is
// used this session only and asked again next time.
class SyncPage final : public QWidget {
    Q_OBJECT
  public:
    SyncPage(Form1& form1, QWidget* parent);

    QLineEdit* address;
    QLineEdit* user;
    QLineEdit* password;
    QLineEdit* machine;      // the name other machines see
    QCheckBox* books;        // "同时在服务器上保存书籍文件"
    QPushButton* testButton; // "测试连接"
    QLabel* outcome;         // what the test found, in plain words (selectable, to be copied)

    // Fills the page with the settings in force and the password in use.
    void load();
    // Whether the address may be used: plain http to another machine only once the user
    // agreed (asked here, once). False leaves everything as it was.
    bool consented();
    // Keeps what the page holds, where it differs from what it was loaded with.
    void apply();

  private:
    void test();
    // The secret store's answer for the account loaded (it may come after the page is gone).
    void passwordKept(Secrets::Answer answer, const QString& kept);
    QStringList fields() const;

    Form1& form1_;
    Shared& shared_;
    WebDavClient client_;
    QString agreedPlain_;   // the plain address agreed to on this page
    QStringList loaded_;    // the fields as load() left them
};
