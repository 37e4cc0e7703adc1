// The copy of changes kept beside a document, offered back when the book opens again.
#pragma once

#include <QString>

#include <optional>

class Form1;

// The copy of changes kept beside a document (its auto-save copy, written also when a session
// ends): offered when the book is opened again while it is newer than the book, and never
// written over or deleted before the user has answered.
namespace kept_copy {

// After a document was opened: shows the bar when its copy holds changes the file lacks.
void Offer(Form1& form1);
// The bar's answers: the copy's text into the view as changed text; both side by side; the
// copy to the trash.
void Restore(Form1& form1);
void Compare(Form1& form1);
void Discard(Form1& form1);
// The document's auto-save copy, free to be written or deleted: none while it is on offer.
std::optional<QString> FreeBackup(Form1& form1);

} // namespace kept_copy
