// Opening the next or the previous file of a numbered series.
#pragma once

class Form1;

namespace next_file {

// Opens the next (+1) or previous (-1) file of a numbered series, if there is one.
void StepNumberedFile(Form1& form1, int direction);
// At the end of a book read on by itself (auto-scroll, reading aloud): the next numbered file,
// only where the user reads on into it anyway (智能加载下一文件). True when one was opened.
bool ReadOnIntoNext(Form1& form1);

} // namespace next_file
