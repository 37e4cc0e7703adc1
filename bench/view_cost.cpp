// CPU cost of each reading action on a large novel, painting included: every one must stay
// within a frame (16 ms) at any size. First in the document view alone, then in the reader
// window as the user meets them there (the book opened from its file, keys through the
// window's own handling, the 目录 list, editing turned on in the settings): key to repaint.
//   view_cost [MiB]   (runs offscreen; default 200; 50 MiB of GB18030 is 26 million characters)
#include "ReaderWindow.h"
#include "app/Program.h"
#include "reader/ChapterIndex.h"
#include "reader/Form1.h"
#include "reader/JumpList.h"
#include "shell/Rules.h"
#include "tools/Frmoption.h"
#include "view/DocumentView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

using Actions = std::vector<std::pair<const char*, std::function<void()>>>;

// Each action, then the events it posted and the repaint they ask for: processor and wall time.
void measure(const Actions& actions) {
    // The CPU clock is read before and after the wall-timed block, so both figures cover the
    // action and its events. Any wall time above 16 ms is marked as over a frame.
    for (const auto& [name, action] : actions) {
        const double cpu = bench::cpuMilliseconds();
        const double wall = bench::wallMilliseconds([&] {
            action();
            // Without this call, the repaint and other events the action posted would run after
            // the timing, and their cost would go unmeasured.
            QApplication::processEvents();
        });
        std::printf("  %-40s %7.2f ms CPU %7.2f ms wall%s\n", name, bench::cpuMilliseconds() - cpu,
                    wall, wall > 16 ? "   over a frame" : "");
    }
}

// Opens the novel through the reader window's own start and waits until the window is active,
// returning 1 if that fails and 0 at the end. The steps run in a fixed order: Ctrl+End while the
// book may still be loading, then the whole text read, then navigation and 目录, then editing turned
// on, then typing. Typing only edits because of the settings change at the end of the first list.
int inTheReader(double mib) {
    bench::ReaderWindow reader(mib);
    if (!reader.ready() ||
        !reader.start(reader.novelPath()).show({800, 600}, bench::ReaderWindow::Until::Active))
        return 1;
    Program& program = reader.program();
    Form1& f = program.form1();
    DocumentView* view = f.activeView();
    view->setFocus();
    // Captures the target, key and modifiers by value, so the returned closure sends the key only
    // when measure runs it.
    const auto key = [&](QWidget* to, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [=] { QTest::keyClick(to, k, m); };
    };
    // Runs only if the book is still loading when the window becomes active. The view is polled
    // every 5 ms until loading ends, and the caret is then checked against length() to see that
    // the early Ctrl+End was carried out.
    if (view->loading()) { // Ctrl+End answered at once, and carried out once the end is read
        std::printf("in the reader window while the %.0f MiB novel is still read:\n", mib);
        measure({{"ctrl+end", key(view, Qt::Key_End, Qt::ControlModifier)}});
        const double waited = bench::wallMilliseconds([&] {
            while (view->loading())
                QTest::qWait(5);
        });
        std::printf("  %-40s %7.0f ms later, %s\n", "the end read and shown", waited,
                    view->selStart() == view->length() ? "the caret at the end"
                                                       : "THE CARET NOT AT THE END");
    }
    // Reads the whole text, so every later action is measured on the full book. The processEvents
    // that follows handles what the reading posted before any timing starts.
    view->text(); // the whole book read
    QApplication::processEvents();
    // Fetched once, here, so the 目录 actions below can send keys to its Filter.
    JumpList& chapters = f.chapterListWindow();
    std::printf("in the reader window, %.0f MiB GB18030 novel of %d characters, %lld chapters:\n",
                mib, view->length(), static_cast<long long>(f.Chapters->of(view).size()));
    // These actions build on each other. 目录 must be open before a chapter is chosen, and opened
    // again before its filter takes a digit. Escape closes it, and editing is turned on last so
    // the typing below edits the text.
    measure({
        {"page down", key(view, Qt::Key_PageDown)},
        {"ctrl+end", key(view, Qt::Key_End, Qt::ControlModifier)},
        {"ctrl+home", key(view, Qt::Key_Home, Qt::ControlModifier)},
        {"scroll bar to 63%",
         [&] {
             // For example, a scroll bar maximum of 100000 gives a value of 63000.
             QScrollBar* bar = view->verticalScrollBar();
             bar->setValue(int(bar->maximum() * 0.63));
         }},
        {"next chapter (ctrl+pgdn)", key(view, Qt::Key_PageDown, Qt::ControlModifier)},
        {"目录 (ctrl+t)", key(view, Qt::Key_T, Qt::ControlModifier)},
        {"a chapter chosen in 目录 (down, enter)",
         [&] {
             // Down moves the choice in the list from the filter field, and Return jumps to that
             // chapter.
             QTest::keyClick(chapters.Filter, Qt::Key_Down);
             QTest::keyClick(chapters.Filter, Qt::Key_Return);
         }},
        {"目录 again", key(view, Qt::Key_T, Qt::ControlModifier)},
        {"a digit typed in 目录's filter", key(chapters.Filter, Qt::Key_9)},
        {"目录's filter emptied (backspace)", key(chapters.Filter, Qt::Key_Backspace)},
        {"目录 closed (escape)", key(chapters.Filter, Qt::Key_Escape)},
        {"editing turned on in 设置", [&] { program.frmoption().Check1->setChecked(true); }},
    });
    // A user's caret rests a moment between a jump and the first key, and the view uses it.
    const auto rest = [] { QTest::qWait(300); };
    // Measures one action, notes the rest in the output and then waits 0.3 s, so the next measured
    // key follows a rest as a user's would.
    const auto restAfter = [&](const char* name, const std::function<void()>& action) {
        measure({{name, action}});
        std::printf("  %-40s\n", "(a rest of 0.3 s)");
        rest();
    };
    // Makes the first typed character come after a rest, like the rested cases further down.
    rest();
    measure({
        {"typing a character (first there)", key(view, Qt::Key_A)},
        {"typing the next character", key(view, Qt::Key_B)},
        {"a line break", key(view, Qt::Key_Return)},
        {"backspace", key(view, Qt::Key_Backspace)},
        {"undo (撤销)", [&] { f.Undo->trigger(); }},
        {"a character near the end at once (ctrl+end, x)",
         [&] {
             // Both keys fall inside one measurement, with no rest between the jump and the
             // character, unlike the rested pair below.
             QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
             QTest::keyClick(view, Qt::Key_X);
         }},
        {"a character near the start at once (ctrl+home, x)",
         [&] {
             QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
             QTest::keyClick(view, Qt::Key_X);
         }},
    });
    // This is the same jump as above, but with a rest before the character, so the two ways of
    // reaching the end can be compared.
    restAfter("ctrl+end", key(view, Qt::Key_End, Qt::ControlModifier));
    measure({{"a character near the end", key(view, Qt::Key_X)}});
    restAfter("ctrl+home", key(view, Qt::Key_Home, Qt::ControlModifier));
    measure({{"a character near the start", key(view, Qt::Key_X)}});
    restAfter("the whole text taken (a search), a click", [&] {
        (void)view->text();
        // The click at (60, 40) puts the caret on the page shown, after the whole-text read has
        // closed the edit gap.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(60, 40));
    });
    measure({
        {"a character after it", key(view, Qt::Key_X)},
        {"undo (撤销)", [&] { f.Undo->trigger(); }},
    });
    (void)view->text();
    measure({
        {"undo at once after the whole text taken", [&] { f.Undo->trigger(); }},
        {"next chapter after the edits", key(view, Qt::Key_PageDown, Qt::ControlModifier)},
        {"目录 after the edits", key(view, Qt::Key_T, Qt::ControlModifier)},
    });
    chapters.hide();
    // Both views are cleared because either one may be the active view.
    program.form1().Text1->setText({}); // no question about the changes at the end
    program.form1().text12->setText({});
    return 0;
}

} // namespace

