/*
 * Checks the shell helpers on worked cases. FileExtension is tested on paths with dots in folder
 * names, trailing dots and backslashes. PathExists is tested on an empty path, a real folder and a
 * missing file. ReadIniValue and WriteIniValue round trips show how long values are cut and how
 * quotes and blanks are stripped.
 */
#include "shell/Helpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

// Only the last path part gives an extension. A dot inside a folder name gives none, so "a.b/c"
// yields empty, and a trailing dot also gives an empty extension.
TEST(Helpers, FileExtension) {
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {{"/dir/file.txt", "txt"},
                 {"/dir/file.TXT", "TXT"},
                 {"a.tar.gz", "gz"},
                 {".txt", "txt"},
                 {"x.", ""},
                 {"a.b/c", ""},
                 {"noext", ""},
                 {"", ""},
                 {"/my.dir/readme", ""},
                 {"a\\b.txt", "txt"}};
    for (const auto& c : cases)
        EXPECT_EQ(FileExtension(QString::fromUtf8(c.path)), QString::fromUtf8(c.extension))
            << c.path;
}

TEST(Helpers, PathExists) {
    QTemporaryDir dir;
    EXPECT_FALSE(PathExists(QString()));
    EXPECT_TRUE(PathExists(dir.path()));
    EXPECT_FALSE(PathExists(dir.filePath("missing.txt")));
}

TEST(Helpers, IniValuesAreCutTrimmedAndMissingReadsEmpty) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("Options.ini");
    EXPECT_EQ(ReadIniValue(ini, "OPTION", "k"), QString());

    // The write keeps 128 of the 200 characters, but a read hands back one fewer. Writing and
    // reading therefore do not cut at the same length.
    ASSERT_TRUE(WriteIniValue(ini, "OPTION", "long", QString(200, u'x')));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines are written with CRLF endings whatever the platform.
    EXPECT_TRUE(f.readAll().contains("long=" + QByteArray(128, 'x') + "\r\n"));
    EXPECT_EQ(ReadIniValue(ini, "OPTION", "long"), QString(127, u'x'));

    // 64 Chinese characters are 128 ANSI bytes: the 127-byte buffer holds 63 of them.
    ASSERT_TRUE(WriteIniValue(ini, "OPTION", "wide", QString(64, QChar(0x9752))));
    EXPECT_EQ(ReadIniValue(ini, "OPTION", "wide"), QString(63, QChar(0x9752)));

    // The pair of quotes is dropped and the blanks they enclosed are trimmed too, leaving only
    // "v".
    ASSERT_TRUE(WriteIniValue(ini, "OPTION", "padded", "\"  v  \""));
    EXPECT_EQ(ReadIniValue(ini, "OPTION", "padded"), QStringLiteral("v"));
}

TEST(Helpers, IniWriteIntoAMissingFolderFails) {
    QTemporaryDir dir;
    // A write does not create missing folders; it reports failure instead.
    EXPECT_FALSE(WriteIniValue(dir.filePath("no/such/Options.ini"), "OPTION", "k", "v"));
}

} // namespace
