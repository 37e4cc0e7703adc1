/*
 * Checks book_fingerprint on long generated novels. The fingerprint from of must be 32 characters
 * long and must not depend on whether lines end in LF, CR LF or a lone CR, yet any change of
 * content must change it. neutralOffset and offsetFromNeutral carry an offset between a copy's own
 * text and a count in which each line end is one character.
 */
#include "book/BookFingerprint.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

namespace fp = book_fingerprint;

// A long book of distinct lines, with the given line end.
QString novel(int lines, const QString& lineEnd) {
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("第%1章　他推开门，看见了她。").arg(i) + lineEnd;
    return text;
}

TEST(BookFingerprint, SameTextWhateverItsLineEnds) {
    // Three lines stay under kWholeLimit and 40000 go over it, as the last check confirms, so both
    // whole and sliced hashing run.
    for (int lines : {3, 40000}) { // hashed whole, and by slices
        const QString lf = novel(lines, "\n");
        SCOPED_TRACE(lines);
        EXPECT_EQ(fp::of(lf), fp::of(novel(lines, "\r\n")));
        EXPECT_EQ(fp::of(lf), fp::of(novel(lines, "\r")));
        EXPECT_EQ(fp::of(lf).size(), 32);
    }
    EXPECT_GT(novel(40000, "\n").size(), fp::kWholeLimit);
}

TEST(BookFingerprint, DifferentBooksDiffer) {
    const QString book = novel(40000, "\n");
    QString atTheEnd = book;
    // size() - 2 is the last character before the final line feed, so a sliced hash must still see
    // a change at the very end.
    atTheEnd[book.size() - 2] = u'你';
    QString atTheStart = book;
    atTheStart[0] = u'序';
    const QString shorter = book.left(book.size() - 1);
    for (const QString& other : {atTheEnd, atTheStart, shorter, novel(40001, "\n")})
        EXPECT_NE(fp::of(book), fp::of(other));
    // One extra empty line must count: line ends are made alike, not dropped.
    EXPECT_NE(fp::of(QStringLiteral("甲\n")), fp::of(QStringLiteral("甲\n\n")));
    EXPECT_NE(fp::of(QStringLiteral("a")), fp::of(QStringLiteral("b")));
    // A short book is hashed whole: every character counts.
    const QString shortBook = novel(3, "\n");
    QString changed = shortBook;
    changed[20] = u'X';
    EXPECT_NE(fp::of(shortBook), fp::of(changed));
}

TEST(BookFingerprint, OffsetsMeanTheSameCharacterInEveryCopy) {
    const QString crlf = QStringLiteral("甲\r\n乙\r\n\r\n丙\r丁");
    const QString lf = QStringLiteral("甲\n乙\n\n丙\n丁");
    const struct {
        int crlfOffset;
        int neutral;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {6, 4}, {7, 4},
                 {8, 5}, {9, 6}, {10, 7}, {11, 8}, {99, 8}, {-3, 0}};
    // Worked example: offsets 6 and 7 are the CR and LF of the third pair, and before them stand
    // 甲, a pair, 乙 and a pair, which is four neutral characters, so both give 4; 99 and -3 clamp
    // to 8 and 0.
    for (const auto& c : cases) {
        EXPECT_EQ(fp::neutralOffset(crlf, c.crlfOffset), c.neutral) << c.crlfOffset;
        EXPECT_EQ(fp::neutralOffset(lf, c.neutral), c.neutral) << c.neutral;
    }
    // Back from neutral: the character itself (the CR of a pair) in each copy.
    for (int n = 0; n <= 8; ++n) {
        // The round trip through neutralOffset shows that the offset returned is the pair's CR,
        // not its LF.
        const int inCrlf = fp::offsetFromNeutral(crlf, n);
        EXPECT_EQ(fp::neutralOffset(crlf, inCrlf), n) << n;
        EXPECT_EQ(fp::offsetFromNeutral(lf, n), n);
        if (n < 8) {
            EXPECT_EQ(crlf[inCrlf] == u'\r' ? QChar(u'\n') : crlf[inCrlf], lf[n]) << n;
        }
    }
    EXPECT_EQ(fp::offsetFromNeutral(crlf, 500), crlf.size());
}

} // namespace
