// CPU cost of typing in a large novel with editing on: a character, a line break and a
// backspace with the caret near the start, in the middle and near the end, and the first key
// after the caret moved far or the whole text was taken (as a search takes it), and undo: each
// must cost what it changes, not the size of the book. The first key is timed twice: after the
// caret was put there with the scroll bar and a click and rested a moment, as a user's does
// between a click and a key, and at once.
//   typing_cost [MiB …]   (runs offscreen; default 50 200; 1024 takes about 6 GB and a minute)
#include "view/DocumentView.h"
#include "Workload.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The action and the repainting it asks for: processor time, and the wait a user sees (a long
// move of the text is shared between two threads).
struct Cost {
    double cpu, wall;
};
Cost costOf(QWidget& view, const std::function<void()>& action) {
    const double start = bench::cpuMilliseconds();
    const double wall = bench::wallMilliseconds([&] {
        action();
        view.repaint();
    });
    return {bench::cpuMilliseconds() - start, wall};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<double> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toDouble());
    if (sizes.empty())
        sizes = {50, 200};
    for (const double mib : sizes) {
        DocumentView view;
        view.resize(800, 600);
        view.show();
        view.setFocus();
        if (!QTest::qWaitForWindowExposed(&view))
            return 1;
        // GB18030 takes two bytes a character: half as many characters as file bytes. The
        // view gets it as a large book comes, its head first and the rest in pieces.
        const QString novel = bench::novel(qsizetype(mib * 1024 * 1024 / 2));
        constexpr qsizetype kHead = 128 << 10, kPiece = 2 << 20;
        const qsizetype headEnd = novel.indexOf(u'\n', kHead) + 1;
        view.setText(
            IndexedText(novel.first(headEnd)),
            [&novel, headEnd](const DocumentView::More& more, const DocumentView::Spare&) {
                for (qsizetype at = headEnd; at < novel.size(); at += kPiece)
                    more(IndexedText(novel.mid(at, kPiece)), double(at) / double(novel.size()));
                return true;
            },
            qsizetype(mib * 1024 * 1024));
        const int size = view.length();
        const auto costs = [&](const std::function<void()>& action) {
            return costOf(*view.viewport(), action);
        };
        const auto cost = [&](const std::function<void()>& action) { return costs(action).cpu; };
        // The caret put as a user puts it: the scroll bar dragged to a share of the book, and a
        // click on the page; then it rests, as between a click and the first key.
        const auto clickAt = [&](double share) {
            QScrollBar* bar = view.verticalScrollBar();
            bar->setValue(int(bar->maximum() * share));
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(60, 40));
        };
        const auto rest = [] { QTest::qWait(300); };
        std::printf("%.0f MiB novel (%d characters), ms CPU per key, median of 30:\n", mib, size);
        for (const double share : {0.05, 0.5, 0.95}) {
            clickAt(share);
            rest();
            const double first = cost([&] { QTest::keyClick(&view, Qt::Key_A); });
            std::vector<double> typed, breaks, backspaces;
            for (int i = 0; i < 30; ++i) {
                typed.push_back(cost([&] { QTest::keyClick(&view, Qt::Key_B); }));
                breaks.push_back(cost([&] { QTest::keyClick(&view, Qt::Key_Return); }));
                backspaces.push_back(cost([&] { QTest::keyClick(&view, Qt::Key_Backspace); }));
            }
            std::printf("  at %3.0f%%: first key there %7.2f   character %6.2f   line break %6.2f"
                        "   backspace %6.2f\n",
                        share * 100, first, median(typed), median(breaks), median(backspaces));
        }
        const double undo = cost([&] { view.undo(); });
        std::printf("  undo of the last step %7.2f\n", undo);
        // Undo goes back to the last edit (95%) wherever the caret rests meanwhile.
        clickAt(0.05);
        rest();
        const Cost undoFar = costs([&] { view.undo(); });
        std::printf("  undo after a click far away and a rest %7.2f (wall %.2f)\n", undoFar.cpu,
                    undoFar.wall);
        // Far from the last edit (95%): from 5%, then the middle, with no rest before the key.
        for (const double share : {0.05, 0.5}) {
            clickAt(share);
            const Cost atOnce = costs([&] { QTest::keyClick(&view, Qt::Key_A); });
            std::printf("  at %3.0f%%, the key at once after the click: %7.2f (wall %.2f)\n",
                        share * 100, atOnce.cpu, atOnce.wall);
        }
        // The whole text taken (a search, chapters, read aloud) closes the edit gap; the user
        // comes back to the page with a click.
        clickAt(0.05);
        rest();
        for (const bool rested : {true, false}) {
            const auto back = [&] {
                (void)view.text();
                if (rested) {
                    clickAt(0.05);
                    rest();
                }
            };
            back();
            const Cost key = costs([&] { QTest::keyClick(&view, Qt::Key_A); });
            back();
            const Cost undone = costs([&] { view.undo(); });
            std::printf("  at   5%%, after the whole text was taken%s: first key %7.2f (wall %.2f)"
                        "   undo %7.2f (wall %.2f)\n",
                        rested ? ", a click and a rest" : ", at once", key.cpu, key.wall,
                        undone.cpu, undone.wall);
        }
    }
    return 0;
}
