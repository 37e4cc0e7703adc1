/*
 * Tests the text-to-value rules in rules::. numericPrefix reads the leading decimal number after
 * leading spaces. roundHalfEven breaks ties toward the even integer. parseFlag takes True/False in
 * any case or a whole numeric text. The toInt functions refuse values outside their type.
 * trimBlanks strips only ASCII spaces. decimalText writes text that numericPrefix reads back to
 * the same double.
 */
#include "shell/Rules.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

TEST(Rules, NumericPrefix) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"30", 30},      {"12abc", 12},  {"", 0},        {"abc", 0},  {"  7", 7},
                 {"-2.5x", -2.5}, {"+4", 4},      {"1.2.3", 1.2}, {".5", 0.5}, {"-", 0},
                 {"\t5", 0},      {"10.5", 10.5}, {"5.", 5}};
    // Spaces are skipped but a tab is not, so "\t5" gives 0. The number ends at a letter or a
    // second point, so "1.2.3" gives 1.2. A lone sign or no digits gives 0.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(rules::numericPrefix(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Rules, RoundsHalvesToEven) {
    // Only exact halves go to the even neighbour: 0.5→0, 1.5→2, 2.5→2, -2.5→-2. 2.4999 and 2.5001
    // round to the nearest integer as usual.
    EXPECT_EQ(rules::roundHalfEven(0.5), 0);
    EXPECT_EQ(rules::roundHalfEven(1.5), 2);
    EXPECT_EQ(rules::roundHalfEven(2.5), 2);
    EXPECT_EQ(rules::roundHalfEven(-1.5), -2);
    EXPECT_EQ(rules::roundHalfEven(-2.5), -2);
    EXPECT_EQ(rules::roundHalfEven(2.4999), 2);
    EXPECT_EQ(rules::roundHalfEven(2.5001), 3);
}

TEST(Rules, Flags) {
    const struct {
        const char* text;
        std::optional<bool> flag;
    } cases[] = {{"True", true},     {"FALSE", false},      {"tRuE", true},
                 {"0", false},       {"-1", true},          {"2.5", true},
                 {"", std::nullopt}, {"yes", std::nullopt}, {"1x", std::nullopt}};
    // Any case of true/false is accepted. A numeric text is a flag when all of it is a number: 0
    // is false and -1 or 2.5 are true. "1x" is refused, unlike numericPrefix, which would read 1.
    for (const auto& c : cases)
        EXPECT_EQ(rules::parseFlag(QString::fromUtf8(c.text)), c.flag) << c.text;
    EXPECT_EQ(rules::flagText(true), QStringLiteral("True"));
    EXPECT_EQ(rules::flagText(false), QStringLiteral("False"));
}

TEST(Rules, WholeNumbersAndTheirRanges) {
    EXPECT_EQ(rules::toInt32(u"16777215"), 16777215);
    EXPECT_EQ(rules::toInt32(u" -2147483648 "), std::numeric_limits<qint32>::min());
    // Blanks around the number are accepted, and "2.5" gives 2. Trailing letters, empty text and
    // 2147483648, one past the qint32 maximum, give nullopt.
    EXPECT_EQ(rules::toInt32(u"2.5"), 2);
    EXPECT_EQ(rules::toInt32(u"2147483648"), std::nullopt);
    EXPECT_EQ(rules::toInt32(u"12abc"), std::nullopt);
    EXPECT_EQ(rules::toInt32(u""), std::nullopt);
    // toInt16 takes a double: 32767 fits, 32768 does not, and -32768.4 gives -32768.
    EXPECT_EQ(rules::toInt16(32767), 32767);
    EXPECT_EQ(rules::toInt16(32768), std::nullopt);
    EXPECT_EQ(rules::toInt16(-32768.4), -32768);
}

TEST(Rules, BlanksAreSpacesOnly) {
    EXPECT_EQ(rules::trimBlanks(QString::fromUtf8("  \u3000a\t b \r\n  ")),
              QString::fromUtf8("\u3000a\t b \r\n"));
    // A text of its own with nothing to remove comes back without a copy: a novel is large.
    const QString novel = QStringLiteral("　　第一章\r\n");
    QString shared = novel;
    EXPECT_EQ(rules::trimBlanks(std::move(shared)).constData(), novel.constData());
    EXPECT_EQ(rules::trimBlanks(QStringLiteral("  a b  ")), QStringLiteral("a b"));
}

TEST(Rules, DecimalTextAndSizeClass) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{30, "30"},
                 {10.5, "10.5"},
                 {-2, "-2"},
                 {-0.0, "0"},
                 {0.00000001, "0.00000001"},
                 {12345678901234567890.0, "12345678901234567000"},
                 {0.1 + 0.2, "0.30000000000000004"}};
    // Each text is also read back with numericPrefix, which must return the same double. -0.0
    // prints as "0" and still passes, since -0.0 == 0.0. Large values are written without an
    // exponent, for example 12345678901234567890.0 as 12345678901234567000.
    for (const auto& c : cases) {
        EXPECT_EQ(rules::decimalText(c.value), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(rules::numericPrefix(rules::decimalText(c.value)), c.value) << c.text;
    }
    // These cases match n/1024 rounded down plus one: 0→1, 65535→63+1=64, 65536→64+1=65.
    EXPECT_EQ(rules::sizeClass(0), 1);
    EXPECT_EQ(rules::sizeClass(65535), 64);
    EXPECT_EQ(rules::sizeClass(65536), 65);
}

} // namespace
