// Finding a word near the end of a 50 MiB novel from its start: the time until the match is
// selected and on screen (the goal is under 200 ms), and until the results list is complete.
//   find_cost [MiB]   (runs offscreen)
#include "ReaderWindow.h"
#include "reader/Form1.h"
#include "reader/Frmfind.h"
#include "view/DocumentView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double mib = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 50;
    bench::ReaderWindow reader;
    Form1& f = reader.start().form1();
    QString text = bench::novel(qsizetype(mib * 1024 * 1024 / 2));
    const qsizetype nearEnd = text.size() * 97 / 100;
    text.insert(text.indexOf(u'\n', nearEnd) + 1, QStringLiteral("青灯夜读\r\n"));
    f.text12->setText(text);
    f.text12->show();
    f.Text1->hide();
    text.clear();
    if (!reader.show({900, 700}))
        return 1;

    for (const QString& word : {QStringLiteral("青灯夜读"), QStringLiteral("Qingdeng")}) {
        f.text12->setSelStart(0);
        Frmfind& find = f.findDialog();
        find.showFind();
        find.Text1->setText(word);
        QElapsedTimer wall;
        wall.start();
        const double cpu = bench::cpuMilliseconds();
        find.Command1->click(); // the first hit selected and scrolled to, or the note
        f.text12->viewport()->repaint();
        std::printf("%.0f MiB, \"%s\": first hit %.1f ms CPU, %lld ms wall (at %d of %d)\n", mib,
                    qPrintable(word), bench::cpuMilliseconds() - cpu,
                    static_cast<long long>(wall.elapsed()), f.text12->selStart(),
                    f.text12->length());
        wall.start();
        const bool complete =
            QTest::qWaitFor([&] { return find.Count->text().startsWith(u'共'); }, 60000);
        std::printf("   results list %s (%s) after a further %lld ms wall\n",
                    complete ? "complete" : "NOT complete", qPrintable(find.Count->text()),
                    static_cast<long long>(wall.elapsed()));
    }
    return 0;
}
