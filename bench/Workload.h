#pragma once

#include <QString>

#include <ctime>

// What the benchmarks measure on: a made-up novel and the processor's clock.
namespace bench {

inline const QString kParagraph =
    QStringLiteral("　　夜深了，青灯下的书页翻了又翻，窗外的风吹过竹林，沙沙作响。他放下笔，"
                   "揉了揉眼睛。\r\n");

// A novel of about `characters` characters, in chapters of 40 paragraphs as
// bench/make_novel.sh writes them, each headed "第N章".
inline QString novel(qsizetype characters, const QString& paragraph = kParagraph) {
    QString text;
    text.reserve(characters + 40 * paragraph.size());
    for (int chapter = 1; text.size() < characters; ++chapter) {
        text += QStringLiteral("第%1章\r\n").arg(chapter);
        for (int i = 0; i < 40; ++i)
            text += paragraph;
    }
    return text;
}

// Processor time, not wall time: the figures hold on a machine busy with other work.
inline double cpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace bench
