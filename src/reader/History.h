// The reading history: Lishi.ly and the recent-files menu built from it.
#pragma once

#include "platform/FileSystem.h"

#include <QString>

#include <optional>

class Form1;

// The reading history: Lishi.ly and the menu "最近阅读(&L)" built from it.
namespace history {

// Puts the current document and its caret at the head of Lishi.ly, then the menu entries.
// Says why the file could not be written, if it could not (no document is no failure).
fs::Failure SaveHistory(Form1& form1);
// Rebuilds the menu entries from Lishi.ly, leaving out missing files and duplicates.
void LoadHistory(Form1& form1);
// The Click of Lishi(index): reopens that document with its saved caret (0: ResumeFile).
void OpenEntry(Form1& form1, int index);
// The caret the history remembers for a file, by any spelling of its path; nullopt when the
// file is not in the history.
std::optional<int> RememberedCaret(Form1& form1, const QString& path);
// The history entry of the document in the reader takes the place where the reader
// stands, before another document replaces it; entry `reopened` keeps the place it holds.
void NoteLeavingCaret(Form1& form1, int reopened = -1);
// The Click of Lishiq: forgets every entry and deletes Lishi.ly.
void ClearHistory(Form1& form1);

} // namespace history
