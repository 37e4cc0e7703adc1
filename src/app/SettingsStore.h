// Options.ini: its 21 keys read at start-up and written at exit and while reading.
#pragma once

#include "platform/FileSystem.h"

#include <QString>

#include <array>

class Program;

// The 21 keys of section OPTION of Options.ini, read once at start-up and written at exit.
namespace settings {

inline const QString kSection = QStringLiteral("OPTION");
inline const QString kFileName = QStringLiteral("Options.ini");

// The keys in their fixed order.
const std::array<QString, 21>& keys();

void LoadSettings(Program& program);
void ApplyDefaultSettings(Program& program);
// Both say why Options.ini could not be written, if it could not; the old file then stays.
fs::Failure SaveSettings(Program& program);
// Writes the keys as SaveSettings does, with `caret` as the saved position, leaving the
// caret of "继续上次阅读" as it is: for the saves made while reading.
fs::Failure WriteSettings(Program& program, qint32 caret);

} // namespace settings
