// Start-up and shut-down of the reader, and the document a command line names.
#pragma once

#include "reader/DocumentText.h"

#include <QFuture>
#include <QString>
#include <QStringList>

#include <optional>

class Program;

// Start-up and shut-down of the reader window.
namespace lifecycle {

inline const QString kAppCaption = QStringLiteral("青灯阁 V1.6.2      制作：林间客");

// The command line as one text: the arguments after the program's name (a leading "--" left
// out), joined by blanks.
QString commandLineText(QStringList arguments);

// The document a command line names for opening, as a path that holds from any working
// folder ("" when it names none): what a start opens, and what a later start hands to the
// running reader, so that both open the same.
QString commandLineDocument(const QString& commandLine);

// The start of the document a command line names, read and its encoding found on another
// thread while the windows are made (none for no document, or one that cannot be read).
using ReadAhead = std::optional<QFuture<document_text::FileStart>>;
ReadAhead readAhead(const QString& document, const QString& settingsFolder);

// Builds the run-time state and shows Form1, opening the document the command line names
// (with its start read ahead, when given). What the first page does not need (the hidden
// windows, the global keys, the icon in the notification area) follows its first paint.
void Load(Program& program, const QString& commandLine, ReadAhead ahead = std::nullopt);

// Offers to save a modified document, saves settings and history and closes every window.
// False when the user kept the program running (Cancel, or the save failed).
bool Unload(Program& program);

// The session ends: no question can be asked. Changed text is kept in the document's
// auto-save copy, then everything Unload saves is saved and every window closes.
void EndSession(Program& program);

} // namespace lifecycle
