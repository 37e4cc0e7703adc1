// Recording typed combinations, releasing the keys while a box has focus, applying changes.
#include "HotkeyBox.h"

#include "platform/controls/Appearance.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>

#include <algorithm>

using appearance::place;

HotkeyBox::HotkeyBox(GlobalKeys& keys, Dialogs& dialogs, QWidget* parent)
    : QGroupBox(QStringLiteral("全局热键"), parent), keys_(keys), dialogs_(dialogs) {
    setFont(appearance::songti(10.5, false));
    const char* const captions[] = {"老板键（隐藏/恢复）", "下一段", "上一段"};
    for (int a = 0; a < GlobalKeys::kActions; ++a) {
        const int top = 300 + a * 360;
        auto* caption = new QLabel(QString::fromUtf8(captions[a]), this);
        place(caption, 120, top, 1900, 315);
        Keys[a] = place(new QKeySequenceEdit(keys_.key(GlobalKeys::Action(a)), this), 2040, top,
                        1900, 315);
        Keys[a]->setClearButtonEnabled(true); // an empty key is no key
        caption->setBuddy(Keys[a]);           // its name for a screen reader
        States[a] = place(new QLabel(this), 4020, top, 1000, 315);
        States[a]->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
        Keys[a]->installEventFilter(this); // Tab moves on through the dialog
        connect(Keys[a], &QKeySequenceEdit::editingFinished, this,
                [this, a] { entered(GlobalKeys::Action(a)); });
    }
    connect(qApp, &QApplication::focusChanged, this, &HotkeyBox::focusMoved);
    showState();
}

void HotkeyBox::focusMoved() {
    // The focus is in a field's own line edit.
    const bool inField =
        std::any_of(Keys.cbegin(), Keys.cend(), [](const QWidget* k) { return k->hasFocus(); });
    keys_.suspend(inField && isVisible());
}

void HotkeyBox::hideEvent(QHideEvent* event) {
    QGroupBox::hideEvent(event);
    keys_.suspend(false);
}

namespace {

// One combination: the rest of a typed sequence is no global key.
QKeySequence firstOf(const QKeySequence& typed) {
    return typed.isEmpty() ? QKeySequence() : QKeySequence(typed[0]);
}

} // namespace

void HotkeyBox::entered(GlobalKeys::Action action) {
    QKeySequenceEdit* edit = Keys[action];
    const QKeySequence first = firstOf(edit->keySequence());
    if (!GlobalKeys::fitForEverywhere(first)) {
        refuse(first, GlobalHotkeys::Grab::Unsupported);
        edit->setKeySequence(keys_.key(action));
        return;
    }
    edit->setKeySequence(first);
}

bool HotkeyBox::apply() {
    keys_.suspend(false);
    bool allTaken = true;
    for (int a = 0; a < GlobalKeys::kActions; ++a) {
        const auto action = GlobalKeys::Action(a);
        const QKeySequence wanted = firstOf(Keys[a]->keySequence());
        if (wanted == keys_.key(action))
            continue; // unchanged: one held elsewhere is reported beside its field already
        if (const GlobalHotkeys::Grab result = keys_.change(action, wanted);
            result != GlobalHotkeys::Grab::Done) {
            refuse(wanted, result);
            Keys[a]->setKeySequence(keys_.key(action));
            allTaken = false;
        }
    }
    showState();
    return allTaken;
}

void HotkeyBox::refuse(const QKeySequence& key, GlobalHotkeys::Grab why) {
    const QString shown = key.toString(QKeySequence::NativeText);
    const QString text = why == GlobalHotkeys::Grab::Taken
                             ? QStringLiteral("组合键 %1 已被其他程序占用，请另选一个").arg(shown)
                             : QStringLiteral("组合键 %1 不能用作全局热键").arg(shown);
    dialogs_.message(this, {text, QStringLiteral("提醒"), Dialogs::Buttons::Ok,
                            Dialogs::Icon::Warning, Dialogs::Answer::Ok});
}

bool HotkeyBox::eventFilter(QObject* watched, QEvent* event) {
    // A key field would take Tab as the key wanted: walking the dialog with Tab passes it by.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & ~Qt::ShiftModifier);
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            focusNextPrevChild(key->key() == Qt::Key_Tab &&
                               !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void HotkeyBox::showState() {
    for (int a = 0; a < GlobalKeys::kActions; ++a)
        States[a]->setText(keys_.state(GlobalKeys::Action(a)) == GlobalHotkeys::Grab::Done
                               ? QString()
                               : QStringLiteral("已被占用"));
}
