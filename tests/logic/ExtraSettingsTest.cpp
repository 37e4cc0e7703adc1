/*
 * Checks that ExtraSettings writes its file whole or not at all. A write made while a WriteLimit
 * exists fails and is reported once through takeWriteFailure. It leaves the previous file and no
 * stray file beside it, and the next successful write carries every change made in between.
 */
#include "shell/ExtraSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "WriteLimit.h"

namespace {

QByteArray contentOf(const QString& path) {
    QFile f(path);
    // A failed open yields a marker that no settings file holds, so a missing file never compares
    // equal to empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(ExtraSettings, AWriteCutShortLeavesTheOldFileAndIsMadeGoodByTheNext) {
    QTemporaryDir dir;
    const QString path = dir.filePath(ExtraSettings::kFileName);
    ExtraSettings settings(path);
    settings.setValue("hotkeys/next", "Ctrl+Alt+N");
    ASSERT_EQ(settings.takeWriteFailure(), fs::Failure::None);
    const QByteArray before = contentOf(path);
    {
        const WriteLimit full(8);
        settings.setValue("encodings/a", QString(200, u'x'));
        settings.remove("hotkeys/next");
    }
    EXPECT_NE(settings.takeWriteFailure(), fs::Failure::None);
    EXPECT_EQ(settings.takeWriteFailure(), fs::Failure::None); // told once
    EXPECT_EQ(contentOf(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{ExtraSettings::kFileName});

    settings.setValue("look/margin", 2); // room again: what failed is written too
    EXPECT_EQ(settings.takeWriteFailure(), fs::Failure::None);
    const QByteArray after = contentOf(path);
    EXPECT_TRUE(after.contains("a=" + QByteArray(200, 'x'))) << after.constData();
    // The removal made during the failed write is written out too, not only the value set then.
    EXPECT_FALSE(after.contains("Ctrl+Alt+N")) << after.constData();
    EXPECT_TRUE(after.contains("margin=2")) << after.constData();
}

TEST(ExtraSettings, AFirstFileCutShortIsNotLeftBehind) {
    QTemporaryDir dir;
    const QString path = dir.filePath(ExtraSettings::kFileName);
    ExtraSettings settings(path);
    {
        const WriteLimit full(8);
        settings.setValue("hotkeys/next", "Ctrl+Alt+N");
    }
    EXPECT_NE(settings.takeWriteFailure(), fs::Failure::None);
    // With no earlier file to keep, a first write that is cut short leaves nothing at the path.
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
