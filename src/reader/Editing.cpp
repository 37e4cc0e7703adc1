// Writing the document (read-only files asked about), the save question, auto-save, clipboard.
#include "Editing.h"

#include "BackupCopy.h"
#include "book/DocumentFile.h"
#include "DocumentText.h"
#include "Form1.h"
#include "KeptCopy.h"
#include "KeptCopyBar.h"
#include "platform/FileSystem.h"
#include "shell/Messages.h"
#include "shell/Shared.h"
#include "UnsavedCopies.h"
#include "view/DocumentView.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

namespace editing {
namespace {

constexpr int kTicksPerAutoSave = 5;

QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

// A file is replaced through a new one, which its read-only mode does not stop: the user
// says first whether the book is to be written all the same.
bool replacingReadOnlyAgreed(Form1& form1) {
    const QString& path = form1.shared.m.CurrentFile;
    const QFileInfo info(path);
    // Its owner's write bit, too: the system's administrator may write any file.
    if (!fs::isRegularFile(path) ||
        (info.permission(QFileDevice::WriteUser) && info.permission(QFileDevice::WriteOwner)))
        return true;
    return form1.shared.platform.dialogs.message(
               &form1, {QStringLiteral("“%1”是只读文件。\n\n仍要保存，替换它吗？")
                            .arg(QFileInfo(path).fileName()),
                        QStringLiteral("提醒"), Dialogs::Buttons::YesNo, Dialogs::Icon::Warning,
                        Dialogs::Answer::No}) == Dialogs::Answer::Yes;
}

// Writes the text; a failure is said, and the document stays marked as changed. Written in
// UTF-8 because its encoding could not hold the text, it says so and is read so from now on.
bool writeDocument(Form1& f) {
    Module1& m = f.shared.m;
    if (!replacingReadOnlyAgreed(f))
        return false;
    const std::optional<document_file::Written> written =
        document_text::save(m.CurrentFile, *f.activeView(), m.CurrentEncoding);
    if (!written) {
        f.shared.platform.dialogs.message(&f, fileNotSavedMessage());
        return false;
    }
    if (written->encoding != m.CurrentEncoding) {
        QString text = u'“' + QFileInfo(m.CurrentFile).fileName() + QStringLiteral("”中有") +
                       codec::name(m.CurrentEncoding.encoding) +
                       QStringLiteral("编码容不下的字符，已改用") +
                       codec::name(written->encoding.encoding) + QStringLiteral("保存。");
        if (written->replaced > 0)
            text += QStringLiteral("其中%1个无法识别的字节已换成“\uFFFD”。").arg(written->replaced);
        f.shared.platform.dialogs.message(&f, {text, QStringLiteral("青灯阁")});
        m.CurrentEncoding = written->encoding;
        document_file::chooseEncoding(f.shared.extra(), m.CurrentFile, written->encoding.encoding);
    }
    m.TextDirty = false;
    f.setWindowTitle(m.CurrentFile);
    unsaved_copies::forget(f); // the text is where it belongs now
    return true;
}

} // namespace

bool Save(Form1& f) {
    Module1& m = f.shared.m;
    if (!PathExists(m.CurrentFile)) {
        const std::optional<QString> chosen = f.shared.platform.dialogs.saveFile(
            &f, {QStringLiteral("保存"), QStringLiteral("文本文件(*.txt)"), QStringLiteral("*.txt"),
                 f.shared.folder(), QStringLiteral("txt")});
        if (!chosen)
            return false;
        // The desktop's dialog has added ".txt" already; a name without it still gets it.
        m.CurrentFile = Dialogs::withDefaultSuffix(*chosen, QStringLiteral("txt"));
    }
    // The auto-save copy is the only other copy of the edits until a save succeeds.
    if (!writeDocument(f))
        return false;
    f.backupCopy->wait();
    if (const std::optional<QString> backup = kept_copy::FreeBackup(f);
        backup && PathExists(*backup))
        fs::remove(*backup);
    return true;
}

bool SaveChangesFirst(Form1& f) {
    Module1& m = f.shared.m;
    Dialogs& dialogs = f.shared.platform.dialogs;
    if (!m.TextDirty || !f.editingEnabled())
        return true;
    const Dialogs::Answer answer = dialogs.message(
        &f, {QStringLiteral("文件已修改。\n\n是否保存文件？"), QStringLiteral("记事本"),
             Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Warning, Dialogs::Answer::Yes});
    if (answer == Dialogs::Answer::Cancel) {
        f.restore();
        return false;
    }
    // An untitled text (merged reading, a new one) gets its name asked for, as Ctrl+S does;
    // a document is written to its own path, even where its file is gone meanwhile.
    if (answer == Dialogs::Answer::Yes)
        return m.CurrentFile.isEmpty() ? Save(f) : writeDocument(f);
    unsaved_copies::forget(f); // the user let the text go
    return true;
}

void AutoSaveTick(Form1& f) {
    if (++f.AutoSaveTicks < kTicksPerAutoSave)
        return;
    f.AutoSaveTicks = 0;
    // An unchanged text is in its file already.
    if (!f.editingEnabled() || !f.shared.m.TextDirty)
        return;
    if (const std::optional<QString> backup = kept_copy::FreeBackup(f)) {
        f.backupCopy->write(*backup, *f.activeView(), f.shared.m.CurrentEncoding);
        return;
    }
    // Untitled, or its copy beside the document still on offer: the changed text is kept in
    // the per-user folder all the same.
    unsaved_copies::keep(f, f.activeView()->fileText());
}

void Undo(Form1& form1) {
    form1.activeView()->undo();
}

void Cut(Form1& form1) {
    DocumentView* view = form1.activeView();
    clipboard()->setText(withLineFeeds(view->selText()));
    view->setSelText(QString());
}

void Copy(Form1& form1) {
    clipboard()->setText(withLineFeeds(form1.activeView()->selText()));
}

void Paste(Form1& form1) {
    form1.activeView()->setSelText(clipboard()->text());
}

void Delete(Form1& form1) {
    form1.activeView()->setSelText(QString());
}

void Clear(Form1& f) {
    Module1& m = f.shared.m;
    f.Text1->setText(QString());
    f.text12->setText(QString());
    m.CurrentFile.clear();
    m.CurrentEncoding = {}; // a new text is written in GB18030
    m.TextDirty = false;
    f.keptCopyBar->offer({});
    if (f.editingEnabled())
        f.setWindowTitle(QStringLiteral("未命名新文件"));
}

} // namespace editing
