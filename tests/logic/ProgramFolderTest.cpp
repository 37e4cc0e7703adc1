#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

void writeHelp(const QTemporaryDir& folder) {
    QFile help(folder.filePath("read.txt"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("help");
}

TEST(ProgramFolder, TheExecutablesFolderWhenItCanBeWritten) {
    QTemporaryDir exe;
    EXPECT_EQ(program_folder::choose(exe.path()), exe.path());
    EXPECT_EQ(QDir(exe.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList()); // the probe is gone
}

TEST(ProgramFolder, ThePerUserFolderWhenItCannot) {
    QTemporaryDir data;
    QTemporaryDir exe;
    writeHelp(exe);
    // A folder that cannot take a file: here, a file standing where the folder would be.
    const QString blocked = exe.filePath("read.txt");
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const QString chosen = program_folder::choose(blocked);
    qputenv("XDG_DATA_HOME", saved);
    EXPECT_EQ(chosen, data.filePath("qingdengge"));
    EXPECT_TRUE(QDir(chosen).exists());
}

TEST(ProgramFolder, HelpTextFollowsIntoThePerUserFolder) {
    QTemporaryDir data;
    QTemporaryDir exe;
    writeHelp(exe);
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const QString chosen = program_folder::perUser(exe.path());
    qputenv("XDG_DATA_HOME", saved);
    QFile copied(chosen + "/read.txt");
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("help"));
}

} // namespace
