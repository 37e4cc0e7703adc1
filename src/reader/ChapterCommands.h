// The chapter list and the moves to the next and the previous chapter.
#pragma once

class Program;
class QString;

// The chapter list "目录" and moving from chapter to chapter.
namespace chapter_commands {

void ShowList(Program& program);
void Next(Program& program);     // Ctrl+PgDn
void Previous(Program& program); // Ctrl+PgUp

// The title of the chapter the reader is in; "" before the first heading or with none.
QString CurrentTitle(Program& program);

} // namespace chapter_commands
