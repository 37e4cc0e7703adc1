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

qsizetype blanksAtStart(QStringView text) {
    qsizetype n = 0;
    while (n < text.size() && text[n] == u' ')
        ++n;
    return n;
}

qsizetype blanksAtEnd(QStringView text) {
    qsizetype n = 0;
    while (n < text.size() && text[text.size() - 1 - n] == u' ')
        ++n;
    return n;
}

// The blanks a large file ends with, counted in its last bytes: in every encoding a blank's
// bytes are never part of a longer character, so these are its text's last blanks.
qsizetype blanksAtFileEnd(QFile& file, codec::DocumentEncoding encoding) {
    const QByteArray blank = codec::encode(encoding.encoding, u" ");
    const qint64 body = file.size() - markLength(encoding);
    if (body % blank.size() != 0)
        return 0; // it ends with a byte carried as it is
    const qint64 length = std::min<qint64>(body, kHeadBytes / blank.size() * blank.size());
    if (!file.seek(file.size() - length))
        return 0;
    const QByteArray end = file.read(length);
    qsizetype n = 0;
    while ((n + 1) * blank.size() <= end.size() &&
           end.sliced(end.size() - (n + 1) * blank.size(), blank.size()) == blank)
        ++n;
    return n;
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
    const QString shown = codec::decode(encoding.encoding, head.first(cut));
    const qsizetype leading = blanksAtStart(shown); // the head ends with a line feed
    DocumentView* view = viewFor(size);
    view->setText(IndexedText(trimmedIf(shown, trim)), QtConcurrent::run([path, encoding, trim] {
                      return readWhole(path, encoding, trim);
                  }));
    if (trim)
        view->setLeftOutBlanks(leading, blanksAtFileEnd(file, encoding));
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
    QString text =
        codec::decode(encoding.encoding, QByteArrayView(bytes).sliced(markLength(encoding)));
    DocumentView* view = viewFor(bytes.size());
    if (!trim) {
        view->setText(text);
        return encoding;
    }
    const qsizetype leading = blanksAtStart(text);
    const qsizetype trailing = blanksAtEnd(QStringView(text).sliced(leading));
    view->setText(rules::trimBlanks(std::move(text)));
    view->setLeftOutBlanks(leading, trailing);
    return encoding;
}

bool looksBinary(const QString& path, std::optional<codec::Encoding> chosen) {
    const QByteArray start = fs::readStart(path, kHeadBytes).value_or(QByteArray());
    return codec::looksBinary(codec::decodeDocument(start, chosen).text);
}

} // namespace document_text
