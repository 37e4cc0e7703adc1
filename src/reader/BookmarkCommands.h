// The bookmark commands of the reader: add one, list them, remove one, follow edits.
#pragma once

#include "book/Bookmarks.h"

class Form1;

// Bookmarks of the document in the reader, kept per file in qingdengge.ini.
namespace bookmark_commands {

// Ctrl+D: marks where the reader stands, with its chapter and the line found there.
void Add(Form1& form1);
// "书签": the marks of this document; choosing one jumps back there.
void ShowList(Form1& form1);
// Takes the list's entry `index` (in text order) off the document's marks.
void Remove(Form1& form1, int index);

// The document's text changed: its marks after the change move with their text.
void FollowEdit(Form1& form1, int at, int removed, int inserted);

QList<bookmarks::Bookmark> Of(Form1& form1, const QString& path);
// The marks of a file become `marks` (those kept in step with another machine).
void Replace(Form1& form1, const QString& path, const QList<bookmarks::Bookmark>& marks);

} // namespace bookmark_commands
