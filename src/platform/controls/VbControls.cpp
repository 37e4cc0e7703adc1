// Option groups that may end empty, captions that raise change(), key codes and object tags.
#include "VbControls.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QVariant>

int OptionGroup::add(QAbstractButton* button) {
    const int index = int(buttons_.size());
    buttons_.append(button);
    button->setCheckable(true);
    button->setAutoExclusive(false);
    // A click on a selected option keeps it selected, as an option button does.
    connect(button, &QAbstractButton::clicked, this, [this, index] { setValue(index, true); });
    return index;
}

bool OptionGroup::value(int index) const {
    const QAbstractButton* b = buttons_.value(index);
    return b && b->isChecked();
}

void OptionGroup::setValue(int index, bool selected) {
    QAbstractButton* b = buttons_.value(index);
    if (!b)
        return;
    if (!selected) {
        b->setChecked(false);
        return;
    }
    for (QAbstractButton* other : buttons_)
        if (other != b)
            other->setChecked(false);
    b->setChecked(true);
    emit clicked(index);
}

void VbLabel::setCaption(const QString& caption) {
    if (caption == text())
        return;
    setText(caption);
    adjustSize(); // the labels size themselves to their caption
    emit change();
}

namespace vb {

int keyCode(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Shift:
        return kShift;
    case Qt::Key_Space:
        return kSpace;
    case Qt::Key_Left:
        return kLeft;
    case Qt::Key_Right:
        return kRight;
    default:
        return 0;
    }
}

QString tag(const QObject* object) {
    return object->property("vbTag").toString();
}

void setTag(QObject* object, const QString& tag) {
    object->setProperty("vbTag", tag);
}

} // namespace vb
