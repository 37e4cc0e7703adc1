/*
 * Tests text_search. next finds the nearest match from a caret in either direction and wraps round
 * once. sensitivity decides whether letter case matters. AllMatches collects every non-overlapping
 * match over repeated bounded steps. lineAround returns the context of a match cut to its own
 * line.
 */
#include "book/TextSearch.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

using text_search::Hit;

TEST(TextSearch, NextGoesEitherWayFromTheCaretAndWrapsRoundOnce) {
    const QString text = QStringLiteral("雨夜 听雨 雨停"); // 雨 at 0, 4 and 6
    const struct {
        qsizetype from;
        bool forward;
        qsizetype at;
        bool wrapped;
    } cases[] = {
        {0, true, 0, false},  {1, true, 4, false},  {5, true, 6, false},
        {7, true, 0, true},   {8, true, 0, true},   {7, false, 6, false},
        {6, false, 4, false}, {1, false, 0, false}, {0, false, 6, true},
    };
    // Forward search may match at the caret itself: from 0 it finds 0. Backward search needs a
    // match starting before the caret: from 6 it finds 4. Past the last match forward it wraps to
    // 0, and before the first backward it wraps to 6, with wrapped set.
    for (const auto& c : cases) {
        const Hit hit = text_search::next(text, u"雨", c.from, c.forward, Qt::CaseSensitive);
        EXPECT_EQ(hit.at, c.at) << c.from << c.forward;
        EXPECT_EQ(hit.wrapped, c.wrapped) << c.from << c.forward;
    }
    // A word that straddles the caret is found by wrapping round to it.
    EXPECT_EQ(text_search::next(text, u"听雨", 4, true, Qt::CaseSensitive).at, 3);
    // Backward from 4, the match at 3 starts before the caret and is found without wrapping.
    EXPECT_EQ(text_search::next(text, u"听雨", 4, false, Qt::CaseSensitive).at, 3);
    EXPECT_EQ(text_search::next(text, u"雪", 0, true, Qt::CaseSensitive).at, -1);
    // An empty word, or a word longer than the text, gives -1 instead of a match.
    EXPECT_EQ(text_search::next(text, u"", 0, true, Qt::CaseSensitive).at, -1);
    EXPECT_EQ(text_search::next(u"ab", u"abc", 0, true, Qt::CaseSensitive).at, -1);
}

TEST(TextSearch, LetterCaseCountsOnlyWhereTheBoxSaysAndTheWordHasIt) {
    // Case is ignored only when the box allows it and the word has letters with case. For 青灯 the
    // result is CaseSensitive either way.
    EXPECT_EQ(text_search::sensitivity(u"Abc", true), Qt::CaseSensitive);
    EXPECT_EQ(text_search::sensitivity(u"Abc", false), Qt::CaseInsensitive);
    EXPECT_EQ(text_search::sensitivity(u"青灯", false), Qt::CaseSensitive); // the fast search
    // Case-insensitively, "ABC" at 2 is found before "abc".
    EXPECT_EQ(text_search::next(u"x ABC abc", u"abc", 0, true, Qt::CaseInsensitive).at, 2);
}

TEST(TextSearch, AllMatchesInSlicesFindEachOnceAcrossSliceEnds) {
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("青灯夜读，") + QString::number(i);
    text_search::AllMatches all(text, QStringLiteral("灯夜"), Qt::CaseSensitive);
    int steps = 0;
    while (all.step(7)) // slices shorter than a sentence: matches cross their ends
        ++steps;
    // step returns true while work remains, so the count shows the search really ran in many short
    // slices.
    EXPECT_GT(steps, 100);
    ASSERT_EQ(all.found().size(), 1000);
    for (const qsizetype at : all.found())
        EXPECT_EQ(text.mid(at, 2), QStringLiteral("灯夜"));
    text_search::AllMatches overlapping(QStringLiteral("aaaa"), QStringLiteral("aa"),
                                        Qt::CaseSensitive);
    overlapping.step(100);
    // After a match the search continues from its end, so "aaaa" gives 0 and 2, not 0, 1 and 2.
    EXPECT_EQ(overlapping.found(), (QList<qsizetype>{0, 2}));
}

TEST(TextSearch, TheLineAroundAMatchStaysWithinItsLine) {
    const QString text = QStringLiteral("上一行\r\n　　他在青灯下读书，读到天明。\r\n下一行");
    const qsizetype at = text.indexOf(QStringLiteral("青灯"));
    // The line breaks bound the context, and the leading U+3000 indent is left out.
    EXPECT_EQ(text_search::lineAround(text, at, 2), QStringLiteral("他在青灯下读书，读到天明。"));
    const QString longLine = QStringLiteral("一").repeated(50) + QStringLiteral("灯") +
                             QStringLiteral("二").repeated(50);
    // In a 101-character line, the result around the match at 50 still holds the match but stays
    // under 50 characters.
    const QString around = text_search::lineAround(longLine, 50, 1);
    EXPECT_TRUE(around.contains(u'灯'));
    EXPECT_LT(around.size(), 50);
}

} // namespace
