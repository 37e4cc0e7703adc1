#pragma once

#include "platform/codec/Codec.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <ctime>
#include <functional>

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

// Wall time of `action`, for what the user waits on (threads and the disk included).
inline double wallMilliseconds(const std::function<void()>& action) {
    QElapsedTimer clock;
    clock.start();
    action();
    return clock.nsecsElapsed() / 1e6;
}

// The sizes in MiB named on the command line, else `defaults`.
inline QList<double> sizesInMiB(int argc, char** argv, const QList<double>& defaults) {
    QList<double> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QString::fromLocal8Bit(argv[i]).toDouble());
    return sizes.isEmpty() ? defaults : sizes;
}

// A GB18030 novel of `mib` MiB at `path`, written a chapter block at a time.
inline bool writeNovel(const QString& path, double mib, const QString& paragraph = kParagraph) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block = codec::encode(codec::Encoding::Gb18030, novel(4 << 20, paragraph));
    const qint64 target = qint64(mib * 1024 * 1024);
    while (file.size() < target)
        if (file.write(block.first(std::min<qint64>(block.size(), target - file.size()))) < 0)
            return false;
    return true;
}

} // namespace bench
