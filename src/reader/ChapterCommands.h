// The chapter list and the moves to the next and the previous chapter.
#pragma once

class Form1;
class QString;

// The chapter list "目录" and moving from chapter to chapter.
namespace chapter_commands {

void ShowList(Form1& form1);
void Next(Form1& form1);     // Ctrl+PgDn
void Previous(Form1& form1); // Ctrl+PgUp

// The title of the chapter the reader is in; "" before the first heading or with none.
QString CurrentTitle(Form1& form1);

} // namespace chapter_commands
