// How far the reader got in each book of the history, for the start page.
#pragma once

#include <QString>

#include <optional>

class Form1;

// How far the reader got in each book of the history: the chapter and the share read, kept in
// qingdengge.ini so the start page can show them without opening the books again.
namespace reading_progress {

struct Progress {
    QString chapter; // "" before the first heading or in a book without headings
    QString percent; // "37.5%"
};

// The share of a text before a position, as the reader shows it.
QString percentText(int position, int length);

// Notes where the reader stands in the document on screen.
void Note(Form1& form1);
// What was noted for a book; nullopt when nothing was.
std::optional<Progress> Of(Form1& form1, const QString& path);
// The history was cleared: its places go too.
void ForgetAll(Form1& form1);

} // namespace reading_progress
