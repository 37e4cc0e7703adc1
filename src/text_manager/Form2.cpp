// Building the text-management window and keeping its lists and selection size in step.
#include "Form2.h"

#include "BrowserLists.h"
#include "platform/controls/Appearance.h"
#include "reader/Form1.h"
#include "reader/History.h"
#include "shell/Messages.h"
#include "shell/Rules.h"
#include "shell/Shared.h"
#include "Splitter.h"
#include "TextOperations.h"
#include "view/DocumentView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using appearance::place;

// The window is top-level but owned by the reader. Exit only hides it, while the close box deletes
// it.
Form2::Form2(Form1& reader) : QWidget(&reader, Qt::Window), form1(reader) {
    setWindowTitle(QStringLiteral("文本管理"));
    setWindowIcon(form1.windowIcon());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(appearance::twips(6630), appearance::twips(4440));
    const QFont small = appearance::songti(10.5, false);

    Label1[0] =
        new QLabel(QStringLiteral("建议同时按下shift键或ctrl键，点击鼠标进行多项选择!"), this);
    Label1[0]->setFont(small);
    Label1[0]->move(appearance::twips(180), appearance::twips(120));
    Label2 = new QLabel(this);
    Label2->setFont(appearance::songti(12, true));
    Label2->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
    // Label2 shares the hint's row at the right, and shows the size estimate for the split part
    // size typed in Text1.
    Label2->move(appearance::twips(5520), Label1[0]->y());

    Drive1 = place(new DriveList(this), 240, 480, 2175, 300);
    Dir1 = place(new FolderList(this), 240, 840, 2175, 3450);
    // File1, Filhtm and Filhtml take the same rectangle. The two web-page lists start hidden, so
    // the .txt list shows first.
    File1 = place(new FileList(this, QStringLiteral("*.txt")), 2520, 480, 2295, 3330);
    // Their places say what they hold; a screen reader needs it in words.
    Drive1->setAccessibleName(QStringLiteral("磁盘"));
    Dir1->setAccessibleName(QStringLiteral("文件夹"));
    File1->setAccessibleName(QStringLiteral("文件"));
    Filhtm = place(new FileList(this, QStringLiteral("*.htm")), 2520, 480, 2295, 3330);
    Filhtml = place(new FileList(this, QStringLiteral("*.html")), 2520, 480, 2295, 3330);
    Filhtm->hide();
    Filhtml->hide();

    Check1 = place(new QCheckBox(QStringLiteral("全部选择"), this), 2580, 3960, 1095, 255);
    Command4 = place(new QPushButton(QStringLiteral("删除文件"), this), 3720, 3900, 1095, 375);
    Command4->setFont(small);

    Frame1 = place(new QGroupBox(QStringLiteral("文本分割"), this), 4920, 480, 1575, 1515);
    Label1[1] = new QLabel(QStringLiteral("单文件字数"), Frame1);
    Label1[1]->move(appearance::twips(120), appearance::twips(300));
    Text1 = place(new QLineEdit(QStringLiteral("5000"), Frame1), 120, 600, 1335, 315);
    Text1->setFont(appearance::songti(10.5, true));
    Label1[1]->setBuddy(Text1); // a screen reader names each box by its caption
    Command3[1] = place(new QPushButton(QStringLiteral("分割保存"), Frame1), 120, 1020, 1335, 375);

    Frame3 = place(new QGroupBox(QStringLiteral("文本合并"), this), 4920, 2040, 1575, 1155);
    Check2 = place(new QCheckBox(QStringLiteral("备份原文件"), Frame3), 120, 300, 1335, 255);
    Check2->setToolTip(QStringLiteral("“合并保存”时有效"));
    Command1 = place(new QPushButton(QStringLiteral("合并保存"), Frame3), 120, 660, 1335, 375);

    Command3[0] = place(new QPushButton(QStringLiteral("合并阅读"), this), 5040, 3360, 1335, 375);
    Command3[0]->setFont(small);
    Command2 = place(new QPushButton(QStringLiteral("退出"), this), 5040, 3900, 1335, 375);
    Command2->setFont(small);
    Combo1 = place(new QComboBox(this), 3180, 4620, 2295, 300);
    Combo1->setAccessibleName(QStringLiteral("文件类型"));
    Combo1->addItems({QStringLiteral("文本文件(*.txt)"), QStringLiteral("网页文件(*.htm)"),
                      QStringLiteral("网页文件(*.html)")});

    // Setting the drive moves the folder list to that drive's current folder. A changed folder
    // then runs dirChanged, which fills all three file lists.
    connect(Drive1, &DriveList::change, this, [this] { Dir1->setPath(Drive1->currentFolder()); });
    connect(Dir1, &FolderList::change, this, &Form2::dirChanged);
    connect(Dir1, &FolderList::unreadable, this, [this](const QString& folder) {
        if (isVisible()) // the folder saved at the last exit is left quietly at start-up
            form1.shared.platform.dialogs.message(
                this, notice(QStringLiteral("无法读取文件夹“") + folder +
                             QStringLiteral("”，没有读取权限。")));
    });
    connect(Check1, &QCheckBox::toggled, this, &Form2::check1Clicked);
    connect(Command2, &QPushButton::clicked, this, [this] {
        form1.setFocus();
        hide(); // stays loaded, with its folder, selection and part size
    });
    connect(Command4, &QPushButton::clicked, this, [this] { text_ops::DeleteSelection(*this); });
    connect(Command1, &QPushButton::clicked, this, [this] { text_ops::MergeSave(*this); });
    connect(Command3[0], &QPushButton::clicked, this, [this] { text_ops::MergeRead(*this); });
    connect(Command3[1], &QPushButton::clicked, this, [this] { text_ops::SplitSave(*this); });
    // A click opens a file for reading only while "select all" is unticked.
    connect(File1, &QListWidget::itemClicked, this, [this] {
        if (!Check1->isChecked())
            text_ops::ReadClicked(*this);
    });
    // This is connected after the items are added, so the index 0 that adding them set raised
    // nothing here, and setCurrentIndex(0) below changes nothing either.
    connect(Combo1, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { text_ops::ChooseFileType(*this, index); });
    // Text1 received "5000" before this connection, so Label2 stays empty until the text is
    // edited.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        Label2->setText(splitter::sizeEstimate(rules::numericPrefix(text)));
        Label2->adjustSize();
    });

    // Load
    Check1->setChecked(false);
    // Backing up the originals is on by default; Check1 was already unticked, so the line above
    // raises no toggled.
    Check2->setChecked(true);
    Combo1->setCurrentIndex(0);
    // A window loaded afresh shows the working folder until told otherwise.
    Drive1->setDrive(QDir::currentPath());
}

