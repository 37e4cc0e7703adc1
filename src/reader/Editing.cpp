// Writing the document (read-only files asked about), the save question, auto-save, clipboard.
#include "Editing.h"

#include "app/Program.h"
#include "BackupCopy.h"
#include "book/DocumentFile.h"
#include "DocumentText.h"
#include "Form1.h"
#include "KeptCopy.h"
#include "KeptCopyBar.h"
#include "platform/FileSystem.h"
#include "shell/Messages.h"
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
bool replacingReadOnlyAgreed(Program& program) {
    const QString& path = program.m.CurrentFile;
    const QFileInfo info(path);
    // Its owner's write bit, too: the system's administrator may write any file.
    if (!fs::isRegularFile(path) ||
        (info.permission(QFileDevice::WriteUser) && info.permission(QFileDevice::WriteOwner)))
        return true;
    return program.platform.dialogs.message(
               &program.form1(),
               {QStringLiteral("“%1”是只读文件。\n\n仍要保存，替换它吗？").arg(QFileInfo(path).fileName()),
                QStringLiteral("提醒"), Dialogs::Buttons::YesNo, Dialogs::Icon::Warning,
                Dialogs::Answer::No}) == Dialogs::Answer::Yes;
}

// Writes the text; a failure is said, and the document stays marked as changed. Written in
// UTF-8 because its encoding could not hold the text, it says so and is read so from now on.
bool writeDocument(Program& program) {
    Module1& m = program.m;
    Form1& f = program.form1();
    if (!replacingReadOnlyAgreed(program))
        return false;
    const std::optional<document_file::Written> written =
        document_text::save(m.CurrentFile, *f.activeView(), m.CurrentEncoding);
    if (!written) {
        program.platform.dialogs.message(&f, fileNotSavedMessage());
        return false;
    }
    if (written->encoding != m.CurrentEncoding) {
        QString text = u'“' + QFileInfo(m.CurrentFile).fileName() + QStringLiteral("”中有") +
                       codec::name(m.CurrentEncoding.encoding) +
                       QStringLiteral("编码容不下的字符，已改用") +
                       codec::name(written->encoding.encoding) + QStringLiteral("保存。");
        if (written->replaced > 0)
            text += QStringLiteral("其中%1个无法识别的字节已换成“\uFFFD”。").arg(written->replaced);
        program.platform.dialogs.message(&f, {text, QStringLiteral("青灯阁")});
        m.CurrentEncoding = written->encoding;
        document_file::chooseEncoding(program.extra(), m.CurrentFile, written->encoding.encoding);
    }
    m.TextDirty = false;
    f.setWindowTitle(m.CurrentFile);
    unsaved_copies::forget(program); // the text is where it belongs now
    return true;
}

} // namespace

bool Save(Program& program) {
    Module1& m = program.m;
    Form1& f = program.form1();
    if (!PathExists(m.CurrentFile)) {
        const std::optional<QString> chosen = program.platform.dialogs.saveFile(
            &f, {QStringLiteral("保存"), QStringLiteral("文本文件(*.txt)"), QStringLiteral("*.txt"),
                 program.folder(), QStringLiteral("txt")});
        if (!chosen)
            return false;
        // The desktop's dialog has added ".txt" already; a name without it still gets it.
        m.CurrentFile = Dialogs::withDefaultSuffix(*chosen, QStringLiteral("txt"));
    }
    // The auto-save copy is the only other copy of the edits until a save succeeds.
    if (!writeDocument(program))
        return false;
    f.backupCopy->wait();
    if (const std::optional<QString> backup = kept_copy::FreeBackup(program);
        backup && PathExists(*backup))
        fs::remove(*backup);
    return true;
}

bool SaveChangesFirst(Program& program) {
    Module1& m = program.m;
    Form1& f = program.form1();
    Dialogs& dialogs = program.platform.dialogs;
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
        return m.CurrentFile.isEmpty() ? Save(program) : writeDocument(program);
    unsaved_copies::forget(program); // the user let the text go
    return true;
}

void AutoSaveTick(Program& program) {
    Form1& f = program.form1();
    if (++f.AutoSaveTicks < kTicksPerAutoSave)
        return;
    f.AutoSaveTicks = 0;
    // An unchanged text is in its file already.
    if (!f.editingEnabled() || !program.m.TextDirty)
        return;
    if (const std::optional<QString> backup = kept_copy::FreeBackup(program)) {
        f.backupCopy->write(*backup, *f.activeView(), program.m.CurrentEncoding);
        return;
    }
    // Untitled, or its copy beside the document still on offer: the changed text is kept in
    // the per-user folder all the same.
    unsaved_copies::keep(program, f.activeView()->fileText());
}

void Undo(Program& program) {
    program.form1().activeView()->undo();
}

void Cut(Program& program) {
    DocumentView* view = program.form1().activeView();
    clipboard()->setText(withLineFeeds(view->selText()));
    view->setSelText(QString());
}

void Copy(Program& program) {
    clipboard()->setText(withLineFeeds(program.form1().activeView()->selText()));
}

void Paste(Program& program) {
    program.form1().activeView()->setSelText(clipboard()->text());
}

void Delete(Program& program) {
    program.form1().activeView()->setSelText(QString());
}

void Clear(Program& program) {
    Module1& m = program.m;
    Form1& f = program.form1();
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
