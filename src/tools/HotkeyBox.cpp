#include "HotkeyBox.h"

#include "platform/controls/Appearance.h"
#include "shell/Program.h"

#include <QKeySequenceEdit>
#include <QLabel>

using appearance::place;

HotkeyBox::HotkeyBox(Program& program, QWidget* parent)
    : QGroupBox(QStringLiteral("全局热键"), parent), program_(program) {
    setFont(appearance::songti(10.5, false));
    const char* const captions[] = {"老板键（隐藏/恢复）", "下一段", "上一段"};
    GlobalKeys& keys = program.globalKeys();
    for (int a = 0; a < GlobalKeys::kActions; ++a) {
        const int top = 300 + a * 360;
        auto* caption = new QLabel(QString::fromUtf8(captions[a]), this);
        place(caption, 120, top, 1900, 315);
        Keys[a] = place(new QKeySequenceEdit(keys.key(GlobalKeys::Action(a)), this), 2040, top,
                        1900, 315);
        Keys[a]->setClearButtonEnabled(true); // an empty key is no key
        States[a] = place(new QLabel(this), 4020, top, 1000, 315);
        States[a]->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
        connect(Keys[a], &QKeySequenceEdit::editingFinished, this,
                [this, a] { entered(GlobalKeys::Action(a)); });
    }
    showState();
}

void HotkeyBox::entered(GlobalKeys::Action action) {
    GlobalKeys& keys = program_.globalKeys();
    QKeySequenceEdit* edit = Keys[action];
    const QKeySequence wanted = edit->keySequence();
    if (wanted == keys.key(action) && keys.state(action) == GlobalHotkeys::Grab::Done)
        return;
    const GlobalHotkeys::Grab result = keys.change(action, wanted);
    if (result != GlobalHotkeys::Grab::Done) {
        const QString shown = QKeySequence(wanted[0]).toString(QKeySequence::NativeText);
        const QString text =
            result == GlobalHotkeys::Grab::Taken
                ? QStringLiteral("组合键 %1 已被其他程序占用，请另选一个").arg(shown)
                : QStringLiteral("组合键 %1 不能用作全局热键").arg(shown);
        program_.platform.dialogs.message(this, {text, QStringLiteral("提醒"), Dialogs::Buttons::Ok,
                                                 Dialogs::Icon::Warning, Dialogs::Answer::Ok});
    }
    edit->setKeySequence(keys.key(action)); // one combination, or the one still in force
    showState();
}

void HotkeyBox::showState() {
    const GlobalKeys& keys = program_.globalKeys();
    for (int a = 0; a < GlobalKeys::kActions; ++a)
        States[a]->setText(keys.state(GlobalKeys::Action(a)) == GlobalHotkeys::Grab::Done
                               ? QString()
                               : QStringLiteral("已被占用"));
}
