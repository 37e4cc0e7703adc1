#include "UnsavedCopies.h"

#include "DocumentFile.h"
#include "Form1.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/codec/Codec.h"
#include "platform/controls/DocumentView.h"
#include "shell/Program.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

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

} // namespace

bool keep(Program& program, const QString& text) {
    const QString original = program.m.CurrentFile;
    const QString stem =
        original.isEmpty() ? QStringLiteral("未命名") : QFileInfo(original).completeBaseName();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QDir().mkpath(folder());
    QString copy = folder() + u'/' + stem + u'-' + stamp + QStringLiteral(".txt");
    for (int n = 2; fs::exists(copy); ++n) // never over an earlier copy
        copy = folder() + u'/' + stem + u'-' + stamp + u'-' + QString::number(n) +
               QStringLiteral(".txt");
    if (!document_file::write(copy, text, program.m.CurrentEncoding))
        return false;
    program.extra().setValue(originalKey(copy), original);
    return true;
}

void offer(Program& program) {
    Form1& f = program.form1();
    if (!f.editingEnabled()) // restored text must be savable: the copies wait
        return;
    const QFileInfoList copies = copiesNewestFirst();
    if (copies.isEmpty())
        return;
    const QString newest = copies.first().absoluteFilePath();
    const Dialogs::Answer answer = program.platform.dialogs.message(
        &f, {QStringLiteral("上次退出时未保存的文本留有%1份副本，最近的一份是：\n%2\n\n"
                            "是：取回这份文本继续编辑\n否：删除这些副本\n取消：保留副本，下次再问")
                 .arg(copies.size())
                 .arg(newest),
             QStringLiteral("记事本"), Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Warning,
             Dialogs::Answer::Yes});
    auto drop = [&program](const QString& copy) {
        fs::remove(copy);
        program.extra().remove(originalKey(copy));
    };
    if (answer == Dialogs::Answer::No) {
        for (const QFileInfo& copy : copies)
            drop(copy.absoluteFilePath());
        return;
    }
    const std::optional<QByteArray> bytes =
        answer == Dialogs::Answer::Yes ? fs::readAll(newest) : std::nullopt;
    if (!bytes)
        return;
    const codec::DecodedText decoded = codec::decodeDocument(*bytes);
    const QString* text = &decoded.text;
    Module1& m = program.m;
    f.Text1->setText({});
    f.text12->setText({});
    DocumentView* view = f.showView(copies.first().size() > kLargestSmallView);
    view->setText(text->endsWith(QStringLiteral("\r\n")) ? text->chopped(2) : *text);
    view->setSelStart(0);
    m.CurrentFile = program.extra().value(originalKey(newest)).toString();
    m.CurrentEncoding = decoded.encoding;
    m.TextDirty = true; // not saved yet: the exit question and the auto-save look after it
    f.setWindowTitle(m.CurrentFile.isEmpty() ? QStringLiteral("未命名新文件") : m.CurrentFile);
    drop(newest);
}

} // namespace unsaved_copies
