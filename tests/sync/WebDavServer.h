#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

// The real WebDAV server of tests/webdav for one test: started on 127.0.0.1, stopped at the end.
class WebDavServer final {
  public:
    enum class Outcome { Started, NotInstalled, Failed };

    ~WebDavServer() { stop(); }

    Outcome start(bool tls = false) {
        QProcess script;
        script.start("bash", {kScript, "start", dir_.path(), tls ? "tls" : ""});
        script.waitForFinished(30000);
        if (script.exitCode() == 77)
            return Outcome::NotInstalled;
        url_ = QUrl(QString::fromUtf8(script.readAllStandardOutput()).trimmed());
        running_ = script.exitCode() == 0 && url_.isValid();
        return running_ ? Outcome::Started : Outcome::Failed;
    }
    void stop() {
        if (!running_)
            return;
        QProcess::execute("bash", {kScript, "stop", dir_.path()});
        running_ = false;
    }
    QUrl url() const { return url_; }
    // The same server's folder without WebDAV.
    QUrl plainUrl() const { return url_.resolved(QUrl("../plain/")); }
    QString davFolder() const { return dir_.path() + "/dav"; }

  private:
    static inline const QString kScript = QStringLiteral(QDG_WEBDAV_SERVER);
    QTemporaryDir dir_;
    QUrl url_;
    bool running_ = false;
};

// In a test: a started server, or the test skipped where Apache is not installed.
#define START_SERVER(server, ...)                                                                  \
    do {                                                                                           \
        const WebDavServer::Outcome outcome = (server).start(__VA_ARGS__);                          \
        if (outcome == WebDavServer::Outcome::NotInstalled)                                        \
            GTEST_SKIP() << "apache2 is not installed";                                           \
        ASSERT_EQ(outcome, WebDavServer::Outcome::Started);                                        \
    } while (false)
