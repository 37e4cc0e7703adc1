/*
 * Checks that fileDialogFilter joins a description and a pattern into a file dialog filter that
 * shows the pattern once, in parentheses after a space.
 */
#include "platform/FileFilter.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

TEST(FileFilter, ThePatternShowsOnce) {
    const struct {
        const char* description;
        const char* pattern;
        const char* filter;
    } cases[] = {
        {"文本文件(*.txt)", "*.txt", "文本文件 (*.txt)"},
        {"图标文件(*.ico)", "*.ico", "图标文件 (*.ico)"},
        {"文本文件 (*.txt)", "*.txt", "文本文件 (*.txt)"},
        {"文本文件", "*.txt", "文本文件 (*.txt)"},
        {"", "*.txt", "(*.txt)"},
        // Another pattern in the description is part of its words.
        {"网页(*.htm)", "*.txt", "网页(*.htm) (*.txt)"},
    };
    // A matching pattern already in the description gives way to the spaced form, and an empty
    // description leaves no space before it.
    for (const auto& c : cases)
        EXPECT_EQ(fileDialogFilter(QString::fromUtf8(c.description), QString::fromUtf8(c.pattern)),
                  QString::fromUtf8(c.filter))
            << c.description;
}

} // namespace
