// Writing and reading Lishi.ly, the recent-files menu entries, and each book's caret.
#include "History.h"

#include "book/DocumentFile.h"
#include "book/HistoryFile.h"
#include "DocumentLoader.h"
#include "DocumentText.h"
#include "Editing.h"
#include "Form1.h"
#include "KeptCopy.h"
#include "platform/controls/MenuArray.h"
#include "platform/controls/VbControls.h"
#include "platform/FileSystem.h"
#include "reader/SettingsStore.h"
#include "ReadingPlace.h"
#include "ReadingProgress.h"
#include "shell/Rules.h"
#include "shell/Shared.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QFileInfo>

namespace history {
namespace {

// Always resolved through programFile, so it sits in the program's folder.
const QString kFileName = QStringLiteral("Lishi.ly");

// The entry's slot takes the next one's caption and tag, and the last slot goes.
void removeEntry(MenuArray& menu, int index) {
    // Removing slot 1 of four: slot 1 takes slot 2's caption and tag, slot 2 takes slot 3's, then
    // slot 3 is unloaded.
    for (int i = index; i + 1 < menu.count(); ++i) {
        menu.setCaption(i, menu.caption(i + 1));
        vb::setTag(menu.item(i), vb::tag(menu.item(i + 1)));
    }
    menu.unloadLast();
}

void setEntry(MenuArray& menu, int index, const QString& caption, const QString& tag) {
    // The menu grows one slot at a time until index exists.
    while (menu.count() <= index)
        menu.load();
    menu.setCaption(index, caption);
    vb::setTag(menu.item(index), tag);
    menu.item(index)->setEnabled(true);
}

// The entry of a file, by any spelling of its path (a link, ".."); -1 when it has none.
int entryOf(const MenuArray& menu, const QString& path) {
    if (path.isEmpty())
        return -1;
    const QFileInfo wanted(path);
    // Slot 0 is not a file entry. Canonical paths are compared only when the wanted file exists,
    // since a missing file's canonical path is empty.
    for (int i = 1; i < menu.count(); ++i) {
        const QFileInfo entry(rules::trimBlanks(menu.caption(i)));
        if (entry.absoluteFilePath() == wanted.absoluteFilePath() ||
            (!wanted.canonicalFilePath().isEmpty() &&
             entry.canonicalFilePath() == wanted.canonicalFilePath()))
            return i;
    }
    return -1;
}

} // namespace

fs::Failure SaveHistory(Form1& f) {
    MenuArray& menu = *f.Lishi;
    // The caret is read from the active view before the menu is rearranged.
    const int caret = reading_place::Position(*f.activeView());
    const QString current = rules::trimBlanks(f.shared.m.CurrentFile);
    // A non-regular file returns no failure and writes nothing.
    if (!fs::isRegularFile(current)) // only documents are remembered
        return fs::Failure::None;
    reading_progress::Note(f);

    QList<HistoryRecord> records;
    // The count comes from the menu before the current file's entries are removed, so a menu of
    // five slots writes "6".
    records.append({history_file::kMarker, QString::number(menu.count() - 1 + 2)});
    // Going backwards, the slot that removeEntry shifts into i has already been checked.
    for (int i = menu.count() - 1; i >= 1; --i)
        if (rules::trimBlanks(menu.caption(i)) == current)
            removeEntry(menu, i);
    // The current file goes first with its caret, untrimmed as stored, so it becomes the most
    // recent entry.
    records.append({QString::number(caret), f.shared.m.CurrentFile});
    for (int i = 1; i < menu.count(); ++i) {
        const QString caption = rules::trimBlanks(menu.caption(i));
        // A blank caption ends the list; later slots are not written.
        if (caption.isEmpty())
            break;
        records.append({rules::trimBlanks(vb::tag(menu.item(i))), caption});
    }
    return history_file::writeRecords(f.shared.programFile(kFileName), records);
}

void LoadHistory(Form1& form1) {
    MenuArray& menu = *form1.Lishi;
    const QString file = form1.shared.programFile(kFileName);
    if (PathExists(file)) {
        // A head that cannot be read gives empty bytes, and the records read from them are handled
        // like any others.
        const QByteArray bytes = history_file::readHead(file).value_or(QByteArray());
        const double count = history_file::headerCount(history_file::recordAt(bytes, 1));
        int position = 0;
        // Records start at 2 and are capped at kLastRecordRead; a missing path is skipped without
        // taking a slot.
        for (int i = 2; i <= count + 2 && i <= history_file::kLastRecordRead; ++i) {
            const HistoryRecord record = history_file::recordAt(bytes, i);
            if (!PathExists(record.Path))
                continue;
            setEntry(menu, ++position, rules::trimBlanks(record.Path),
                     rules::trimBlanks(record.Caret));
        }
        // Slots left from before are unloaded, leaving slot 0 plus one slot per file kept.
        while (menu.count() > position + 1)
            menu.unloadLast();
    }
    for (int i = 2; i < menu.count(); ++i) {
        for (int earlier = 1; earlier < i; ++earlier) {
            if (menu.caption(i).compare(menu.caption(earlier), Qt::CaseInsensitive) == 0) {
                // i-- rechecks slot i, which now holds the next entry.
                removeEntry(menu, i--);
                break;
            }
        }
    }
}

void OpenEntry(Form1& f, int index) {
    Module1& m = f.shared.m;
    // Nothing happens if the user does not get past the save prompt.
    if (!editing::SaveChangesFirst(f))
        return;
    // The caret of the file being left is stored before ResumeFile and SavedCaret are replaced.
    NoteLeavingCaret(f, index);
    // With index 0 or less, the ResumeFile and SavedCaret already set are used.
    if (index >= 1) {
        m.ResumeFile = f.Lishi->caption(index);
        // A tag whose number does not fit an int gives caret 0.
        const double caret = rules::numericPrefix(rules::trimBlanks(vb::tag(f.Lishi->item(index))));
        m.SavedCaret = rules::toInt32(caret).value_or(0);
        f.Lishi->item(0)->setEnabled(false);
    }
    // A file that has gone shows as an empty document, nothing being created on disk; one
    // that cannot be read whole is refused with the reason, the text on screen staying.
    const QString path = rules::trimBlanks(m.ResumeFile);
    // Only a missing file counts as gone; any other read failure goes to Refused.
    const bool gone = fs::readFailure(path) == fs::Failure::Missing;
    if (!gone && loader::Refused(f, path))
        return;
    // The callback picks the view once the length is known: 65001 characters or more take the
    // other view.
    DocumentView* view = nullptr; // the hidden view keeps its text
    const std::optional<codec::DocumentEncoding> encoding =
        gone ? codec::DocumentEncoding{}
             : document_text::open(
                   path, document_file::chosenEncoding(f.shared.extra(), path), false,
                   [&](qint64 length) { return view = f.showView(length >= 65001); });
    if (!encoding) {
        loader::SayUnreadable(f, path);
        return;
    }
    // A gone file shows as empty text with no file ends in the first view.
    if (gone) {
        view = f.showView(false);
        view->setText(QString());
        view->setFileEnds({});
    }
    m.CurrentEncoding = *encoding;
    view->showAtTop(m.SavedCaret);
    f.setWindowTitle(m.ResumeFile);
    // The document counts as unchanged, and CurrentFile takes the trimmed path only after loading
    // succeeds.
    m.TextDirty = false;
    m.CurrentFile = path;
    kept_copy::Offer(f);
}

std::optional<int> RememberedCaret(Form1& form1, const QString& path) {
    const MenuArray& menu = *form1.Lishi;
    const int entry = entryOf(menu, path);
    // No entry gives nullopt; an entry whose tag is not a number gives 0.
    if (entry < 0)
        return std::nullopt;
    return rules::toInt32(rules::numericPrefix(rules::trimBlanks(vb::tag(menu.item(entry)))))
        .value_or(0);
}

void NoteLeavingCaret(Form1& f, int reopened) {
    const int entry = entryOf(*f.Lishi, rules::trimBlanks(f.shared.m.CurrentFile));
    // The entry being reopened keeps its tag, so OpenEntry reads the caret saved earlier.
    if (entry >= 0 && entry != reopened) {
        vb::setTag(f.Lishi->item(entry), QString::number(reading_place::Position(*f.activeView())));
        reading_progress::Note(f);
    }
}

void ClearHistory(Form1& f) {
    while (f.Lishi->count() > 1)
        f.Lishi->unloadLast();
    // CurrentFile is cleared only when both views hold nothing but blanks.
    if (rules::trimBlanks(f.Text1->text()).isEmpty() &&
        rules::trimBlanks(f.text12->text()).isEmpty())
        f.shared.m.CurrentFile.clear();
    f.Lishi->item(0)->setEnabled(false);
    // The remembered open path, the history file and all reading progress are cleared with the
    // menu.
    WriteIniValue(f.shared.programFile(settings::kFileName), settings::kSection,
                  QStringLiteral("Openpath"), QString());
    fs::remove(f.shared.programFile(kFileName));
    reading_progress::ForgetAll(f);
}

} // namespace history
