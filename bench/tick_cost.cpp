// Cost of one safe-reading tick for a small and a large document: a tick cuts one step and
// moves the caret, so it must not grow with the document.
//   tick_cost   (runs offscreen)
#include "ReaderWindow.h"
#include "reader/Form1.h"
#include "reader/SafeReadingPanel.h"
#include "safe_reading/SafeReading.h"
#include "view/DocumentView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace {

double microsecondsPerTick(qsizetype chars, bool largeView) {
    bench::ReaderWindow reader;
    Program& program = reader.start().program();
    Form1& f = program.form1();
    DocumentView* view = largeView ? f.text12 : f.Text1;
    view->setText(bench::novel(chars));
    view->show();
    (largeView ? f.Text1 : f.text12)->hide();
    f.Frame2->Text2->setText(QStringLiteral("30"));

    // Only ticks of a running reading count; a reading that reached the end starts again.
    constexpr int kTicks = 20000;
    qint64 nanoseconds = 0;
    QElapsedTimer clock;
    for (int i = 0; i < kTicks; ++i) {
        if (!program.safeReading().running()) {
            view->setSelStart(0);
            f.Frame2->Command3->click();
        }
        clock.start();
        program.safeReading().Tick();
        nanoseconds += clock.nsecsElapsed();
    }
    return nanoseconds / 1000.0 / kTicks;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const struct {
        const char* label;
        qsizetype chars;
        bool large;
    } cases[] = {{"1 KB novel, plain view", 512, false},
                 {"60 KB novel, plain view", 30000, false},
                 {"50 MB novel, large view", 25 * 1024 * 1024, true}};
    for (const auto& c : cases)
        std::printf("%-26s %8.1f us per tick\n", c.label, microsecondsPerTick(c.chars, c.large));
    return 0;
}
