// 测试连接 against a real WebDAV server: each thing that can be wrong is told apart.
#include "sync/ConnectionCheck.h"
#include "WebDavServer.h"

#include <QDir>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

std::optional<DavFailure> check(const WebDavClient::Account& account, int timeoutMs = 10000) {
    WebDavClient client;
    client.setAccount(account);
    client.setTimeout(timeoutMs);
    std::optional<DavFailure> outcome;
    connection_check::run(client, [&](DavFailure f) { outcome = f; });
    (void)QTest::qWaitFor([&] { return outcome.has_value(); }, 30000); // nullopt if it never ends
    return outcome;
}

TEST(ConnectionCheck, TellsEachFaultApart) {
    WebDavServer server;
    START_SERVER(server);
    const QUrl folder = server.url();
    EXPECT_EQ(check({folder, "reader", "secret"}), DavFailure::None);
    // The reader's folders were made.
    EXPECT_TRUE(QDir(server.davFolder() + "/qingdengge/places").exists());
    EXPECT_EQ(check({folder, "reader", "wrong"}), DavFailure::Unauthorized);
    EXPECT_EQ(check({folder, {}, {}}), DavFailure::Unauthorized);
    EXPECT_EQ(check({server.plainUrl(), {}, {}}), DavFailure::NotDav);
    // Plain http leaves this machine only where the user agreed.
    QUrl remote("http://192.0.2.1/dav/");
    EXPECT_EQ(check({remote, {}, {}}), DavFailure::PlainRefused);
    EXPECT_EQ(check({QUrl("ftp://127.0.0.1/"), {}, {}}), DavFailure::Unreachable);
    server.stop();
    EXPECT_EQ(check({folder, "reader", "secret"}), DavFailure::Unreachable);
}

TEST(ConnectionCheck, RefusesACertificateNoAuthoritySigned) {
    WebDavServer server;
    START_SERVER(server, true);
    EXPECT_EQ(check({server.url(), "reader", "secret"}), DavFailure::CertificateRefused);
}

TEST(ConnectionCheck, AServerThatNeverAnswersTimesOut) {
    QTcpServer silent; // takes the connection and says nothing
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QUrl folder(QStringLiteral("http://127.0.0.1:%1/dav/").arg(silent.serverPort()));
    EXPECT_EQ(check({folder, {}, {}}, 500), DavFailure::TimedOut);
}

} // namespace
