// Building the sync dialog, testing the connection, and keeping the settings and the password.
#include "SyncDialog.h"

#include "reader/Form1.h"
#include "reader/ReaderSync.h"
#include "shell/Shared.h"
#include "sync/ConnectionCheck.h"
#include "sync/ServerAddress.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The fields start from the saved sync settings and the machine name in use. The password field
// starts empty and is filled later, when the secret store answers.
SyncDialog::SyncDialog(Form1& form1, QWidget* parent)
    : QDialog(parent), form1_(form1), shared_(form1.shared), client_(this) {
    setWindowTitle(QStringLiteral("同步"));
    ExtraSettings& extra = shared_.extra();
    address = new QLineEdit(extra.value(ReaderSync::kUrlKey).toString(), this);
    address->setPlaceholderText(QStringLiteral("https://example.com/remote.php/dav/files/用户名/"));
    user = new QLineEdit(extra.value(ReaderSync::kUserKey).toString(), this);
    password = new QLineEdit(this);
    password->setEchoMode(QLineEdit::Password);
    machine = new QLineEdit(form1.readerSync->machine(), this);
    books = new QCheckBox(QStringLiteral("同时在服务器上保存书籍文件"), this);
    books->setChecked(extra.value(ReaderSync::kBooksKey, false).toBool());
    testButton = new QPushButton(QStringLiteral("测试连接"), this);
    outcome = new QLabel(this);
    outcome->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    okButton = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    cancelButton = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("服务器地址"), address);
    form->addRow(QStringLiteral("用户名"), user);
    form->addRow(QStringLiteral("密码"), password);
    form->addRow(QStringLiteral("本机名称"), machine);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(books);
    layout->addWidget(testButton);
    layout->addWidget(outcome);
    layout->addWidget(buttons);
    // The width is fixed at 520 pixels, and the height is whatever the layout needs.
    resize(520, sizeHint().height());

    connect(testButton, &QPushButton::clicked, this, &SyncDialog::test);
    connect(buttons, &QDialogButtonBox::accepted, this, &SyncDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SyncDialog::reject);
    // The password kept for this account, shown as dots so the user sees one is there.
    shared_.platform.secrets.read(
        ReaderSync::secretKey(address->text(), user->text()),
        [this](Secrets::Answer answer, const QString& kept) {
            // The kept password goes in only while the field is still empty, so one the user typed
            // before the answer came is not overwritten. NoStore leaves a note in the outcome
            // label instead.
            if (answer == Secrets::Answer::Found && password->text().isEmpty())
                password->setText(kept);
            else if (answer == Secrets::Answer::NoStore)
                outcome->setText(QStringLiteral("没有可用的密钥环：密码不会保存，每次启动后请在这里输入。"));
        });
}

// Three ways lead to true: an address judged not to need consent, the same folder already agreed
// to in this dialog or saved as agreed in the settings, or a Yes now. The question defaults to No,
// so closing it refuses.
bool SyncDialog::plainAgreed(const QUrl& folder) {
    if (server_address::judge(folder) != server_address::Verdict::NeedsConsent)
        return true;
    if (agreedPlain_ == folder.toString() ||
        shared_.extra().value(ReaderSync::kPlainAgreedKey).toString() == folder.toString())
        return true;
    const Dialogs::Answer answer = shared_.platform.dialogs.message(
        this, {QStringLiteral("这个地址使用不加密的 http：密码和阅读记录会以明文经过网络。仍要使用吗？"),
               QStringLiteral("同步"), Dialogs::Buttons::YesNo, Dialogs::Icon::Warning,
               Dialogs::Answer::No});
    if (answer != Dialogs::Answer::Yes)
        return false;
    // Remembered so that a test and then 确定 for the same folder ask only once.
    agreedPlain_ = folder.toString();
    return true;
}

void SyncDialog::test() {
    const QUrl folder = server_address::folder(address->text());
    const bool agreed = plainAgreed(folder);
    // The test account carries the answer, so a refused plain address is still tested, with agreed
    // set to false.
    client_.setAccount({folder, user->text().trimmed(), password->text(), agreed});
    outcome->setText(QStringLiteral("正在连接……"));
    // The button stays disabled until the check reports, so only one test runs at a time.
    testButton->setEnabled(false);
    connection_check::run(client_, [this](DavFailure failure) {
        outcome->setText(connection_check::message(failure));
        testButton->setEnabled(true);
    });
}

void SyncDialog::accept() {
    const QUrl folder = server_address::folder(address->text());
    // An empty address needs no consent and is saved as it is. A refusal returns here, which
    // leaves the dialog open and saves nothing.
    if (!address->text().trimmed().isEmpty() && !plainAgreed(folder))
        return;
    ExtraSettings& extra = shared_.extra();
    extra.setValue(ReaderSync::kUrlKey, address->text().trimmed());
    extra.setValue(ReaderSync::kUserKey, user->text().trimmed());
    extra.setValue(ReaderSync::kBooksKey, books->isChecked());
    extra.setValue(ReaderSync::kMachineKey, machine->text().trimmed());
    // An earlier agreement is removed when the new folder does not need one, so it cannot carry
    // over to a later plain address.
    if (server_address::judge(folder) == server_address::Verdict::NeedsConsent)
        extra.setValue(ReaderSync::kPlainAgreedKey, folder.toString());
    else
        extra.remove(ReaderSync::kPlainAgreedKey);
    ReaderSync& sync = *form1_.readerSync;
    const QString typed = password->text();
    // The sync is configured with the typed password even when it is empty. Only a non-empty user
    // and a non-empty password are written to the secret store, and the result of that write is
    // ignored.
    sync.configure(typed);
    if (!user->text().trimmed().isEmpty() && !typed.isEmpty())
        shared_.platform.secrets.write(ReaderSync::secretKey(address->text(), user->text().trimmed()),
                                        typed, [](bool) {});
    // The dialog closes only after everything above is kept.
    QDialog::accept();
}
