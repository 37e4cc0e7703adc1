// Saving the document and its auto-save copy, and the commands of the Edit menu.
#pragma once

class Program;

// Saving the document, its auto-save copy, and the Edit menu.
namespace editing {

void Save(Program& program);
// Before the changed text is left (exit, or another document): asks whether to save it.
// Yes saves, No discards; false when the text stays (Cancel, or a save that failed).
bool SaveChangesFirst(Program& program);
void AutoSaveTick(Program& program); // Timer1, every minute: a copy every fifth
void Undo(Program& program);
void Cut(Program& program);
void Copy(Program& program);
void Paste(Program& program);
void Delete(Program& program);
void Clear(Program& program);
// Before changed text is left: the exit question (Yes saves, No discards, Cancel keeps it).
// False when the text is to stay: cancelled, or its save failed.
bool SaveChangesFirst(Program& program);

} // namespace editing
