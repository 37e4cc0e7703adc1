/*
 * Tests the pure helpers of feeder: rounding a step size down to an even count, turning seconds
 * into a timer interval, and cutting the text shown for one step at a 1-based read position. It
 * also tests decodeCompoundText from the X11 platform code.
 */
#include "safe_reading/Feeder.h"

#include "platform/x11/CompoundText.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

TEST(Feeder, StepSizeIsTheEvenNumberNotAbove) {
    const struct {
        double value;
        int step;
    } cases[] = {{30, 30}, {31, 30}, {7, 6},   {1, 0},
                 {0, 0},   {-1, -2}, {-5, -6}, {1e300, 2147483646}};
    // A huge value clamps to the largest even int, 2147483646, and negatives round down as well,
    // so -1 becomes -2 and 1 becomes 0.
    for (const auto& c : cases)
        EXPECT_EQ(feeder::stepChars(c.value), c.step) << c.value;
}

TEST(Feeder, IntervalsATimerCanTake) {
    EXPECT_EQ(feeder::intervalMs(6), 6000);
    EXPECT_EQ(feeder::intervalMs(0.0005), 0); // halves to even
    EXPECT_EQ(feeder::intervalMs(0.0015), 2);
    // 65535 ms is the largest interval accepted; anything above it and any negative value give
    // nullopt.
    EXPECT_EQ(feeder::intervalMs(65.535), 65535);
    EXPECT_EQ(feeder::intervalMs(65.536), std::nullopt);
    EXPECT_EQ(feeder::intervalMs(-0.5), std::nullopt);
}

TEST(Feeder, CutsStepsWithoutLineBreaksAndEndsOneStepPastTheText) {
    const QString text = QStringLiteral("ABCDEFGH\r\nIJKL");
    const struct {
        int readPos;
        bool ended;
        const char* shown;
    } cases[] = {{1, false, "ABCDEF"}, {7, false, "GHIJ"}, {13, false, "KL"}, {19, false, ""},
                 {20, false, ""},      {21, true, ""},     {25, true, ""}};
    // The text is 14 units long and the step is 6, so each step shows readPos to readPos+5 without
    // CR and LF. readPos 7 takes GH\r\nIJ and shows GHIJ, and ended holds only once readPos passes
    // 14 + 6 = 20.
    for (const auto& c : cases) {
        const feeder::Step step = feeder::cut(text, c.readPos, 6);
        EXPECT_EQ(step.ended, c.ended) << c.readPos;
        EXPECT_EQ(step.text, QString::fromLatin1(c.shown)) << c.readPos;
    }
    // Only the line break is dropped; the spaces on both sides of it stay.
    EXPECT_EQ(feeder::cut(QStringLiteral("a \r\n b"), 1, 6).text, QStringLiteral("a  b"));
    EXPECT_EQ(feeder::cut(QStringLiteral("\r\n"), 1, 2).text, QString());
}

TEST(Feeder, NeverSplitsACharacterOfTwoCodeUnits) {
    const QString face = QString::fromUtf8("😀"); // one character, two code units
    const QString text = QStringLiteral("A") + face + QStringLiteral("BC") + face;
    const struct {
        int readPos, stepChars;
        QString shown;
    } cases[] = {
        {1, 2, QStringLiteral("A")},        // would end inside the pair: it goes to the next step
        {3, 2, face + QStringLiteral("B")}, // would begin inside it: the pair comes whole
        {2, 2, face},                       // exactly the pair
        {5, 2, QStringLiteral("C")},        // the last pair goes to the next step
        {6, 2, face},                       // which begins inside it
        {4, 3, QStringLiteral("BC")},
    };
    // The units are A=1, the pair at 2-3, B=4, C=5 and the pair at 6-7. A step that would end on a
    // pair's first unit stops before it, and one that would start on its second unit starts one
    // unit earlier.
    for (const auto& c : cases)
        EXPECT_EQ(feeder::cut(text, c.readPos, c.stepChars).text, c.shown)
            << c.readPos << " " << c.stepChars;
}

TEST(Feeder, AHugeStepShowsAtMostATitlesWorth) {
    const QString text = QString(6'000'000, u'字');
    const feeder::Step step = feeder::cut(text, 1, 2147483646);
    EXPECT_FALSE(step.ended);
    EXPECT_EQ(step.text.size(), feeder::kMaxShownChars);
    EXPECT_FALSE(feeder::cut(text, 1 + qint64(2147483646), 2147483646).ended);    // one empty step
    EXPECT_TRUE(feeder::cut(text, 1 + 2 * qint64(2147483646), 2147483646).ended); // no overflow
    QString faces;
    for (int i = 0; i < 300; ++i)
        faces += QString::fromUtf8("😀");
    // The text is x followed by 600 units of pairs, and the cap falls on a pair's first unit, so
    // that unit is left out.
    const QString shown = feeder::cut(QStringLiteral("x") + faces, 1, 1000).text;
    EXPECT_EQ(shown.size(), feeder::kMaxShownChars - 1); // the cap does not split a pair
    EXPECT_FALSE(shown.back().isHighSurrogate());
}

TEST(CompoundText, DecodesTheSetsTitlesUse) {
    EXPECT_EQ(decodeCompoundText("plain title"), QStringLiteral("plain title"));
    EXPECT_EQ(decodeCompoundText("caf\xE9"), QString::fromUtf8("café"));
    EXPECT_EQ(decodeCompoundText("a\x1B%G\xE9\x9D\x92\x1B%@b"), QString::fromUtf8("a青b"));
    EXPECT_EQ(decodeCompoundText("\x1B$)A\xC7\xE0\xB5\xC6 x"), QString::fromUtf8("青灯 x"));
    // Only the text after the second escape sequence is expected to survive.
    EXPECT_EQ(decodeCompoundText("\x1B$(Bjunk\x1B(Bok"), QStringLiteral("ok"));
}

} // namespace
