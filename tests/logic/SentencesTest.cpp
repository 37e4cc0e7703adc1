#include "book/Sentences.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QStringList>

namespace {

// Every sentence of the text from its start, as the texts read aloud one after another.
QStringList cut(const QString& text) {
    QStringList said;
    qsizetype at = 0;
    while (const std::optional<sentences::Sentence> s = sentences::next(text, at)) {
        EXPECT_GT(s->to, s->from) << qPrintable(text);
        said.append(text.sliced(s->from, s->to - s->from));
        at = s->to;
    }
    return said;
}

TEST(Sentences, StopsQuotesLineEndsAndMarksOnlyCutAsAReaderHearsThem) {
    const struct {
        const char* text;
        QStringList said;
    } cases[] = {
        {"天黑了。他点上灯。", {"天黑了。", "他点上灯。"}},
        {"　　第一章　灯下\r\n\r\n　　夜深了", {"第一章　灯下", "夜深了"}},
        {"他问：“你来了？”她笑了。", {"他问：“你来了？”", "她笑了。"}},
        {"什么？！不会吧……他走了。", {"什么？！", "不会吧……", "他走了。"}},
        {"「好！」『是。』", {"「好！」", "『是。』"}},
        {"……\n***\n——\n完", {"完"}},
        {"圆周率约3.14。He said hi. OK", {"圆周率约3.14。", "He said hi.", "OK"}},
        {"网址www.example.cn不变", {"网址www.example.cn不变"}},
        {"一\r二\n三\u2029四", {"一", "二", "三", "四"}},
        {"𠀀字在基本平面之外。", {"𠀀字在基本平面之外。"}},
        {"", {}},
        {" \r\n\t　", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cut(QString::fromUtf8(c.text)), c.said) << c.text;
}

TEST(Sentences, AnEndlessRunIsCutAtACommaOrElseAtTheLongestPiece) {
    const QString clause = QString(50, u'字') + u'，';
    const QStringList commas = cut(clause + clause + clause);
    ASSERT_EQ(commas.size(), 2);
    EXPECT_EQ(commas[0], clause + clause);
    EXPECT_EQ(commas[1], clause);

    const QStringList plain = cut(QString(300, u'字'));
    EXPECT_EQ(plain, (QStringList{QString(sentences::kLongest, u'字'),
                                  QString(sentences::kLongest, u'字'), QString(60, u'字')}));

    // A wall of marks after a stop does not make the sentence longer than a piece.
    const QStringList wall = cut(QStringLiteral("好") + QString(500, u'！'));
    ASSERT_EQ(wall.size(), 1);
    EXPECT_EQ(wall[0].size(), sentences::kLongest);

    // A character of two halves at the cut stays whole, in the next piece.
    const QString wide = QString(sentences::kLongest - 1, u'字') + QStringLiteral("𠀀尾");
    const QStringList halves = cut(wide);
    ASSERT_EQ(halves.size(), 2);
    EXPECT_EQ(halves[1], QStringLiteral("𠀀尾"));
}

TEST(Sentences, ReadingOnFromAPlaceStartsAtTheNextWordsNotInsideTheBlanks) {
    const QString text = QStringLiteral("第一句。\r\n　　第二句。");
    const auto second = sentences::next(text, 4); // the caret after the first stop
    ASSERT_TRUE(second);
    EXPECT_EQ(text.sliced(second->from, second->to - second->from), QStringLiteral("第二句。"));
    EXPECT_FALSE(sentences::next(text, text.size()));
    EXPECT_FALSE(sentences::next(text, text.size() + 5));
}

} // namespace
