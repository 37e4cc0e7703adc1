// Grabbing, changing and suspending the global keys, noting refusals, and acting on presses.
#include "GlobalKeys.h"

#include "BossKey.h"
#include "reader/Form1.h"
#include "reader/SafeReadingPanel.h"
#include "SafeReading.h"
#include "shell/Shared.h"

// Typing such a key anywhere would work the reader instead.
bool GlobalKeys::fitForEverywhere(const QKeySequence& key) {
    // An empty sequence passes, so an empty key can be grabbed to turn it off. Only the first
    // chord's modifiers are checked: Ctrl+Alt+Z passes, while a plain F5 or Shift+F5 fails.
    return key.isEmpty() || (key[0].keyboardModifiers() &
                             (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

GlobalKeys::GlobalKeys(Form1& form1, SafeReading& reading, BossKey& bossKey)
    : QObject(&form1), form1_(form1), reading_(reading), bossKey_(bossKey) {
    for (int a = 0; a < kActions; ++a) {
        const auto action = Action(a);
        const QVariant stored = form1.shared.extra().value(settingKey(action));
        // A stored value wins over the default even when it is an empty string. That gives an
        // empty sequence, which means a key the user turned off, not the default again.
        keys_[a] = stored.isValid()
                       ? QKeySequence::fromString(stored.toString(), QKeySequence::PortableText)
                       : defaultKey(action);
        // Each action's grab result is kept, because notes() reports Taken and Unsupported keys
        // from it.
        states_[a] = grab(action, keys_[a]);
    }
    connect(&form1.shared.platform.hotkeys, &GlobalHotkeys::pressed, this, &GlobalKeys::pressed);
    showNotes();
}

GlobalKeys::~GlobalKeys() {
    // Every id is released, whatever its last grab result was; this includes keys that were never
    // held.
    for (int a = 0; a < kActions; ++a)
        form1_.shared.platform.hotkeys.release(a);
}

QKeySequence GlobalKeys::defaultKey(Action action) {
    switch (action) {
    case Boss:
        return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z);
    // Ctrl+Alt with the arrows switches workspaces under openbox, Xfce and GNOME; with the
    // page keys it is free there and under i3 and KDE alike.
    case NextStep:
        return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_PageDown);
    case PreviousStep:
        return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_PageUp);
    }
    // No case is left out, so this is reached only by a value outside the enum.
    return {};
}

QString GlobalKeys::settingKey(Action action) {
    // The names are indexed by Action, so their order must follow Boss, NextStep, PreviousStep.
    static const char* const names[] = {"hotkeys/boss", "hotkeys/next", "hotkeys/previous"};
    return QString::fromLatin1(names[action]);
}

GlobalHotkeys::Grab GlobalKeys::change(Action action, const QKeySequence& keys) {
    // Only the first chord is kept: "Ctrl+K, Ctrl+C" becomes Ctrl+K.
    const QKeySequence wanted = keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]);
    const GlobalHotkeys::Grab result = grab(action, wanted);
    if (result == GlobalHotkeys::Grab::Done) {
        keys_[action] = wanted;
        states_[action] = result;
        form1_.shared.extra().setValue(settingKey(action),
                                       wanted.toString(QKeySequence::PortableText));
    } else {
        // grab() already released this id or replaced its key. Re-grabbing brings the old key
        // back, and states_ keeps its old result.
        grab(action, keys_[action]); // the key in force before stays
    }
    showNotes();
    emit changed();
    return result;
}

void GlobalKeys::suspend(bool suspended) {
    // A repeated call changes nothing, so keys are not released or grabbed twice.
    if (suspended == suspended_)
        return;
    suspended_ = suspended;
    // Suspending releases the keys but leaves states_ alone. Resuming grabs them again and records
    // fresh results.
    for (int a = 0; a < kActions; ++a)
        if (suspended)
            form1_.shared.platform.hotkeys.release(a);
        else
            states_[a] = grab(Action(a), keys_[a]);
    if (!suspended)
        showNotes();
}

GlobalHotkeys::Grab GlobalKeys::grab(Action action, const QKeySequence& key) {
    GlobalHotkeys& hotkeys = form1_.shared.platform.hotkeys;
    if (fitForEverywhere(key))
        return hotkeys.grab(action, key);
    // The id is released so that no earlier grab under it stays active for a key that is refused.
    hotkeys.release(action);
    return GlobalHotkeys::Grab::Unsupported;
}

QStringList GlobalKeys::notes() const {
    QStringList taken, unusable;
    for (int a = 0; a < kActions; ++a) {
        const QString keys = keys_[a].toString(QKeySequence::NativeText);
        // Keys that were grabbed (Done) add no line. The other failures are grouped into one line
        // each and joined with "、".
        if (states_[a] == GlobalHotkeys::Grab::Taken)
            taken.append(keys);
        else if (states_[a] == GlobalHotkeys::Grab::Unsupported)
            unusable.append(keys);
    }
    QStringList lines;
    if (!taken.isEmpty())
        lines.append(QStringLiteral("热键 %1 已被其他程序占用，可在“设置”中更换")
                         .arg(taken.join(QStringLiteral("、"))));
    if (!unusable.isEmpty())
        lines.append(
            QStringLiteral("热键 %1 在这个桌面上用不了").arg(unusable.join(QStringLiteral("、"))));
    // This line about titles depends only on the platform, not on the keys.
    if (!form1_.shared.platform.windows.reachesTitles())
        lines.append(QStringLiteral("没有 X11：标题栏模式用不了，请用“文字显示条”"));
    else if (form1_.shared.platform.windows.reachesOnlyXWayland())
        lines.append(
            QStringLiteral("Wayland 桌面：标题栏只显示于 XWayland 窗口，文字显示条最可靠"));
    return lines;
}

void GlobalKeys::showNotes() {
    form1_.Frame2->setNotes(notes());
}

void GlobalKeys::pressed(int id) {
    if (suspended_)
        return; // a press already on its way when the keys let go
    // Grabs use the Action value as the hotkey id, so casting the id back is enough to dispatch.
    switch (Action(id)) {
    case Boss:
        return bossKey_.toggle();
    case NextStep:
        return reading_.stepForward();
    case PreviousStep:
        return reading_.stepBack();
    }
}
