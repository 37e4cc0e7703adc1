// Time to find the chapter headings of a 50 MiB novel (GB18030 size) once it is decoded:
// this runs as every novel opens, so it must go at memory speed.
//   chapter_scan [MiB]
#include "reader/Chapters.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Chapters of 40 paragraphs, as bench/make_novel.sh writes them; Chinese characters take
// two bytes in GB18030, so the text holds about half as many characters as the file bytes.
QString novel(qint64 bytes) {
    const QString paragraph = QStringLiteral(
        "　　夜深了，青灯下的书页翻了又翻，窗外的风吹过竹林，沙沙作响。他放下笔，揉了揉眼睛。\r\n");
    QString text;
    text.reserve(bytes / 2 + 4096);
    for (int n = 1; text.size() * 2 < bytes; ++n) {
        text += QStringLiteral("第%1章 青灯\r\n").arg(n);
        for (int i = 0; i < 40; ++i)
            text += paragraph;
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    const qint64 mib = argc > 1 ? std::atoll(argv[1]) : 50;
    const QString text = novel(mib * 1024 * 1024);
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
