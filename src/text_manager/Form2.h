// The text-management window: browse folders, select text files, merge, split, delete.
#pragma once

#include <QWidget>

#include <array>

class Form1;
class DriveList;
class FolderList;
class FileList;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The text-management window "文本管理": browse folders, select .txt files, merge, split
// and delete them.
class Form2 final : public QWidget {
    Q_OBJECT
  public:
    explicit Form2(Form1& form1);

    Form1& form1; // the reader the files open in

    std::array<QLabel*, 2> Label1;
    QLabel* Label2; // size of the selection
    DriveList* Drive1;
    FolderList* Dir1;
    FileList* File1;
    FileList* Filhtm;
    FileList* Filhtml;
    QCheckBox* Check1;                    // "全部选择"
    QPushButton* Command4;                // "删除文件"
    QGroupBox* Frame1;                    // "文本分割"
    QLineEdit* Text1;                     // characters per part
    std::array<QPushButton*, 2> Command3; // "合并阅读", "分割保存"
    QGroupBox* Frame3;                    // "文本合并"
    QCheckBox* Check2;                    // "备份原文件"
    QPushButton* Command1;                // "合并保存"
    QPushButton* Command2;                // "退出"
    QComboBox* Combo1;                    // text or web-page files
    bool HideAfterRead = true; // merged reading from the button, not from a click in the list

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void dirChanged();
    void check1Clicked(bool ticked);
};
