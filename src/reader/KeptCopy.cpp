// Deciding whether a kept copy holds news, then restoring, comparing or discarding it.
#include "KeptCopy.h"

#include "book/DocumentFile.h"
#include "CopyComparison.h"
#include "Form1.h"
#include "KeptCopyBar.h"
#include "platform/FileSystem.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"

#include <QFileInfo>

namespace kept_copy {
namespace {

// A file in the document's encoding, as the loader reads it.
QString fileText(Form1& form1, const QString& path) {
    const std::optional<QByteArray> bytes = fs::readAll(path);
    return codec::decodeDocument(
               bytes.value_or(QByteArray()),
               document_file::chosenEncoding(form1.shared.extra(), form1.shared.m.CurrentFile))
        .text;
}

// Newer than the book and holding other bytes: an auto-save of unchanged text is no news.
bool holdsChanges(const QString& copy, const QString& document) {
    const QFileInfo c(copy), d(document);
    if (!fs::isRegularFile(copy) || c.lastModified() <= d.lastModified())
        return false;
    if (c.size() != d.size())
        return true;
    return fs::readAll(copy) != fs::readAll(document);
}

} // namespace

void Offer(Form1& f) {
    const std::optional<QString> backup = document_file::backupPath(f.shared.m.CurrentFile);
    // Taking it back makes changed text, which only an editing reader can save.
    const bool offered =
        backup && f.editingEnabled() && holdsChanges(*backup, f.shared.m.CurrentFile);
    f.keptCopyBar->offer(offered ? *backup : QString());
}

void Restore(Form1& f) {
    const QString copy = f.keptCopyBar->copy();
    if (copy.isEmpty())
        return;
    QString text = fileText(f, copy);
    if (text.endsWith(QStringLiteral("\r\n"))) // the line break a save adds
        text.chop(2);
    DocumentView* view = f.activeView();
    view->setText(text);
    view->setFileEnds({});
    view->setSelStart(0);
    f.shared.m.TextDirty = true; // the copy stays until this text is saved
    f.keptCopyBar->offer({});
}

void Compare(Form1& f) {
    const QString copy = f.keptCopyBar->copy();
    if (copy.isEmpty())
        return;
    auto* window = new CopyComparison(fileText(f, f.shared.m.CurrentFile), fileText(f, copy), &f);
    window->show();
}

void Discard(Form1& f) {
    const QString copy = f.keptCopyBar->copy();
    if (copy.isEmpty())
        return;
    if (fs::moveToTrash(copy) != fs::Failure::None)
        fs::remove(copy);
    f.keptCopyBar->offer({});
}

std::optional<QString> FreeBackup(Form1& form1) {
    const std::optional<QString> backup = document_file::backupPath(form1.shared.m.CurrentFile);
    if (backup && *backup == form1.keptCopyBar->copy())
        return std::nullopt;
    return backup;
}

} // namespace kept_copy
