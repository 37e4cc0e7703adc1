/*
 * Checks jump_target::parse, which turns typed text into a Target of kind Percent or Chapter with
 * a value. Also checks offsetOf, which maps a Target to a text offset from the text's length and
 * the chapter headings' offsets.
 */
#include "book/JumpTarget.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

using jump_target::Target;

// Shares from 0 to 100 are accepted with a half- or full-width percent sign and surrounding
// blanks. Chapters come from Arabic or Chinese numerals, bare or wrapped in 第 and 章 or 回. Zero, an
// empty wrapper and other words such as 节课 give nothing.
TEST(JumpTarget, TypedSharesAndChapterNumbersAreReadAndNothingElse) {
    const struct {
        const char* input;
        std::optional<Target::Kind> kind;
        double value;
    } cases[] = {
        {"45%", Target::Kind::Percent, 45},
        {" 45.5％ ", Target::Kind::Percent, 45.5},
        {"0%", Target::Kind::Percent, 0},
        {"100%", Target::Kind::Percent, 100},
        {"101%", std::nullopt, 0},
        {"%", std::nullopt, 0},
        {"12", Target::Kind::Chapter, 12},
        {"第12章", Target::Kind::Chapter, 12},
        {"第十二章", Target::Kind::Chapter, 12},
        {"十", Target::Kind::Chapter, 10},
        {"第一百零五回", Target::Kind::Chapter, 105},
        {"两千", Target::Kind::Chapter, 2000},
        {"0", std::nullopt, 0},
        {"第章", std::nullopt, 0},
        {"", std::nullopt, 0},
        {"abc", std::nullopt, 0},
        {"第三节课", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const std::optional<Target> target = jump_target::parse(QString::fromUtf8(c.input));
        ASSERT_EQ(target.has_value(), c.kind.has_value()) << c.input;
        if (target) {
            EXPECT_EQ(target->kind, *c.kind) << c.input;
            EXPECT_DOUBLE_EQ(target->value, c.value) << c.input;
        }
    }
}

// A share scales the length, so 50 of 1000 gives 500. Chapter n is the offset of the nth heading,
// counting from 1. A chapter beyond the headings, or with no headings at all, gives nullopt.
TEST(JumpTarget, AShareIsAnOffsetOfTheTextAndAChapterItsHeadingsPlace) {
    const QList<chapters::Chapter> headings = {{0, "第一章"}, {120, "第二章"}, {480, "第三章"}};
    EXPECT_EQ(jump_target::offsetOf({Target::Kind::Percent, 50}, 1000, headings), 500);
    EXPECT_EQ(jump_target::offsetOf({Target::Kind::Percent, 100}, 1000, headings), 1000);
    EXPECT_EQ(jump_target::offsetOf({Target::Kind::Chapter, 2}, 1000, headings), 120);
    EXPECT_EQ(jump_target::offsetOf({Target::Kind::Chapter, 4}, 1000, headings), std::nullopt);
    EXPECT_EQ(jump_target::offsetOf({Target::Kind::Chapter, 1}, 1000, {}), std::nullopt);
}

} // namespace
