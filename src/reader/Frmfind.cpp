// Finding either way with one wrap, listing every match, replacing one or all, showing the hit.
#include "Frmfind.h"

#include "book/TextSearch.h"
#include "ChapterIndex.h"
#include "FindResults.h"
#include "Form1.h"
#include "platform/controls/Appearance.h"
#include "shell/Rules.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>

using appearance::place;
using appearance::twips;

namespace {

constexpr int kTitleBar = 500;     // the design's heights count the title bar and borders
constexpr int kListHeight = 2600;  // twips of the results list
constexpr int kMostScrolled = 400; // lines, when moving a match out from under the dialog

} // namespace

Frmfind::Frmfind(Form1& form1)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      form1_(form1), results_(new FindResults(this)) {
    setWindowTitle(QStringLiteral("查找"));
    setWindowIcon(form1.windowIcon());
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
    Note = new QLabel(this);
    Count = new QLabel(this);
    Count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Results = new QListView(this);
    Results->setAccessibleName(QStringLiteral("查找结果"));
    Results->setModel(results_);
    Results->setUniformItemSizes(true); // thousands of matches scroll without measuring each
    Results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, [this] {
        find(true); // the match first: the list fills after it
        listMatches();
    });
    connect(Command2, &QPushButton::clicked, this, &Frmfind::replaceOne);
    connect(Command3, &QPushButton::clicked, this, &Frmfind::replaceAll);
    connect(Command4, &QPushButton::clicked, this, &QDialog::hide);
    for (QLabel* l : {Label1, Label2})
        l->installEventFilter(this);
    // F3 and Shift+F3 find here as in the reader.
    addActions({form1.findNext, form1.findPrevious});
    connect(Results, &QListView::clicked, this, [this](const QModelIndex& index) {
        showMatch(form1_.activeView(), index.data(FindResults::kOffsetRole).toInt(),
                  int(results_->wantedLength()));
    });
    connect(Results, &QListView::activated, Results, &QListView::clicked);
    connect(results_, &FindResults::progress, this, [this](int count, bool done) {
        Count->setText(done ? QStringLiteral("共 %1 处").arg(count)
                            : QStringLiteral("已找到 %1 处…").arg(count));
    });
    // Offsets listed in a text that changed would point beside the words.
    for (DocumentView* view : {form1.Text1, form1.text12})
        connect(view, &DocumentView::change, this, [this] {
            results_->clear();
            listed_.clear();
            Count->clear();
        });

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
    Text1->setText(form1_.activeView()->selText());
    showLayout(true);
}

void Frmfind::showLayout(bool replace) {
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Text2, Command2, Command3})
        w->setVisible(replace);
    QPushButton* above = replace ? Command3 : Command1;
    Command4->move(Command4->x(), above->y() + above->height() + twips(replace ? 100 : 200));
    const int formHeight =
        Command4->y() + Command4->height() + twips((replace ? 700 : 800) - kTitleBar);
    Check1->move(Check1->x(), replace ? Command3->y() : Command4->y());
    // The notes and the results list below the design's controls.
    const int margin = twips(240);
    const int noteTop = formHeight - twips(200);
    const int noteWidth = (width() - 2 * margin) / 2;
    Note->setGeometry(margin, noteTop, noteWidth, twips(300));
    Count->setGeometry(margin + noteWidth, noteTop, noteWidth, twips(300));
    Results->setGeometry(margin, noteTop + twips(360), width() - 2 * margin, twips(kListHeight));
    setFixedHeight(Results->y() + Results->height() + margin);
    setWindowTitle(replace ? QStringLiteral("替 换") : QStringLiteral("查 找"));
    // Opened again, the dialog would give the keys to the button last pressed ("取消", which
    // Enter then presses): they go to the find box, its text ready to be typed over.
    Text1->setFocus();
    Text1->selectAll();
    show();
    activateWindow();
}

QString Frmfind::wanted() const {
    return rules::trimBlanks(Text1->text());
}

Qt::CaseSensitivity Frmfind::caseSensitivity() const {
    return text_search::sensitivity(wanted(), Check1->isChecked());
}

void Frmfind::findNext() {
    find(true);
}

void Frmfind::findPrevious() {
    find(false);
}

bool Frmfind::find(bool forward) {
    DocumentView* view = form1_.activeView();
    const QString word = wanted();
    if (word.isEmpty())
        return false;
    // Forward from the end of the selection (a match found last), backward from its start.
    const int from = forward ? view->selStart() + view->selLength() : view->selStart();
    const text_search::Hit hit =
        text_search::next(view->text(), word, from, forward, caseSensitivity());
    if (hit.at < 0) {
        say(QStringLiteral("找不到“%1”").arg(word));
        return false;
    }
    say(!hit.wrapped ? QString()
        : forward    ? QStringLiteral("已到文末，从开头继续查找")
                     : QStringLiteral("已到开头，从文末继续查找"));
    showMatch(view, int(hit.at), int(word.size()));
    return true;
}

