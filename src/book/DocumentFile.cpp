// Reading and safely writing document files, the encoding chosen per file, and backup names.
#include "DocumentFile.h"

#include "platform/FileSystem.h"
#include "shell/ExtraSettings.h"

namespace document_file {
namespace {

const QString kEncodingsGroup = QStringLiteral("encodings");

// Empty, or ending with a line break: blanks after it (left out of the view when the text
// was read) start no line.
bool closed(QStringView text) {
    while (text.endsWith(u' '))
        text.chop(1);
    return text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r');
}

} // namespace

std::optional<codec::Encoding> chosenEncoding(const ExtraSettings& settings, const QString& path) {
    return codec::fromName(
        settings.value(ExtraSettings::fileKey(kEncodingsGroup, path)).toString());
}

void chooseEncoding(ExtraSettings& settings, const QString& path, codec::Encoding encoding) {
    settings.setValue(ExtraSettings::fileKey(kEncodingsGroup, path), codec::name(encoding));
}

std::optional<Written> write(const QString& path, const QString& text,
                             codec::DocumentEncoding encoding, bool closeLastLine,
                             const QString& codesFrom) {
    if (path.isEmpty())
        return std::nullopt;
    QString whole = !closeLastLine || closed(text) ? text : text + QStringLiteral("\r\n");
    bool held = true;
    // The file replaced holds the codes an unchanged text was read from.
    const QString previousPath = codesFrom.isEmpty() ? path : codesFrom;
    const QByteArray previous =
        codec::hasSecondCodes(encoding.encoding) && fs::isRegularFile(previousPath)
            ? fs::readAll(previousPath).value_or(QByteArray())
            : QByteArray();
    const qsizetype mark = encoding.bom ? codec::byteOrderMark(encoding.encoding).size() : 0;
    QByteArray bytes = codec::encodeDocumentOver(
        whole, encoding, QByteArrayView(previous).sliced(std::min(mark, previous.size())), &held);
    qsizetype replaced = 0;
    if (!held) {
        encoding = codec::kHoldsEverything;
        replaced = codec::replaceCarriedBytes(whole);
        bytes = codec::encodeDocument(whole, encoding);
    }
    if (!fs::writeAll(path, bytes))
        return std::nullopt;
    return Written{encoding, replaced};
}

std::optional<QString> backupPath(const QString& document) {
    if (!document.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) || document.size() <= 4)
        return std::nullopt;
    return document.chopped(2);
}

} // namespace document_file
