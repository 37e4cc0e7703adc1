#pragma once

class Program;

// The reading history: Lishi.ly and the menu "最近阅读(&L)" built from it.
namespace history {

// Puts the current document and its caret at the head of Lishi.ly, then the menu entries.
void SaveHistory(Program& program);
// Rebuilds the menu entries from Lishi.ly, leaving out missing files and duplicates.
void LoadHistory(Program& program);
// The Click of Lishi(index): reopens that document with its saved caret (0: ResumeFile).
void OpenEntry(Program& program, int index);
// The Click of Lishiq: forgets every entry and deletes Lishi.ly.
void ClearHistory(Program& program);

} // namespace history
