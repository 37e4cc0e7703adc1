// Showing the jump list, filtering it as the user types, and jumping to the chosen place.
#include "JumpList.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

JumpList::JumpList(const QString& title, bool removable, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowCloseButtonHint), model_(new JumpListModel(this)) {
    setWindowTitle(title);
    Filter = new QLineEdit(this);
    Filter->setPlaceholderText(QStringLiteral("筛选"));
    Filter->setClearButtonEnabled(true);
    List = new QListView(this);
    List->setUniformItemSizes(true); // thousands of chapters scroll without measuring each
    List->setModel(model_);
    Filter->setAccessibleName(QStringLiteral("筛选")); // what a screen reader says for each
    List->setAccessibleName(title);
    Empty = new QLabel(this);
    Empty->setAlignment(Qt::AlignCenter);
    Empty->hide();
    Go = new QPushButton(QStringLiteral("跳转"), this);
    Remove = new QPushButton(QStringLiteral("删除书签"), this);
    Remove->setVisible(removable);

    buttons_ = new QHBoxLayout;
    buttons_->addStretch();
    buttons_->addWidget(Remove);
    buttons_->addWidget(Go);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Filter);
    layout->addWidget(List, 1);
    layout->addWidget(Empty, 1);
    layout->addLayout(buttons_);
    // Within the screen: a small or scaled one (QT_SCALE_FACTOR=2 on 1280x800) has less than
    // 480 to give, and the list's last rows and its buttons would fall off it.
    QSize size(360, 480);
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);

    connect(Filter, &QLineEdit::textChanged, this, &JumpList::applyFilter);
    connect(List, &QListView::activated, this, &JumpList::choose);
    connect(Go, &QPushButton::clicked, this, &JumpList::choose);
    connect(Remove, &QPushButton::clicked, this, [this] {
        if (const int entry = currentEntry(); entry >= 0)
            emit removeRequested(entry);
    });
    Filter->installEventFilter(this);
}

QPushButton* JumpList::addButton(const QString& caption) {
    auto* button = new QPushButton(caption, this);
    buttons_->insertWidget(0, button);
    return button;
}

void JumpList::setEntries(const QList<Entry>& entries, int current, const QString& emptyText) {
    const int kept = currentEntry();
    model_->setEntries(entries);
    model_->setMarked(current);
    Empty->setText(emptyText);
    const bool none = entries.isEmpty();
    List->setVisible(!none);
    Empty->setVisible(none);
    setCurrentEntry(current >= 0 ? current : kept);
    List->scrollTo(List->currentIndex(), QAbstractItemView::PositionAtCenter);
}

int JumpList::visibleCount() const {
    return model_->rowCount();
}

int JumpList::currentEntry() const {
    return model_->entryAt(List->currentIndex().row());
}

void JumpList::setCurrentEntry(int entry) {
    // A place the filter leaves out gives way to the first one shown.
    const int row = model_->rowOf(entry);
    List->setCurrentIndex(model_->index(row >= 0 ? row : 0));
}

void JumpList::applyFilter(const QString& text) {
    const int current = currentEntry();
    model_->setFilter(text);
    setCurrentEntry(current);
}

void JumpList::choose() {
    const int entry = currentEntry();
    if (entry < 0)
        return;
    const int offset = model_->entries()[entry].offset;
    hide();
    emit chosen(offset);
}

bool JumpList::eventFilter(QObject* watched, QEvent* event) {
    // From the filter box, Enter takes the highlighted place and the arrows move through the list.
    if (watched == Filter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
        if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown ||
            key == Qt::Key_PageUp) {
            List->setFocus();
            QCoreApplication::sendEvent(List, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
