// A second process on the reader's secret store, through the reader's own Secrets:
//   secrets_probe read KEY           prints "found SECRET", "missing" or "no store"
//   secrets_probe write KEY SECRET   prints "kept" or "not kept"
#include "platform/linux/KeychainSecrets.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    KeychainSecrets secrets;
    if (args.size() == 3 && args[1] == QStringLiteral("read")) {
        secrets.read(args[2], [&](Secrets::Answer answer, const QString& secret) {
            out << (answer == Secrets::Answer::Found     ? QStringLiteral("found ") + secret
                    : answer == Secrets::Answer::Missing ? QStringLiteral("missing")
                                                         : QStringLiteral("no store"))
                << Qt::endl;
            app.quit();
        });
    } else if (args.size() == 4 && args[1] == QStringLiteral("write")) {
        secrets.write(args[2], args[3], [&](bool kept) {
            out << (kept ? "kept" : "not kept") << Qt::endl;
            app.quit();
        });
    } else {
        QTextStream(stderr) << "usage: secrets_probe read KEY | write KEY SECRET" << Qt::endl;
        return 2;
    }
    return app.exec();
}