void Frmfind::say(const QString& note) {
    Note->setText(note);
    if (isVisible())
        return;
    // F3 with the dialog closed: the note shows over the text until a search says nothing.
    DocumentView* view = form1_.activeView();
    if (note.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(view->mapToGlobal(view->rect().center()), note, view);
}

void Frmfind::showMatch(DocumentView* view, int at, int length) {
    view->setSelStart(at);
    view->setSelLength(length);
    keepClearOfDialog(view, at, length);
}

void Frmfind::keepClearOfDialog(DocumentView* view, int at, int length) {
    if (!isVisible())
        return;
    const QRect dialog = frameGeometry();
    QWidget* page = view->viewport();
    const QRect shown(page->mapToGlobal(QPoint(0, 0)), page->size());
    const auto matchBox = [&] {
        const QRect first = view->rectAt(at);
        const QRect last = view->rectAt(at + length);
        if (first.isEmpty())
            return QRect();
        // On one line: from its first character to its last; else the whole line.
        const QRect box = !last.isEmpty() && last.top() == first.top()
                              ? QRect(first.topLeft(), QPoint(last.left(), first.bottom()))
                              : QRect(0, first.top(), page->width(), first.height());
        return QRect(page->mapToGlobal(box.topLeft()), box.size());
    };
    QRect box = matchBox();
    if (box.isEmpty() || !box.intersects(dialog))
        return;
    // Towards the larger part of the page the dialog leaves free.
    const int step = dialog.top() - shown.top() >= shown.bottom() - dialog.bottom() ? 1 : -1;
    for (int i = 0; i < kMostScrolled; ++i) {
        const int top = view->firstShownOffset();
        view->scrollBy(step);
        box = matchBox();
        if (view->firstShownOffset() == top || box.isEmpty())
            break;
        if (!box.intersects(dialog))
            return;
    }
    // The text cannot move far enough (its first or last page): the dialog makes way.
    view->setSelStart(at);
    view->setSelLength(length);
    box = matchBox();
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    const int below = box.bottom() + 1 + twips(200);
    move(x(), below + dialog.height() <= screen.bottom()
                  ? below
                  : box.top() - twips(200) - dialog.height());
}

void Frmfind::listMatches() {
    const QString word = wanted();
    const QString key = word + (caseSensitivity() == Qt::CaseSensitive ? u'1' : u'0');
    if (word.isEmpty() || key == listed_)
        return;
    listed_ = key;
    Form1& f = form1_;
    DocumentView* view = f.activeView();
    results_->search(text_search::AllMatches(view->text(), word, caseSensitivity()),
                     f.Chapters->of(view));
}

void Frmfind::replaceOne() {
    DocumentView* view = form1_.activeView();
    if (view->locked())
        return;
    const QString word = wanted();
    // Refused (a made text shown), the match stays selected: nothing moves on as if replaced.
    if (!word.isEmpty() && view->selText().compare(word, caseSensitivity()) == 0 &&
        !view->replaceRange(view->selStart(), view->selLength(), Text2->text()))
        return;
    find(true);
}

void Frmfind::replaceAll() {
    DocumentView* view = form1_.activeView();
    const QString word = wanted();
    if (view->locked() || word.isEmpty())
        return;
    const QString text = view->text();
    text_search::AllMatches all(text, word, caseSensitivity());
    while (all.step(text.size())) {
    }
    const QList<qsizetype>& found = all.found();
    if (found.isEmpty()) {
        say(QStringLiteral("找不到“%1”").arg(word));
        return;
    }
    // One change from the first match to the end of the last: one step to undo.
    const qsizetype from = found.first();
    const qsizetype to = found.last() + word.size();
    QString replaced;
    replaced.reserve(to - from);
    qsizetype copied = from;
    for (const qsizetype at : found) {
        replaced += QStringView(text).mid(copied, at - copied);
        replaced += Text2->text();
        copied = at + word.size();
    }
    // The caret, and with it the page, stays with the text it was at.
    const qsizetype caret = view->selStart();
    qsizetype shift = 0;
    for (const qsizetype at : found)
        if (at + word.size() <= caret)
            shift += Text2->text().size() - word.size();
    if (!view->replaceRange(int(from), int(to - from), replaced)) {
        say(QString()); // the view said why; no count of what was not replaced
        return;
    }
    view->setSelStart(int(caret + shift));
    say(QStringLiteral("已替换 %1 处").arg(found.size()));
}
