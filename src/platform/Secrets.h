// The desktop's secret store, for the password of the sync server.
#pragma once

#include <QString>

#include <functional>

// Passwords kept by the desktop (libsecret or KWallet), never in the program's own files.
class Secrets {
  public:
    enum class Answer {
        Found,
        Missing, // the store answered, and holds none under that key
        NoStore, // no store answered: the caller asks the user each session instead
    };
    virtual ~Secrets() = default;
    // Both answer later, on the user-interface thread, never waiting in the call.
    virtual void read(const QString& key, std::function<void(Answer, QString)> done) = 0;
    // `done` gets whether the store keeps it now.
    virtual void write(const QString& key, const QString& secret,
                       std::function<void(bool)> done) = 0;
};
