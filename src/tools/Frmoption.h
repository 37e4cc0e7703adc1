// The settings dialog: the reader's options, the rest reminder, the custom window icon, and sync.
#pragma once

#include <QDialog>

class HotkeyBox;
class Form1;
class GlobalKeys;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SyncPage;

// "个性化设置": on its first page the reader's options, each applied the moment its box is
// clicked, the rest reminder, and the custom window icon; on the second, "同步", the sync
// server, kept by "确定".
class Frmoption final : public QDialog {
    Q_OBJECT
  public:
    Frmoption(Form1& form1, GlobalKeys& globalKeys);

    // Shows the dialog with every box set to the state in force.
    void showWithState();

    QTabWidget* pages;
    QWidget* personalPage; // "个性化设置": the boxes below, placed as ever
    SyncPage* syncPage;    // "同步"
    QGroupBox* Frame1;
    QCheckBox* Check3;  // "显示上下翻页按钮"
    QCheckBox* Check31; // "智能加载下一文件"
    QGroupBox* Frame2;
    QCheckBox* Check1; // "开启编辑+保存功能"
    QCheckBox* Check5; // "开启→键加载下一文件"
    QCheckBox* Check4; // "禁止修改文字"
    QGroupBox* Frame3;
    QCheckBox* Check2; // "阅读循环定时提醒"
    QLineEdit* Text1;  // minutes
    QLabel* Label1;
    QGroupBox* Frame4;
    QCheckBox* CheckYouico; // "自定义图标"
    QLabel* Picture1;
    QRadioButton* Optico1;
    QRadioButton* Optico2;
    HotkeyBox* Frame5;     // "全局热键"
    QPushButton* Command2; // "确定"
    QPushButton* Command1; // "取消"

    void customIconReleased(); // a mouse button let go over "自定义图标"
    void accept() override;    // "确定"
    void reject() override;    // "取消", Esc, the close box

  signals:
    // The reader took a new icon: the text manager takes it too, the text bar keeps its own.
    void iconChosen(const QIcon& icon);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void editingClicked(bool on);
    void reminderClicked(bool on);
    void reminderEdited();
    void setLocked(bool locked);
    void setIcons(const QIcon& icon);
    void restoreDefaultIcons();

    Form1& form1_;
};
