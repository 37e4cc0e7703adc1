// A traditional novel shown simplified, empty lines pressed and paragraphs indented, as the
// user meets it (wall time, the real program with its platform faked):
//   first page     from the menu choice until the made text is on the page
//   whole text     until the whole book is made
//   longest stall  the longest the window went without handling its events meanwhile
// once from the book's start and once from a place at 80 %.
//   shown_text_cost [MiB …]   (runs offscreen; default 30)
#include "ReaderWindow.h"
#include "reader/DocumentLoader.h"
#include "reader/Form1.h"
#include "reader/ShownDocument.h"
#include "view/DocumentView.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

const QString kTraditional =
    QStringLiteral("　　夜深了，青燈下的書頁翻了又翻，窗外的風吹過竹林，沙沙作響。他們說，"
                   "這個軟體很好用。\r\n\r\n\r\n");

struct Figures {
    double firstPage = 0;
    double whole = 0;
    double longestStall = 0;
};

// Handles the events until `done` holds, noting the longest time between two rounds.
void runUntil(const std::function<bool()>& done, double& longestStall) {
    QElapsedTimer round;
    round.start();
    while (!done()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        longestStall = std::max(longestStall, round.nsecsElapsed() / 1e6);
        round.restart();
    }
}

Figures measure(Form1& f) {
    Figures figures;
    DocumentView& view = *f.activeView();
    QElapsedTimer clock;
    clock.start();
    f.shownDocument->setPressBlankLines(true);
    f.shownDocument->setIndent(true);
    f.shownDocument->setScript(ShownDocument::Script::Simplified);
    figures.longestStall = clock.nsecsElapsed() / 1e6; // the choice itself
    runUntil([&] { return view.showsMadeText(); }, figures.longestStall);
    figures.firstPage = clock.nsecsElapsed() / 1e6;
    runUntil([&] { return !view.loading(); }, figures.longestStall);
    figures.whole = clock.nsecsElapsed() / 1e6;
    f.shownDocument->setScript(ShownDocument::Script::AsIs);
    f.shownDocument->setPressBlankLines(false);
    f.shownDocument->setIndent(false);
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const double mib : bench::sizesInMiB(argc, argv, {30})) {
        bench::ReaderWindow reader(mib, kTraditional);
        if (!reader.ready() || !reader.start().show())
            return 1;
        Form1& f = reader.form1();
        loader::LoadDocument(f, reader.novelPath());
        DocumentView& view = *f.activeView();
        double ignored = 0;
        runUntil([&] { return !view.loading(); }, ignored);

        std::printf("%.0f MiB GB18030 traditional novel (%d characters), ms:\n", mib, view.length());
        const Figures start = measure(f);
        std::printf("  from the start   first page %8.0f   whole text %8.0f   longest stall %6.0f\n",
                    start.firstPage, start.whole, start.longestStall);
        view.showAtTop(view.length() / 10 * 8);
        const Figures later = measure(f);
        std::printf("  from 80 %%        first page %8.0f   whole text %8.0f   longest stall %6.0f\n",
                    later.firstPage, later.whole, later.longestStall);
    }
    return 0;
}
