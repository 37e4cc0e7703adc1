// The arithmetic of safe reading: step sizes, intervals and the next step of text.
#pragma once

#include <QString>

#include <optional>

// The arithmetic of safe reading: step sizes, intervals and cutting the next step.
namespace feeder {

// Characters per step from the value of the step box: the even number not above it.
int stepChars(double value);
// Milliseconds between steps from the value of the seconds box; nullopt when a timer
// cannot take it (below 0 or above 65535 ms).
std::optional<int> intervalMs(double seconds);

// The most a step shows: a window title cannot carry a whole novel.
inline constexpr int kMaxShownChars = 400;

struct Step {
    bool ended = false; // the position lies past the text by more than a step
    QString text;       // the step without line breaks and outer blanks, at most kMaxShownChars
};
// The `stepChars` characters of `readText` from the 1-based `readPos`. Only the step is
// copied, whatever the length of the text. A character made of two code units is never
// split: a step that would end in its middle leaves it to the next step.
Step cut(const QString& readText, qint64 readPos, int stepChars);

} // namespace feeder
