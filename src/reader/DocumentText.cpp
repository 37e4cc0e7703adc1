// Reading a file into a view, a large one block by block off the UI thread, its ends kept.
#include "DocumentText.h"

#include "book/DocumentFile.h"
#include "platform/codec/Codec.h"
#include "platform/codec/Detect.h"
#include "platform/FileSystem.h"
#include "shell/Rules.h"
#include "view/DocumentView.h"

#include <QFile>

#include <cstring>

namespace document_text {
namespace {

constexpr qint64 kHeadBytes = 256 << 10; // more than a screen of any novel
// A longer file shows its head first and reads the rest once that is on screen: read whole, a
// novel of a few MiB would hold back the first page (and the start of the program) by 25 ms
// and more.
constexpr qint64 kReadAtOnce = kHeadBytes;
// A few pieces of this size wait beside the text at most, and their storage is reused.
constexpr qint64 kBlockBytes = 1 << 20;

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

// Whether a text's last line, blanks after it aside, has no line break.
bool lastLineOpen(QStringView text) {
    text.chop(blanksAtEnd(text));
    return !text.isEmpty() && !text.endsWith(u'\n') && !text.endsWith(u'\r');
}

// How a large file ends, told by its last bytes: the blanks its text ends with, and whether
// a line break comes before them. In every encoding the bytes of a blank or a line break are
// never part of a longer character.
DocumentView::FileEnds fileEnds(QFile& file, codec::DocumentEncoding encoding) {
    DocumentView::FileEnds ends;
    const QByteArray blank = codec::encode(encoding.encoding, u" ");
    const qint64 body = file.size() - markLength(encoding);
    if (body % blank.size() != 0) {
        ends.lastLineOpen = true; // it ends with a byte carried as it is
        return ends;
    }
    const qint64 length = std::min<qint64>(body, kHeadBytes / blank.size() * blank.size());
    if (!file.seek(file.size() - length))
        return ends;
    const QByteArray end = file.read(length);
    qsizetype n = 0;
    while ((n + 1) * blank.size() <= end.size() &&
           end.sliced(end.size() - (n + 1) * blank.size(), blank.size()) == blank)
        ++n;
    ends.trailingBlanks = n;
    const QByteArrayView before = QByteArrayView(end).first(end.size() - n * blank.size());
    ends.lastLineOpen = !before.isEmpty() &&
                        !before.endsWith(codec::encode(encoding.encoding, u"\n")) &&
                        !before.endsWith(codec::encode(encoding.encoding, u"\r"));
    return ends;
}

// The file from byte `from` on, read and decoded a block at a time, each cut after a line feed
// where decoding starts afresh, handed on as it comes; false when it cannot be read to its
// end. The blanks the text ends with are left out when `trim`. The bytes go through one buffer,
// those after a block's last line feed moved to its start for the next: fresh memory for every
// block would cost more than reading it.
bool readRest(const QString& path, qint64 from, codec::DocumentEncoding encoding, bool trim,
              const DocumentView::More& more, const DocumentView::Spare& spare) {
    QFile file;
    if (!fs::openForReading(file, path) || !file.seek(from))
        return false;
    const double size = double(std::max<qint64>(1, file.size()));
    QByteArray buffer(kBlockBytes, Qt::Uninitialized);
    qsizetype carried = 0;
    for (;;) {
        if (carried == buffer.size()) // a line longer than a block
            buffer.resize(buffer.size() + kBlockBytes);
        const qint64 read = file.read(buffer.data() + carried, buffer.size() - carried);
        if (read < 0 || file.error() != QFileDevice::NoError)
            return false;
        const bool end = read == 0;
        const QByteArrayView bytes(buffer.constData(), carried + read);
        const qsizetype cut =
            end ? bytes.size() : codec::afterLastLineFeed(encoding.encoding, bytes);
        QString storage = spare();
        if (storage.capacity() < buffer.size()) { // room for any block: it is never given up
            storage.truncate(0);
            storage.reserve(buffer.size());
        }
        QString piece = codec::decode(encoding.encoding, bytes.first(cut), nullptr, &storage);
        carried = bytes.size() - cut;
        std::memmove(buffer.data(), buffer.constData() + cut, size_t(carried));
        if (end && trim)
            piece.chop(blanksAtEnd(piece));
        if (!more(IndexedText(std::move(piece)), double(file.pos()) / size) || end)
            return true;
    }
}

// Shows the head of a large file and reads the rest in the background; false when the file
// has no line feed near its start to cut the head at.
bool openLarge(const QString& path, const FileStart& start, bool trim,
               const std::function<DocumentView*(qint64)>& viewFor) {
    const codec::DocumentEncoding encoding = start.encoding;
    const QByteArrayView head = QByteArrayView(start.bytes).sliced(markLength(encoding));
    const qsizetype cut = codec::afterLastLineFeed(encoding.encoding, head);
    if (cut == 0)
        return false;
    QFile file;
    if (!fs::openForReading(file, path))
        return false;
    const QString shown = codec::decode(encoding.encoding, head.first(cut));
    const qsizetype leading = blanksAtStart(shown); // the head ends with a line feed
    DocumentView* view = viewFor(file.size());
    const qint64 rest = markLength(encoding) + cut;
    view->setText(
        IndexedText(trimmedIf(shown, trim)),
        [path, rest, encoding, trim](const DocumentView::More& more,
                                     const DocumentView::Spare& spare) {
            return readRest(path, rest, encoding, trim, more, spare);
        },
        file.size());
    DocumentView::FileEnds ends = fileEnds(file, encoding);
    if (trim)
        ends.leadingBlanks = leading;
    else
        ends.trailingBlanks = 0; // shown
    view->setFileEnds(ends);
    return true;
}

} // namespace

QString whyNotReadable(const QString& path) {
    switch (fs::readFailure(path)) {
    case fs::Failure::None:
        return {};
    case fs::Failure::Missing:
        return QStringLiteral("文件不存在");
    case fs::Failure::NotAFile:
        return fs::isFolder(path) ? QStringLiteral("这是一个文件夹")
                                  : QStringLiteral("这不是普通文件（管道、设备等）");
    case fs::Failure::NoPermission:
        return QStringLiteral("没有读取权限");
    default:
        return QStringLiteral("读取出错");
    }
}

FileStart readStart(const QString& path, std::optional<codec::Encoding> chosen) {
    FileStart start;
    start.unreadable = fs::isFolder(path);
    if (!start.unreadable) {
        start.whole = !(fs::size(path).value_or(0) > kReadAtOnce && fs::isRegularFile(path));
        const std::optional<QByteArray> bytes =
            start.whole ? fs::readAll(path) : fs::readStart(path, kHeadBytes);
        start.unreadable = !bytes;
        start.bytes = bytes.value_or(QByteArray());
    }
    QFile file;
    if (!chosen && !start.whole && fs::openForReading(file, path)) {
        // A long English preface or one chapter in another encoding does not decide.
        const codec::Detection detection = codec::detectEncoding(
            codec::detectionSample(file.size(), [&file](qint64 offset, qint64 length) {
                return file.seek(offset) ? file.read(length) : QByteArray();
            }));
        chosen = detection.encoding;
        start.sure = detection.sure;
    }
    start.encoding = codec::documentEncoding(start.bytes, chosen, chosen ? nullptr : &start.sure);
    return start;
}

std::optional<codec::DocumentEncoding> open(const QString& path,
                                            std::optional<codec::Encoding> chosen, bool trim,
                                            const std::function<DocumentView*(qint64)>& viewFor) {
    return open(path, readStart(path, chosen), trim, viewFor);
}

std::optional<codec::DocumentEncoding> open(const QString& path, const FileStart& start,
                                            bool trim,
                                            const std::function<DocumentView*(qint64)>& viewFor) {
    if (start.unreadable)
        return std::nullopt;
    const codec::DocumentEncoding encoding = start.encoding;
    if (!start.whole && openLarge(path, start, trim, viewFor))
        return encoding;
    // The rare large file without a line feed near its start is read whole here.
    const std::optional<QByteArray> read = start.whole ? start.bytes : fs::readAll(path);
    if (!read)
        return std::nullopt;
    const QByteArray& bytes = *read;
    QString text =
        codec::decode(encoding.encoding, QByteArrayView(bytes).sliced(markLength(encoding)));
    DocumentView* view = viewFor(bytes.size());
    const bool open = lastLineOpen(text);
    if (!trim) {
        view->setText(text);
        view->setFileEnds({0, 0, open});
        return encoding;
    }
    const qsizetype leading = blanksAtStart(text);
    const qsizetype trailing = blanksAtEnd(QStringView(text).sliced(leading));
    view->setText(rules::trimBlanks(std::move(text)));
    view->setFileEnds({leading, trailing, open});
    return encoding;
}

bool looksBinary(const FileStart& start) {
    const QByteArrayView head =
        QByteArrayView(start.bytes).first(std::min<qsizetype>(start.bytes.size(), kHeadBytes));
    return codec::looksBinary(
        codec::decode(start.encoding.encoding, head.sliced(markLength(start.encoding))));
}

std::optional<document_file::Written> save(const QString& path, const DocumentView& view,
                                           codec::DocumentEncoding encoding) {
    return document_file::write(path, view.fileText(), encoding, !view.fileEnds().lastLineOpen);
}

} // namespace document_text
