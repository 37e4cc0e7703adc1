/*
 * Tests shown_text::make, which builds the displayed text from a file's text along with a Map
 * between file and shown offsets. Options carry a conversion function and two switches: the first
 * presses runs of empty lines to one, the second starts each paragraph with two U+3000. A
 * conversion returns its text and one OffsetMap per step. make chains those with its own edits so
 * toShown and toFile stay in order and round-trip. Long texts made in pieces cut at pieceEnd, with
 * maps joined by append, must equal the text made whole.
 */
#include "view/ScriptConversion.h"
#include "view/ShownText.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

using shown_text::Options;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A stand-in for a script conversion that changes lengths: "ab" becomes "X", "c" becomes "YZ",
// "d" becomes "e"; a second step turns "X" into "" (dropped).
shown_text::Converted fakeConvert(QStringView text) {
    // Converted holds the final text and the steps; only the second pass writes converted.text.
    shown_text::Converted converted;
    OffsetMap first;
    QString once;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.sliced(i).startsWith(u"ab")) {
            once += u'X';
            // replace(2, 1) records two input characters becoming one output character. The ++i
            // skips the second of them.
            first.replace(2, 1);
            ++i;
        } else if (text[i] == u'c') {
            once += u"YZ";
            // One input character becomes two output characters.
            first.replace(1, 2);
        } else {
            once += text[i] == u'd' ? QChar(u'e') : text[i];
            // "d"→"e" keeps the length, so it is recorded as a keep like any unchanged character.
            first.keep(1);
        }
    }
    OffsetMap second;
    for (QChar c : once) {
        if (c == u'X') {
            // replace(1, 0) drops the character, so every place inside it maps to one shown
            // offset.
            second.replace(1, 0);
        } else {
            converted.text += c;
            second.keep(1);
        }
    }
    // Steps are listed in the order they were applied, and the map must compose them first to
    // last.
    converted.steps = {first, second};
    return converted;
}

// The conversion is on, empty lines are pressed and paragraphs are indented, so every kind of edit
// is in the map.
const Options kEverything{fakeConvert, true, true};

TEST(ShownText, EmptyLinesPressedToOne) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"\n\n\n", "\n"},
        {"a\n\n\n\nb", "a\n\nb"},
        {"a\r\n\r\n \r\n\u3000\t\r\nb", "a\r\n\r\nb"},
        {"a\n\nb\n\n", "a\n\nb\n\n"},
        {"a\n\n\n  ", "a\n\n"},
        {"a\r\rb", "a\r\rb"},
        {"a\u2029\u2029\u2029b", "a\u2029\u2029b"},
        {"no break at the end", "no break at the end"},
    };
    // Lines holding only spaces, tabs or U+3000 count as empty. A run keeps one empty line with
    // the first line's break, so "a\n\n\n\nb" gives "a\n\nb" and "a\n\n\n  " gives "a\n\n".
    for (const auto& c : cases)
        EXPECT_EQ(shown_text::make(u(c.text), {{}, true, false}).text, u(c.shown)) << c.text;
}

TEST(ShownText, ParagraphsStartWithTwoFullWidthBlanks) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"a\nb", "\u3000\u3000a\n\u3000\u3000b"},
        {"  \t\u3000a", "\u3000\u3000a"},
        {"\u3000\u3000a", "\u3000\u3000a"},
        {"\u3000a\r\n\r\n  \r\nb", "\u3000\u3000a\r\n\r\n  \r\n\u3000\u3000b"},
        {"a\n", "\u3000\u3000a\n"},
        {"\U00020000x", "\u3000\u3000\U00020000x"},
    };
    // Any leading blanks become exactly two U+3000. Lines of blanks only get no indent, as the "
    // \r\n" line shows, and a surrogate pair at a paragraph start is kept whole.
    for (const auto& c : cases)
        EXPECT_EQ(shown_text::make(u(c.text), {{}, false, true}).text, u(c.shown)) << c.text;
}

// Every offset maps into the other text, in order, the starts on each other; an offset mapped
// there and back lands where it shows the same (a place inside a replaced piece, on its start).
void expectMapHolds(const QString& text, const shown_text::Shown& shown) {
    const shown_text::Map& map = shown.map;
    EXPECT_EQ(map.fileLength(), text.size());
    EXPECT_EQ(map.shownLength(), shown.text.size());
    EXPECT_EQ(map.toShown(0), 0);
    EXPECT_EQ(map.toFile(0), 0);
    qsizetype before = 0;
    // Both loops include the end offset, so the place one past the last character must map too.
    for (qsizetype f = 0; f <= text.size(); ++f) {
        const qsizetype s = map.toShown(f);
        ASSERT_GE(s, before) << text.toStdString() << " at " << f;
        ASSERT_LE(s, shown.text.size());
        before = s;
        // Only offsets that are images of the other side are round-tripped. A file place inside a
        // replaced piece maps to its start and cannot come back to itself.
        EXPECT_EQ(map.toShown(map.toFile(s)), s) << text.toStdString() << " at " << f;
    }
    before = 0;
    for (qsizetype s = 0; s <= shown.text.size(); ++s) {
        const qsizetype f = map.toFile(s);
        ASSERT_GE(f, before) << text.toStdString() << " at " << s;
        ASSERT_LE(f, text.size());
        before = f;
        EXPECT_EQ(map.toFile(map.toShown(f)), f) << text.toStdString() << " at " << s;
    }
}