// The view is measured alone first, then the reader window through inTheReader, whose result
// becomes the exit status. Size comes from argv[1] (default 200 MiB). The novel has half as many
// characters as bytes: 200 MiB gives 104857600 characters.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double mib = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 200;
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
    // The view stays read-only until the first typing action unlocks it.
    view.setLocked(true);
    view.viewport()->repaint();
    std::printf("%.0f MiB novel, %lld characters; setting the text %.1f ms\n", mib,
                static_cast<long long>(size), bench::cpuMilliseconds() - start);

    std::printf("in the view alone:\n");
    // The actions run in this order on one view, and their effects carry over. The step of the
    // caret starts from the 81 % jump before it, and the backspace and undo act on the two typed
    // characters.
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
             // The unlock sits inside the timed action, so its cost counts with the first
             // keystroke.
             view.setLocked(false);
             QTest::keyClick(&view, Qt::Key_A);
         }},
        {"typing the next character", [&] { QTest::keyClick(&view, Qt::Key_B); }},
        {"backspace", [&] { QTest::keyClick(&view, Qt::Key_Backspace); }},
        {"undo", [&] { view.undo(); }},
    };
    // Each action is timed in processor time only, together with a synchronous repaint of the
    // viewport; unlike measure, no wall time is taken.
    for (const auto& [name, action] : actions) {
        start = bench::cpuMilliseconds();
        action();
        view.viewport()->repaint();
        std::printf("  %-34s %7.2f ms CPU\n", name, bench::cpuMilliseconds() - start);
    }
    // Drops the view's text before the reader window loads a novel of the same size.
    view.setText(QString());
    return inTheReader(mib);
}