void Form2::dirChanged() {
    // All three lists follow the folder, so changing the file type shows the same folder's files.
    // The folder is also kept in the shared settings as ManagerDir.
    for (FileList* list : {File1, Filhtm, Filhtml})
        list->setPath(Dir1->path());
    form1.shared.m.ManagerDir = Dir1->path();
    Check1->setChecked(false);
}

// Ticking selects every entry of the .txt list only. Unticking also clears the size estimate in
// Label2.
void Form2::check1Clicked(bool ticked) {
    if (ticked) {
        File1->selectAll();
        return;
    }
    File1->clearSelection();
    Label2->clear();
}

void Form2::keyPressEvent(QKeyEvent* event) {
    // Escape with no modifier key acts exactly as the Exit button, hiding rather than closing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Command2->click(); // the window's cancel button
        return;
    }
    QWidget::keyPressEvent(event);
}

// Unlike Exit, closing deletes the window and restores the reader.
void Form2::closeEvent(QCloseEvent* event) {
    // The close box unloads the window; the next opening loads it afresh.
    QWidget::closeEvent(event);
    form1.restore();
    deleteLater();
}

void Form2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The lists follow the reader's colours.
    const DocumentView* reader = form1.Text1;
    for (QWidget* w :
         std::initializer_list<QWidget*>{Drive1, Dir1, File1, Filhtm, Filhtml, Text1}) {
        appearance::paint(w, QPalette::Base, reader->backColor());
        appearance::paint(w, QPalette::Text, reader->foreColor());
    }
}

void Form2::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Coming to or leaving the window records where the reader stands.
    if (event->type() == QEvent::ActivationChange && PathExists(form1.shared.m.CurrentFile)) {
        history::SaveHistory(form1);
        history::LoadHistory(form1);
    }
}
