// Time to find the chapter headings of a 50 MiB novel (GB18030 size) once it is decoded:
// this runs as every novel opens, so it must go at memory speed.
//   chapter_scan [MiB]
#include "book/Chapters.h"
#include "Workload.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const qint64 mib = argc > 1 ? std::atoll(argv[1]) : 50;
    // Chinese characters take two bytes in GB18030: half as many characters as file bytes.
    const QString text = bench::novel(mib * 1024 * 1024 / 2);
    std::vector<qint64> runs;
    qsizetype found = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        found = chapters::find(text).size();
        runs.push_back(clock.nsecsElapsed() / 1000000);
    }
    std::sort(runs.begin(), runs.end());
    std::printf("chapter detection, %lld MiB (%lld characters): %lld chapters, median %lld ms\n",
                static_cast<long long>(mib), static_cast<long long>(text.size()),
                static_cast<long long>(found), static_cast<long long>(runs[runs.size() / 2]));
}
