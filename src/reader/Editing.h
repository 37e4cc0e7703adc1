// Saving the document and its auto-save copy, and the commands of the Edit menu.
#pragma once

class Program;

// Saving the document, its auto-save copy, and the Edit menu.
namespace editing {

// Writes the document to its file, or asks for a name when it has none; false when it was
// not written (the name asked for was refused, or writing failed).
bool Save(Program& program);
void AutoSaveTick(Program& program); // Timer1, every minute: a copy every fifth
void Undo(Program& program);
void Cut(Program& program);
void Copy(Program& program);
void Paste(Program& program);
void Delete(Program& program);
void Clear(Program& program);
// Before changed text is left (exit, or another document): the exit question. Yes saves as
// Save does, No discards; false when the text is to stay: cancelled, or not saved.
bool SaveChangesFirst(Program& program);

} // namespace editing
