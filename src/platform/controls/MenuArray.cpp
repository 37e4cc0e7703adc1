// Loading, captioning and unloading the items of a menu array, and reporting their clicks.
#include "MenuArray.h"

#include <QAction>
#include <QMenu>

// Items live in items_ in index order. Item 0 is given here, and each loaded item is inserted
// before the fixed action before_. Each item's triggered signal emits clicked with the index it
// was given.
MenuArray::MenuArray(QMenu* menu, QAction* first, QAction* before, QObject* parent)
    : QObject(parent), menu_(menu), before_(before) {
    items_.append(first);
    connectItem(first, 0);
}

QAction* MenuArray::load() {
    auto* action = new QAction(menu_);
    menu_->insertAction(before_, action);
    // The index is read before the append, so it is the new item's position. unloadLast removes
    // only from the end, so every captured index stays true.
    const int index = int(items_.size());
    items_.append(action);
    connectItem(action, index);
    return action;
}

QString MenuArray::caption(int index) const {
    const QAction* a = item(index);
    return a ? a->data().toString() : QString();
}

void MenuArray::setCaption(int index, const QString& caption) {
    if (QAction* a = item(index)) {
        a->setData(caption);
        // The caption as given goes to data and the doubled form to the text, so "a&b" shows an
        // ampersand rather than a mnemonic.
        a->setText(QString(caption).replace(u'&', QStringLiteral("&&")));
    }
}

void MenuArray::unloadLast() {
    if (items_.size() <= 1)
        return;
    QAction* last = items_.takeLast();
    menu_->removeAction(last);
    // deleteLater defers the deletion to the event loop, so the action outlives any handler still
    // running for it.
    last->deleteLater();
}

bool MenuArray::shown() const {
    return menu_->isVisible();
}

void MenuArray::connectItem(QAction* action, int index) {
    connect(action, &QAction::triggered, this, [this, index] { emit clicked(index); });
}
