// Opening a large novel while its rest is still being read, as the user meets it (wall time,
// the real program with its platform faked):
//   first page       opening, until the first page is shown (the encoding found once)
//   page down        a Page Down pressed right after: it needs only the text near the start
//   ctrl+end         pressed right after: the key returns at once, the end comes once read
//   whole text       until the whole book is read
//   saved place      the same book opened again where the reader left it (at 80 %): until
//                    the opening returns, and until that place is on the page
//   open [MiB …]     (runs offscreen; default 200; 1024 takes a 1 GiB file in /tmp)
#include "ReaderWindow.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/History.h"
#include "view/DocumentView.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

// Runs the events until `done` holds, sleeping while none come (the reading thread's pieces
// wake it), so that the reading is not slowed by the wait.
double wallUntil(const std::function<bool()>& done) {
    return bench::wallMilliseconds([&] {
        while (!done())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const double mib : bench::sizesInMiB(argc, argv, {200})) {
        bench::ReaderWindow reader(mib);
        if (!reader.ready() || !reader.start().show())
            return 1;
        Form1& f = reader.form1();
        const QString path = reader.novelPath();

        std::printf("%.0f MiB GB18030 novel, ms:\n", mib);
        const double first = bench::wallMilliseconds([&] { loader::LoadDocument(f, path); });
        DocumentView* view = f.activeView();
        const double page =
            bench::wallMilliseconds([&] { QTest::keyClick(view, Qt::Key_PageDown); });
        const int beforeEnd = view->selStart();
        const double endKey = bench::wallMilliseconds(
            [&] { QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier); });
        const double endShown = wallUntil([&] { return view->selStart() != beforeEnd; });
        const double whole = bench::wallMilliseconds([&] { view->text(); });
        std::printf("  first page %7.0f   page down %7.1f   ctrl+end key %7.1f, end shown after "
                    "%7.0f more   whole text after %5.0f more\n",
                    first, page, endKey, endShown, whole);

        const int place = int(view->length() * 0.8);
        view->showAtTop(place);
        history::SaveHistory(f);
        history::LoadHistory(f);
        const double reopened = bench::wallMilliseconds([&] { loader::LoadDocument(f, path); });
        view = f.activeView();
        const double placeShown = wallUntil([&] { return view->verticalScrollBar()->value() > 0; });
        const double rest = bench::wallMilliseconds([&] { view->text(); });
        std::printf("  saved place: opened %7.0f, place on the page after %7.0f more, whole text "
                    "after %5.0f more\n",
                    reopened, placeShown, rest);
    }
    return 0;
}
