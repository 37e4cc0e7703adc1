// Options.ini: its 21 keys read at start-up and written at exit and while reading.
#pragma once

#include "platform/FileSystem.h"

#include <QString>

#include <array>

class Form1;

// The 21 keys of section OPTION of Options.ini, read once at start-up and written at exit.
namespace settings {

inline const QString kSection = QStringLiteral("OPTION");
inline const QString kFileName = QStringLiteral("Options.ini");

// The keys in their fixed order.
const std::array<QString, 21>& keys();

// Returns the folder the text manager showed, which its own window takes.
QString LoadSettings(Form1& form1);
void ApplyDefaultSettings(Form1& form1);
// Both say why Options.ini could not be written, if it could not; the old file then stays.
fs::Failure SaveSettings(Form1& form1);
// Writes the keys as SaveSettings does, with `caret` as the saved position, leaving the
// caret of "继续上次阅读" as it is: for the saves made while reading.
fs::Failure WriteSettings(Form1& form1, qint32 caret);

} // namespace settings
