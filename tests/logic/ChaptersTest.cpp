/*
 * Checks chapter detection. isHeading is run against a table of real headings and of prose lines
 * that begin the same way. find must give each heading's line start as an offset into the
 * unaltered text, with a trimmed title, and a user's regular expression must replace the built-in
 * rules. indexAt maps an offset to the chapter that holds it.
 */
#include "book/Chapters.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

// Headings as downloaded web novels write them, and prose lines that start the same way.
TEST(Chapters, HeadingsAndNearMisses) {
    // The true rows cover Chinese, full-width, Arabic and zero-padded numbers, formal numerals,
    // separators, prefixes such as 正文 and VIP卷, appeal notes, special sections and English
    // chapters. The false rows are lines whose start reads on as a sentence, lines too long for a
    // title, bare prefixes, and blank lines.
    const struct {
        const char* line;
        bool heading;
    } cases[] = {
        {"第一章 初入江湖", true},
        {"第一章初入江湖", true},
        {"　　第十二章　风起云涌　", true},
        {"第12章：血战", true},
        {"第12章:血战", true},
        {"第十二章、风起", true},
        {"第十二章·风起", true},
        {"第１２章", true},
        {"第001章 重生", true},
        {"第0012章", true},
        {"第 3 回 英雄末路", true},
        {"第一百二十三章 大结局", true},
        {"第三节", true},
        {"第二卷 东海 第一章 出海", true},
        {"第五部", true},
        {"第七集 归来", true},
        {"第九篇 雪", true},
        {"第四十回 林黛玉进贾府", true},
        {"第十话 再会", true},
        {"正文 第一章 开端", true},
        {"正文第一章 开端", true},
        {"正文卷 第三章 山雨欲来", true},
        {"VIP卷 第八十章 破局", true},
        {"卷一 东海", true},
        {"卷三：归来", true},
        {"第贰拾章 重逢", true},
        {"第壹佰零捌章 梁山", true},
        {"第廿三章 春", true},
        // A title may begin with any character, even one that often continues a sentence.
        {"第八章 中秋夜宴", true},
        {"第十章 前尘往事", true},
        {"第九十九章 后会有期", true},
        {"第三章 在水一方", true},
        {"第五章 是非之地", true},
        {"第六章 还乡", true},
        {"第七章 说书人", true},
        {"第二十章 的卢", true},
        {"第三章 谁是凶手？", true},
        {"第四章 杀！", true},
        // Reader-appeal notes and part marks after the title.
        {"第一章 初入江湖（求月票）", true},
        {"第一章 初入江湖(求收藏!)", true},
        {"第二十章 决战【三更求推荐，求月票！】", true},
        {"第五十章 归来（上）", true},
        {"第一章（上）", true},
        {"第一章【初入江湖】", true},
        {"序章", true},
        {"序", true},
        {"序章 少年", true},
        {"楔子 风雪夜归人", true},
        {"引子：旧事", true},
        {"番外", true},
        {"番外一 婚后", true},
        {"番外篇：小师妹", true},
        {"尾声", true},
        {"尾声（完）", true},
        {"后记", true},
        {"终章 再见", true},
        {"大结局", true},
        {"完本感言", true},
        {"上架感言", true},
        {"Chapter 12", true},
        {"CHAPTER XII: The Road", true},
        {"Chapter 3 - Night", true},
        {"Prologue", true},
        // Sentences that merely mention a chapter, and other lines starting alike.
        {"第一回合，他就败下阵来！", false},
        {"第一回合他就败了", false},
        {"第二节课上，老师点了他的名。", false},
        {"第二节课上……", false},
        {"第二节课", false},
        {"第十部电影……", false},
        {"第十部电影是他拍的", false},
        {"第三部分", false},
        {"第一集团军", false},
        {"第一篇文章", false},
        {"第三章的内容很精彩，他看了三遍。", false},
        {"第三章，他终于明白了", false},
        {"第三章里写到了她", false},
        {"第二天清晨，他离开了村子。", false},
        {"第一次见面时，她笑了", false},
        {"第一个站出来的是他", false},
        {"他读完了第三章", false},
        {"第章", false},
        {"第一", false},
        {"第一名", false},
        {"第三章写完了，他长出了一口气", false},
        {"后记里他写道，一切都结束了", false},
        {"番外的故事没有写完", false},
        {"序曲响起", false},
        {"楔子是什么", false},
        {"卷起袖子就干", false},
        {"卷一卷就好", false},
        {"正文开始之前，先说几句", false},
        {"大结局来得太快了", false},
        {"Chapters of my life", false},
        {"Chapter", false},
        {"第一章 这一行很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长",
         false},
        {"第一章 他来了。", false},
        {"第一章 他来了，带着那把剑，从北方一路走到了这里", false},
        {"", false},
        {"　　", false},
    };
    // Each line is converted from UTF-8 and judged alone, and a failure prints the line.
    for (const auto& c : cases)
        EXPECT_EQ(chapters::isHeading(QString::fromUtf8(c.line)), c.heading) << c.line;
}

