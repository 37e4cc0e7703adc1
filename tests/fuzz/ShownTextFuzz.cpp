// Fuzz target: a text of line ends, blanks and characters shown through every step (a stand-in
// conversion that changes lengths, empty lines pressed, paragraphs indented), whole and in
// pieces; the map must hold its invariants and the pieces must make the same text.
#include "FuzzInput.h"
#include "view/ShownText.h"

#include <cstdlib>

namespace {

// Pieces that stress the steps: line ends of every kind, blanks, a surrogate pair, letters the
// stand-in conversion changes.
const char16_t* const kPieces[] = {u"\r",  u"\n", u"\r\n", u"\u2029", u" ",  u"\u3000",
                                   u"\t",  u"中", u"\U0001F600", u"ab", u"c", u"d"};

// "ab" becomes one character, "c" two, the rest stays: lengths change both ways.
shown_text::Converted standIn(QStringView text) {
    shown_text::Converted converted;
    OffsetMap map;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.sliced(i).startsWith(u"ab")) {
            converted.text += u'X';
            map.replace(2, 1);
            ++i;
        } else if (text[i] == u'c') {
            converted.text += u"YZ";
            map.replace(1, 2);
        } else {
            converted.text += text[i];
            map.keep(1);
        }
    }
    converted.steps.push_back(map);
    return converted;
}

void check(bool holds) {
    if (!holds)
        std::abort();
}

// Every offset maps into the other text, in order, the starts on each other; mapped there and
// back it lands where it shows the same.
void checkMap(const QString& text, const shown_text::Shown& shown) {
    const shown_text::Map& map = shown.map;
    check(map.fileLength() == text.size() && map.shownLength() == shown.text.size());
    check(map.toShown(0) == 0 && map.toFile(0) == 0);
    qsizetype before = 0;
    for (qsizetype f = 0; f <= text.size(); ++f) {
        const qsizetype s = map.toShown(f);
        check(s >= before && s <= shown.text.size());
        check(map.toShown(map.toFile(s)) == s);
        before = s;
    }
    before = 0;
    for (qsizetype s = 0; s <= shown.text.size(); ++s) {
        const qsizetype f = map.toFile(s);
        check(f >= before && f <= text.size());
        check(map.toFile(map.toShown(f)) == f);
        before = f;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const uint8_t flags = in.next();
    shown_text::Options options;
    if (flags & 1)
        options.convert = standIn;
    options.pressBlankLines = flags & 2;
    options.indent = flags & 4;
    const qsizetype pieceSize = 1 + qsizetype(in.next() % 16);
    QString text;
    while (!in.empty() && text.size() < 4096)
        text += QString::fromUtf16(kPieces[in.next() % std::size(kPieces)]);

    const shown_text::Shown whole = shown_text::make(text, options);
    checkMap(text, whole);
    // Made in pieces, as a large book is, it is the same text with the same map.
    shown_text::Shown pieces;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = shown_text::pieceEnd(text, at, pieceSize);
        check(end > at && end <= text.size());
        const shown_text::Shown piece = shown_text::make(QStringView(text).sliced(at, end - at), options);
        pieces.text += piece.text;
        pieces.map.append(piece.map);
        at = end;
    }
    check(pieces.text == whole.text);
    if (!text.isEmpty())
        for (qsizetype f = 0; f <= text.size(); ++f)
            check(pieces.map.toShown(f) == whole.map.toShown(f));
    return 0;
}
