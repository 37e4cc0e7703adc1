// Building the sync page, testing the connection, and keeping the settings and the password.
#include "SyncPage.h"

#include "reader/Form1.h"
#include "reader/ReaderSync.h"
#include "shell/Shared.h"
#include "sync/ConnectionCheck.h"
#include "sync/ServerAddress.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// Only the widgets are built here. load() fills them, so the page shows nothing saved until load()
// is called.
SyncPage::SyncPage(Form1& form1, QWidget* parent)
    : QWidget(parent), form1_(form1), shared_(form1.shared), client_(this) {
    address = new QLineEdit(this);
    address->setPlaceholderText(QStringLiteral("https://example.com/remote.php/dav/files/用户名/"));
    user = new QLineEdit(this);
    password = new QLineEdit(this);
    password->setEchoMode(QLineEdit::Password);
    machine = new QLineEdit(this);
    books = new QCheckBox(QStringLiteral("同时在服务器上保存书籍文件"), this);
    testButton = new QPushButton(QStringLiteral("测试连接"), this);
    outcome = new QLabel(this);
    outcome->setWordWrap(true);
    // A message the user may want to pass on: selected with the mouse or Tab, copied with Ctrl+C.
    outcome->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    outcome->setFocusPolicy(Qt::StrongFocus); // Qt gives a selectable label the click alone

    // The form lays out the page itself, and the test button and its outcome share one row.
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("服务器地址"), address);
    form->addRow(QStringLiteral("用户名"), user);
    form->addRow(QStringLiteral("密码"), password);
    form->addRow(QStringLiteral("本机名称"), machine);
    form->addRow(books);
    form->addRow(testButton, outcome);
    connect(testButton, &QPushButton::clicked, this, &SyncPage::test);
}

// A snapshot that apply() compares against. The password is part of it, so a newly typed password
// counts as a change, and the checkbox becomes "1" or "0".
QStringList SyncPage::fields() const {
    return {address->text(), user->text(), password->text(), machine->text(),
            books->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
}

void SyncPage::load() {
    ExtraSettings& extra = shared_.extra();
    ReaderSync& sync = *form1_.readerSync;
    address->setText(extra.value(ReaderSync::kUrlKey).toString());
    user->setText(extra.value(ReaderSync::kUserKey).toString());
    // The password in use this session: from the secret store, or typed here before.
    password->setText(sync.engine().client().account().password);
    machine->setText(sync.machine());
    books->setChecked(extra.value(ReaderSync::kBooksKey, false).toBool());
    outcome->clear();
    // Cleared so that each load asks again about a plain address not saved as agreed.
    agreedPlain_.clear();
    // Taken before the secret store answers. passwordKept() takes it again if it fills the
    // password.
    loaded_ = fields();
    // With no user there is no account to look up, so the field keeps the engine's password.
    if (user->text().isEmpty())
        return;
    shared_.platform.secrets.read(
        ReaderSync::secretKey(address->text(), user->text()),
        [self = QPointer<SyncPage>(this)](Secrets::Answer answer, const QString& kept) {
            if (self)
                self->passwordKept(answer, kept);
        });
}

void SyncPage::passwordKept(Secrets::Answer answer, const QString& kept) {
    if (answer == Secrets::Answer::Found && password->text().isEmpty()) {
        password->setText(kept);
        // The filled password came from storage, not from the user, so the snapshot is retaken and
        // apply() does not count it as a change.
        loaded_ = fields();
    } else if (answer == Secrets::Answer::NoStore) {
        outcome->setText(QStringLiteral("没有可用的密钥环：密码不会保存，每次启动后请在这里输入。"));
    }
}

bool SyncPage::consented() {
    const QUrl folder = server_address::folder(address->text());
    // An empty address, or one judged not to need consent, is allowed without asking.
    if (address->text().trimmed().isEmpty() ||
        server_address::judge(folder) != server_address::Verdict::NeedsConsent)
        return true;
    if (agreedPlain_ == folder.toString() ||
        shared_.extra().value(ReaderSync::kPlainAgreedKey).toString() == folder.toString())
        return true;
    // The question defaults to No. A Yes is remembered on the page until the next load().
    const Dialogs::Answer answer = shared_.platform.dialogs.message(
        this, {QStringLiteral("这个地址使用不加密的 http：密码和阅读记录会以明文经过网络。仍要使用吗？"),
               QStringLiteral("同步"), Dialogs::Buttons::YesNo, Dialogs::Icon::Warning,
               Dialogs::Answer::No});
    if (answer != Dialogs::Answer::Yes)
        return false;
    agreedPlain_ = folder.toString();
    return true;
}

void SyncPage::test() {
    const QUrl folder = server_address::folder(address->text());
    // consented() runs here, after the other fields are read, and may show its question. Its
    // answer goes into the test account, so a refusal still tests, with the flag false.
    client_.setAccount({folder, user->text().trimmed(), password->text(), consented()});
    outcome->setText(QStringLiteral("正在连接……"));
    // Disabled, the button hands the keyboard focus on; it takes it back after, unless the user
    // has gone elsewhere meanwhile.
    const bool hadFocus = testButton->hasFocus();
    testButton->setEnabled(false);
    // Read after the button is disabled, so this is where Qt put the focus when the button gave it
    // up.
    const QPointer<QWidget> movedTo = QApplication::focusWidget();
    connection_check::run(client_, [this, hadFocus, movedTo](DavFailure failure) {
        outcome->setText(connection_check::message(failure));
        testButton->setEnabled(true);
        // The focus returns to the button only if the button had it and the user has not moved it
        // on meanwhile.
        if (hadFocus && QApplication::focusWidget() == movedTo)
            testButton->setFocus();
    });
}

void SyncPage::apply() {
    // When no field changed, the settings, the secret store and the running sync are left
    // untouched.
    if (fields() == loaded_)
        return; // nothing changed here: the account in use stays as it is
    const QUrl folder = server_address::folder(address->text());
    ExtraSettings& extra = shared_.extra();
    extra.setValue(ReaderSync::kUrlKey, address->text().trimmed());
    extra.setValue(ReaderSync::kUserKey, user->text().trimmed());
    extra.setValue(ReaderSync::kBooksKey, books->isChecked());
    extra.setValue(ReaderSync::kMachineKey, machine->text().trimmed());
    // The agreement is saved for any folder judged to need consent. Asking the user is left to
    // consented().
    if (server_address::judge(folder) == server_address::Verdict::NeedsConsent)
        extra.setValue(ReaderSync::kPlainAgreedKey, folder.toString());
    else
        extra.remove(ReaderSync::kPlainAgreedKey);
    const QString typed = password->text();
    // The sync is configured with the typed password even when it is empty. The secret store gets
    // it only with a non-empty user and a non-empty password.
    form1_.readerSync->configure(typed);
    if (!user->text().trimmed().isEmpty() && !typed.isEmpty())
        shared_.platform.secrets.write(ReaderSync::secretKey(address->text(), user->text().trimmed()),
                                        typed, [](bool) {});
    // Retaken so that a second apply() with nothing new does nothing.
    loaded_ = fields();
}
