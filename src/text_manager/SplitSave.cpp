// Splitting the selection into numbered files in a new folder of its name, asking when many.
#include "TextOperations.h"

#include "BrowserLists.h"
#include "Form2.h"
#include "OperationNotices.h"
#include "platform/codec/Codec.h"
#include "platform/FileSystem.h"
#include "shell/Messages.h"
#include "shell/Shared.h"
#include "Splitter.h"

#include <QDir>
#include <QLineEdit>

#include <algorithm>

namespace text_ops {
namespace {

constexpr qint64 kPartsWithoutAsking = 1000;

} // namespace

void SplitSave(Form2& f2) {
    const std::optional<int> length = splitter::partLength(f2.Text1->text());
    if (!length) {
        if (!f2.File1->selectedPaths().isEmpty())
            tell(f2,
                 QStringLiteral("“单文件字数”应是1到%1之间的整数。").arg(splitter::kLongestPart));
        return;
    }
    const std::optional<Collected> c = CollectSelectedText(f2, Mode::Split);
    if (!c)
        return;
    if (!c->unreadable.isEmpty()) {
        tell(f2, QStringLiteral("以下文件无法读取，文本未分割：\n") + c->unreadable.join(u'\n'));
        return;
    }
    if (*length > c->text.size())
        return; // shorter than one part
    const qint64 parts = splitter::partCount(c->text.size(), *length);
    if (parts > kPartsWithoutAsking &&
        !confirmed(f2, QStringLiteral("提醒"),
                   QStringLiteral("将分割成%1个文件，确实要继续么？").arg(parts)))
        return;
    const QString folder = QDir(f2.File1->path()).filePath(c->baseName);
    if (const fs::Failure failure = fs::makeFolder(folder); failure != fs::Failure::None) {
        tell(f2, QStringLiteral("无法建立文件夹") + quoted(c->baseName) + u'（' +
                     failureText(failure) + QStringLiteral("），文本未分割。"));
        return;
    }
    // The first file's encoding, unless a file in another one had characters it cannot hold.
    const codec::DocumentEncoding first = c->encodings.first();
    const bool oneEncoding =
        std::all_of(c->encodings.cbegin(), c->encodings.cend(),
                    [&](codec::DocumentEncoding e) { return e.encoding == first.encoding; });
    const codec::DocumentEncoding encoding =
        oneEncoding || codec::holds(first.encoding, c->text) ? first : codec::kHoldsEverything;
    QList<merging::Replaced> replaced;
    const QString text = textIn(*c, encoding.encoding, replaced);
    // Parts are copies of text the sources still hold: waiting for the disk after each one
    // would make thousands of parts take a minute.
    splitter::PartCutter cutter(text, *length);
    qint64 k = 0;
    for (QString body; cutter.next(body);) {
        ++k;
        const QString part = QString::number(k) + QStringLiteral(".txt");
        if (const fs::Failure failure =
                fs::writeFile(QDir(folder).filePath(part), splitter::partFileBytes(body, encoding),
                              fs::Flush::Later);
            failure != fs::Failure::None) {
            tell(f2, QStringLiteral("文本分割未完成：") + quoted(part) +
                         QStringLiteral("未能写入（") + failureText(failure) +
                         QStringLiteral("），已写入%1个文件，共%2个。").arg(k - 1).arg(parts));
            refresh(f2);
            return;
        }
    }
    done(f2, QStringLiteral("文本分割完毕,请继续阅读") + replacedNotice(replaced));
    f2.Dir1->setPath(folder);
    refresh(f2);
}

} // namespace text_ops
