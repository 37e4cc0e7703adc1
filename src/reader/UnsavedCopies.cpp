// Naming, keeping, dropping and offering the unsaved copies in the per-user data folder.
#include "UnsavedCopies.h"

#include "book/DocumentFile.h"
#include "Form1.h"
#include "platform/codec/Codec.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace unsaved_copies {
namespace {

const QString kGroup = QStringLiteral("unsaved");
constexpr qint64 kLargestSmallView = 65535; // bytes the plain view takes, as when loading

QString folder() {
    return program_folder::perUser() + QStringLiteral("/unsaved");
}

// The document a copy was taken from; empty for an untitled text.
QString originalKey(const QString& copy) {
    return ExtraSettings::fileKey(kGroup, copy);
}

QFileInfoList copiesNewestFirst() {
    return QDir(folder()).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Time);
}

// A name of its own for a new copy, never an earlier copy's.
QString newCopyName(const QString& original) {
    const QString stem =
        original.isEmpty() ? QStringLiteral("未命名") : QFileInfo(original).completeBaseName();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A file name holds 255 bytes; the stamp, a number and the extension need 40 of them.
    const QString shortStem = fs::shortenedName(stem, 200);
    QString copy = folder() + u'/' + shortStem + u'-' + stamp + QStringLiteral(".txt");
    for (int n = 2; fs::exists(copy); ++n)
        copy = folder() + u'/' + shortStem + u'-' + stamp + u'-' + QString::number(n) +
               QStringLiteral(".txt");
    return copy;
}

void drop(Form1& form1, const QString& copy) {
    fs::remove(copy);
    form1.shared.extra().remove(originalKey(copy));
}

} // namespace

bool keep(Form1& form1, const QString& text) {
    Module1& m = form1.shared.m;
    QDir().mkpath(folder());
    const QString copy = m.UnsavedCopy.isEmpty() ? newCopyName(m.CurrentFile) : m.UnsavedCopy;
    if (!document_file::write(copy, text, m.CurrentEncoding))
        return false;
    form1.shared.extra().setValue(originalKey(copy), m.CurrentFile);
    m.UnsavedCopy = copy;
    return true;
}

void forget(Form1& form1) {
    if (!form1.shared.m.UnsavedCopy.isEmpty())
        drop(form1, std::exchange(form1.shared.m.UnsavedCopy, QString()));
}

void offer(Form1& f) {
    if (!f.editingEnabled()) // restored text must be savable: the copies wait
        return;
    const QFileInfoList copies = copiesNewestFirst();
    if (copies.isEmpty())
        return;
    const QString newest = copies.first().absoluteFilePath();
    const Dialogs::Answer answer = f.shared.platform.dialogs.message(
        &f, {QStringLiteral("上次退出时未保存的文本留有%1份副本，最近的一份是：\n%2\n\n"
                            "是：取回这份文本继续编辑\n否：删除这些副本\n取消：保留副本，下次再问")
                 .arg(copies.size())
                 .arg(newest),
             QStringLiteral("记事本"), Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Warning,
             Dialogs::Answer::Yes});
    if (answer == Dialogs::Answer::No) {
        for (const QFileInfo& copy : copies)
            drop(f, copy.absoluteFilePath());
        return;
    }
    const std::optional<QByteArray> bytes =
        answer == Dialogs::Answer::Yes ? fs::readAll(newest) : std::nullopt;
    if (!bytes)
        return;
    const codec::DecodedText decoded = codec::decodeDocument(*bytes);
    const QString* text = &decoded.text;
    Module1& m = f.shared.m;
    f.Text1->setText({});
    f.text12->setText({});
    DocumentView* view = f.showView(copies.first().size() > kLargestSmallView);
    view->setText(text->endsWith(QStringLiteral("\r\n")) ? text->chopped(2) : *text);
    view->setSelStart(0);
    m.CurrentFile = f.shared.extra().value(originalKey(newest)).toString();
    m.CurrentEncoding = decoded.encoding;
    m.TextDirty = true; // not saved yet: the exit question and the auto-save look after it
    f.setWindowTitle(m.CurrentFile.isEmpty() ? QStringLiteral("未命名新文件") : m.CurrentFile);
    m.UnsavedCopy = newest; // written over by the auto-save, gone once the text is saved
}

} // namespace unsaved_copies
