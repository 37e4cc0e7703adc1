// Saving the document and its auto-save copy, and the commands of the Edit menu.
#pragma once

class Form1;

// Saving the document, its auto-save copy, and the Edit menu.
namespace editing {

// Writes the document to its file, or asks for a name when it has none; false when it was
// not written (the name asked for was refused, or writing failed).
bool Save(Form1& form1);
void AutoSaveTick(Form1& form1); // Timer1, every minute: a copy every fifth
void Undo(Form1& form1);
void Cut(Form1& form1);
void Copy(Form1& form1);
void Paste(Form1& form1);
void Delete(Form1& form1);
void Clear(Form1& form1);
// Before changed text is left (exit, or another document): the exit question. Yes saves as
// Save does, No discards; false when the text is to stay: cancelled, or not saved.
bool SaveChangesFirst(Form1& form1);

} // namespace editing
