// CPU cost of each reading action on a large novel in the document view, painting included:
// every one must stay instant at any size.
//   view_cost [MiB]   (runs offscreen; 50 MiB of GB18030 is about 26 million characters)
#include "shell/Rules.h"
#include "view/DocumentView.h"
#include "Workload.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double mib = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 50;
    QString text = bench::novel(qsizetype(mib * 1024 * 1024 / 2));
    const qsizetype size = text.size();

    DocumentView view;
    view.resize(800, 600);
    view.show();
    view.setFocus();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;
    double start = bench::cpuMilliseconds();
    view.setText(text);
    text.clear(); // the view's text is its own, as in the program
    view.setLocked(true);
    view.viewport()->repaint();
    std::printf("%.0f MiB novel, %lld characters; setting the text %.1f ms\n", mib,
                static_cast<long long>(size), bench::cpuMilliseconds() - start);

    const std::pair<const char*, std::function<void()>> actions[] = {
        {"page down", [&] { QTest::keyClick(&view, Qt::Key_PageDown); }},
        {"page up", [&] { QTest::keyClick(&view, Qt::Key_PageUp); }},
        {"ctrl+end", [&] { QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier); }},
        {"ctrl+home", [&] { QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier); }},
        {"scroll bar to 37%",
         [&] {
             QScrollBar* bar = view.verticalScrollBar();
             bar->setValue(int(bar->maximum() * 0.37));
         }},
        {"scroll bar to the end",
         [&] {
             QScrollBar* bar = view.verticalScrollBar();
             bar->setValue(bar->maximum());
         }},
        {"resize", [&] { view.resize(1000, 700); }},
        {"font size +3", [&] { view.setFontSize(view.fontSize() + 3); }},
        {"bold", [&] { view.setBold(true); }},
        {"jump to a remembered caret", [&] { view.setSelStart(int(size * 0.81)); }},
        {"safe reading's copy of the text",
         [&] { const QString copy = rules::trimBlanks(view.text()); }},
        {"safe reading's step of the caret", [&] { view.setSelStart(view.selStart() + 40); }},
        {"line spacing 1.8", [&] { view.setLineSpacing(1.8); }},
        // Editing turned on: one keystroke changes the one buffer in place.
        {"typing a character, editing on",
         [&] {
             view.setLocked(false);
             QTest::keyClick(&view, Qt::Key_A);
         }},
        {"typing the next character", [&] { QTest::keyClick(&view, Qt::Key_B); }},
        {"backspace", [&] { QTest::keyClick(&view, Qt::Key_Backspace); }},
        {"undo", [&] { view.undo(); }},
    };
    for (const auto& [name, action] : actions) {
        start = bench::cpuMilliseconds();
        action();
        view.viewport()->repaint();
        std::printf("%-34s %7.2f ms CPU\n", name, bench::cpuMilliseconds() - start);
    }
    return 0;
}
