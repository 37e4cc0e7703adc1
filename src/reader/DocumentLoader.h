// Opening documents in the reader by path, the Open command and the help text.
#pragma once

#include "DocumentText.h"

#include <QString>

#include <optional>

class Form1;

// Opening documents in the reader by path.
namespace loader {

// In qingdengge.ini: a book of the history opens where it was left (else at the start).
inline const QString kResumeCaretKey = QStringLiteral("reader/resumeCaret");

// Reads the whole file into the view its size calls for and records it in the history.
// False when the user chose to keep the changed text on screen instead. A file that cannot
// be read whole (missing, a folder, a FIFO, no permission, a read error) is refused with
// the reason and changes nothing. `readAhead`, the file's start read on another thread while
// the windows were made, is taken instead of reading it again.
bool LoadDocument(Form1& form1, const QString& path,
                  std::optional<document_text::FileStart> readAhead = std::nullopt);
// Says why `path` cannot be opened ("读取出错" when the reason is gone by now).
void SayUnreadable(Form1& form1, const QString& path);
// SayUnreadable and true when `path` cannot be opened; false, saying nothing, when it can.
bool Refused(Form1& form1, const QString& path);
// The rest of the document on screen could not be read: the text is kept, untitled, so that
// saving it asks for a name instead of writing its beginning over the whole book.
void ReadBrokenOff(Form1& form1);
// The File menu's Open: records the document being left, then asks for another.
void OpenCommand(Form1& form1);
// The Help menu's Contents: read.txt of the program folder, as an ordinary document.
void ShowHelp(Form1& form1);

} // namespace loader
