#include "DocumentText.h"

#include "platform/AnsiCodec.h"
#include "platform/controls/DocumentView.h"
#include "shell/Rules.h"

#include <QtConcurrent/QtConcurrentRun>

namespace document_text {
namespace {

constexpr qsizetype kDecodedAtOnce = 2 << 20; // bytes; below this the wait goes unnoticed
constexpr qsizetype kHeadBytes = 256 << 10;   // more than a screen of any novel

QString decoded(QByteArrayView bytes, bool trim) {
    QString text = ansi::decode(bytes);
    return trim ? rules::trimBlanks(std::move(text)) : text;
}

} // namespace

void show(DocumentView& view, const QByteArray& bytes, bool trim) {
    if (bytes.size() <= kDecodedAtOnce)
        return view.setText(decoded(bytes, trim));
    // The head ends after a line feed: no multi-byte character is cut there, so the whole
    // text begins with exactly these characters.
    QString head = ansi::decode(QByteArrayView(bytes).first(kHeadBytes));
    const qsizetype lineFeed = head.lastIndexOf(u'\n');
    if (lineFeed < 0)
        return view.setText(decoded(bytes, trim));
    head.truncate(lineFeed + 1);
    view.setText(IndexedText(trim ? rules::trimBlanks(std::move(head)) : head),
                 QtConcurrent::run([bytes, trim] { return IndexedText(decoded(bytes, trim)); }));
}

} // namespace document_text
