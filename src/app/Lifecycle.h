// Start-up and shut-down of the reader, and the document a command line names.
#pragma once

#include <QString>
#include <QStringList>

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

// Builds the run-time state and shows Form1, opening the document the command line names.
void Load(Program& program, const QString& commandLine);

// Offers to save a modified document, saves settings and history and closes every window.
// False when the user kept the program running (Cancel, or the save failed).
bool Unload(Program& program);

// The session ends: no question can be asked. Changed text is kept in the document's
// auto-save copy, then everything Unload saves is saved and every window closes.
void EndSession(Program& program);

} // namespace lifecycle
