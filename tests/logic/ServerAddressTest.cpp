#include "sync/ServerAddress.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace {

using server_address::Verdict;

TEST(ServerAddress, WhatMayBeUsedAndWhatNeedsTheUsersYes) {
    const struct {
        const char* typed;
        const char* folder;
        Verdict verdict;
    } cases[] = {
        {"https://dav.example.com/remote.php/dav/files/me", "https://dav.example.com/remote.php/dav/files/me/", Verdict::Usable},
        {"  dav.example.com/webdav/ ", "https://dav.example.com/webdav/", Verdict::Usable},
        {"http://127.0.0.1:8080/dav/", "http://127.0.0.1:8080/dav/", Verdict::Usable},
        {"http://127.8.9.10/dav/", "http://127.8.9.10/dav/", Verdict::Usable},
        {"http://localhost/dav", "http://localhost/dav/", Verdict::Usable},
        {"http://[::1]:81/", "http://[::1]:81/", Verdict::Usable},
        {"http://nas.local/dav/", "http://nas.local/dav/", Verdict::NeedsConsent},
        {"http://192.168.1.5/", "http://192.168.1.5/", Verdict::NeedsConsent},
        {"http://127.0.0.1.evil.example/", "http://127.0.0.1.evil.example/", Verdict::NeedsConsent},
        {"ftp://example.com/", "ftp://example.com/", Verdict::Invalid},
        {"", "", Verdict::Invalid},
        {"https://", "https:///", Verdict::Invalid},
    };
    for (const auto& c : cases) {
        const QUrl folder = server_address::folder(QString::fromUtf8(c.typed));
        EXPECT_EQ(folder.toString(), QString::fromUtf8(c.folder)) << c.typed;
        // Loopback is recognised by the whole host, so "127.0.0.1.evil.example" only reaches
        // NeedsConsent. Any 127.x.x.x address, localhost and [::1] are Usable.
        EXPECT_EQ(server_address::judge(folder), c.verdict) << c.typed;
    }
}

TEST(ServerAddress, OnlyFingerprintsNameTheFiles) {
    const QString book = QStringLiteral("0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(server_address::isFingerprint(book));
    EXPECT_EQ(server_address::placeFile(book), "qingdengge/places/" + book + ".json");
    EXPECT_EQ(server_address::bookFile(book), "qingdengge/books/" + book + ".txt");
    // Uppercase hex, a relative path, 31 characters and a plain word are all refused. A name that
    // could form a path outside places/ or books/ never becomes a file name.
    for (const char* other : {"", "0123456789ABCDEF0123456789ABCDEF", "../../etc/passwd",
                              "0123456789abcdef0123456789abcde", "pending"})
        EXPECT_FALSE(server_address::isFingerprint(QString::fromUtf8(other))) << other;
}

} // namespace
