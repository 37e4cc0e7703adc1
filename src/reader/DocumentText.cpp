#include "DocumentText.h"

#include "platform/FileSystem.h"
#include "platform/codec/Codec.h"
#include "platform/codec/Detect.h"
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

qsizetype markLength(codec::DocumentEncoding encoding) {
    return encoding.bom ? codec::byteOrderMark(encoding.encoding).size() : 0;
}

// The whole file, read and decoded a block at a time, each cut after a line feed where
// decoding starts afresh; what cannot be read ends it.
IndexedText readWhole(const QString& path, codec::DocumentEncoding encoding, bool trim) {
    QFile file(path);
    QString text;
    if (!file.open(QIODevice::ReadOnly))
        return IndexedText();
    text.reserve(file.size()); // pages not yet written take no memory
    file.skip(markLength(encoding));
    QByteArray pending;
    for (;;) {
        const QByteArray block = file.read(kBlockBytes);
        pending += block;
        const bool end = block.isEmpty();
        const qsizetype cut =
            end ? pending.size() : codec::afterLastLineFeed(encoding.encoding, pending);
        text += codec::decode(encoding.encoding, QByteArrayView(pending).first(cut));
        pending.remove(0, cut);
        if (end)
            break;
    }
    return IndexedText(trimmedIf(std::move(text), trim));
}

// Shows the head of a large file and reads the rest in the background; nullopt when the
// file has no line feed near its start to cut the head at. Its encoding is told by its head.
std::optional<codec::DocumentEncoding>
openLarge(const QString& path, qint64 size, std::optional<codec::Encoding> chosen, bool trim,
          const std::function<DocumentView*(qint64)>& viewFor) {
    QFile file(path);
    const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(kHeadBytes) : QByteArray();
    const codec::DocumentEncoding encoding = codec::documentEncoding(start, chosen);
    const QByteArrayView head = QByteArrayView(start).sliced(markLength(encoding));
    const qsizetype cut = codec::afterLastLineFeed(encoding.encoding, head);
    if (cut == 0)
        return std::nullopt;
    viewFor(size)->setText(
        IndexedText(trimmedIf(codec::decode(encoding.encoding, head.first(cut)), trim)),
        QtConcurrent::run([path, encoding, trim] { return readWhole(path, encoding, trim); }));
    return encoding;
}

} // namespace

codec::DocumentEncoding open(const QString& path, std::optional<codec::Encoding> chosen, bool trim,
                             const std::function<DocumentView*(qint64)>& viewFor) {
    const bool folder = fs::isFolder(path);
    if (const qint64 size = folder ? 0 : fs::size(path).value_or(0);
        size > kReadAtOnce && fs::isRegularFile(path))
        if (const std::optional<codec::DocumentEncoding> encoding =
                openLarge(path, size, chosen, trim, viewFor))
            return *encoding;
    const QByteArray bytes = folder ? QByteArray() : fs::readAll(path).value_or(QByteArray());
    const codec::DocumentEncoding encoding = codec::documentEncoding(bytes, chosen);
    viewFor(bytes.size())
        ->setText(trimmedIf(
            codec::decode(encoding.encoding, QByteArrayView(bytes).sliced(markLength(encoding))),
            trim));
    return encoding;
}

bool looksBinary(const QString& path, std::optional<codec::Encoding> chosen) {
    const QByteArray start = fs::readStart(path, kHeadBytes).value_or(QByteArray());
    return codec::looksBinary(codec::decodeDocument(start, chosen).text);
}

} // namespace document_text
