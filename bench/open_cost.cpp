// Opening a large novel while its rest is still being read, as the user meets it (wall time,
// the real program with its platform faked):
//   first page       opening, until the first page is shown (the encoding found once)
//   page down        a Page Down pressed right after: it needs only the text near the start
//   ctrl+end         pressed right after: the key returns at once, the end comes once read
//   whole text       until the whole book is read
//   saved place      the same book opened again where the reader left it (at 80 %): until
//                    the opening returns, and until that place is on the page
//   open [MiB …]     (runs offscreen; default 200; 1024 takes a 1 GiB file in /tmp)
#include "Workload.h"
#include "fake/FakePlatform.h"
#include "platform/codec/Codec.h"
#include "platform/controls/DocumentView.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/History.h"
#include "shell/Lifecycle.h"
#include "shell/Program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

double wallOf(const std::function<void()>& action) {
    QElapsedTimer clock;
    clock.start();
    action();
    return clock.nsecsElapsed() / 1e6;
}

// Runs the events until `done` holds, sleeping while none come (the reading thread's pieces
// wake it), so that the reading is not slowed by the wait.
double wallUntil(const std::function<bool()>& done) {
    return wallOf([&] {
        while (!done())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
}

// A GB18030 novel of `mib` MiB, written a chapter block at a time.
bool writeNovel(const QString& path, double mib) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block = codec::encode(codec::Encoding::Gb18030, bench::novel(4 << 20));
    const qint64 target = qint64(mib * 1024 * 1024);
    while (file.size() < target)
        file.write(block.first(std::min<qint64>(block.size(), target - file.size())));
    return true;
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
        if (!writeNovel(path, mib))
            return 1;
        FakePlatform fake;
        Program program(fake.platform, dir.path());
        lifecycle::Load(program, QString());
        Form1& f = program.form1();
        f.resize(800, 600);
        f.show();
        if (!QTest::qWaitForWindowExposed(&f))
            return 1;

        std::printf("%.0f MiB GB18030 novel, ms:\n", mib);
        const double first = wallOf([&] { loader::LoadDocument(program, path); });
        DocumentView* view = f.activeView();
        const double page = wallOf([&] { QTest::keyClick(view, Qt::Key_PageDown); });
        const int beforeEnd = view->selStart();
        const double endKey =
            wallOf([&] { QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier); });
        const double endShown = wallUntil([&] { return view->selStart() != beforeEnd; });
        const double whole = wallOf([&] { view->text(); });
        std::printf("  first page %7.0f   page down %7.1f   ctrl+end key %7.1f, end shown after "
                    "%7.0f more   whole text after %5.0f more\n",
                    first, page, endKey, endShown, whole);

        const int place = int(view->length() * 0.8);
        view->showAtTop(place);
        history::SaveHistory(program);
        history::LoadHistory(program);
        const double reopened = wallOf([&] { loader::LoadDocument(program, path); });
        view = f.activeView();
        const double placeShown = wallUntil([&] { return view->verticalScrollBar()->value() > 0; });
        const double rest = wallOf([&] { view->text(); });
        std::printf("  saved place: opened %7.0f, place on the page after %7.0f more, whole text "
                    "after %5.0f more\n",
                    reopened, placeShown, rest);
    }
    return 0;
}
