// What the five-minute auto-save costs the reader on a large novel with editing on: the time
// the user-interface thread spends in the tick that writes the copy, with the text unchanged
// since the file or the last copy, and after one typed character (the copy itself is then
// written beside the reader; its time is shown apart).
//   autosave_cost [MiB …]   (runs offscreen; default 200)
#include "Workload.h"
#include "fake/FakePlatform.h"
#include "platform/codec/Codec.h"
#include "platform/controls/DocumentView.h"
#include "reader/BackupCopy.h"
#include "reader/DocumentLoader.h"
#include "reader/Editing.h"
#include "reader/Form1.h"
#include "shell/Lifecycle.h"
#include "shell/Program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

double wallOf(const std::function<void()>& action) {
    QElapsedTimer clock;
    clock.start();
    action();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<double> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QString::fromLocal8Bit(argv[i]).toDouble());
    if (sizes.isEmpty())
        sizes = {200};
    for (const double mib : sizes) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("novel.txt"));
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return 1;
            file.write(codec::encode(codec::Encoding::Gb18030,
                                     bench::novel(qsizetype(mib * 1024 * 1024 / 2))));
        }
        {
            QFile options(dir.filePath(QStringLiteral("Options.ini")));
            if (!options.open(QIODevice::WriteOnly))
                return 1;
            options.write("[OPTION]\r\nSaveVisible=True\r\n");
        }
        FakePlatform fake;
        Program program(fake.platform, dir.path());
        lifecycle::Load(program, QString());
        loader::LoadDocument(program, path);
        Form1& f = program.form1();
        DocumentView* view = f.activeView();
        view->text(); // the whole book read
        const auto fiveTicks = [&] {
            for (int i = 0; i < 5; ++i)
                editing::AutoSaveTick(program);
        };
        const double unchanged = wallOf(fiveTicks);
        view->setSelStart(view->length() / 2);
        view->setSelText(QStringLiteral("字"));
        const double changed = wallOf(fiveTicks);
        const double written = wallOf([&] { f.backupCopy->wait(); });
        const double again = wallOf(fiveTicks);
        std::printf("%.0f MiB GB18030 novel: auto-save tick on the reader's thread, unchanged "
                    "%.1f ms, after a typed character %.1f ms (copy written beside it in "
                    "%.0f ms), unchanged since that copy %.1f ms\n",
                    mib, unchanged, changed, written, again);
    }
    return 0;
}