TEST(Chapters, FindGivesOffsetsInTheExactText) {
    // CR LF counts two, a lone LF and a lone CR one; the offset is the line's start.
    const QString text = QString::fromUtf8("书名\r\n楔子\r\n　　正文第三章的事。\n"
                                           "　　第一章 出发\r第二章\u2029Chapter 3\r\n");
    const QList<chapters::Chapter> found = chapters::find(text);
    ASSERT_EQ(found.size(), 4);
    EXPECT_EQ(found[0].offset, 4);
    EXPECT_EQ(found[0].title, QString::fromUtf8("楔子"));
    // The offset includes the full-width indent, while the title does not.
    EXPECT_EQ(found[1].offset, int(text.indexOf(QString::fromUtf8("　　第一章"))));
    EXPECT_EQ(found[1].title, QString::fromUtf8("第一章 出发"));
    EXPECT_EQ(found[2].offset, int(text.indexOf(QString::fromUtf8("第二章"))));
    EXPECT_EQ(found[3].offset, int(text.indexOf(u"Chapter")));
    // An empty text gives no chapters, and a last line with no line end is still read.
    EXPECT_TRUE(chapters::find(QString()).isEmpty());
    EXPECT_EQ(chapters::find(QString::fromUtf8("第九章")).size(), 1); // no line end at all
}

TEST(Chapters, AUsersRuleTakesThePlaceOfTheBuiltInOnes) {
    const QString text = QString::fromUtf8("Book One\r\n  ## 1 Rain\r\ntext\r\n第一章 雨\r\n## 2 Snow\n");
    const QList<chapters::Chapter> found =
        chapters::find(text, QRegularExpression(QStringLiteral("^## \\d+")));
    ASSERT_EQ(found.size(), 2);
    // Book One and its CR LF take ten units. The rule's ^ matches after the two leading blanks,
    // which the title also drops, and 第一章 雨 is not found because the built-in rules no longer
    // apply.
    EXPECT_EQ(found[0].offset, 10); // the line's start, before its blanks
    EXPECT_EQ(found[0].title, QStringLiteral("## 1 Rain"));
    EXPECT_EQ(found[1].title, QStringLiteral("## 2 Snow"));
}

TEST(Chapters, IndexAtAnOffset) {
    const QList<chapters::Chapter> list = {{10, "a"}, {20, "b"}, {30, "c"}};
    const struct {
        int offset;
        int index;
    } cases[] = {{0, -1}, {9, -1}, {10, 0}, {19, 0}, {20, 1}, {30, 2}, {1000, 2}};
    // indexAt gives the last chapter starting at or before the offset. It gives -1 before the
    // first chapter or for an empty list, and the last chapter for anything past it.
    for (const auto& c : cases)
        EXPECT_EQ(chapters::indexAt(list, c.offset), c.index) << c.offset;
    EXPECT_EQ(chapters::indexAt({}, 5), -1);
}

} // namespace
