// Time to fill the chapter list "目录" of a novel with many chapters, shown and filtered once:
// filling costs little per chapter (rows are answered as they are painted; the list view keeps
// only a position per row), and filtering grows with the count, never with its square.
//   chapter_list_cost [chapters...]   (runs offscreen; default 20000 40000 80000 160000)
#include "Workload.h"
#include "reader/JumpList.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.append(QString::fromLocal8Bit(argv[i]).toInt());
    if (counts.isEmpty())
        counts = {20000, 40000, 80000, 160000};
    for (const int count : counts) {
        QList<JumpList::Entry> entries;
        entries.reserve(count);
        for (int i = 0; i < count; ++i)
            entries.append({i * 1000, QStringLiteral("第%1章 夜雨").arg(i + 1)});
        JumpList list(QStringLiteral("目录"), false, nullptr);
        list.show();
        double start = bench::cpuMilliseconds();
        list.setEntries(entries, count / 2, QStringLiteral("没有找到章节标题"));
        QApplication::processEvents();
        const double filled = bench::cpuMilliseconds() - start;
        start = bench::cpuMilliseconds();
        list.Filter->setText(QStringLiteral("99"));
        QApplication::processEvents();
        const double filtered = bench::cpuMilliseconds() - start;
        std::printf(
            "%7d chapters: filling the list %8.1f ms CPU, filtering %7.1f ms CPU (%d shown)\n",
            count, filled, filtered, list.visibleCount());
    }
    return 0;
}
