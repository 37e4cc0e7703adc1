// Reading the command line, building and showing the reader, and everything done at exit.
#include "Lifecycle.h"

#include "book/DocumentFile.h"
#include "platform/controls/MenuArray.h"
#include "platform/controls/VbControls.h"
#include "platform/controls/VbTimer.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "Program.h"
#include "reader/DocumentLoader.h"
#include "reader/DocumentText.h"
#include "reader/Editing.h"
#include "reader/Form1.h"
#include "reader/History.h"
#include "reader/KeptCopy.h"
#include "reader/PageLook.h"
#include "reader/PositionKeeper.h"
#include "reader/ReaderSync.h"
#include "reader/SafeReadingPanel.h"
#include "reader/SettingsStore.h"
#include "reader/StartPage.h"
#include "reader/UnsavedCopies.h"
#include "reader/WindowPlace.h"
#include "safe_reading/Form3.h"
#include "safe_reading/SafeReading.h"
#include "shell/AfterFirstPaint.h"
#include "shell/AppIcon.h"
#include "shell/ExtraSettings.h"
#include "shell/Rules.h"
#include "text_manager/BrowserLists.h"
#include "text_manager/Form2.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QtConcurrent/QtConcurrentRun>

namespace lifecycle {

QString commandLineText(QStringList arguments) {
    // "--" ends the options, as for any program: what follows is the path, dash or not.
    if (!arguments.isEmpty() && arguments.first() == QStringLiteral("--"))
        arguments.removeFirst();
    return arguments.join(u' ');
}

namespace {

QString withoutOuterQuotes(QString text) {
    if (text.startsWith(u'"'))
        text.remove(0, 1);
    if (text.endsWith(u'"'))
        text.chop(1);
    return text;
}

// A path given on the command line, taken from the folder the program was started in: it is
// remembered in the settings and the history and must hold from any folder.
QString absolutePath(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QString commandLineDocument(const QString& commandLine) {
    const QString document = rules::trimBlanks(withoutOuterQuotes(commandLine));
    return document.isEmpty() ? QString() : absolutePath(document);
}

ReadAhead readAhead(const QString& document, const QString& settingsFolder) {
    // A pipe or a device named would block the reading: those are refused, as before, by the
    // loader itself.
    if (document.isEmpty() || !document_text::whyNotReadable(document).isEmpty())
        return std::nullopt;
    // The encoding chosen for it is looked up there too, off the thread making the windows.
    return QtConcurrent::run([document, settingsFolder] {
        const ExtraSettings extra(settingsFolder + fs::kSeparator + ExtraSettings::kFileName);
        return document_text::readStart(document, document_file::chosenEncoding(extra, document));
    });
}

namespace {

// The text manager opens on the folder it showed last time; on the first run, at home.
void showManagerFolder(Form2& form2, const std::optional<QString>& folder) {
    if (!folder) {
        form2.Drive1->setDrive(QDir::homePath()); // the home folder stands for drive C
        return;
    }
    form2.Drive1->setDrive(*folder);
    form2.Dir1->setPath(*folder);
    form2.File1->setFileName(*folder);
}

// The longest the rest of the start waits for the first page's paint.
constexpr int kRestOfStartLatestMs = 500;
// The largest icon the window shows with; the larger ones come with the rest of the start.
constexpr int kShownIconLargest = 64;

// What the first page does not need: the hidden windows (with X windows of their own), the
// global keys and the icon in the notification area, each a round trip to the X server, and
// the window icon's large sizes.
// The windows loaded with the reader keep the icon it had before its settings named one.
void restOfStart(Program& program, const std::optional<QString>& managerFolder,
                 const QIcon& loadedWithIcon, const QIcon& shownIcon) {
    Form2& form2 = program.form2();
    form2.setWindowIcon(loadedWithIcon);
    showManagerFolder(form2, managerFolder);
    program.safeReading().textBar().setWindowIcon(loadedWithIcon);
    program.globalKeys();
    program.platform.tray.add(program.m.TrayIconData);
    Form1& f = program.form1();
    if (f.windowIcon().cacheKey() == shownIcon.cacheKey()) // not one chosen since
        f.setWindowIcon(f.Image1);
}

void sizeToScreen(Form1& f) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    f.resize(area.width() * 3 / 5, area.height() * 3 / 5);
    f.move(area.center() - QPoint(f.width() / 2, f.height() / 2));
}

// A reader killed while writing leaves its temporary file beside the one it wrote: in the
// program's folders, or beside a book of the history.
void removeLeftoverTemporaries(Program& program) {
    QStringList folders{program.folder(), program_folder::perUser(),
                        program_folder::perUser() + QStringLiteral("/unsaved")};
    const MenuArray& entries = *program.form1().Lishi;
    for (int i = 1; i < entries.count(); ++i)
        folders.append(QFileInfo(entries.caption(i)).absolutePath());
    folders.removeDuplicates();
    for (const QString& folder : folders)
        fs::removeLeftoverTemporaries(folder);
}

// Everything the shut-down does once nothing can stop it any more. Where questions can be
// asked, settings that could not be written are told of (unless they were already).
void closeDown(Program& program, bool canAsk) {
    program.finishStart(); // an exit that early still keeps the text manager's folder
    Form1& f = program.form1();
    f.positionKeeper->stop();
    window_place::Save(f);
    program.safeReading().giveTitlesBack(); // at exit and at the end of the session alike
    const fs::Failure settingsFailure = settings::SaveSettings(f);
    const fs::Failure historyFailure = history::SaveHistory(f);
    f.readerSync->note(); // queued on disk if the program ends before the server has it
    if (canAsk)
        program.writeFailures().report(fs::firstFailure(
            {settingsFailure, historyFailure, program.extra().takeWriteFailure()}));
    f.hide();
    f.readerSync->finish(); // the window is gone: the last place may still reach the server
    f.Text1->setText({});
    f.text12->setText({});
    program.platform.tray.remove();
    program.unloadSecondaryWindows();
}

} // namespace

void Load(Program& program, const QString& commandLine, ReadAhead ahead) {
    Module1& m = program.m;
    Form1& f = program.form1();

    f.AutoSaveTicks = 0;
    m.CurrentFile.clear();
    f.text12->setFontSize(f.Text1->fontSize());
    f.text12->setBold(f.Text1->bold());
    f.text12->hide();
    f.Text1->move(0, 0);
    f.text12->move(0, 0);
    sizeToScreen(f);
    window_place::Restore(f); // where the user left the window, when known
    m.ResumeFile.clear();
    f.setWindowIcon(f.Image1);
    m.AppCaption = kAppCaption;

    const QIcon loadedWithIcon = f.Image1;
    QAction* resume = f.Lishi->item(0);
    std::optional<QString> managerFolder; // the text manager's of the last run
    if (PathExists(program.programFile(settings::kFileName))) {
        managerFolder = settings::LoadSettings(f);
        resume->setEnabled(PathExists(rules::trimBlanks(m.ResumeFile)));
        if (m.ReminderMinutes < 0)
            m.ReminderMinutes = 0;
        const QString icon = rules::trimBlanks(m.IconFile);
        if (!PathExists(icon))
            m.IconFile.clear();
        else if (const QIcon custom(icon); !custom.availableSizes().isEmpty())
            f.Image1 = custom; // a file that is no picture keeps the built-in icon
    } else {
        settings::ApplyDefaultSettings(f);
        resume->setEnabled(false);
    }

    page_look::Restore(f);
    // The large view shows novels in the same colours as the plain one.
    f.text12->setForeColor(f.Text1->foreColor());
    f.text12->setBackColor(f.Text1->backColor());
    history::LoadHistory(f);
    removeLeftoverTemporaries(program);
    vb::setTag(f.Timer4, QString::number(m.ReminderMinutes));
    for (DocumentView* view : {f.Text1, f.text12})
        view->setAcceptsFileDrops(true);

    // Any file named opens, as one handed to a running reader does (the desktop's "Open with"
    // hands over NOVEL.TXT or a name without extension alike); the loader asks about binaries.
    // Not through CurrentFile: the loader would take it for a document being left and note
    // the empty view's caret over the one the history holds for this very book.
    if (const QString named = commandLineDocument(commandLine); !named.isEmpty())
        loader::LoadDocument(f, named, ahead ? std::optional(ahead->result()) : std::nullopt);

    // The window shows with the sizes title and task bars draw; the large ones only a task
    // switcher draws (a few hundred KB for the X server and the window manager) follow.
    const QIcon shownIcon = app_icon::upTo(f.Image1, kShownIconLargest);
    f.setWindowIcon(shownIcon);
    f.setWindowTitle(m.AppCaption);
    m.TextDirty = false;
    m.TrayIconData = f.Image1;
    program.putOffRestOfStart([&program, managerFolder, loadedWithIcon, shownIcon] {
        restOfStart(program, managerFolder, loadedWithIcon, shownIcon);
    });
    f.show();
    afterFirstPaint(f, kRestOfStartLatestMs, [&program] { program.finishStart(); });
    f.startPage->refresh();
    f.positionKeeper->start();
    unsaved_copies::offer(f);
}

bool Unload(Program& program) {
    if (!editing::SaveChangesFirst(program.form1()))
        return false;
    closeDown(program, true);
    return true;
}

void EndSession(Program& program) {
    Form1& f = program.form1();
    if (program.m.TextDirty && f.editingEnabled()) {
        // Untitled, beside a document whose folder refuses it, or with the copy there still on
        // offer: the per-user folder keeps it.
        // No one can be asked now: what failed goes to the log, which is all there is.
        const std::optional<QString> backup = kept_copy::FreeBackup(f);
        if (!backup || !document_text::save(*backup, *f.activeView(), program.m.CurrentEncoding)) {
            if (backup)
                qWarning("Changed text could not be kept in %s; trying the per-user folder",
                         qUtf8Printable(*backup));
            if (!unsaved_copies::keep(f, f.activeView()->fileText()))
                qWarning("Changed text could not be kept in the per-user folder either");
        }
    }
    closeDown(program, false);
}

} // namespace lifecycle
