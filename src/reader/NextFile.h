// Opening the next or the previous file of a numbered series.
#pragma once

class Program;

namespace next_file {

// Opens the next (+1) or previous (-1) file of a numbered series, if there is one.
void StepNumberedFile(Program& program, int direction);
// At the end of a book read on by itself (auto-scroll, reading aloud): the next numbered file,
// only where the user reads on into it anyway (智能加载下一文件). True when one was opened.
bool ReadOnIntoNext(Program& program);

} // namespace next_file
