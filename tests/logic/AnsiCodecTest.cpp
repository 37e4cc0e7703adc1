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
