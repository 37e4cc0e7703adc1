// Filling the jump list, filtering it as the user types, and jumping to the chosen place.
#include "JumpList.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

JumpList::JumpList(const QString& title, bool removable, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setWindowTitle(title);
    Filter = new QLineEdit(this);
    Filter->setPlaceholderText(QStringLiteral("筛选"));
    Filter->setClearButtonEnabled(true);
    List = new QListWidget(this);
    List->setUniformItemSizes(true); // thousands of chapters scroll without measuring each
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
    resize(360, 480);

    connect(Filter, &QLineEdit::textChanged, this, &JumpList::applyFilter);
    connect(List, &QListWidget::itemActivated, this, &JumpList::choose);
    connect(Go, &QPushButton::clicked, this, &JumpList::choose);
    connect(Remove, &QPushButton::clicked, this, [this] {
        if (const QListWidgetItem* item = List->currentItem(); item && !item->isHidden())
            emit removeRequested(List->row(item));
    });
    Filter->installEventFilter(this);
}

QPushButton* JumpList::addButton(const QString& caption) {
    auto* button = new QPushButton(caption, this);
    buttons_->insertWidget(0, button);
    return button;
}

void JumpList::setEntries(const QList<Entry>& entries, int current, const QString& emptyText) {
    // The same entries again (the list opened once more) keep their rows: tens of thousands of
    // chapters took about 100 ms to fill.
    if (entries != entries_ || List->count() != entries.size()) {
        entries_ = entries;
        marked_ = -1;
        QStringList titles;
        titles.reserve(entries.size());
        for (const Entry& entry : entries)
            titles.append(entry.text);
        List->clear();
        List->addItems(titles); // all at once: one by one, the view took in each
    }
    markCurrent(current);
    Empty->setText(emptyText);
    applyFilter(Filter->text());
    if (List->currentItem())
        List->scrollToItem(List->currentItem(), QAbstractItemView::PositionAtCenter);
}

void JumpList::markCurrent(int current) {
    const auto setBold = [this](int row, bool bold) {
        if (QListWidgetItem* item = List->item(row)) {
            QFont font = item->font();
            font.setBold(bold);
            item->setFont(font);
        }
    };
    setBold(std::exchange(marked_, -1), false);
    if (QListWidgetItem* item = List->item(current)) {
        setBold(current, true);
        marked_ = current;
        List->setCurrentItem(item);
    }
}

int JumpList::visibleCount() const {
    int count = 0;
    for (int i = 0; i < List->count(); ++i)
        count += List->item(i)->isHidden() ? 0 : 1;
    return count;
}

void JumpList::applyFilter(const QString& text) {
    const QString wanted = text.trimmed();
    for (int i = 0; i < List->count(); ++i) {
        QListWidgetItem* item = List->item(i);
        const bool hidden = !item->text().contains(wanted, Qt::CaseInsensitive);
        if (item->isHidden() != hidden) // each change lays the list out anew
            item->setHidden(hidden);
    }
    const QListWidgetItem* current = List->currentItem();
    if (!current || current->isHidden()) {
        for (int i = 0; i < List->count(); ++i)
            if (!List->item(i)->isHidden()) {
                List->setCurrentRow(i);
                break;
            }
    }
    const bool none = List->count() == 0;
    List->setVisible(!none);
    Empty->setVisible(none);
}

void JumpList::choose() {
    const QListWidgetItem* item = List->currentItem();
    if (!item || item->isHidden())
        return;
    const int offset = entries_[List->row(item)].offset;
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
