#include "Editing.h"

#include "DocumentFile.h"
#include "Form1.h"
#include "platform/FileSystem.h"
#include "platform/controls/DocumentView.h"
#include "shell/Messages.h"
#include "shell/Program.h"

#include <QClipboard>
#include <QGuiApplication>

namespace editing {
namespace {

constexpr int kTicksPerAutoSave = 5;

QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

// Writes the text; a failure is said, and the document stays marked as changed.
void writeDocument(Program& program, const QString& text) {
    Module1& m = program.m;
    Form1& f = program.form1();
    if (!document_file::write(m.CurrentFile, text, m.CurrentEncoding)) {
        program.platform.dialogs.message(&f, fileNotSavedMessage());
        return;
    }
    m.TextDirty = false;
    f.setWindowTitle(m.CurrentFile);
}

} // namespace

void Save(Program& program) {
    Module1& m = program.m;
    Form1& f = program.form1();
    const QString text = f.activeView()->text();
    if (PathExists(m.CurrentFile)) {
        writeDocument(program, text);
    } else if (const std::optional<QString> chosen = program.platform.dialogs.saveFile(
                   &f, {QStringLiteral("保存"), QStringLiteral("文本文件(*.txt)"),
                        QStringLiteral("*.txt"), program.folder()})) {
        // A name typed without ".txt" gets it; one typed with it keeps it once.
        m.CurrentFile = chosen->endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)
                            ? *chosen
                            : *chosen + QStringLiteral(".txt");
        writeDocument(program, text);
    }
    if (const std::optional<QString> backup = document_file::backupPath(m.CurrentFile);
        backup && PathExists(*backup))
        fs::remove(*backup);
}

void AutoSaveTick(Program& program) {
    Form1& f = program.form1();
    if (++f.AutoSaveTicks < kTicksPerAutoSave)
        return;
    f.AutoSaveTicks = 0;
    if (!f.editingEnabled() || program.m.CurrentFile.isEmpty())
        return;
    if (const std::optional<QString> backup = document_file::backupPath(program.m.CurrentFile))
        document_file::write(*backup, f.activeView()->text(), program.m.CurrentEncoding);
}

void Undo(Program& program) {
    program.form1().activeView()->undo();
}

void Cut(Program& program) {
    DocumentView* view = program.form1().activeView();
    clipboard()->setText(view->selText());
    view->setSelText(QString());
}

void Copy(Program& program) {
    clipboard()->setText(program.form1().activeView()->selText());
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
    if (f.editingEnabled())
        f.setWindowTitle(QStringLiteral("未命名新文件"));
}

} // namespace editing
