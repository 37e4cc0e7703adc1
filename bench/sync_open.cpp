// Opening a book with sync on, against a real WebDAV server on this machine (Apache with mod_dav,
// started here by tests/webdav/webdav-server.sh), the program with its platform faked:
//   fingerprint    knowing the book by its text (processor time)
//   open           LoadDocument returns: the local place is on the page at once (wall time)
//   synced place   from the start of the opening until another machine's place (at 80 %) is on
//                  the page: the whole text read, fingerprinted, fetched and shown (wall time)
//   sync_open [MiB …]   (runs offscreen; default 1 30)
#include "ReaderWindow.h"
#include "book/BookFingerprint.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/ReaderSync.h"
#include "reader/ReadingPlace.h"
#include "view/DocumentView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The reader's settings, written before its start: sync with `url`.
bool syncsWith(const bench::ReaderWindow& reader, const QString& url) {
    return reader.writeFile("qingdengge.ini", "[sync]\nurl=" + url.toUtf8() + "\n");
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
        bench::ReaderWindow office(mib), home;
        const QString copy = home.filePath("copy.txt");
        if (!office.ready() || !home.ready() || !QFile::copy(office.novelPath(), copy) ||
            !syncsWith(office, url) || !syncsWith(home, url)) {
            status = 1;
            break;
        }
        std::printf("%.0f MiB GB18030 novel, ms:\n", mib);
        // The office read to 80 % and sent its place.
        office.start().show({800, 600}, bench::ReaderWindow::Until::Shown);
        Form1& first = office.form1();
        loader::LoadDocument(first, office.novelPath());
        DocumentView& officeView = *first.activeView();
        while (officeView.loading() || first.readerSync->book().isEmpty())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const QString text = officeView.text();
        const double cpu = bench::cpuMilliseconds();
        book_fingerprint::of(text);
        std::printf("  fingerprint   %8.1f\n", bench::cpuMilliseconds() - cpu);
        officeView.showAtTop(int(text.size() * 0.8));
        const int place = reading_place::Position(officeView);
        first.readerSync->note();
        while (!first.readerSync->engine().idle())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

        // Home opens its copy: the start at once, the office's place once it is known.
        home.start().show({800, 600}, bench::ReaderWindow::Until::Shown);
        Form1& second = home.form1();
        QElapsedTimer clock;
        clock.start();
        loader::LoadDocument(second, copy);
        std::printf("  open          %8.1f\n", clock.nsecsElapsed() / 1e6);
        DocumentView& homeView = *second.activeView();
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
