// The text-management commands on the selected files: merge and read, split, delete.
#pragma once

#include "Merging.h"
#include "platform/codec/Encoding.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Form2;

// What the text-management window does with the selected files.
namespace text_ops {

enum class Mode { MergeRead, Split };

struct Collected {
    QString text;                             // the files' texts in list order
    QString baseName;                         // the last file's name without ".txt"
    int sizeTotal = 0;                        // kilobyte size classes, summed
    QStringList unreadable;                   // names of the selected files that could not be read
    QList<codec::DocumentEncoding> encodings; // each file's, in list order
    QStringList names;                        // each file's
    QList<qsizetype> starts;                  // where each file's text starts in `text`
};

// The collected text for writing in `encoding`: bytes of a file in another encoding that its
// own could not read stand for nothing there and become U+FFFD, counted in `replaced`.
QString textIn(const Collected& c, codec::Encoding encoding, QList<merging::Replaced>& replaced);

// Reads the selected files of File1; nullopt when nothing is selected.
std::optional<Collected> CollectSelectedText(Form2& f2, Mode mode);

void OpenTextManager(Form2& f2); // Tools → "文本管理(&A)"
void DeleteSelection(Form2& f2);
void MergeSave(Form2& f2);
void MergeRead(Form2& f2);
// The Click of File1: one selected file opens in the reader, several are shown joined.
void ReadClicked(Form2& f2);
void SplitSave(Form2& f2);
void ChooseFileType(Form2& f2, int index); // Combo1

} // namespace text_ops
