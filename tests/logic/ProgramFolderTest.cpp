/*
 * Tests how program_folder::choose divides settings and help between the given executable folder
 * and a per-user data folder under XDG_DATA_HOME. A folder that takes a file keeps both and leaves
 * no probe behind. A folder that refuses a file sends settings to the per-user folder and keeps
 * help. A bin folder with share/<name>/read.txt beside it sends settings per-user and help to
 * share, even when bin is writable. DataHome redirects XDG_DATA_HOME for one test and restores it
 * afterwards, so the real per-user folder is never touched.
 */
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

// XDG_DATA_HOME pointed at a temporary folder for the life of the object.
class DataHome final {
  public:
    // Members are built in declaration order, so dir_ already exists when the body reads its path.
    // In the destructor the body runs first, restoring the variable, and only then is dir_
    // destroyed and its folder removed.
    DataHome() : saved_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", dir_.path().toUtf8());
    }
    ~DataHome() { qputenv("XDG_DATA_HOME", saved_); }
    QString perUser() const { return dir_.filePath("qingdengge"); }

  private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

void writeFile(const QString& path) {
    // mkpath creates every missing parent, so a nested path such as share/<name>/read.txt can be
    // written in one call.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // ASSERT_TRUE inside a void helper returns only from this function. The calling test carries
    // on and fails later on a missing file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("help");
}

TEST(ProgramFolder, ABuildFolderHoldsEverything) {
    DataHome data;
    QTemporaryDir exe;
    const program_folder::Folders chosen = program_folder::choose(exe.path());
    EXPECT_EQ(chosen.settings, exe.path());
    EXPECT_EQ(chosen.help, exe.path());
    // QDir::Hidden adds dot files to the listing, so a hidden file left behind by the write check
    // would still show here.
    EXPECT_EQ(QDir(exe.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList()); // the probe is gone
    // When the executable folder is usable, no per-user folder is created at all.
    EXPECT_FALSE(QDir(data.perUser()).exists());
}

TEST(ProgramFolder, AFolderThatCannotBeWrittenSendsTheSettingsToThePerUserFolder) {
    DataHome data;
    QTemporaryDir exe;
    // A folder that cannot take a file: here, a file standing where the folder would be.
    const QString blocked = exe.filePath("read.txt");
    writeFile(blocked);
    // Because the path names a file, creating anything inside it fails, and choose must fall back.
    const program_folder::Folders chosen = program_folder::choose(blocked);
    EXPECT_EQ(chosen.settings, data.perUser());
    EXPECT_TRUE(QDir(chosen.settings).exists());
    // Help still comes from the given path even though settings have moved away from it.
    EXPECT_EQ(chosen.help, blocked);
}

TEST(ProgramFolder, AnInstalledCopyKeepsSettingsPerUserAndReadsHelpFromTheSharedFolder) {
    DataHome data;
    QTemporaryDir prefix;
    QDir().mkpath(prefix.filePath("bin"));
    writeFile(prefix.filePath("share/qingdengge/read.txt"));
    // Even where the user may write into bin (root, or an installation in the home folder).
    const program_folder::Folders chosen = program_folder::choose(prefix.filePath("bin"));
    EXPECT_EQ(chosen.settings, data.perUser());
    EXPECT_TRUE(QDir(chosen.settings).exists());
    EXPECT_EQ(chosen.help, prefix.filePath("share/qingdengge"));
}

TEST(ProgramFolder, ThePerUserFolderFallsBackToTheHomeFolder) {
    // This test changes both variables itself instead of using DataHome, since it needs values
    // that DataHome cannot give. It restores both at the end.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    // An empty value and a relative path are both unusable. Each must fall back to
    // HOME/.local/share/<name>.
    for (const QByteArray& unusable : {QByteArray(), QByteArray("relative/path")}) {
        qputenv("XDG_DATA_HOME", unusable);
        EXPECT_EQ(program_folder::perUser(), home.filePath(".local/share/qingdengge"))
            << unusable.constData();
    }
    qputenv("HOME", savedHome);
    qputenv("XDG_DATA_HOME", saved);
}

} // namespace
