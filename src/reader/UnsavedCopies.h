// Changed text with no place beside its document, kept per user and offered at the next start.
#pragma once

class Form1;
class QString;

// Changed text that the end of a session finds with no place beside its document (untitled,
// or a folder that refused the auto-save copy) is kept in the per-user data folder and
// offered back at the next start. Nothing there is deleted without the user's word.
namespace unsaved_copies {

// At the end of a session, and by the auto-save of an untitled text: keeps the text, over the
// copy this text has already (`Module1::UnsavedCopy`); false when even that failed.
bool keep(Form1& form1, const QString& text);
// The text was saved, or the user chose to let it go: its copy goes.
void forget(Form1& form1);
// At start-up: one question about the copies left. Yes takes the newest back into the
// editor as changed text (its copy stays until that text is saved), No deletes them all,
// Cancel keeps them for the next start.
void offer(Form1& form1);

} // namespace unsaved_copies
