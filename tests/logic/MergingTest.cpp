/*
 * Checks merging::join, which joins several Sources (a name, raw bytes and their DocumentEncoding)
 * into one Merged result. The output is in the first source's encoding, unless that encoding
 * cannot hold a converted text; then it falls back to codec::kHoldsEverything. Merged lists the
 * sources that were converted. For each source with bytes that could not be decoded, it gives the
 * name and how many replacement characters were written.
 */
#include "text_manager/Merging.h"

#include "platform/codec/Codec.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

using codec::Encoding;

// The bytes come from codec::encodeDocument, so they start with a byte order mark when bom is
// true.
merging::Source source(const char* name, const QString& text, Encoding encoding, bool bom) {
    return {QString::fromUtf8(name), codec::encodeDocument(text, {encoding, bom}), {encoding, bom}};
}

// Sources 1 and 2 each carry a mark, yet only the first one stays, at the very start. Matching
// encodings are not reported as converted.
TEST(Merging, SourcesInOneEncodingJoinAsTheyAreWithOneByteOrderMark) {
    const merging::Merged merged =
        merging::join({source("1.txt", QStringLiteral("第一章\r\n"), Encoding::Utf8, true),
                       source("2.txt", QStringLiteral("第二章\r\n"), Encoding::Utf8, true),
                       source("3.txt", QStringLiteral("第三章"), Encoding::Utf8, false)});
    EXPECT_EQ(merged.bytes, codec::encodeDocument(QStringLiteral("第一章\r\n第二章\r\n第三章"),
                                                  {Encoding::Utf8, true}));
    EXPECT_EQ(merged.encoding, (codec::DocumentEncoding{Encoding::Utf8, true}));
    EXPECT_TRUE(merged.converted.isEmpty());
}

// Sources 2 and 4 differ from the first's encoding, so they are re-encoded and named. Source 3
// shares it and passes as it is.
TEST(Merging, SourcesInAnotherEncodingAreConvertedToTheFirstsAndNamed) {
    const merging::Merged merged =
        merging::join({source("1.txt", QStringLiteral("第一章\r\n"), Encoding::Gb18030, false),
                       source("2.txt", QStringLiteral("第二章\r\n"), Encoding::Utf16Le, true),
                       source("3.txt", QStringLiteral("第三章\r\n"), Encoding::Gb18030, false),
                       source("4.txt", QStringLiteral("第四章\r\n"), Encoding::Utf8, false)});
    EXPECT_EQ(merged.bytes,
              codec::encode(Encoding::Gb18030,
                            QStringLiteral("第一章\r\n第二章\r\n第三章\r\n第四章\r\n")));
    EXPECT_EQ(merged.converted, (QStringList{QStringLiteral("2.txt"), QStringLiteral("4.txt")}));
}

// The second text holds characters Big5 cannot hold, so the whole output becomes UTF-8 with no
// mark. Sources 1 and 2 are then both listed as converted, while 3 is not.
TEST(Merging, AnEncodingThatCannotHoldAConvertedTextGivesWayToUtf8) {
    const merging::Merged merged =
        merging::join({source("1.txt", QStringLiteral("第一章 青燈\r\n"), Encoding::Big5, false),
                       source("2.txt", QStringLiteral("第二章 这里\r\n"), Encoding::Gb18030, false),
                       source("3.txt", QStringLiteral("第三章\r\n"), Encoding::Utf8, true)});
    EXPECT_EQ(merged.bytes, QStringLiteral("第一章 青燈\r\n第二章 这里\r\n第三章\r\n").toUtf8());
    EXPECT_EQ(merged.encoding, codec::kHoldsEverything);
    EXPECT_EQ(merged.converted, (QStringList{QStringLiteral("1.txt"), QStringLiteral("2.txt")}));
}

// Read strictly: nullopt where the bytes are not valid in the encoding.
std::optional<QString> strictly(QStringDecoder::Encoding encoding, QByteArrayView bytes) {
    // Stateless keeps no partial sequence between calls, so a cut sequence at the end also sets
    // hasError.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The output is UTF-16LE, like the first source. The GBK lead byte on its own becomes one U+FFFD.
// Chapter 3 loses its mark and the last byte of "\n", and that half unit becomes U+FFFD. Both
// sources are reported in order.
TEST(Merging, BytesThatReadAsNothingAreKeptOnlyInTheirOwnEncodingAndCountedWhereReplaced) {
    // The GBK chapter ends in the first byte of a character; the UTF-16 one in half a unit.
    QByteArray cutGbk = codec::encode(Encoding::Gb18030, QStringLiteral("第二章 残\r\n"));
    cutGbk += '\xB2';
    merging::Source cutUtf16 =
        source("3.txt", QStringLiteral("第三章\r\n"), Encoding::Utf16Le, true);
    cutUtf16.bytes.chop(1);
    const merging::Merged merged =
        merging::join({source("1.txt", QStringLiteral("第一章\r\n"), Encoding::Utf16Le, true),
                       {QStringLiteral("2.txt"), cutGbk, {Encoding::Gb18030, false}},
                       cutUtf16,
                       source("4.txt", QStringLiteral("第四章\r\n"), Encoding::Utf16Le, false)});
    const std::optional<QString> text = strictly(QStringDecoder::Utf16LE, merged.bytes);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QStringLiteral("第一章\r\n第二章 残\r\n\uFFFD第三章\r\uFFFD第四章\r\n"));
    ASSERT_EQ(merged.replaced.size(), 2);
    EXPECT_EQ(merged.replaced[0].name, QStringLiteral("2.txt"));
    EXPECT_EQ(merged.replaced[0].count, 1);
    EXPECT_EQ(merged.replaced[1].name, QStringLiteral("3.txt"));

    // Kept where the output is the source's own encoding.
    const QByteArray bad = QByteArray("\xA4\x40\xFF\r\n");
    const merging::Merged same =
        merging::join({{QStringLiteral("1.txt"), bad, {Encoding::Big5, false}},
                       {QStringLiteral("2.txt"), bad, {Encoding::Big5, false}}});
    EXPECT_EQ(same.bytes, bad + bad);
    EXPECT_TRUE(same.replaced.isEmpty());
}

// The two appended bytes do not decode as Big5. Converted into UTF-8 they become two U+FFFD, so
// the output stays strictly valid UTF-8 and the count is 2.
TEST(Merging, ABig5ChapterMergedIntoUtf8IsValidUtf8) {
    const QByteArray big5 =
        codec::encode(Encoding::Big5, QStringLiteral("第二章 青燈\r\n")) + "\x81\xA4";
    const merging::Merged merged =
        merging::join({source("1.txt", QStringLiteral("第一章\r\n"), Encoding::Utf8, false),
                       {QStringLiteral("2.txt"), big5, {Encoding::Big5, false}}});
    const std::optional<QString> text = strictly(QStringDecoder::Utf8, merged.bytes);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QStringLiteral("第一章\r\n第二章 青燈\r\n\uFFFD\uFFFD"));
    ASSERT_EQ(merged.replaced.size(), 1);
    EXPECT_EQ(merged.replaced[0].count, 2);
}

} // namespace
