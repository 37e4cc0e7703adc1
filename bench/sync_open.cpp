// Opening a book with sync on, against a real WebDAV server on this machine (Apache with mod_dav,
// started here by tests/webdav/webdav-server.sh), the program with its platform faked:
//   fingerprint    knowing the book by its text (processor time)
//   open           LoadDocument returns: the local place is on the page at once (wall time)
//   synced place   from the start of the opening until another machine's place (at 80 %) is on
//                  the page: the whole text read, fingerprinted, fetched and shown (wall time)
//   sync_open [MiB …]   (runs offscreen; default 1 30)
#include "app/Lifecycle.h"
#include "app/Program.h"
#include "book/BookFingerprint.h"
#include "fake/FakePlatform.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/ReaderSync.h"
#include "reader/ReadingPlace.h"
#include "view/DocumentView.h"
#include "Workload.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// One reader with a settings folder of its own, syncing with `url`.
std::unique_ptr<Program> reader(FakePlatform& fake, const QTemporaryDir& dir, const QString& url) {
    QFile ini(dir.filePath("qingdengge.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return nullptr;
    ini.write("[sync]\nurl=" + url.toUtf8() + "\n");
    ini.close();
    auto program = std::make_unique<Program>(fake.platform, dir.path());
    lifecycle::Load(*program, QString());
    program->form1().resize(800, 600);
    program->form1().show();
    return program;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir serverDir;
    QProcess server;
    server.start("bash", {QStringLiteral(QDG_WEBDAV_SERVER), "start", serverDir.path()});
    server.waitForFinished(30000);
    if (server.exitCode() != 0) {
        std::fprintf(stderr, "the WebDAV server did not start (is apache2 installed?)\n");
        return 1;
    }
    const QString url = QString::fromUtf8(server.readAllStandardOutput()).trimmed() + "../open/";
    int status = 0;
    for (const double mib : bench::sizesInMiB(argc, argv, {1, 30})) {
        QTemporaryDir office, home;
        if (!bench::writeNovel(office.filePath("novel.txt"), mib) ||
            !QFile::copy(office.filePath("novel.txt"), home.filePath("copy.txt"))) {
            status = 1;
            break;
        }
        std::printf("%.0f MiB GB18030 novel, ms:\n", mib);
        FakePlatform officePlatform, homePlatform;
        // The office read to 80 % and sent its place.
        std::unique_ptr<Program> first = reader(officePlatform, office, url);
        loader::LoadDocument(first->form1(), office.filePath("novel.txt"));
        DocumentView& officeView = *first->form1().activeView();
        while (officeView.loading() || first->form1().readerSync->book().isEmpty())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const QString text = officeView.text();
        const double cpu = bench::cpuMilliseconds();
        book_fingerprint::of(text);
        std::printf("  fingerprint   %8.1f\n", bench::cpuMilliseconds() - cpu);
        officeView.showAtTop(int(text.size() * 0.8));
        const int place = reading_place::Position(officeView);
        first->form1().readerSync->note();
        while (!first->form1().readerSync->engine().idle())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

        // Home opens its copy: the start at once, the office's place once it is known.
        std::unique_ptr<Program> second = reader(homePlatform, home, url);
        QElapsedTimer clock;
        clock.start();
        loader::LoadDocument(second->form1(), home.filePath("copy.txt"));
        std::printf("  open          %8.1f\n", clock.nsecsElapsed() / 1e6);
        DocumentView& homeView = *second->form1().activeView();
        while (reading_place::Position(homeView) != place && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (reading_place::Position(homeView) != place) {
            std::printf("  synced place  never came\n");
            status = 1;
        } else {
            std::printf("  synced place  %8.1f\n", clock.nsecsElapsed() / 1e6);
        }
    }
    QProcess::execute("bash", {QStringLiteral(QDG_WEBDAV_SERVER), "stop", serverDir.path()});
    return status;
}