TEST(ShownText, OffsetsMapBothWaysThroughEveryStep) {
    const char* const texts[] = {
        "",
        "\n\n\n",
        "  abc\r\n\r\n\r\n  dcab\r\n",
        "ab\n\n\n\nab",
        "x\u2029\u2029\u2029  c",
        "\U00020000c\n\n\n\U00020001",
        "last paragraph without a break: abcd",
    };
    for (const char* t : texts) {
        const QString text = u(t);
        // Each text is made three ways: with everything, with pressing alone, and with no edits,
        // which must give an identity map.
        expectMapHolds(text, shown_text::make(text, kEverything));
        expectMapHolds(text, shown_text::make(text, {{}, true, false}));
        expectMapHolds(text, shown_text::make(text, {}));
    }
}

TEST(ShownText, PlacesInTheTextLandOnTheSameCharacters) {
    const QString text = u("  第一章 ab\r\n\r\n\r\n\r\n正文d，c。\r\n\u3000\u3000尾");
    const shown_text::Shown shown = shown_text::make(text, kEverything);
    // "ab" becomes X and then nothing, leaving "第一章 ". d→e, c→YZ, four empty lines press to one,
    // the two leading spaces become U+3000, and the existing U+3000 pair stays.
    EXPECT_EQ(shown.text, u("\u3000\u3000第一章 \r\n\r\n\u3000\u3000正文e，YZ。\r\n\u3000\u3000尾"));
    for (const char* piece : {"第一章", "正文", "，", "。", "尾"}) {
        const qsizetype f = text.indexOf(u(piece));
        const qsizetype s = shown.map.toShown(f);
        EXPECT_EQ(shown.text.mid(s, u(piece).size()), u(piece)) << piece;
        EXPECT_EQ(shown.map.toFile(s), f) << piece;
    }
    // A place inside what was replaced goes to where the replacement starts.
    EXPECT_EQ(shown.map.toShown(text.indexOf(u'b')), shown.text.indexOf(u' ') + 1);
    // The second shown character of "YZ" still maps back to the single "c" it came from.
    EXPECT_EQ(shown.map.toFile(shown.text.indexOf(u'Z')), text.indexOf(u'c'));
    EXPECT_EQ(shown.map.toShown(0), 0);
    EXPECT_EQ(shown.map.toShown(text.size()), shown.text.size());
}

TEST(ShownText, TextMadeInPiecesIsTheTextMadeWhole) {
    QString text;
    for (int i = 0; i < 300; ++i)
        text += i % 7 == 0 ? u("\r\n\r\n\r\n") : u("  abcd 第\U00020000章\n");
    const shown_text::Shown whole = shown_text::make(text, kEverything);
    shown_text::Shown pieces;
    for (qsizetype at = 0; at < text.size();) {
        // pieceEnd must always move forward, or the loop would never end.
        const qsizetype end = shown_text::pieceEnd(text, at, 100);
        ASSERT_GT(end, at);
        const shown_text::Shown piece = shown_text::make(QStringView(text).sliced(at, end - at), kEverything);
        pieces.text += piece.text;
        // Each piece's map is made from offsets 0 within its slice. After appending, the combined
        // map must agree with the whole text's map at every sampled offset.
        pieces.map.append(piece.map);
        at = end;
    }
    EXPECT_EQ(pieces.text, whole.text);
    for (qsizetype f = 0; f <= text.size(); f += 7)
        EXPECT_EQ(pieces.map.toShown(f), whole.map.toShown(f)) << f;
    for (qsizetype s = 0; s <= whole.text.size(); s += 5)
        EXPECT_EQ(pieces.map.toFile(s), whole.map.toFile(s)) << s;
}

TEST(ShownText, PiecesEndAfterALineEndBeforeText) {
    const QString text = u("ab\r\n\r\n  c\r\nd\n");
    // With a limit of 1 the end cannot come right after "ab\r\n", because an empty line follows.
    // Nor after the next break, because spaces follow. The first line end followed by text is the
    // one before "d".
    EXPECT_EQ(shown_text::pieceEnd(text, 0, 1), text.indexOf(u'd'));
    EXPECT_EQ(shown_text::pieceEnd(text, 0, 100), text.size());
    // Empty text gives an end equal to the start.
    EXPECT_EQ(shown_text::pieceEnd(u(""), 0, 1), 0);
}

TEST(ScriptConversion, TraditionalAndSimplifiedWithPhrasesAndMapsThatHold) {
    using script_conversion::Region;
    using script_conversion::Target;
    const struct {
        Target target;
        Region region;
        const char* text;
        const char* shown;
    } cases[] = {
        {Target::Simplified, Region::Common, "第一章 開始\r\n他們說：「這個軟體」。", "第一章 开始\r\n他们说：「这个软体」。"},
        {Target::Simplified, Region::Taiwan, "滑鼠和軟體", "滑鼠和软体"},
        {Target::Traditional, Region::Common, "头发和发展\n", "頭髮和發展\n"},
        {Target::Traditional, Region::Taiwan, "里面", "裡面"},
        {Target::Traditional, Region::HongKong, "着", "着"},
        {Target::Simplified, Region::Common, "\U00020000們", "\U00020000们"},
    };
    for (const auto& c : cases) {
        QString why;
        // On failure, load leaves a reason in why, which the assertion prints.
        const std::optional<shown_text::Convert> convert = script_conversion::load(c.target, c.region, &why);
        ASSERT_TRUE(convert) << why.toStdString();
        const QString text = u(c.text);
        // Only the conversion runs here. The U+20000 case checks that a surrogate pair before a
        // converted character keeps the map in step.
        const shown_text::Shown shown = shown_text::make(text, {*convert, false, false});
        EXPECT_EQ(shown.text, u(c.shown)) << c.text;
        expectMapHolds(text, shown);
    }
}

} // namespace
