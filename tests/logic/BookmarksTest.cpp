/*
 * Checks the bookmarks helpers. A Bookmark's offset, chapter and line must survive encode and
 * decode, and lineAt must take the trimmed text of the line at an offset. add keeps the list in
 * offset order with one mark per offset, and followEdit moves each offset for an edit given as
 * position, removed length and inserted length.
 */
#include "book/Bookmarks.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

using bookmarks::Bookmark;

TEST(Bookmarks, ValuesComeBackAsWritten) {
    const Bookmark mark{1234, QString::fromUtf8("第三章\t风起"), QString::fromUtf8("他推开门")};
    const std::optional<Bookmark> back = bookmarks::decode(bookmarks::encode(mark));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->offset, 1234);
    EXPECT_EQ(back->chapter, QString::fromUtf8("第三章 风起")); // the tab cannot stay
    EXPECT_EQ(back->line, mark.line);
    // Rejected inputs: empty, too few fields, a non-numeric offset, a negative offset, and a
    // fourth field.
    for (const char* bad : {"", "12", "x\ta\tb", "-1\ta\tb", "1\ta\tb\tc"})
        EXPECT_FALSE(bookmarks::decode(QString::fromUtf8(bad))) << bad;
}

TEST(Bookmarks, LineOfTextAtAnOffset) {
    const QString text = QString::fromUtf8("第一章\r\n　　他推开门，看见了她。  \r\n下一行");
    const struct {
        int offset;
        int maxLength;
        const char* line;
    } cases[] = {
        {0, 30, "第一章"},
        {3, 30, "他推开门，看见了她。"}, // at the line end: the next line
        {8, 30, "推开门，看见了她。"},
        {8, 3, "推开门"},
        {int(text.size()), 30, ""},
        {-5, 30, "第一章"},
    };
    // Offset 3 is the CR after 第一章, so the next line is taken, with its full-width indent and
    // trailing blanks trimmed; offset 8 starts mid-line at 推; maxLength 3 keeps three characters;
    // the end gives an empty line and a negative offset gives the first line.
    for (const auto& c : cases)
        EXPECT_EQ(bookmarks::lineAt(text, c.offset, c.maxLength), QString::fromUtf8(c.line))
            << c.offset;
}

TEST(Bookmarks, AddKeepsTextOrderAndOneMarkPerPlace) {
    QList<Bookmark> list;
    list = bookmarks::add(list, {50, "b", "x"});
    list = bookmarks::add(list, {10, "a", "y"});
    list = bookmarks::add(list, {90, "c", "z"});
    // A second mark at 50 replaces the first, so the size stays three and its line is the new one.
    list = bookmarks::add(list, {50, "b", "new"});
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].offset, 10);
    EXPECT_EQ(list[1].line, QStringLiteral("new"));
    EXPECT_EQ(list[2].offset, 90);
}

TEST(Bookmarks, MarksFollowTheTextAroundAnEdit) {
    const QList<Bookmark> list = {{10, "a", ""}, {20, "b", ""}, {30, "c", ""}};
    const struct {
        int at, removed, inserted;
        QList<int> offsets;
    } cases[] = {
        {0, 0, 5, {15, 25, 35}},   // typed above every mark
        {20, 0, 2, {10, 22, 32}},  // at a mark's place: its text moves on
        {25, 0, 4, {10, 20, 34}},  // between marks
        {12, 10, 0, {10, 12, 20}}, // a removed stretch takes a mark inside it to its start
        {40, 3, 1, {10, 20, 30}},  // after every mark
    };
    // Worked case 12,10,0: the span from 12 to 22 goes, so the mark at 20 falls to 12 and the mark
    // at 30 moves back ten to 20.
    for (const auto& c : cases) {
        QList<int> offsets;
        for (const Bookmark& mark : bookmarks::followEdit(list, c.at, c.removed, c.inserted))
            offsets.append(mark.offset);
        EXPECT_EQ(offsets, c.offsets) << c.at << " " << c.removed << " " << c.inserted;
    }
}

} // namespace
