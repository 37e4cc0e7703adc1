// What the five-minute auto-save costs the reader on a large novel with editing on: the time
// the user-interface thread spends in the tick that writes the copy, with the text unchanged
// since the file or the last copy, and after one typed character (the copy itself is then
// written beside the reader; its time is shown apart).
//   autosave_cost [MiB …]   (runs offscreen; default 200)
#include "app/Lifecycle.h"
#include "app/Program.h"
#include "fake/FakePlatform.h"
#include "platform/codec/Codec.h"
#include "reader/BackupCopy.h"
#include "reader/DocumentLoader.h"
#include "reader/Editing.h"
#include "reader/Form1.h"
#include "view/DocumentView.h"
#include "Workload.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const double mib : bench::sizesInMiB(argc, argv, {200})) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("novel.txt"));
        if (!bench::writeNovel(path, mib))
            return 1;
        {
            QFile options(dir.filePath(QStringLiteral("Options.ini")));
            if (!options.open(QIODevice::WriteOnly))
                return 1;
            options.write("[OPTION]\r\nSaveVisible=True\r\n");
        }
        FakePlatform fake;
        Program program(fake.platform, dir.path());
        lifecycle::Load(program, QString());
        loader::LoadDocument(program.form1(), path);
        Form1& f = program.form1();
        DocumentView* view = f.activeView();
        view->text(); // the whole book read
        const auto fiveTicks = [&] {
            for (int i = 0; i < 5; ++i)
                editing::AutoSaveTick(program.form1());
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
