// Saving merged files: the output named, the sources backed up, the notice of conversions.
#include "TextOperations.h"

#include "book/DocumentFile.h"
#include "BrowserLists.h"
#include "Form2.h"
#include "Merging.h"
#include "OperationNotices.h"
#include "platform/FileSystem.h"
#include "reader/Form1.h"
#include "shell/Helpers.h"
#include "shell/Messages.h"
#include "shell/Shared.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>

namespace text_ops {
namespace {

// The file a save dialog's answer names: ".txt" is added when the dialog did not add it,
// and then an existing file of that name is replaced only when the user says so.
std::optional<QString> txtOutput(Form2& f2, const QString& chosen) {
    if (chosen.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return chosen;
    const QString output = chosen + QStringLiteral(".txt");
    if (PathExists(output) &&
        !confirmed(f2, QStringLiteral("保存"),
                   quoted(nameOf(output)) + QStringLiteral("已存在。\n要替换它吗？")))
        return std::nullopt;
    return output;
}

bool sameFile(const QString& a, const QString& b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// Moves the merged sources into F/txtbak; false (after saying why) when any stayed.
bool backUp(Form2& f2, const QStringList& sources) {
    const QString backup = QDir(f2.File1->path()).filePath(QStringLiteral("txtbak"));
    if (const fs::Failure failure = fs::makeFolder(backup); failure != fs::Failure::None) {
        tell(f2, QStringLiteral("合并文件已保存，但无法建立备份文件夹txtbak（") +
                     failureText(failure) + QStringLiteral("），原文件未移动。"));
        return false;
    }
    QList<std::pair<QString, fs::Failure>> stayed;
    for (const QString& source : sources)
        if (const fs::Failure failure =
                fs::moveNoReplace(source, QDir(backup).filePath(nameOf(source)));
            failure != fs::Failure::None)
            stayed.append({source, failure});
    if (stayed.isEmpty())
        return true;
    tell(f2,
         QStringLiteral("合并文件已保存，但以下原文件未能移入txtbak：\n") + failureLines(stayed));
    return false;
}

// The sources' bytes with their encodings; the name of the first source that cannot be read
// otherwise.
std::optional<QList<merging::Source>> readSources(Form2& f2, const QStringList& sources,
                                                  QString& unreadable) {
    QList<merging::Source> read;
    for (const QString& source : sources) {
        const std::optional<QByteArray> bytes = fs::readAll(source);
        if (!bytes) {
            unreadable = nameOf(source);
            return std::nullopt;
        }
        read.append({nameOf(source), *bytes,
                     codec::documentEncoding(
                         *bytes, document_file::chosenEncoding(f2.form1.shared.extra(), source))});
    }
    return read;
}

// The completion message; it names the sources whose text was converted, and those with
// bytes that stood for no character.
QString mergedNotice(const merging::Merged& merged) {
    QString notice = QStringLiteral("文本合并完毕,请继续阅读");
    if (!merged.converted.isEmpty()) {
        QStringList names;
        for (const QString& name : merged.converted)
            names.append(quoted(name));
        notice += QStringLiteral("\n\n合并后的文件是") + codec::name(merged.encoding.encoding) +
                  QStringLiteral("编码，以下文件已转换：\n") + names.join(u'\n');
    }
    return notice + replacedNotice(merged.replaced);
}

} // namespace

void MergeSave(Form2& f2) {
    if (f2.File1->isHidden())
        return; // web-page lists have no conversion behind them
    const QStringList sources = f2.File1->selectedPaths();
    if (sources.isEmpty())
        return;
    Dialogs::FileRequest request{QStringLiteral("保存"), QStringLiteral("文本文件(*.txt)"),
                                 QStringLiteral("*.txt"), f2.form1.shared.folder()};
    request.defaultSuffix = QStringLiteral("txt");
    const std::optional<QString> chosen = f2.form1.shared.platform.dialogs.saveFile(&f2, request);
    if (!chosen)
        return;
    const std::optional<QString> output = txtOutput(f2, *chosen);
    if (!output)
        return;
    for (const QString& source : sources)
        if (sameFile(source, *output)) {
            tell(f2, quoted(nameOf(source)) +
                         QStringLiteral("是要合并的文件之一，不能用作合并后的文件。"));
            return;
        }
    QString unreadable;
    const std::optional<QList<merging::Source>> read = readSources(f2, sources, unreadable);
    if (!read) {
        tell(f2,
             QStringLiteral("无法读取") + quoted(unreadable) + QStringLiteral("，文本未合并。"));
        return;
    }
    const merging::Merged merged = merging::join(*read);
    // The sources move only once the merged file is safely on disk.
    if (const fs::Failure failure = fs::writeFile(*output, merged.bytes);
        failure != fs::Failure::None) {
        tell(f2, QStringLiteral("文本未合并：") + failureText(failure) +
                     QStringLiteral("。原文件都未改动。"));
        return;
    }
    const bool complete = !f2.Check2->isChecked() || backUp(f2, sources);
    if (complete)
        done(f2, mergedNotice(merged));
    refresh(f2);
}

} // namespace text_ops
