// Trying the neighbouring file in the history menu, then its two candidate names on disk.
#include "NextFile.h"

#include "book/NextFileName.h"
#include "DocumentLoader.h"
#include "Form1.h"
#include "History.h"
#include "platform/controls/MenuArray.h"
#include "platform/FileSystem.h"
#include "shell/Rules.h"
#include "shell/Shared.h"

namespace next_file {

void StepNumberedFile(Form1& form1, int direction) {
    Module1& m = form1.shared.m;
    if (PathExists(m.CurrentFile)) {
        // Keeps the caret of the document being left, and the menu current for the look-up.
        history::SaveHistory(form1);
        history::LoadHistory(form1);
    }
    m.CurrentFile = rules::trimBlanks(m.CurrentFile);
    const NextFileCandidates next = nextFileCandidates(m.CurrentFile, direction);

    const MenuArray& menu = *form1.Lishi;
    for (int i = 1; i < menu.count(); ++i) {
        if (menu.caption(i) == next.first) {
            history::OpenEntry(form1, i);
            return;
        }
    }
    // A candidate that is no regular file counts as missing.
    if (fs::isRegularFile(next.first))
        loader::LoadDocument(form1, next.first);
    else if (fs::isRegularFile(next.second))
        loader::LoadDocument(form1, next.second);
}

bool ReadOnIntoNext(Form1& form1) {
    // Without a book there is no series: "1.txt" of whatever folder is no next file.
    if (!form1.shared.m.SmartNextFile || rules::trimBlanks(form1.shared.m.CurrentFile).isEmpty())
        return false;
    const QString before = form1.shared.m.CurrentFile;
    StepNumberedFile(form1, +1);
    return form1.shared.m.CurrentFile != before;
}

} // namespace next_file
