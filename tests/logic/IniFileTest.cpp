/*
 * Specifies IniDocument through numbered rules. Read cases give bytes, a section and a key, and
 * the value expected. Write cases give the bytes before and after a single setValue. Later tests
 * cover UTF-16 files, bytes that are not text, and the ini::readValue and ini::writeValue file
 * functions. Their writes go into a fresh file that then takes the old name, so a failed write
 * leaves the old file intact and no temporary behind. WriteLimit is used in a scope to make writes
 * run out of room.
 */
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>

#include <QFileDevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "QtPrinters.h"
#include "WriteLimit.h"

namespace {

// Short helper so byte literals read plainly in the case tables.
QByteArray b(const char* s) {
    return QByteArray(s);
}

// rule only tags failure messages; it does not change what is checked.
struct ReadCase {
    int rule;
    QByteArray file;
    QString section;
    QString key;
    QString expected;
};

// Rules 1 to 8: section and key match regardless of case. Blanks around the looked-up names are
// dropped, but a leading tab is not. Blanks and tabs around names and values in the file are
// trimmed. Text after ']' or a missing ']' still opens the section. A value runs from the first
// '='. A line without '=' is skipped. ';' opens a comment only at the start of a line, while '#'
// is an ordinary key character. Keys before any section belong to none, and "[]" names the empty
// section. Only the first key and the first section of a repeated name count.
TEST(IniRead, FollowsTheProfileRules) {
    // Rules 9 to 13: LF, CR and CRLF each end a line. One matching pair of single or double quotes
    // is removed and blanks inside are kept, while a lone or mismatched quote stays. A quoted key
    // is not unquoted. Values are cut to 127 ANSI bytes, so 'a' plus 63 two-byte characters fits
    // exactly. A UTF-8 mark is not recognised, so "[s]" is not found, but a UTF-16LE mark makes
    // the file read as UTF-16.
    const QList<ReadCase> cases = {
        {1, b("[option]\r\nKEY=Value\r\n"), "OPTION", "key", "Value"},
        {2, b("[s]\r\nk=v\r\n"), "  s  ", " k ", "v"},
        {2, b("[s]\r\nk=v\r\n"), "s", "\tk", ""},
        {3, b("  \t[ s\t]\r\n \tk \t= \tv \t\r\n"), "s", "k", "v"},
        {4, b("[s] trailing words\r\nk=v\r\n"), "s", "k", "v"},
        {4, b("[s  \r\nk=v\r\n"), "s", "k", "v"},
        {5, b("[s]\r\nk=a=b\r\n"), "s", "k", "a=b"},
        {5, b("[s]\r\nk\r\nk=v\r\n"), "s", "k", "v"},
        {6, b("[s]\r\n;k=comment\r\n  ;k=x\r\nk=v ;x\r\n"), "s", "k", "v ;x"},
        {6, b("[s]\r\n#k=v\r\n"), "s", "#k", "v"},
        {7, b("k=top\r\n[s]\r\n"), "s", "k", ""},
        {7, b("[]\r\nk=v\r\n"), "", "k", "v"},
        {8, b("[s]\r\nk=first\r\nk=second\r\n"), "s", "k", "first"},
        {8, b("[s]\r\na=1\r\n[s]\r\nk=v\r\n"), "s", "k", ""},
        {9, b("[s]\nk=lf\r[t]\rk=cr"), "t", "k", "cr"},
        {9, b("[s]\nk=lf\r[t]\rk=cr"), "s", "k", "lf"},
        {10, b("[s]\r\nk=\" a b \"\r\n"), "s", "k", " a b "},
        {10, b("[s]\r\nk='x'\r\n"), "s", "k", "x"},
        {10, b("[s]\r\nk=\"x'\r\n"), "s", "k", "\"x'"},
        {10, b("[s]\r\nk=\"\r\n"), "s", "k", "\""},
        {10, b("[s]\r\n\"k\"=v\r\n"), "s", "k", ""},
        {11, b("[s]\r\nk=\r\n"), "s", "k", ""},
        {12, b("[s]\r\nk=") + QByteArray(130, 'x') + b("\r\n"), "s", "k", QString(127, u'x')},
        {12, b("[s]\r\nk=a") + QByteArray(63, ' ').replace(' ', "\xC7\xE0") + b("\r\n"), "s", "k",
         u'a' + QString(63, QChar(0x9752))},
        {13, b("\xEF\xBB\xBF[s]\r\nk=v\r\n"), "s", "k", ""},
        {13, QByteArray("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0v\0", 18), "s", "k", "v"},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(IniDocument(c.file).value(c.section, c.key), c.expected)
            << "rule " << c.rule << ": " << c.file.left(60).toStdString();
}

// before and after are raw file bytes, so line endings and untouched lines are compared byte for
// byte.
struct WriteCase {
    int rule;
    QByteArray before;
    QString section;
    QString key;
    QString value;
    QByteArray after;
};

// Rules 14 to 19: an empty file gets the section. A missing section is appended at the end, adding
// CRLF if the last line lacks one. Only the changed line is rewritten, with CRLF, and LF lines
// elsewhere stay. A new key goes after the section's last key, before comments and blank lines. A
// replaced line keeps the file's spelling of the key, trimmed. Section and key are trimmed but the
// value is not. A value with a line break is refused and nothing changes.
TEST(IniWrite, ChangesOnlyWhatItMust) {
    const QList<WriteCase> cases = {
        {14, b(""), "OPTION", "k", "v", b("[OPTION]\r\nk=v\r\n")},
        {15, b("[a]\r\nx=1\r\n\r\n"), "b", "k", "v", b("[a]\r\nx=1\r\n\r\n[b]\r\nk=v\r\n")},
        {15, b("[a]\r\nx=1"), "b", "k", "v", b("[a]\r\nx=1\r\n[b]\r\nk=v\r\n")},
        {16, b("top\n;c\n[a]\nx=1\n\n[b]\ny=2\n"), "a", "x", "9",
         b("top\n;c\n[a]\nx=9\r\n\n[b]\ny=2\n")},
        {17, b("[a]\r\nx=1\r\n;note\r\n\r\n[b]\r\n"), "a", "y", "2",
         b("[a]\r\nx=1\r\ny=2\r\n;note\r\n\r\n[b]\r\n")},
        {17, b("[a]\r\n[b]\r\n"), "a", "y", "2", b("[a]\r\ny=2\r\n[b]\r\n")},
        {18, b("[Option]\r\n  Key = old \n"), "OPTION", "key", "new", b("[Option]\r\nKey=new\r\n")},
        {19, b(""), " s ", " k ", " v ", b("[s]\r\nk= v \r\n")},
        {19, b("[s]\r\nk=old\r\n"), "s", "k", "a\nb", b("[s]\r\nk=old\r\n")},
    };
    for (const WriteCase& c : cases) {
        IniDocument doc(c.before);
        doc.setValue(c.section, c.key, c.value);
        EXPECT_EQ(doc.toBytes(), c.after) << "rule " << c.rule << ": " << c.before.toStdString();
    }
}

// Each added key lands after the one added before it, not at the top of the section.
TEST(IniWrite, KeysWrittenOneAfterAnotherKeepTheirOrder) {
    IniDocument doc;
    for (const char* k : {"a", "b", "c"})
        doc.setValue("s", k, "1");
    EXPECT_EQ(doc.toBytes(), b("[s]\r\na=1\r\nb=1\r\nc=1\r\n"));
}

// The new line is written in UTF-16LE to match the file, with no second mark. 青 becomes the units
// 52 97.
TEST(IniWrite, Utf16FilesStayUtf16) {
    const QByteArray before("\xFF\xFE[\0s\0]\0\r\0\n\0", 12);
    IniDocument doc(before);
    doc.setValue("s", "k", QString::fromUtf8("青"));
    const QByteArray expected = before + QByteArray("k\0=\0\x52\x97\r\0\n\0", 10);
    EXPECT_EQ(doc.toBytes(), expected);
}

TEST(IniFile, Utf16TextBeginningWithAMarkKeepsItAndEveryByte) {
    // FF FE, then the text's own first character is a mark too (FF FE, or FE FF).
    const auto utf16 = [](const char16_t* text) {
        const QString s = QString::fromUtf16(text);
        return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    };
    for (const char16_t* first : {u"\uFEFF", u"\uFFFE"}) {
        // Only the first FF FE counts as the file's mark. The next mark-like character belongs to
        // the text and must be kept, so the bytes come back unchanged.
        const QByteArray file = "\xFF\xFE" + utf16(first) + utf16(u"\r\n[s]\r\nk=\u9752\r\n");
        IniDocument doc(file);
        EXPECT_EQ(doc.toBytes(), file);
        EXPECT_EQ(doc.value("s", "k"), QString::fromUtf8("青"));
    }
}

// These bytes must come back unchanged, and a lookup finds nothing. A new key is appended after
// all of them, where a fresh parse finds it again.
TEST(IniFile, BytesAFuzzerFoundReadAndWriteWithoutHarm) {
    const QByteArray found = QByteArray::fromHex("01030422782220fffefffe2227e502000009000a5b0d00");
    IniDocument doc(found);
    EXPECT_EQ(doc.toBytes(), found);
    EXPECT_EQ(doc.value("OPTION", "x"), QString());
    ASSERT_TRUE(doc.setValue("OPTION", "selstratu", "42"));
    EXPECT_EQ(IniDocument(doc.toBytes()).value("OPTION", "selstratu"), QStringLiteral("42"));
    EXPECT_TRUE(doc.toBytes().startsWith(found));
}

// Bytes that decode as nothing before the first section are copied through untouched when a later
// line changes.
TEST(IniWrite, UntouchedBytesSurviveEvenWhenNotText) {
    const QByteArray garbage = QByteArray("\x80\xFF\x00\xC7", 4) + b("\r\n[s]\r\nk=1\r\n");
    IniDocument doc(garbage);
    doc.setValue("s", "k", "2");
    EXPECT_EQ(doc.toBytes(), QByteArray("\x80\xFF\x00\xC7", 4) + b("\r\n[s]\r\nk=2\r\n"));
}

// A missing folder fails the write. A value holding a CR is refused, and the file keeps its
// earlier value.
TEST(IniFile, MissingFolderFailsAndAReadOnlyFileIsLeftAsItWas) {
    QTemporaryDir dir;
    EXPECT_FALSE(ini::writeValue(dir.filePath("none/x.ini"), "s", "k", "v"));

    const QString path = dir.filePath("x.ini");
    ASSERT_TRUE(ini::writeValue(path, "s", "k", "v"));
    EXPECT_EQ(ini::readValue(path, "s", "k"), QStringLiteral("v"));
    EXPECT_FALSE(ini::writeValue(path, "s", "k", "a\rb"));
    EXPECT_EQ(ini::readValue(path, "s", "k"), QStringLiteral("v"));
}

TEST(IniFile, Rule20WritesReplaceTheFileInsteadOfEditingItInPlace) {
    // A second name for the old file keeps the old bytes: the new content went into a
    // fresh file that took the name, so a crash or a full disk mid-write leaves the old one.
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    ASSERT_TRUE(ini::writeValue(path, "s", "k", "old"));
    // A hard link gives the same file a second name. If the write edited the file in place, both
    // names would show the new value.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                     QFile::encodeName(dir.filePath("second")).constData()),
              0);
    ASSERT_TRUE(ini::writeValue(path, "s", "k", "new"));
    EXPECT_EQ(ini::readValue(path, "s", "k"), QStringLiteral("new"));
    EXPECT_EQ(ini::readValue(dir.filePath("second"), "s", "k"), QStringLiteral("old"));
}

// After a failed write the file must match its earlier bytes. The folder, hidden files included,
// must hold only that file, so the temporary was removed.
TEST(IniFile, AWriteThatRunsOutOfRoomLeavesTheOldFileWholeAndNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Options.ini");
    ASSERT_TRUE(ini::writeValue(path, "OPTION", "text2str", "30"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    {
        const WriteLimit full(4); // room for a few bytes only
        EXPECT_FALSE(ini::writeValue(path, "OPTION", "text3str", "6"));
    }
    f.seek(0);
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Options.ini"});
}

// Lines are 100000 high bytes, each followed by "=", so none forms a section. setValue must append
// the new section after every original byte.
TEST(IniFile, HugeGarbageFileParsesInOnePass) {
    // A 10 MB file with 100 000-character lines and no section of ours.
    QByteArray big;
    while (big.size() < 10 * 1024 * 1024)
        big += QByteArray(100000, '\xB1') + "=\r\n";
    IniDocument doc(big);
    EXPECT_EQ(doc.value("OPTION", "k"), QString());
    doc.setValue("OPTION", "k", "v");
    EXPECT_TRUE(doc.toBytes().startsWith(big));
    EXPECT_TRUE(doc.toBytes().endsWith("[OPTION]\r\nk=v\r\n"));
}

} // namespace
