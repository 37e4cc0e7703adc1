#include "reader/Chapters.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

TEST(Chapters, HeadingsAndNearMisses) {
    const struct {
        const char* line;
        bool heading;
    } cases[] = {
        {"第一章 初入江湖", true},
        {"第一章初入江湖", true},
        {"　　第十二章　风起云涌　", true},
        {"第12章：血战", true},
        {"第１２章", true},
        {"第 3 回 英雄末路", true},
        {"第一百二十三章 大结局", true},
        {"第三节", true},
        {"第二卷 东海 第一章 出海", true},
        {"第五部", true},
        {"第七集 归来", true},
        {"正文 第一章 开端", true},
        {"第贰拾章 重逢", true},
        {"序章", true},
        {"序", true},
        {"楔子 风雪夜归人", true},
        {"引子：旧事", true},
        {"番外", true},
        {"番外一 婚后", true},
        {"番外篇：小师妹", true},
        {"尾声", true},
        {"后记", true},
        {"终章 再见", true},
        {"Chapter 12", true},
        {"CHAPTER XII: The Road", true},
        {"Prologue", true},
        // Sentences that merely mention a chapter, and other lines starting alike.
        {"第三章的内容很精彩，他看了三遍。", false},
        {"第三章，他终于明白了", false},
        {"第二天清晨，他离开了村子。", false},
        {"第一次见面时，她笑了", false},
        {"第三章里写到了她", false},
        {"他读完了第三章", false},
        {"第章", false},
        {"第一", false},
        {"后记里他写道，一切都结束了", false},
        {"番外的故事没有写完", false},
        {"序曲响起", false},
        {"楔子是什么", false},
        {"Chapters of my life", false},
        {"Chapter", false},
        {"第一章 这一行很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长",
         false},
        {"第一章 他来了。", false},
        {"", false},
        {"　　", false},
    };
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
    EXPECT_EQ(found[1].offset, int(text.indexOf(QString::fromUtf8("　　第一章"))));
    EXPECT_EQ(found[1].title, QString::fromUtf8("第一章 出发"));
    EXPECT_EQ(found[2].offset, int(text.indexOf(QString::fromUtf8("第二章"))));
    EXPECT_EQ(found[3].offset, int(text.indexOf(u"Chapter")));
    EXPECT_TRUE(chapters::find(QString()).isEmpty());
    EXPECT_EQ(chapters::find(QString::fromUtf8("第九章")).size(), 1); // no line end at all
}

TEST(Chapters, IndexAtAnOffset) {
    const QList<chapters::Chapter> list = {{10, "a"}, {20, "b"}, {30, "c"}};
    const struct {
        int offset;
        int index;
    } cases[] = {{0, -1}, {9, -1}, {10, 0}, {19, 0}, {20, 1}, {30, 2}, {1000, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(chapters::indexAt(list, c.offset), c.index) << c.offset;
    EXPECT_EQ(chapters::indexAt({}, 5), -1);
}

} // namespace
