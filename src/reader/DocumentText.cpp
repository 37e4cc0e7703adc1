#include "DocumentText.h"

#include "platform/AnsiCodec.h"
#include "platform/FileSystem.h"
#include "platform/controls/DocumentView.h"
#include "shell/Rules.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

namespace document_text {
namespace {

constexpr qint64 kReadAtOnce = 2 << 20;  // bytes; below this the wait goes unnoticed
constexpr qint64 kHeadBytes = 256 << 10; // more than a screen of any novel
constexpr qint64 kBlockBytes = 4 << 20;

QString trimmedIf(QString text, bool trim) {
    return trim ? rules::trimBlanks(std::move(text)) : text;
}

// Decoding starts afresh after a line feed: no multi-byte character spans one, so text
// decoded in pieces cut there is the text decoded whole.
qsizetype afterLastLineFeed(QByteArrayView bytes) {
    return bytes.lastIndexOf('\n') + 1;
}

// The whole file, read and decoded a block at a time; what cannot be read ends it.
IndexedText readWhole(const QString& path, bool trim) {
    QFile file(path);
    QString text;
    if (!file.open(QIODevice::ReadOnly))
        return IndexedText();
    text.reserve(file.size()); // pages not yet written take no memory
    QByteArray pending;
    for (;;) {
        const QByteArray block = file.read(kBlockBytes);
        pending += block;
        const bool end = block.isEmpty();
        const qsizetype cut = end ? pending.size() : afterLastLineFeed(pending);
        text += ansi::decode(QByteArrayView(pending).first(cut));
        pending.remove(0, cut);
        if (end)
            break;
    }
    return IndexedText(trimmedIf(std::move(text), trim));
}

// Shows the head of a large file and reads the rest in the background; false when the
// file has no line feed near its start to cut the head at.
bool openLarge(DocumentView& view, const QString& path, bool trim) {
    QFile file(path);
    const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(kHeadBytes) : QByteArray();
    const qsizetype cut = afterLastLineFeed(start);
    if (cut == 0)
        return false;
    view.setText(IndexedText(trimmedIf(ansi::decode(QByteArrayView(start).first(cut)), trim)),
                 QtConcurrent::run([path, trim] { return readWhole(path, trim); }));
    return true;
}

} // namespace

void open(const QString& path, bool trim, const std::function<DocumentView*(qint64)>& viewFor) {
    const bool folder = fs::isFolder(path);
    if (const qint64 size = folder ? 0 : fs::size(path).value_or(0);
        size > kReadAtOnce && fs::isRegularFile(path) && openLarge(*viewFor(size), path, trim))
        return;
    const QByteArray bytes = folder ? QByteArray() : fs::readAll(path).value_or(QByteArray());
    viewFor(bytes.size())->setText(trimmedIf(ansi::decode(bytes), trim));
}

} // namespace document_text
