// The dialog for the user's own chapter-heading rule, for this book or for every book.
#pragma once

#include <QDialog>
#include <QTimer>

class Form1;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "章节规则": the user's own regular expression for chapter headings, for this book or for
// every book. It says how many headings the rule finds before it is applied.
class ChapterRuleDialog final : public QDialog {
    Q_OBJECT
  public:
    ChapterRuleDialog(Form1& form1, QWidget* owner);

    QLineEdit* Pattern;
    QRadioButton* ThisBook;
    QRadioButton* AllBooks;
    QLabel* Found; // how many headings the rule in the box finds in the book shown
    QPushButton* Apply;
    QPushButton* BuiltIn; // "恢复内置规则"
    QPushButton* Cancel;

    // Opens with the rule the book is read with.
    void showForBook();
    // Counts the headings of the rule in the box now (typing counts after a pause).
    void count();

  signals:
    void ruleChanged();

  private:
    bool valid(); // says so when the rule is no expression
    void apply();
    void useBuiltIn();

    Form1& form1_;
    QTimer pause_;
};
