// The copy of changes kept beside a document, offered back when the book opens again.
#pragma once

#include <QString>

#include <optional>

class Program;

// The copy of changes kept beside a document (its auto-save copy, written also when a session
// ends): offered when the book is opened again while it is newer than the book, and never
// written over or deleted before the user has answered.
namespace kept_copy {

// After a document was opened: shows the bar when its copy holds changes the file lacks.
void Offer(Program& program);
// The bar's answers: the copy's text into the view as changed text; both side by side; the
// copy to the trash.
void Restore(Program& program);
void Compare(Program& program);
void Discard(Program& program);
// The document's auto-save copy, free to be written or deleted: none while it is on offer.
std::optional<QString> FreeBackup(Program& program);

} // namespace kept_copy
