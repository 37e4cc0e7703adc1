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

namespace {

constexpr int kOffsetRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;

} // namespace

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
            emit removeRequested(item->data(kIndexRole).toInt());
    });
    Filter->installEventFilter(this);
}

QPushButton* JumpList::addButton(const QString& caption) {
    auto* button = new QPushButton(caption, this);
    buttons_->insertWidget(0, button);
    return button;
}

void JumpList::setEntries(const QList<Entry>& entries, int current, const QString& emptyText) {
    List->clear();
    // An item made with the list as its parent is looked for in the whole list as it is
    // made: a book of many chapters took the square of their count. Made first, added after.
    for (int i = 0; i < entries.size(); ++i) {
        auto* item = new QListWidgetItem(entries[i].text);
        item->setData(kOffsetRole, entries[i].offset);
        item->setData(kIndexRole, i);
        List->addItem(item);
    }
    if (QListWidgetItem* item = List->item(current)) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        List->setCurrentItem(item);
    }
    Empty->setText(emptyText);
    applyFilter(Filter->text());
    if (List->currentItem())
        List->scrollToItem(List->currentItem(), QAbstractItemView::PositionAtCenter);
}

int JumpList::visibleCount() const {
    int count = 0;
    for (int i = 0; i < List->count(); ++i)
        count += List->item(i)->isHidden() ? 0 : 1;
    return count;
}

void JumpList::applyFilter(const QString& text) {
    const QString wanted = text.trimmed();
    for (int i = 0; i < List->count(); ++i)
        List->item(i)->setHidden(!List->item(i)->text().contains(wanted, Qt::CaseInsensitive));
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
    const int offset = item->data(kOffsetRole).toInt();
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
