/*
 * Tests splitter::SplitIntoParts, which cuts a text into parts of about n characters. A chunk's
 * cut moves back to its last 。 when that stop lies near the chunk end, and the tail is carried
 * into the next chunk. Blanks at chunk ends are dropped; otherwise the joined parts give back the
 * text, and no part begins or ends inside a surrogate pair. partLength checks the typed length,
 * partCount and sizeEstimate describe the result, and partFileText wraps a part for writing.
 */
#include "text_manager/Splitter.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

using splitter::SplitIntoParts;

QString u(const char* s) {
    return QString::fromUtf8(s);
}

TEST(Splitter, CutsAtTheLastFullStopNearTheEnd) {
    // The first ten characters end with 。 at position 6, close enough to move the cut there. The
    // carried "六七八九" joins the last seven characters, giving an 11-character final part.
    EXPECT_EQ(SplitIntoParts(u("一二三四五。六七八九十一二三。四五"), 10),
              (QStringList{u("一二三四五。"), u("六七八九十一二三。四五")}));
}

TEST(Splitter, AFullStopFarFromTheEndDoesNotMoveTheCut) {
    const QString chunk = QString(29, u'字') + u("。") + QString(70, u'文');
    // Here 。 sits at position 30 of 100, too far from the end, so the first part is the full 100
    // characters.
    const QStringList parts = SplitIntoParts(chunk + QString(10, u'尾'), 100);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0], chunk);
    EXPECT_EQ(parts[1], QString(10, u'尾'));
}

TEST(Splitter, TextWithoutFullStopsIsCutEveryNCharacters) {
    const QString text = QString(60, u'甲') + QString(60, u'乙') + QString(30, u'丙');
    EXPECT_EQ(SplitIntoParts(text, 60),
              (QStringList{QString(60, u'甲'), QString(60, u'乙'), QString(30, u'丙')}));
}

TEST(Splitter, AnExactMultipleEndsWithThePartCarriedOver) {
    const QStringList parts =
        SplitIntoParts(u("一二。三四") + QString(56, u'五') + u("六。七八"), 30);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts.join(QString()), u("一二。三四") + QString(56, u'五') + u("六。七八"));
}

TEST(Splitter, BlanksAtChunkEndsGoAndNothingIsLost) {
    const QStringList parts = SplitIntoParts(QStringLiteral("  ab cd  "), 4);
    // Joined with "|" the parts read "|ab c|d": an empty first part, then the letters in order
    // with the outer blanks gone.
    EXPECT_EQ(parts.join(u'|'), QStringLiteral("|ab c|d"));
}

TEST(Splitter, ZeroLengthWritesOneEmptyPartAndANegativeOneNone) {
    // Zero gives one empty part and a negative length gives none. partLength refuses both values,
    // as the table below shows.
    EXPECT_EQ(SplitIntoParts(QStringLiteral("abc"), 0), QStringList{QString()});
    EXPECT_EQ(SplitIntoParts(QStringLiteral("abc"), -3), QStringList());
}

TEST(Splitter, NoCutFallsInsideACharacterOutsideTheBmp) {
    const QString wide = QString::fromUcs4(U"\U00020000"); // two UTF-16 code units
    // Odd lengths put each fixed cut between the halves of a pair. The checks require the cut to
    // shift so no part starts with a low half or ends with a high half.
    for (int length : {1, 3, 5, 7}) {
        const QString text = wide.repeated(9) + QStringLiteral("x");
        const QStringList parts = SplitIntoParts(text, length);
        EXPECT_EQ(parts.join(QString()), text) << length;
        for (const QString& part : parts) {
            EXPECT_FALSE(!part.isEmpty() && part.front().isLowSurrogate()) << length;
            EXPECT_FALSE(!part.isEmpty() && part.back().isHighSurrogate()) << length;
        }
    }
}

TEST(Splitter, OnlyAWholeNumberOfCharactersPerPartIsTaken) {
    const struct {
        const char* box;
        std::optional<int> length;
    } cases[] = {
        {"5000", 5000},
        {" 12 ", 12},
        {"+7", 7},
        {"1", 1},
        {"10000000", 10000000},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"5000.5", std::nullopt},
        {"10000001", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    // After trimming, the text must be a whole number from 1 to 10000000 with an optional +.
    // Fractions, trailing letters and numbers too large for an int are refused.
    for (const auto& c : cases)
        EXPECT_EQ(splitter::partLength(QString::fromLatin1(c.box)), c.length) << c.box;
    // Each case equals length / n + 1: 5000/5000→2, 4999/5000→1, 3000/2→1501.
    EXPECT_EQ(splitter::partCount(5000, 5000), 2);
    EXPECT_EQ(splitter::partCount(4999, 5000), 1);
    EXPECT_EQ(splitter::partCount(3000, 2), 1501);
}

TEST(Splitter, PartFilesAndTheSizeEstimate) {
    EXPECT_TRUE(
        splitter::partFileText(u("正文")).startsWith(u("正文\r\n<<<‘青灯阁’阅读器为您分割")));
    EXPECT_TRUE(splitter::partFileText(QString()).endsWith(u("“林间客”精心制作！>>>\r\n")));
    // These match twice the character count in blocks of 1024, rounded down, plus one:
    // 5000→10000→10, 512→1024→2, 0→1. A value as large as 1e300 shows "?".
    EXPECT_EQ(splitter::sizeEstimate(5000), u("约10K"));
    EXPECT_EQ(splitter::sizeEstimate(512), u("约2K"));
    EXPECT_EQ(splitter::sizeEstimate(0), u("约1K"));
    EXPECT_EQ(splitter::sizeEstimate(1e300), u("约?K"));
}

} // namespace
