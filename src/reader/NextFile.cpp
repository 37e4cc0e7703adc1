// Trying the neighbouring file in the history menu, then its two candidate names on disk.
#include "NextFile.h"

#include "app/Program.h"
#include "book/NextFileName.h"
#include "DocumentLoader.h"
#include "Form1.h"
#include "History.h"
#include "platform/controls/MenuArray.h"
#include "platform/FileSystem.h"
#include "shell/Rules.h"

namespace next_file {

void StepNumberedFile(Program& program, int direction) {
    Module1& m = program.m;
    if (PathExists(m.CurrentFile)) {
        // Keeps the caret of the document being left, and the menu current for the look-up.
        history::SaveHistory(program);
        history::LoadHistory(program);
    }
    m.CurrentFile = rules::trimBlanks(m.CurrentFile);
    const NextFileCandidates next = nextFileCandidates(m.CurrentFile, direction);

    const MenuArray& menu = *program.form1().Lishi;
    for (int i = 1; i < menu.count(); ++i) {
        if (menu.caption(i) == next.first) {
            history::OpenEntry(program, i);
            return;
        }
    }
    // A candidate that is no regular file counts as missing.
    if (fs::isRegularFile(next.first))
        loader::LoadDocument(program, next.first);
    else if (fs::isRegularFile(next.second))
        loader::LoadDocument(program, next.second);
}

bool ReadOnIntoNext(Program& program) {
    // Without a book there is no series: "1.txt" of whatever folder is no next file.
    if (!program.m.SmartNextFile || rules::trimBlanks(program.m.CurrentFile).isEmpty())
        return false;
    const QString before = program.m.CurrentFile;
    StepNumberedFile(program, +1);
    return program.m.CurrentFile != before;
}

} // namespace next_file
