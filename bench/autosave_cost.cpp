// What the five-minute auto-save costs the reader on a large novel with editing on: the time
// the user-interface thread spends in the tick that writes the copy, with the text unchanged
// since the file or the last copy, and after one typed character (the copy itself is then
// written beside the reader; its time is shown apart).
//   autosave_cost [MiB …]   (runs offscreen; default 200)
#include "ReaderWindow.h"
#include "reader/BackupCopy.h"
#include "reader/DocumentLoader.h"
#include "reader/Editing.h"
#include "reader/Form1.h"
#include "view/DocumentView.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const double mib : bench::sizesInMiB(argc, argv, {200})) {
        bench::ReaderWindow reader(mib);
        if (!reader.ready() ||
            !reader.writeFile(QStringLiteral("Options.ini"), "[OPTION]\r\nSaveVisible=True\r\n"))
            return 1;
        Form1& f = reader.start().form1();
        loader::LoadDocument(f, reader.novelPath());
        DocumentView* view = f.activeView();
        view->text(); // the whole book read
        const auto fiveTicks = [&] {
            for (int i = 0; i < 5; ++i)
                editing::AutoSaveTick(f);
        };
        const double unchanged = bench::wallMilliseconds(fiveTicks);
        view->setSelStart(view->length() / 2);
        view->setSelText(QStringLiteral("字"));
        const double changed = bench::wallMilliseconds(fiveTicks);
        const double written = bench::wallMilliseconds([&] { f.backupCopy->wait(); });
        const double again = bench::wallMilliseconds(fiveTicks);
        std::printf("%.0f MiB GB18030 novel: auto-save tick on the reader's thread, unchanged "
                    "%.1f ms, after a typed character %.1f ms (copy written beside it in "
                    "%.0f ms), unchanged since that copy %.1f ms\n",
                    mib, unchanged, changed, written, again);
    }
    return 0;
}
