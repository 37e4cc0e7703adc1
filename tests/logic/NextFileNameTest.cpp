/*
 * Checks nextFileCandidates, which builds two guesses for the next file of a series from the
 * current path and a direction of 1 or -1.
 */
#include "book/NextFileName.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

// A number at the end of the name is stepped by the direction, and leading zeros are dropped
// ("a01" gives "a2"). With no trailing number, 1 and 2 (or -1 and -2) are appended, even after
// 第12章 or full-width digits. Blanks before the number and around the name go. The result always
// ends in .txt, and an empty path gives "1.txt".
TEST(NextFileName, WorkedExamples) {
    const struct {
        const char* current;
        int direction;
        const char* first;
        const char* second;
    } cases[] = {
        {"/书/第12章.txt", 1, "/书/第12章1.txt", "/书/第12章2.txt"},
        {"/书/abc.txt", 1, "/书/abc1.txt", "/书/abc2.txt"},
        {"/书/a09.txt", 1, "/书/a10.txt", "/书/a11.txt"},
        {"/书/a01.txt", 1, "/书/a2.txt", "/书/a3.txt"},
        {"/书/12.txt", 1, "/书/13.txt", "/书/14.txt"},
        {"/书/ch1.2.txt", 1, "/书/ch1.3.txt", "/书/ch1.4.txt"},
        {"/书/卷 7.htm", 1, "/书/卷8.txt", "/书/卷9.txt"},
        {"/书/a1.txt", -1, "/书/a0.txt", "/书/a-1.txt"},
        {"/书/abc.txt", -1, "/书/abc-1.txt", "/书/abc-2.txt"},
        {"/书/abc 12.txt", 1, "/书/abc13.txt", "/书/abc14.txt"},
        {"/书/第１２章.txt", 1, "/书/第１２章1.txt", "/书/第１２章2.txt"},
        {"/书/ noext9 ", 1, "/书/noext10.txt", "/书/noext11.txt"},
        {"/my.dir/part3", 1, "/my.dir/part4.txt", "/my.dir/part5.txt"},
        {"", 1, "1.txt", "2.txt"},
        {"", -1, "-1.txt", "-2.txt"},
    };
    for (const auto& c : cases) {
        const NextFileCandidates next =
            nextFileCandidates(QString::fromUtf8(c.current), c.direction);
        EXPECT_EQ(next.first, QString::fromUtf8(c.first)) << c.current;
        EXPECT_EQ(next.second, QString::fromUtf8(c.second)) << c.current;
    }
}

} // namespace
