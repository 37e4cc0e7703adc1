// Reading and writing one password with QtKeychain's jobs.
#include "KeychainSecrets.h"

#include <qt6keychain/keychain.h>

namespace {

// Reads and writes single passwords under one service name through QtKeychain jobs. Each call
// builds a job that frees itself once finished and starts it. The outcome reaches the done
// callback later, from the job's finished signal.
const QString kService = QStringLiteral("qingdengge");

} // namespace

void KeychainSecrets::read(const QString& key, std::function<void(Answer, QString)> done) {
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setAutoDelete(true);
    // Never a file of clear text where no store answers.
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* finished) {
        auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
        // A missing entry is told apart from every other error. Any other failure, such as no
        // reachable store, is reported as NoStore.
        switch (read->error()) {
        case QKeychain::NoError:
            done(Answer::Found, read->textData());
            break;
        case QKeychain::EntryNotFound:
            done(Answer::Missing, {});
            break;
        default:
            done(Answer::NoStore, {});
            break;
        }
    });
    job->start();
}

void KeychainSecrets::write(const QString& key, const QString& secret,
                            std::function<void(bool)> done) {
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(secret);
    QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* finished) {
        // Any error at all reports the write as failed.
        done(finished->error() == QKeychain::NoError);
    });
    job->start();
}
