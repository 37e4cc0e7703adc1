// The small "跳转" dialog: one line typed, a note when it names no place.
#include "JumpDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Enter in the line box presses the default JumpButton, so typing a place and pressing Enter runs
// tryJump; Cancel and the close button only reject.
JumpDialog::JumpDialog(Go go, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowCloseButtonHint), go_(std::move(go)) {
    setWindowTitle(QStringLiteral("跳转"));
    auto* prompt = new QLabel(QStringLiteral("跳到百分比（如 45%）或第几章（如 12、第十二章）："), this);
    Where = new QLineEdit(this);
    prompt->setBuddy(Where); // a screen reader names the box by its caption
    Note = new QLabel(this);
    Note->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0)"));
    Note->hide();
    JumpButton = new QPushButton(QStringLiteral("跳转"), this);
    JumpButton->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(JumpButton);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(Where);
    layout->addWidget(Note);
    layout->addLayout(buttons);
    connect(JumpButton, &QPushButton::clicked, this, &JumpDialog::tryJump);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The dialog is shown without exec, so it does not block; raise and activateWindow bring an
// already open dialog to the front, and the old note is hidden first.
void JumpDialog::ask() {
    Note->hide();
    // Selecting the last input lets new typing replace it, while Enter repeats it.
    Where->selectAll();
    show();
    raise();
    activateWindow();
    Where->setFocus();
}

void JumpDialog::tryJump() {
    // A reason from go_ keeps the dialog open with it shown; nullopt means go_ has jumped, so the
    // dialog closes.
    if (const std::optional<QString> why = go_(Where->text())) {
        Note->setText(*why);
        Note->show();
        return;
    }
    accept();
}
