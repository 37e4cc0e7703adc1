// Passwords in the desktop's secret store through QtKeychain.
#pragma once

#include "platform/Secrets.h"

// The secret service (libsecret) or KWallet, whichever QtKeychain finds; a desktop with
// neither answers NoStore.
class KeychainSecrets final : public Secrets {
  public:
    void read(const QString& key, std::function<void(Answer, QString)> done) override;
    void write(const QString& key, const QString& secret, std::function<void(bool)> done) override;
};
