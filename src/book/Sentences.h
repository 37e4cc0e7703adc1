// Cutting a novel's text into the sentences read aloud one after another.
#pragma once

#include <QStringView>

#include <optional>

namespace sentences {

// Characters [from, to) of the text.
struct Sentence {
    qsizetype from = 0;
    qsizetype to = 0;
    bool operator==(const Sentence&) const = default;
};

// The longest sentence read in one piece: a run without any stop is cut at a comma where it
// has one, else at this length; nothing longer is ever one sentence.
constexpr qsizetype kLongest = 120;

// The first sentence that begins at or after `from` and has something to say (a letter or a
// digit): it starts past the blanks and line ends, and ends after its stop (。！？!?；…, a
// full stop before a blank), the closing quotes and brackets that follow it, or at the line
// end. Nothing when only blanks and marks are left.
std::optional<Sentence> next(QStringView text, qsizetype from);

} // namespace sentences
