// The find and replace dialog over the whole text of the view shown.
#pragma once

#include <QDialog>

class DocumentView;
class FindResults;
class Form1;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// "查找": searches the whole text of the view shown, from the caret either way, wrapping round
// once; lists every match; in the replace layout replaces one match or all of them.
class Frmfind final : public QDialog {
    Q_OBJECT
  public:
    explicit Frmfind(Form1& form1);

    QLabel* Label1;
    QLineEdit* Text1; // find what
    QLabel* Label2;
    QLineEdit* Text2;      // replace with
    QCheckBox* Check1;     // match case
    QPushButton* Command1; // "查找下一个(&F)"
    QPushButton* Command2; // "替换(&R)"
    QPushButton* Command3; // "全部替换(&A)"
    QPushButton* Command4; // "取消(&C)"
    QLabel* Note;          // wrapped round, nothing found, replaced
    QLabel* Count;         // how many matches the list holds
    QListView* Results;

    void showFind();
    void showReplace();
    // From the reader's keys (F3, Shift+F3): the keys stay in the reader.
    void findNext();
    void findPrevious();
    void replaceOne();
    void replaceAll();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showLayout(bool replace);
    QString wanted() const;
    Qt::CaseSensitivity caseSensitivity() const;
    // Selects the next match; false when there is none.
    bool find(bool forward);
    void say(const QString& note);
    void listMatches();
    void showMatch(DocumentView* view, int at, int length);
    void keepClearOfDialog(DocumentView* view, int at, int length);

    Form1& form1_;
    FindResults* results_;
    QString listed_; // the text the list holds matches of; "" when it holds none
};
