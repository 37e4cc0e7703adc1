// Where "跳转" (Ctrl+G) goes: a share of the book or a chapter by its number.
#pragma once

#include "book/Chapters.h"

#include <QStringView>

#include <optional>

namespace jump_target {

struct Target {
    enum class Kind { Percent, Chapter } kind;
    double value; // 0–100 for a share; the chapter's number, from 1
};

// "45%", "45.5％" is a share; "12", "第12章", "第十二回" a chapter's number. Nothing else is.
std::optional<Target> parse(QStringView input);

// The offset the target stands for in a text of `length` characters with these headings;
// nullopt for a chapter the book does not have.
std::optional<int> offsetOf(const Target& target, int length,
                            const QList<chapters::Chapter>& headings);

} // namespace jump_target
