// The bookmark commands of the reader: add one, list them, remove one, follow edits.
#pragma once

#include "book/Bookmarks.h"

class Program;

// Bookmarks of the document in the reader, kept per file in qingdengge.ini.
namespace bookmark_commands {

// Ctrl+D: marks where the reader stands, with its chapter and the line found there.
void Add(Program& program);
// "书签": the marks of this document; choosing one jumps back there.
void ShowList(Program& program);
// Takes the list's entry `index` (in text order) off the document's marks.
void Remove(Program& program, int index);

// The document's text changed: its marks after the change move with their text.
void FollowEdit(Program& program, int at, int removed, int inserted);

QList<bookmarks::Bookmark> Of(Program& program, const QString& path);

} // namespace bookmark_commands
