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

struct Step {
    bool ended = false; // the position lies past the text by more than a step
    QString text;       // the step without line breaks and outer blanks
};
// The `stepChars` characters of `readText` from the 1-based `readPos`. Only the step is
// copied, whatever the length of the text.
Step cut(const QString& readText, int readPos, int stepChars);

} // namespace feeder
