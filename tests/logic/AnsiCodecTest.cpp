#include "platform/AnsiCodec.h"

#include <QList>
#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

TEST(AnsiCodec, DecodesAndEncodesChineseAndAstralCharacters) {
    const QByteArray gb =
        bytes({0xC7, 0xE0, 0xB5, 0xC6, 0xB8, 0xF3, 'a', 0x94, 0x39, 0xFC, 0x36, 0xA2, 0xE3});
    const QString text = QString::fromUtf8("青灯阁a😀€");
    EXPECT_EQ(ansi::decode(gb), text);
    EXPECT_EQ(ansi::encode(text), gb);
}

TEST(AnsiCodec, InvalidBytesSurviveDecodeAndEncode) {
    const QList<QByteArray> cases = {
        bytes({0x80}),                   // not a GB18030 byte
        bytes({0xFF, 'x', 0xFF}),        // 0xFF never is
        bytes({'a', 0xC7}),              // a lead byte cut off at the end
        bytes({0xC7, 0x7F, 0xC7, 0xE0}), // a lead byte before a byte that cannot follow it
        bytes({0x81, 0x30, 0x81}),       // a four-byte sequence cut short
        bytes({0x00, 0x0D, 0x0A, 0x1A}), // control bytes are text as well
    };
    for (const QByteArray& in : cases) {
        const QString text = ansi::decode(in);
        EXPECT_EQ(ansi::encode(text), in) << in.toHex().constData();
    }
}

TEST(AnsiCodec, EveryTwoByteSequenceRoundTrips) {
    QByteArray all;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFF; ++trail)
            all.append(static_cast<char>(lead)).append(static_cast<char>(trail));
    EXPECT_EQ(ansi::encode(ansi::decode(all)), all);
}

TEST(AnsiCodec, EveryFourByteSequenceThatDecodesComesBackAsItWas) {
    // Each sequence on its own: one that decodes is one character and encodes back to its
    // four bytes; one that does not is carried byte by byte and still comes back.
    int characters = 0;
    QByteArray seq(4, '\0');
    for (int b1 = 0x81; b1 <= 0xFE; ++b1)
        for (int b2 = 0x30; b2 <= 0x39; ++b2)
            for (int b3 = 0x81; b3 <= 0xFE; ++b3)
                for (int b4 = 0x30; b4 <= 0x39; ++b4) {
                    seq[0] = char(b1), seq[1] = char(b2), seq[2] = char(b3), seq[3] = char(b4);
                    const QString text = ansi::decode(seq);
                    const bool character =
                        text.size() == 1 || (text.size() == 2 && text[0].isHighSurrogate());
                    characters += character;
                    if (ansi::encode(text) != seq)
                        ADD_FAILURE() << seq.toHex(' ').constData();
                }
    // BMP codes 81 30 81 30 to 84 31 A4 39 less the 18 the system leaves unmapped and the
    // two carried noncharacters, and every astral code 90 30 81 30 to E3 32 9A 35.
    EXPECT_EQ(characters, 39420 - 18 - 2 + 0x100000);
}

TEST(AnsiCodec, CodesTheSystemConverterMapsToOneCharacterKeepTheirOwn) {
    struct Row {
        QByteArray bytes;
        char32_t codePoint; // 0: carried as bytes
    };
    const QList<Row> rows = {
        {bytes({0xFE, 0x51}), 0x20087},            // the two-byte code keeps the ideograph
        {bytes({0x95, 0x32, 0x90, 0x31}), 0xE816}, // its four-byte twin: the former PUA
        {bytes({0xFE, 0x52}), 0x20089},
        {bytes({0x95, 0x32, 0x90, 0x33}), 0xE817},
        {bytes({0xFE, 0x53}), 0x200CC},
        {bytes({0x95, 0x32, 0x97, 0x30}), 0xE818},
        {bytes({0xFE, 0x6C}), 0x215D7},
        {bytes({0x95, 0x36, 0xB9, 0x37}), 0xE831},
        {bytes({0xFE, 0x76}), 0x2298F},
        {bytes({0x96, 0x30, 0xBA, 0x35}), 0xE83B},
        {bytes({0xFE, 0x91}), 0x241FE},
        {bytes({0x96, 0x35, 0xB6, 0x30}), 0xE855},
        {bytes({0x84, 0x30, 0xFA, 0x32}), 0}, // U+FDD0, the editor's own frame mark
        {bytes({0x84, 0x30, 0xFA, 0x33}), 0}, // U+FDD1
        {bytes({0x84, 0x31, 0xA4, 0x39}), 0xFFFF},
        {bytes({0xA8, 0xBC}), 0x1E3F},
        {bytes({0x81, 0x35, 0xF4, 0x37}), 0xE7C7},
        {bytes({0xE3, 0x32, 0x9A, 0x35}), 0x10FFFF},
        {bytes({0xE3, 0x32, 0x9A, 0x36}), 0}, // beyond U+10FFFF
    };
    for (const Row& row : rows) {
        const QString text = ansi::decode(row.bytes);
        if (row.codePoint == 0)
            EXPECT_EQ(text.size(), row.bytes.size()) << row.bytes.toHex().constData();
        else
            EXPECT_EQ(text, QString::fromUcs4(&row.codePoint, 1)) << row.bytes.toHex().constData();
        EXPECT_EQ(ansi::encode(text), row.bytes) << row.bytes.toHex().constData();
    }
}

TEST(AnsiCodec, EscapedBytesDoNotSwallowTheirNeighbours) {
    // An invalid byte between two characters costs one code unit and nothing else.
    const QString text = ansi::decode(bytes({0xC7, 0xE0, 0xFF, 0xB5, 0xC6}));
    ASSERT_EQ(text.size(), 3);
    EXPECT_EQ(text[0], QChar(0x9752));
    EXPECT_EQ(text[2], QChar(0x706F));
}

TEST(AnsiCodec, LeftBytesNeverCutsACharacter) {
    const QString text = QString::fromUtf8("ab青灯😀");
    EXPECT_EQ(ansi::leftBytes(text, 3), QStringLiteral("ab"));
    EXPECT_EQ(ansi::leftBytes(text, 4), QString::fromUtf8("ab青"));
    EXPECT_EQ(ansi::leftBytes(text, 9), QString::fromUtf8("ab青灯"));
    EXPECT_EQ(ansi::leftBytes(text, 10), text);
}

} // namespace
