#include "Frmfind.h"

#include "Form1.h"
#include "platform/controls/Appearance.h"
#include "platform/controls/DocumentView.h"
#include "shell/Program.h"
#include "shell/Rules.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using appearance::place;
using appearance::twips;

namespace {

constexpr int kTitleBar = 500; // the design's heights count the title bar and borders

} // namespace

Frmfind::Frmfind(Program& program)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      program_(program) {
    setWindowTitle(QStringLiteral("查找"));
    setWindowIcon(program.form1().windowIcon());
    resize(twips(6195), twips(2250));
    Label1 = new QLabel(QStringLiteral("查找内容(&N)："), this);
    Label1->move(twips(240), twips(360));
    Label1->adjustSize();
    Text1 = place(new QLineEdit(this), 1320, 240, 3255, 375);
    Label2 = place(new QLabel(QStringLiteral("替换为(&P)："), this), 240, 720, 1215, 255);
    Text2 = place(new QLineEdit(this), 1320, 720, 3255, 375);
    for (QLineEdit* box : {Text1, Text2})
        box->setFont(appearance::songti(12, true));
    Label1->setBuddy(Text1);
    Label2->setBuddy(Text2);
    Check1 = place(new QCheckBox(QStringLiteral("区分大小写"), this), 1440, 1320, 1335, 375);
    Command1 = place(new QPushButton(QStringLiteral("查找下一个(&F)"), this), 4680, 240, 1455, 375);
    Command2 = place(new QPushButton(QStringLiteral("替换(&R)"), this), 4680, 720, 1455, 375);
    Command3 = place(new QPushButton(QStringLiteral("全部替换(&A)"), this), 4680, 1200, 1455, 375);
    Command4 = place(new QPushButton(QStringLiteral("取消(&C)"), this), 4680, 1680, 1455, 375);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &Frmfind::findNext);
    connect(Command4, &QPushButton::clicked, this, &QDialog::hide);
    for (QLabel* l : {Label1, Label2})
        l->installEventFilter(this);

    // Load: the boxes stand right of their labels, the buttons in a column right of them.
    Text1->move(Label1->x() + Label1->width(), Text1->y());
    Text2->move(Text1->x(), Text2->y());
    const int left = Text1->x() + Text1->width() + twips(200);
    QPushButton* column[] = {Command1, Command2, Command3, Command4};
    for (int i = 0; i < 4; ++i)
        column[i]->move(left, i == 0 ? Command1->y()
                                     : column[i - 1]->y() + column[i - 1]->height() + twips(100));
    setFixedWidth(left + Command1->width() + twips(200));
}

bool Frmfind::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        (watched == Label1 ? Text1 : Text2)->setFocus();
    return QDialog::eventFilter(watched, event);
}

void Frmfind::showFind() {
    showLayout(false);
}

void Frmfind::showReplace() {
    Text1->setText(program_.form1().activeView()->selText());
    showLayout(true);
}

void Frmfind::showLayout(bool replace) {
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Text2, Command2, Command3})
        w->setVisible(replace);
    QPushButton* above = replace ? Command3 : Command1;
    Command4->move(Command4->x(), above->y() + above->height() + twips(replace ? 100 : 200));
    setFixedHeight(Command4->y() + Command4->height() + twips((replace ? 700 : 800) - kTitleBar));
    Check1->move(Check1->x(), replace ? Command3->y() : Command4->y());
    setWindowTitle(replace ? QStringLiteral("替 换") : QStringLiteral("查 找"));
    // Opened again, the dialog would give the keys to the button last pressed ("取消", which
    // Enter then presses): they go to the find box, its text ready to be typed over.
    Text1->setFocus();
    Text1->selectAll();
    show();
    activateWindow();
}

void Frmfind::findNext() {
    DocumentView* view = program_.form1().Text1;
    if (view->isHidden())
        return; // only the plain view is searched
    const QString wanted = rules::trimBlanks(Text1->text());
    // Forward from the caret (after a selected match), letter case counting, no wrap-around;
    // the match found is selected.
    const int from = view->selStart() + int(view->selText().size());
    const qsizetype found =
        wanted.isEmpty() ? -1 : view->text().indexOf(wanted, from, Qt::CaseSensitive);
    if (found >= 0) {
        view->setSelStart(int(found));
        view->setSelLength(int(wanted.size()));
    }
    program_.form1().activateWindow();
}
