/*
 * Checks natural_order::compare and natural_order::less, which compare runs of digits by their
 * numeric value. A split series of chapter files therefore sorts in reading order.
 */
#include "text_manager/NaturalOrder.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <algorithm>

namespace {

// Letters compare without regard to case first, so "a" comes before "B". Names that are equal
// apart from case or leading zeros still get a fixed order: "A" before "a", "第02章" before "第2章".
// Full-width digits count by value as well.
TEST(NaturalOrder, NumbersCompareByValue) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"第2章.txt", "第10章.txt"}, {"9.txt", "10.txt"}, {"第99章", "第100章"},
        {"a.txt", "B.txt"},          {"b.txt", "C.txt"},  {"卷1第9章", "卷1第10章"},
        {"卷1第10章", "卷2第1章"},   {"a.txt", "a1.txt"}, {"007.txt", "8.txt"},
        {"第２章", "第10章"},                            // full-width digits count by value too
        {"第02章", "第2章"},         {"A.txt", "a.txt"}, // equal but for case: still one order
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.before), b = QString::fromUtf8(c.after);
        EXPECT_LT(natural_order::compare(a, b), 0) << c.before << " < " << c.after;
        EXPECT_GT(natural_order::compare(b, a), 0) << c.after << " > " << c.before;
    }
    EXPECT_EQ(natural_order::compare(u"第1章", u"第1章"), 0);
}

// The names go in from 120 down to 1, so a plain text sort would put 第10 before 第2.
TEST(NaturalOrder, ASplitSeriesSortsInReadingOrder) {
    QStringList names;
    for (int i = 120; i >= 1; --i)
        names.append(QStringLiteral("第%1章.txt").arg(i));
    std::sort(names.begin(), names.end(), natural_order::less);
    for (int i = 0; i < names.size(); ++i)
        ASSERT_EQ(names[i], QStringLiteral("第%1章.txt").arg(i + 1));
}

} // namespace
