// CPU cost of one step of reading aloud on a large novel: a sentence ends, the next is cut,
// selected (the page turning where it leaves it) and handed to the speaker. It must not grow
// with the book, also after an edit.
//   read_aloud_cost [MiB]   (runs offscreen; the speaker is the tests' fake)
#include "fake/FakePlatform.h"
#include "reader/ReadAloud.h"
#include "shell/ExtraSettings.h"
#include "view/DocumentView.h"
#include "Workload.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double mib = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 50;
    QTemporaryDir dir;
    ExtraSettings settings(dir.filePath(ExtraSettings::kFileName));
    FakeSpeaker speaker;

    DocumentView view;
    view.resize(800, 600);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;
    view.setText(bench::novel(qsizetype(mib * 1024 * 1024 / 2)));
    view.setLocked(true);
    ReadAloud reading(speaker, settings, [&] { return &view; }, [] { return false; }, nullptr);

    // The worst of a page's sentences and the average, from a place in the book.
    const auto measure = [&](const char* where, int offset) {
        reading.setRunning(false);
        view.setSelStart(offset);
        reading.setRunning(true);
        double worst = 0, sum = 0;
        const int steps = 200; // several pages
        for (int i = 0; i < steps; ++i) {
            const double start = bench::cpuMilliseconds();
            speaker.finish();
            view.viewport()->repaint();
            const double spent = bench::cpuMilliseconds() - start;
            worst = std::max(worst, spent);
            sum += spent;
        }
        std::printf("%-28s a sentence %6.3f ms CPU on average, %6.2f ms at most\n", where,
                    sum / steps, worst);
    };
    std::printf("%.0f MiB novel, %d characters\n", mib, view.length());
    measure("from the start", 0);
    measure("from 81%", int(view.length() * 0.81));
    view.setLocked(false);
    view.setSelStart(int(view.length() * 0.4));
    view.setSelText(QStringLiteral("灯")); // the text's gap now lies in the middle
    view.setLocked(true);
    measure("after an edit at 40%", int(view.length() * 0.5));
    return 0;
}
